// Pick lists: the full-screen lists from which the user chooses a security
// (PickStock) or one of its transactions (PickLog), scrolled by ScrollList.
// The lines of both lists are built once and kept (PickListState) until the
// store's freshness flags say the files have changed, so moving through a
// list never recomputes a line.
#pragma once

#include <string>
#include <vector>

namespace console {

struct PickListState {
  std::vector<std::string> stock_lines;  // 80 characters each, one per security
  std::vector<std::string> log_lines;    // 80 characters each, one per log of one security
};

}  // namespace console
