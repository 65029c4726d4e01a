// A read-only walk over the portfolio of the current directory, for the
// commands of the command line: the stock records of TAVREL.DAT in file
// order, and for one security at a time the log records of its file in file
// order, read in large blocks. Invariants: nothing is created or written; a
// file is opened only when it is an ordinary file (no link, FIFO or device);
// memory holds one block of the stock file and one security's logs, never
// the whole portfolio; every failure comes back as a message, never ends the
// program.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/files.h"
#include "store/records.h"

namespace store {

// Stock records read in one call.
inline constexpr int64_t kScanStockBlock = 1024;
// Log records read in one call.
inline constexpr int64_t kScanLogBlock = 8192;

struct PortfolioScan {
  host::File stock_file;
  uint64_t stock_bytes = 0;
  int64_t stock_count = 0;  // whole records in TAVREL.DAT
  int64_t next = 0;         // records given so far
  std::vector<uint8_t> block;
  int64_t block_first = 0;  // record index (from 0) of the block's first record
  int64_t block_count = 0;
};

// The logs of one security as its file holds them.
struct SecurityLogs {
  std::string file_name;
  bool missing = false;         // the file does not exist
  uint64_t bytes = 0;           // the file's length
  std::vector<LogRecord> logs;  // every whole record, in file order
  bool PartialRecord() const { return bytes % LogRecord::kSize != 0; }
};

// Shares the lock on the current directory with other readers; false when a
// full-screen TAVREL (or anything else holding it alone) has it, or when it
// cannot be taken. held_by_other tells the two apart.
bool LockPortfolioForReading(std::string& error, bool& held_by_other);

// Opens TAVREL.DAT of the current directory for reading. False, with a
// message, when it is missing, is not an ordinary file or cannot be read.
bool OpenPortfolioScan(PortfolioScan& s, std::string& error);
void ClosePortfolioScan(PortfolioScan& s);
// Whether TAVREL.DAT ends in part of a record (which the walk does not give).
inline bool StockFileHasPartialRecord(const PortfolioScan& s) {
  return s.stock_bytes % StockRecord::kSize != 0;
}

enum class ScanResult { kRecord, kEnd, kError };
// The next stock record in file order; number is its record number (from 1).
ScanResult NextStock(PortfolioScan& s, StockRecord& r, int64_t& number, std::string& error);

// Reads every whole record of the log file `name` into out (its vector is
// reused, so its memory is that of the largest security read so far). A
// missing file is not an error: out.missing is set and no logs are given.
// False, with a message, when the file is not an ordinary file or cannot be
// read.
bool ReadSecurityLogs(const std::string& name, SecurityLogs& out, std::string& error);

}  // namespace store
