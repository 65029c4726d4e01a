// What the pick lists keep between uses, as data: the lines of the stock
// list and of one security's log list, built once and kept until the store's
// freshness flags say the files have changed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace console {

// Lines of 80 characters kept end to end in one block: a list of thousands
// of lines is one allocation, not one a line.
class ListLines {
 public:
  static constexpr size_t kWidth = 80;
  size_t size() const { return text_.size() / kWidth; }
  std::string_view operator[](size_t i) const {
    return std::string_view(text_).substr(i * kWidth, kWidth);
  }
  void clear() { text_.clear(); }
  void reserve(size_t lines) { text_.reserve(lines * kWidth); }
  // A new last line of blanks, to be written in place.
  char* AddBlankLine() {
    text_.append(kWidth, ' ');
    return text_.data() + text_.size() - kWidth;
  }

 private:
  std::string text_;
};

struct PickListState {
  ListLines stock_lines;  // one per security
  ListLines log_lines;    // one per log of one security
  // Set by PickLog: the space bar in the log list means "no log" (current log
  // number 0) rather than abort.
  bool space_means_no_log = false;
};

}  // namespace console
