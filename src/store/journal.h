// The rollback journal, which makes one user action all-or-nothing across a
// kill, a power loss or a failed write, however many records and files it
// changes. While an action is open the store's write primitives change
// nothing on disk: they keep the new records, lengths, names and removals in
// memory (ActionState), and the store's reads see them. The commit writes the
// before-images of everything that will change (records with their offsets,
// whole files that go, file lengths and names) to TAVREL.JNL, flushes it and
// the directory, then changes the data files, flushes them, and deletes the
// journal. A start that finds a journal puts the before-images back.
// Invariant: no data file is touched before its before-image is on disk, and
// TAVREL.DAT and the log files never hold anything but their records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "host/files.h"
#include "store/action_state.h"

namespace store {

inline constexpr const char* kJournalName = "TAVREL.JNL";

// The data-file operations of the store. Outside an action they go straight
// to the file layer; inside one, to the pending changes. Any failure ends the
// program through the fatal-error path. Offsets and sizes of reads and writes
// are whole records of the file's record length.
void DataOpen(ActionState& a, host::File& f, const std::string& name);
uint64_t DataSize(ActionState& a, const host::File& f);
void DataRead(ActionState& a, const host::File& f, size_t record_length, uint64_t offset,
              uint8_t* buf, size_t n);
void DataWrite(ActionState& a, const host::File& f, size_t record_length, uint64_t offset,
               const uint8_t* buf, size_t n);
void DataTruncate(ActionState& a, const host::File& f, size_t record_length, uint64_t length);
void DataRename(ActionState& a, const std::string& from, const std::string& to,
                size_t record_length);
void DataRemove(ActionState& a, const std::string& name, size_t record_length);
bool DataExists(ActionState& a, const std::string& name);

// Writes the journal, makes the pending changes, deletes the journal, and
// forgets them. With nothing pending nothing is written. With last false
// the journal stays: its segment is appended to those of the action's
// earlier commits, so that a crash later in the action still puts back
// everything the action changed.
void CommitPending(ActionState& a, bool last = true);
// About how much memory the pending changes take.
uint64_t PendingBytes(const ActionState& a);

// What the start-up recovery found and did.
struct Recovery {
  bool rolled_back = false;        // a journal's before-images were put back
  bool discarded_journal = false;  // an unfinished journal, written before any change
  // The journal was written for other files (a backup copied over them, say):
  // nothing of it was applied, and it was kept under this name.
  std::string set_aside_as;
  std::vector<std::string> removed_copies;  // TEMP.XXX, TAVREL.XXX
  bool restored_stock_file = false;         // TAVREL.XXX given the name TAVREL.DAT
  // "TAVREL.JNL is a directory": names that are not ordinary files, left alone.
  std::vector<std::string> left_alone;
  // TAVREL.JNL is not an ordinary file: no change can be made safely.
  bool journal_unusable = false;
  // One line for the user, empty when there was nothing to do.
  std::string Line() const;
};

// Resolves what an interrupted run left in the current directory: the
// journal (rolled back when it belongs to these files, else set aside),
// TEMP.XXX and TAVREL.XXX. Log files are never
// deleted here except one that the interrupted action itself created.
Recovery RecoverInterruptedAction();

}  // namespace store
