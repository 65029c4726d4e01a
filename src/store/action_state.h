// The changes of the open action as data: each data file the action changed,
// with its new records, length, name or removal, kept in memory until the
// journal's commit (store/journal.h) puts them on disk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace store {

// One data file changed by the open action.
struct PendingFile {
  std::string name;       // its name when the action ends
  std::string disk_name;  // its name on disk when the action began; empty: it did not exist
  size_t record_length = 0;
  uint64_t disk_length = 0;  // its length on disk then
  uint64_t kept = 0;         // how many leading bytes of the disk file it still holds
  uint64_t length = 0;       // its length now
  bool removed = false;
  // The new records as runs of consecutive records: each key is the index
  // (from 0) of a run's first record, its bytes the records in turn. Runs
  // neither overlap nor touch (store/journal.cpp merges them).
  std::map<uint64_t, std::vector<uint8_t>> records;
  uint64_t record_count = 0;  // records held in the runs
};

struct ActionState {
  int depth = 0;  // BeginAction calls not yet matched by CommitAction
  std::vector<PendingFile> files;
  // The place in files of each file by its name now, and by its name on disk
  // when the action began: an action over thousands of files finds one
  // without a search (store/journal.cpp keeps them with files).
  std::unordered_map<std::string, size_t> by_name, by_disk_name;
  uint64_t journal_length = 0;  // the segments already committed by the open action
};

}  // namespace store
