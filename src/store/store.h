// The shared store state: the open stock file and the one open log file, their
// record counts, the current security and log with their record buffers, and
// the flags that tell the pick lists to rebuild. Invariants: the stock count
// is the stock file's record count; while a log file is open it belongs to the
// current stock record and the log count is its record count. Every write is
// in the file before the next read (or, inside an action, in the action's
// pending changes, which the reads see); any failure of a data file ends the
// program through the fatal-error path (host/fatal.h).
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/files.h"
#include "store/journal.h"
#include "store/records.h"
#include "store/store_state.h"

namespace store {

// One user action that writes more than one record or file: everything the
// store's write operations do between BeginAction and CommitAction reaches
// the disk together, or (after a kill, a power loss or a failed write, once
// the next start has recovered) not at all. Calls nest: an inner pair joins
// the outer action, and the outermost CommitAction commits. Until then
// nothing is on disk, so a pair must never enclose a wait for the user.
void BeginAction(StoreState& s);
void CommitAction(StoreState& s);
bool ActionOpen(const StoreState& s);
// Inside the outermost action, between two of its steps: when the changes
// kept so far take more than checkpoint_bytes, they go to the disk now, the
// journal keeping their before-images until the action's commit, so that a
// crash before that still puts back the whole action. Memory stays bounded
// however many files one action changes.
void CheckpointAction(StoreState& s);

// Opens (creating when missing) TAVREL.DAT and counts its records; no log
// file is open afterwards. In a read-only run a missing file is not made and
// counts 0 records.
void OpenStockFile(StoreState& s);
void ReadStock(StoreState& s, int32_t n, StockRecord& r);
// Stock records read in one call: 16 KB, a few pages used again and again
// (memory not yet touched costs more to fill than the reads of a small
// block).
inline constexpr int32_t kStockBlockRecords = 120;
// Records first .. first + count - 1 (1 <= first, count >= 1) into out[0 ..
// count - 1], what ReadStock gives for each, kStockBlockRecords a read.
void ReadStocks(StoreState& s, int32_t first, int32_t count, StockRecord* out);
// Stock records read kStockBlockRecords a call, for a pass over the
// securities in order that may stop early: At(s, n) for n rising from 1 (a
// jump only reads the block of n). A record is as it was when its block was
// read, so the pass must not write the stock file.
class StockBlocks {
 public:
  const StockRecord& At(StoreState& s, int32_t n) {
    if (n < first_ || n >= first_ + int32_t(block_.size())) {
      const int32_t count = std::max(std::min(kStockBlockRecords, s.stock_count - n + 1), 1);
      block_.resize(size_t(count));
      ReadStocks(s, n, count, block_.data());
      first_ = n;
    }
    return block_[size_t(n - first_)];
  }

 private:
  std::vector<StockRecord> block_;
  int32_t first_ = 1;
};

// Calls each(n, record) for stock records 1 to the stock count in order
// (through StockBlocks: a read a thousand records, not one a record).
template <class Each>
void ForEachStock(StoreState& s, Each each) {
  StockBlocks blocks;
  for (int32_t n = 1; n <= s.stock_count; ++n) each(n, blocks.At(s, n));
}
// ForEachStock with the record as the current stock record: each(n).
template <class Each>
void ForEachCurrentStock(StoreState& s, Each each) {
  StockBlocks blocks;
  for (int32_t n = 1; n <= s.stock_count; ++n) {
    s.current_stock_record = blocks.At(s, n);
    each(n);
  }
}
// SelectStock through blocks.
inline void SelectStock(StoreState& s, int32_t n, StockBlocks& blocks) {
  s.current_stock_number = n;
  s.current_stock_record = blocks.At(s, n);
}

// Writes record n; n = stock count + 1 appends (the caller counts it).
void WriteStock(StoreState& s, int32_t n, const StockRecord& r);
// Record n becomes the current stock record (and n the current stock number).
void SelectStock(StoreState& s, int32_t n);

// Closes the open log file and opens (creating when missing) the log file of
// the current stock record; returns and keeps its record count. A security
// whose symbol names no file (SymbolNamesAFile) has none: nothing is opened,
// the count is 0 and a write of a log ends the program as a fault; its
// screens and reports check CurrentLogFileNamed first.
int32_t OpenLogFile(StoreState& s);
void CloseLogFile(StoreState& s);
bool LogFileOpen(const StoreState& s);
void ReadLog(StoreState& s, int32_t n, LogRecord& r);
// Records first .. first + count - 1 of the open log file, encoded, into out
// (count x 128 bytes), as ReadLog would read them one by one (inside an
// action with its changes). False when the file does not hold them all;
// ReadLog then gives the failure of the record that is missing.
bool ReadLogRun(StoreState& s, int32_t first, int32_t count, uint8_t* out);
void WriteLog(StoreState& s, int32_t n, const LogRecord& r);
// The append step: log count + 1, then the record written at that number.
void AppendLog(StoreState& s, const LogRecord& r);
// False when the open log file already holds kMaxRecords logs.
bool LogFileHasRoom(const StoreState& s);
// The logs a walk over the open log file reads: as many as the current
// stock record claims, but none that the file does not hold (a damaged
// record may claim more, or a negative number).
int32_t LogsToRead(const StoreState& s);
bool StockFileHasRoom(const StoreState& s);

// A log file given a new name (the new name must be free), or removed;
// inside an action as part of it. LogFileExists sees the action's changes.
void RenameLogFile(StoreState& s, const std::string& from, const std::string& to);
void RemoveLogFile(StoreState& s, const std::string& name);
bool LogFileExists(StoreState& s, const std::string& name);

// True when the symbol, trailing spaces removed, is 1 to 8 of the characters
// a symbol may hold (A to Z, 0 to 9): only such a symbol names a log file.
// The log file operations that take a name refuse any other name as a fault.
bool SymbolNamesAFile(std::string_view symbol);
inline bool CurrentLogFileNamed(const StoreState& s) {
  return SymbolNamesAFile(s.current_stock_record.symbol.View());
}

// What the start-up check of the data files finds: the securities whose
// number of logs differs from their log file's record count (a missing file
// counts 0), by company name, trailing spaces removed; and one line for each
// security whose log file cannot be opened (its symbol is not 1 to 8
// letters and digits, or the file is a link, a directory, a pipe or a
// device). Reads the stock file in one call and looks at each log file
// once, without opening it.
struct DataFileCheck {
  std::vector<std::string> count_mismatches;
  std::vector<std::string> unusable_logs;
};
DataFileCheck CheckDataFiles(StoreState& s);

// Whether the store may change the files in this run; outside a read-only
// run always.
inline bool ChangesAllowed(const StoreState& s) {
  return !s.read_only;
}

// Spaces in every text field (the 17 reserved bytes of the log included) and
// 0 in every number of the stock edit record and the pending log record.
void ClearSpareRecords(StoreState& s);

// Closes the stock file and the log file.
void CloseAll(StoreState& s);

// Replaces a file safely: writes `count` records of `record_length` bytes,
// the ith (from 1) made by fill(i, buffer), into temp_name (a leftover file
// of that name is discarded), flushes it to disk, renames it over real_name
// and flushes the directory. At every moment real_name holds one complete
// version, the old one until the rename and the new one after it. Inside an
// action the new records become the file's pending content instead (fill
// sees the file as it was before the call), and the journal keeps the
// before-images of the records that change; temp_name is not used.
void RebuildFile(StoreState& s, const std::string& temp_name, const std::string& real_name,
                 size_t record_length, int32_t count,
                 const std::function<void(int32_t, uint8_t*)>& fill);

// The log file of the current security without its record n, rebuilt through
// TEMP.XXX and opened again (the log count is taken from the new file).
void RebuildLogFileWithout(StoreState& s, int32_t n);
// The stock file without record n, rebuilt through TAVREL.XXX and opened
// again as OpenStockFile does (no log file is open afterwards).
void RebuildStockFileWithout(StoreState& s, int32_t n);

// Record count of a file of `size` bytes: whole records only.
inline int64_t RecordCount(uint64_t size, size_t record_length) {
  return int64_t(size / record_length);
}

}  // namespace store
