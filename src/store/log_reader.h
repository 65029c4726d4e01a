// Reading the open log file in large blocks, for the procedures that walk
// every log of a security (reports, the log pick list): one read brings up to
// kLogBlockRecords records into memory, and a record already there costs no
// file operation. Invariant: the block holds records first .. first + count - 1
// of the log file that was open when the reader was started, byte for byte as
// they were when read, and a record comes out exactly as ReadLog gives it. The
// file must not be written while a reader is in use: a reader belongs to one
// opening of one log file and is started again after OpenLogFile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "store/records.h"
#include "store/store.h"

namespace store {

// 128 KiB: the whole log file of most securities in one read.
inline constexpr int32_t kLogBlockRecords = 1024;

struct LogBlockReader {
  StoreState* store = nullptr;
  // Room for block_capacity bytes, grown as needed and never cleared: only
  // the bytes of the records read are ever looked at.
  std::unique_ptr<uint8_t[]> block;
  size_t block_capacity = 0;
  int32_t first = 0;  // the record number of the block's first record
  int32_t count = 0;  // records in the block; 0: none
  int32_t block_records = kLogBlockRecords;
};

// Starts reading the log file open in s (the block is empty). block_records
// (at least 1) is the size of a block in records.
void StartLogBlocks(LogBlockReader& r, StoreState& s, int32_t block_records = kLogBlockRecords);

// Record n of the open log file into out, as ReadLog(s, n, out) would read it.
// A record outside the block loads the block that holds it: the records from
// n on when reading forward, the records up to n when reading backward. A
// record number outside the file, or a block the file no longer holds whole,
// is read with ReadLog itself (with its failure path).
void ReadLogBlocked(LogBlockReader& r, int32_t n, LogRecord& out);

// The encoded bytes of record n of the open log file, loading its block as
// ReadLogBlocked does; nullptr when the block cannot hold it (a number
// outside the file, a file shortened under the reader), where
// ReadLogBlocked takes ReadLog's path. The bytes stay valid until the next
// call on the reader.
const uint8_t* PeekLogBlocked(LogBlockReader& r, int32_t n);

}  // namespace store
