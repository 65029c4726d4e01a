// The shared store state: the open stock file and the one open log file, their
// record counts, the current security and log with their record buffers, and
// the flags that tell the pick lists to rebuild. Invariants: the stock count
// is the stock file's record count; while a log file is open it belongs to the
// current stock record and the log count is its record count. Every write is
// in the file before the next read; any failure of a data file ends the
// program through the fatal-error path (host/fatal.h).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "host/files.h"
#include "store/records.h"

namespace store {

inline constexpr const char* kStockFileName = "TAVREL.DAT";
inline constexpr const char* kStockTempName = "TAVREL.XXX";
inline constexpr const char* kLogTempName = "TEMP.XXX";

// The number-of-logs field and the record numbers of the files are 16-bit;
// a file holding this many records takes no more.
inline constexpr int32_t kMaxRecords = 32767;

struct StoreState {
  host::File stock_file;  // stock file channel
  int32_t stock_count = 0;
  int32_t current_stock_number = 0;
  StockRecord current_stock_record;
  StockRecord stock_edit_record;

  host::File log_file;  // log file channel; closed means none
  int32_t log_count = 0;
  int32_t current_log_number = 0;
  LogRecord current_log_record;
  LogRecord pending_log_record;
  LogRecord work_log_record;

  bool stock_list_stale = true;
  std::string cached_log_list_key;
  bool temporary_prices_valid = false;
};

// Opens (creating when missing) TAVREL.DAT and counts its records; no log
// file is open afterwards.
void OpenStockFile(StoreState& s);
void ReadStock(StoreState& s, int32_t n, StockRecord& r);
// Writes record n; n = stock count + 1 appends (the caller counts it).
void WriteStock(StoreState& s, int32_t n, const StockRecord& r);

// Closes the open log file and opens (creating when missing) the log file of
// the current stock record; returns and keeps its record count.
int32_t OpenLogFile(StoreState& s);
void CloseLogFile(StoreState& s);
bool LogFileOpen(const StoreState& s);
void ReadLog(StoreState& s, int32_t n, LogRecord& r);
void WriteLog(StoreState& s, int32_t n, const LogRecord& r);
// The append step: log count + 1, then the record written at that number.
void AppendLog(StoreState& s, const LogRecord& r);
// False when the open log file already holds kMaxRecords logs.
bool LogFileHasRoom(const StoreState& s);
bool StockFileHasRoom(const StoreState& s);

// Spaces in every text field (the 17 reserved bytes of the log included) and
// 0 in every number of the stock edit record and the pending log record.
void ClearSpareRecords(StoreState& s);

// Closes the stock file and the log file.
void CloseAll(StoreState& s);

// Replaces a file safely: writes `count` records of `record_length` bytes,
// the ith (from 1) made by fill(i, buffer), into temp_name (a leftover file
// of that name is discarded), flushes it to disk, renames it over real_name
// and flushes the directory. At every moment real_name holds one complete
// version, the old one until the rename and the new one after it.
void RebuildFile(const std::string& temp_name, const std::string& real_name, size_t record_length,
                 int32_t count, const std::function<void(int32_t, uint8_t*)>& fill);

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
