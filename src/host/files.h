// The file layer: every data-file operation of the program (open, read and
// write at an offset, size, flush, rename, delete) goes through here, on raw
// file descriptors with no user-space buffering, so a write is in the file
// before the next read. Each operation returns false and leaves errno set on
// failure; a test can make the Nth operation from now fail (FailOperation).
// Invariants: a name without a "/" is reached relative to the data directory
// opened at start-up (so a directory swapped for a link later redirects
// nothing); no open follows a link in its last component (except a read of a
// path the user gave), and none opens anything but an ordinary file, so a
// link, a pipe, a device or a directory in the data directory is refused and
// never blocks the program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/file_handle.h"

namespace host {

enum class OpenMode {
  kReadWrite,    // read and write, created empty when missing
  kCreateEmpty,  // read and write, emptied (a leftover file is discarded)
  kReadOnly,     // read only, must exist
  kAppend,       // write at the end, created when missing
  kExisting,     // read and write, must exist
};

// The data directory: the current directory at the time of the call, kept
// open for the rest of the run. Until it is opened, names are taken relative
// to the current directory. False (errno set) when it cannot be opened.
bool OpenDataDirectory();
void CloseDataDirectory();

// The errno an open leaves for a pipe or a device; a directory leaves
// EISDIR, a link in the last component ELOOP.
inline constexpr int kNotAnOrdinaryFile = 0x10001;
// The system's reason for err, in the program's words for the two refusals.
std::string FileErrorText(int err);

// What stands under a name, links not followed (one fstatat, never opens).
enum class NameKind { kMissing, kOrdinaryFile, kLink, kDirectory, kOther };
// kMissing also when the name cannot be looked at (errno then says why).
struct NameInfo {
  NameKind kind = NameKind::kMissing;
  uint64_t size = 0;  // of an ordinary file
  uint64_t device = 0, inode = 0;
};
NameInfo LookAtName(const std::string& name);
// LookAtName of each of `count` names, in the same order: name_of(i, name)
// gives name i, or false for an item with no name to look at (its info
// stays that of a missing file). A long list is looked at by a few threads
// at once: each look is a path walk in the kernel that waits on nothing
// else, so they overlap, and thousands of them no longer add up to most of
// a short run. The names are made by the threads too, so name_of must only
// read what stays unchanged. The threads take no signal.
std::vector<NameInfo> LookAtNames(size_t count,
                                  const std::function<bool(size_t, std::string&)>& name_of);

// True when a test has armed the file layer (a failure or a kill at an
// operation to come, or writes kept to be lost): work that would go round
// its counting, as ReadDataFileStart does, is then done the ordinary way.
bool FileLayerWatched();

// For a helper thread: opens the data file `name` as the program's own
// thread opens it (for reading and writing unless read_only; never through a
// link, never created, never blocking), takes its length and reads at most
// `most` bytes from its start. Nothing is counted by the file layer and no
// signal is acted on. False for anything unusual (a missing file, one that is
// not an ordinary file, a failed or short read): the caller then takes the
// ordinary path, which says what is wrong.
bool ReadDataFileStart(const std::string& name, bool read_only, size_t most, uint64_t& length,
                       std::vector<uint8_t>& bytes);
NameKind KindOfName(const std::string& name, uint64_t* size = nullptr);
// The device and inode of an open file; false when the system cannot say.
bool FileIdentity(const File& f, uint64_t& device, uint64_t& inode);
// "is a symbolic link", "is a directory", "is a pipe or a device".
std::string NameKindText(NameKind kind);

bool FileOpen(File& f, const std::string& name, OpenMode mode);
void FileClose(File& f);  // never fails; a closed File stays closed
// Reads exactly n bytes at offset; false on error or when the file is shorter.
bool FileReadAt(const File& f, uint64_t offset, void* buf, size_t n);
// Reads up to n bytes at offset; got is fewer only where the file ends.
// False on a read error.
bool FileReadSome(const File& f, uint64_t offset, void* buf, size_t n, size_t& got);
bool FileWriteAt(const File& f, uint64_t offset, const void* buf, size_t n);
bool FileAppend(const File& f, const void* buf, size_t n);
bool FileSize(const File& f, uint64_t& size);
bool FileSync(const File& f);  // flush to the disk
bool FileTruncate(const File& f, uint64_t length);
bool FileRename(const std::string& from, const std::string& to);
bool FileRemove(const std::string& name);  // a missing file counts as removed
bool SyncDirectory(const std::string& dir);
// Flushes, in one call, everything written on the file system of the data
// directory: the contents of the named files (plain names in the data
// directory) and the directory's entries, as FileSync of each file and then
// SyncDirectory(".") would. A change that wrote many files waits for the
// disk once instead of once a file. False (errno set) when a write of the
// file system failed since the data directory was opened, or a flush fails.
bool SyncDataFiles(const std::vector<std::string>& names);
// Whether this user may write the entry (the data directory itself for "."),
// links not followed; false on a file system mounted read-only.
bool CanWrite(const std::string& name);
// Whether anything stands under the name (a link counts, even a dangling one).
bool FileExists(const std::string& name);

// Opening for a run that only reads: an existing ordinary file, read only,
// never created, never through a symbolic link, and never waiting on a FIFO
// or a device (they are refused, not opened). size is the file's length.
// On kFailed errno says why.
enum class ReadOpen { kOpened, kMissing, kNotAFile, kFailed };
ReadOpen FileOpenToRead(File& f, const std::string& name, uint64_t& size);

// Fault injection for tests: the nth counted operation from now (1 = the
// next one) fails with errno = err. 0 turns injection off. Counted are open,
// read, write, append, size, sync, truncate, rename, remove, directory sync
// and the flush of a group of files (one operation).
void FailOperation(long nth, int err = 5 /* EIO */);
// As a kill would: the process ends with status kKilledStatus at once, before
// the nth counted operation from now does anything. 0 turns it off.
inline constexpr int kKilledStatus = 77;
void KillAtOperation(long nth);
// Number of counted operations since the program started.
long OperationCount();

// Lost writes, for the crash tests: while on, every file keeps what it held
// at its last flush (FileSync) and the data directory the entries it had at
// its last flush (SyncDirectory); a kill by KillAtOperation first drops
// everything not yet flushed, as a power loss would. Off by default.
void DropUnflushedAtKill(bool on);
// Forgets what is kept (after a run that ended normally); the directory is
// left as it is.
void ForgetUnflushed();
// The power fails now: what is kept is put back, then forgotten.
void LosePowerNow();

}  // namespace host
