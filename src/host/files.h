// The file layer: every data-file operation of the program (open, read and
// write at an offset, size, flush, rename, delete) goes through here, on raw
// file descriptors with no user-space buffering, so a write is in the file
// before the next read. Each operation returns false and leaves errno set on
// failure; a test can make the Nth operation from now fail (FailOperation).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace host {

struct File {
  int fd = -1;
  std::string name;
  bool IsOpen() const { return fd >= 0; }
};

enum class OpenMode {
  kReadWrite,    // read and write, created empty when missing
  kCreateEmpty,  // read and write, emptied (a leftover file is discarded)
  kReadOnly,     // read only, must exist
  kAppend,       // write at the end, created when missing
  kExisting,     // read and write, must exist
};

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
bool FileExists(const std::string& name);

// Opening for a run that only reads: an existing ordinary file, read only,
// never created, never through a symbolic link, and never waiting on a FIFO
// or a device (they are refused, not opened). size is the file's length.
// On kFailed errno says why.
enum class ReadOpen { kOpened, kMissing, kNotAFile, kFailed };
ReadOpen FileOpenToRead(File& f, const std::string& name, uint64_t& size);

// Fault injection for tests: the nth counted operation from now (1 = the
// next one) fails with errno = err. 0 turns injection off. Counted are open,
// read, write, append, size, sync, truncate, rename, remove and directory
// sync.
void FailOperation(long nth, int err = 5 /* EIO */);
// As a kill would: the process ends with status kKilledStatus at once, before
// the nth counted operation from now does anything. 0 turns it off.
inline constexpr int kKilledStatus = 77;
void KillAtOperation(long nth);
// Number of counted operations since the program started.
long OperationCount();

}  // namespace host
