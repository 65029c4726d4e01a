// The store's state as data: the open stock file and the one open log file,
// their record counts, the current security and log with their record
// buffers, the flags that tell the pick lists to rebuild, and the open
// action's changes. The procedures that keep its invariants are in
// store/store.h.
#pragma once

#include <cstdint>
#include <string>

#include "host/file_handle.h"
#include "store/action_state.h"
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

  host::File log_file;  // log file channel; no name means none
  int32_t log_count = 0;
  int32_t current_log_number = 0;
  LogRecord current_log_record;
  LogRecord pending_log_record;
  LogRecord work_log_record;

  bool stock_list_stale = true;
  std::string cached_log_list_key;
  bool temporary_prices_valid = false;

  ActionState action;  // the changes of the open action (store/journal.h)
  // A run that only looks at the files (a directory or file the user cannot
  // write, a read-only command, a TAVREL.JNL that is not an ordinary file):
  // the files are opened for reading and never created (a missing one reads
  // as empty), and every write, rename, removal or action ends the program
  // through the fatal-error path. The program refuses a change before it
  // begins one, saying read_only_reason.
  bool read_only = false;
  std::string read_only_reason;  // "this directory cannot be written", ...
  // How much an open action may keep in memory before CheckpointAction
  // commits what it has so far (a long multiple delete).
  uint64_t checkpoint_bytes = uint64_t(8) << 20;
};

}  // namespace store
