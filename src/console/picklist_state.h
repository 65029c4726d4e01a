// What the pick lists keep between uses, as data: the lines of the stock
// list and of one security's log list, built once and kept until the store's
// freshness flags say the files have changed.
#pragma once

#include <string>
#include <vector>

namespace console {

struct PickListState {
  std::vector<std::string> stock_lines;  // 80 characters each, one per security
  std::vector<std::string> log_lines;    // 80 characters each, one per log of one security
  // Set by PickLog: the space bar in the log list means "no log" (current log
  // number 0) rather than abort.
  bool space_means_no_log = false;
};

}  // namespace console
