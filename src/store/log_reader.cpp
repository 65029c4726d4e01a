#include "store/log_reader.h"

#include <algorithm>

namespace store {

void StartLogBlocks(LogBlockReader& r, StoreState& s, int32_t block_records) {
  r.store = &s;
  r.first = 0;
  r.count = 0;
  r.block_records = std::max<int32_t>(1, block_records);
}

namespace {

// Loads records from .. to (inclusive) of the open log file; false (and an
// empty block) when the file does not hold them all.
bool LoadBlock(LogBlockReader& r, int32_t from, int32_t to) {
  const size_t bytes = size_t(to - from + 1) * LogRecord::kSize;
  if (bytes > r.block_capacity) {
    r.block.reset(new uint8_t[bytes]);  // not cleared: the read fills what is used
    r.block_capacity = bytes;
  }
  r.count = 0;
  if (!ReadLogRun(*r.store, from, to - from + 1, r.block.get())) return false;
  r.first = from;
  r.count = to - from + 1;
  return true;
}

}  // namespace

const uint8_t* PeekLogBlocked(LogBlockReader& r, int32_t n) {
  StoreState& s = *r.store;
  const bool in_block = r.count > 0 && n >= r.first && n < r.first + r.count;
  if (!in_block) {
    // Forward from n, or backward up to n when the last read was after it;
    // a first block that would run past the end of the file reaches back
    // instead, so a walk from the last log down starts with a whole block.
    const bool backward = r.count > 0 && n < r.first;
    const int32_t b = r.block_records;
    int32_t from = backward ? std::max<int32_t>(1, n - b + 1) : n;
    int32_t to = backward ? n : std::min<int32_t>(s.log_count, n + b - 1);
    if (r.count == 0) from = std::max<int32_t>(1, std::min(from, to - b + 1));
    const bool loaded = n >= 1 && n <= s.log_count && LoadBlock(r, from, to);
    if (!loaded) return nullptr;
  }
  return r.block.get() + size_t(n - r.first) * LogRecord::kSize;
}

void ReadLogBlocked(LogBlockReader& r, int32_t n, LogRecord& out) {
  const uint8_t* bytes = PeekLogBlocked(r, n);
  if (bytes == nullptr) {
    ReadLog(*r.store, n, out);
    return;
  }
  Decode(bytes, out);
}

}  // namespace store
