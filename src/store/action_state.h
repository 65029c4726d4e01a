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
  std::map<uint64_t, std::vector<uint8_t>> records;  // new records by index from 0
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
