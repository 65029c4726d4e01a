/*
 * Walks the stock file one record per call and loads one security's log file per call, turning
 * blocks of bytes into decoded records. OpenPortfolioScan fixes the record count from the file
 * length, NextStock serves records from the buffered block and refills it when needed, and
 * ClosePortfolioScan resets the walk. ReadSecurityLogs shares none of that state.
 */
#include "store/portfolio_scan.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "host/system.h"
#include "store/store.h"

namespace store {
namespace {

std::string OpenFailure(const std::string& name, host::ReadOpen result) {
  switch (result) {
    case host::ReadOpen::kMissing:
      return "there is no " + name + " in this directory";
    case host::ReadOpen::kNotAFile:
      return name + " is not an ordinary file (a link, a directory or a device); it is not read";
    default:
      return "cannot open " + name + ": " + std::strerror(errno);
  }
}

std::string ReadFailure(const std::string& name) {
  return "cannot read " + name + ": " + std::strerror(errno);
}

}  // namespace

bool LockPortfolioForReading(std::string& error, bool& held_by_other) {
  return host::LockDataDirectory(error, host::LockMode::kShared, held_by_other);
}

bool OpenPortfolioScan(PortfolioScan& s, std::string& error) {
  // Closing first resets the position and the block, so a scan can be opened again without serving
  // records of the earlier file.
  ClosePortfolioScan(s);
  const host::ReadOpen result = host::FileOpenToRead(s.stock_file, kStockFileName, s.stock_bytes);
  if (result != host::ReadOpen::kOpened) {
    error = OpenFailure(kStockFileName, result);
    return false;
  }
  // The division drops a partial last record: 300 bytes give 2 records, with 30 bytes left over.
  s.stock_count = int64_t(s.stock_bytes / StockRecord::kSize);
  return true;
}

void ClosePortfolioScan(PortfolioScan& s) {
  host::FileClose(s.stock_file);
  s.stock_bytes = 0;
  s.stock_count = 0;
  s.next = 0;
  s.block_first = 0;
  s.block_count = 0;
}

ScanResult NextStock(PortfolioScan& s, StockRecord& r, int64_t& number, std::string& error) {
  if (s.next >= s.stock_count) return ScanResult::kEnd;
  // With block_count at 0 this holds for any index, so the first record loads a block; 3000
  // records come in blocks of 1024, 1024 and 952.
  if (s.next < s.block_first || s.next >= s.block_first + s.block_count) {
    const int64_t count = std::min(kScanStockBlock, s.stock_count - s.next);
    s.block.resize(size_t(count) * StockRecord::kSize);
    if (!host::FileReadAt(s.stock_file, uint64_t(s.next) * StockRecord::kSize, s.block.data(),
                          s.block.size())) {
      error = ReadFailure(kStockFileName);
      return ScanResult::kError;
    }
    // Set only after a good read: after a failure next still lies outside the recorded range, and
    // another call repeats the read.
    s.block_first = s.next;
    s.block_count = count;
  }
  Decode(s.block.data() + size_t(s.next - s.block_first) * StockRecord::kSize, r);
  ++s.next;
  number = s.next;
  return ScanResult::kRecord;
}

bool ReadSecurityLogs(const std::string& name, SecurityLogs& out, std::string& error) {
  out.file_name = name;
  out.missing = false;
  out.bytes = 0;
  out.logs.clear();
  host::File f;
  const host::ReadOpen result = host::FileOpenToRead(f, name, out.bytes);
  if (result == host::ReadOpen::kMissing) {
    out.missing = true;
    return true;
  }
  if (result != host::ReadOpen::kOpened) {
    error = OpenFailure(name, result);
    return false;
  }
  const int64_t count = int64_t(out.bytes / LogRecord::kSize);
  out.logs.resize(size_t(count));
  std::vector<uint8_t> block;
  for (int64_t first = 0; first < count; first += kScanLogBlock) {
    const int64_t n = std::min(kScanLogBlock, count - first);
    block.resize(size_t(n) * LogRecord::kSize);
    if (!host::FileReadAt(f, uint64_t(first) * LogRecord::kSize, block.data(), block.size())) {
      // The message is built before the close, which could change errno.
      error = ReadFailure(name);
      host::FileClose(f);
      // No half-read list is handed out.
      out.logs.clear();
      return false;
    }
    for (int64_t i = 0; i < n; ++i) {
      Decode(block.data() + size_t(i) * LogRecord::kSize, out.logs[size_t(first + i)]);
    }
  }
  host::FileClose(f);
  return true;
}

}  // namespace store
