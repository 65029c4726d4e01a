// The text-file viewer: a report file or the manual, read inside the program
// 24 lines at a time, 80 columns wide, scrolled up and down and in steps of
// 20 columns to the right. Invariant: every line of the file is indexed once
// (its start, read in large blocks), and a shown line is read again from the
// file at its start, so a file that changed since cannot show garbage.
// What the viewer needs of the report output (the file-name entry, the
// report channel) is handed in by its caller as ViewerLinks.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "console/screen.h"
#include "host/files.h"

namespace console {

// A line holds at most this many characters; a longer one goes on as the
// next line (reports are written 160 characters wide).
inline constexpr int kViewLineWidth = 160;
inline constexpr int kViewRows = 24;  // rows 2 to 25

// Where a line ends among the bytes at its start. n is the number of bytes
// there, kViewLineWidth + 2 unless the file ends sooner.
struct LineCut {
  size_t length = 0;    // characters of the line (without its CR LF)
  size_t consumed = 0;  // bytes to the start of the next line
  bool last = false;    // the file's text ends with this line
};
LineCut CutLine(const uint8_t* bytes, size_t n);

// The line ends among n bytes (n below 2^32), for the index: the offset of
// every CR whose next byte, also among the n, is an LF, in order; returns
// their number. ends has room for n / 2 + kLineEndsSlack: a way may write
// into the slack. FindLineEnds takes the fastest way this machine has
// (AVX2, SSE2, else one CR at a time, with memchr); LineEndFinders lists
// them all, the one FindLineEnds takes first, and each gives the same ends.
inline constexpr size_t kLineEndsSlack = 8;
size_t FindLineEnds(const uint8_t* bytes, size_t n, uint32_t* ends);
struct LineEndFinder {
  using Find = size_t (*)(const uint8_t* bytes, size_t n, uint32_t* ends);
  const char* name;
  Find find;
};
std::vector<LineEndFinder> LineEndFinders();

// The byte offset of each line, kept in about one byte a line: a line takes
// at most kViewLineWidth + 2 bytes of the file (less than 256), so each
// start is held as its distance from the one before, and every 256th in
// full. Blocks of 4,096 lines are made as the lines come and never moved
// (a million lines take a few hundred pages, not thousands). Invariant: the
// starts are pushed in increasing order, each at most kViewLineWidth + 2
// after the one before.
class LineStarts {
 public:
  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = uint64_t;
    using difference_type = std::ptrdiff_t;
    using pointer = const uint64_t*;
    using reference = uint64_t;
    const_iterator() = default;
    const_iterator(const LineStarts* starts, size_t i)
        : starts_(starts), i_(i), value_(i < starts->size_ ? (*starts)[i] : 0) {}
    uint64_t operator*() const { return value_; }
    const_iterator& operator++() {
      ++i_;
      if (i_ < starts_->size_) value_ = starts_->Next(i_, value_);
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator was = *this;
      ++*this;
      return was;
    }
    bool operator==(const const_iterator& o) const { return i_ == o.i_; }

   private:
    const LineStarts* starts_ = nullptr;
    size_t i_ = 0;
    uint64_t value_ = 0;
  };
  using iterator = const_iterator;
  using value_type = uint64_t;

  void clear() {
    blocks_.clear();
    last_ = nullptr;
    size_ = 0;
    previous_ = 0;
  }
  void push_back(uint64_t start) {
    const size_t j = size_ % kBlockLines;
    if (j == 0) [[unlikely]]
      AddBlock();
    if (j % kGroupLines == 0) {
      last_->bases[j / kGroupLines] = start;
      last_->steps[j] = 0;
    } else {
      last_->steps[j] = uint8_t(start - previous_);
    }
    previous_ = start;
    ++size_;
  }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  uint64_t operator[](size_t i) const {
    const Block& b = *blocks_[i / kBlockLines];
    const size_t j = i % kBlockLines, group = j - j % kGroupLines;
    uint64_t start = b.bases[group / kGroupLines];
    for (size_t k = group + 1; k <= j; ++k) start += b.steps[k];
    return start;
  }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size_}; }
  bool operator==(const std::vector<uint64_t>& v) const {
    return v.size() == size_ && std::equal(v.begin(), v.end(), begin());
  }

 private:
  static constexpr size_t kBlockLines = 4096;
  static constexpr size_t kGroupLines = 256;  // lines whose first is held in full
  struct Block {
    uint64_t bases[kBlockLines / kGroupLines];
    uint8_t steps[kBlockLines];  // from the line before; 0 at a group's first
  };
  static_assert(kViewLineWidth + 2 < 256, "a line's step must fit a byte");
  // Line i's start, given line i - 1's.
  uint64_t Next(size_t i, uint64_t before) const {
    const Block& b = *blocks_[i / kBlockLines];
    const size_t j = i % kBlockLines;
    return j % kGroupLines == 0 ? b.bases[j / kGroupLines] : before + b.steps[j];
  }
  // Apart, so that push_back stays small enough to be inlined in a loop.
  [[gnu::noinline]] void AddBlock() {
    blocks_.push_back(std::make_unique_for_overwrite<Block>());
    last_ = blocks_.back().get();
  }
  std::vector<std::unique_ptr<Block>> blocks_;
  Block* last_ = nullptr;  // blocks_.back(), the one being filled
  size_t size_ = 0;
  uint64_t previous_ = 0;  // the last start pushed
};

struct LineIndex {
  LineStarts starts;        // byte offset of each line (from 0)
  bool read_error = false;  // the file could not be read past the last line
};
// Indexes every line of the open file, reading it in large blocks. A file
// of n line ends has n + 1 lines (the last one empty when the file ends with
// a line end). A read error ends the index at the lines read so far. The
// starts are those of CutLine on at most kViewLineWidth + 2 bytes at each
// start in turn; a block's line ends are found at once (FindLineEnds), and
// the blocks are read as that line-by-line walk would read them.
void IndexLines(const host::File& f, LineIndex& index);
// The text of the line that starts at start, as the file holds it now.
std::string ReadViewLine(const host::File& f, uint64_t start);

struct ViewState {
  int64_t top = 1;       // the line on row 2
  int start_column = 1;  // 1, 21, 41, 61 or 81
  int64_t line_count = 0;
};
// The reversed first row: the keys, the percentage, the top line, the line
// count and " + n" when scrolled right; 80 characters.
std::string ViewerHeader(const ViewState& v);
// Applies a key code (KeyCode) to the view; false for ESCAPE, which ends it.
bool ViewKey(ViewState& v, int16_t key_code);

// Shows the indexed file until ESCAPE.
void ShowTextFile(Console& c, const host::File& f, const LineIndex& index);

// What the viewer asks of its caller.
struct ViewerLinks {
  bool documentation_mode = false;          // the manual rather than a report file
  std::string* report_file_name = nullptr;  // the file-name entry's default; put back on return
  const std::string* documentation_file_spec = nullptr;  // the manual chosen last time
  // The file-name entry (its status out: 0 accepted, -10 not .RPT, -15 not
  // the manual, other values unacceptable); false when the user escaped.
  std::function<bool(int16_t& status)> enter_file_name;
  // The file system path of the accepted file; false when there is none.
  std::function<bool(std::string& path)> locate_file;
  std::function<void()> close_report_channel;
  std::function<void()> reopen_report_channel;
};

// The advisory screen, the file-name entry and the view, again after every
// message, until a file was shown or the user escaped.
void ViewTextFile(Console& c, ViewerLinks& links);

}  // namespace console
