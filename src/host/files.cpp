#include "host/files.h"

#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "host/parallel.h"
#include "host/signals.h"

namespace host {
namespace {

long g_operations = 0;
long g_fail_at = 0;  // operation number that fails, 0 = none
int g_fail_errno = EIO;
long g_kill_at = 0;  // operation number before which the process ends, 0 = none

int g_data_directory = -1;  // the data directory, -1 until it is opened

// Where a name is looked up: a plain name in the data directory, a path
// as the system takes it.
int Base(const std::string& name) {
  if (name.find('/') != std::string::npos || g_data_directory < 0) return AT_FDCWD;
  return g_data_directory;
}

// An interrupted call is repeated only when no ending signal waits; one that
// does ends the program here, whatever the call was waiting for.
bool Interrupted(long r) {
  if (r >= 0 || errno != EINTR) return false;
  ActOnPendingSignal();
  return true;
}

// ---------------------------------------------------------------------------
// Lost writes (DropUnflushedAtKill).

bool g_track = false;

// A file changed since its last flush: a descriptor of it and what it held.
struct KeptFile {
  int fd = -1;
  std::vector<uint8_t> bytes;
};
std::map<std::pair<dev_t, ino_t>, KeptFile> g_kept;

// A change of a directory entry since the directory's last flush, with what
// undoes it: a name made, a file renamed (what it replaced kept under a
// hidden name), a file removed (kept under a hidden name).
struct EntryChange {
  enum Kind { kMade, kRenamed, kRemoved } kind;
  std::string name;    // made, removed: the name; renamed: the old name
  std::string to;      // renamed: the new name
  std::string hidden;  // what was replaced or removed; empty: nothing
};
std::vector<EntryChange> g_entries;
int g_hidden_serial = 0;

int DirFd() {
  return g_data_directory >= 0 ? g_data_directory : AT_FDCWD;
}

std::string Hide(const std::string& name) {
  if (name.find('/') != std::string::npos) return {};
  const std::string hidden = ".tavrel-unflushed-" + std::to_string(++g_hidden_serial);
  return ::linkat(DirFd(), name.c_str(), DirFd(), hidden.c_str(), 0) == 0 ? hidden : std::string();
}

// Keeps the content of the file before its first change since its flush.
void KeepBeforeChange(int fd) {
  if (!g_track) return;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return;
  const auto key = std::make_pair(st.st_dev, st.st_ino);
  if (g_kept.count(key)) return;
  KeptFile k;
  k.fd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (k.fd < 0) return;
  k.bytes.resize(size_t(st.st_size));
  size_t got = 0;
  while (got < k.bytes.size()) {
    const ssize_t r = ::pread(fd, k.bytes.data() + got, k.bytes.size() - got, off_t(got));
    if (r <= 0) break;
    got += size_t(r);
  }
  k.bytes.resize(got);
  g_kept.emplace(key, std::move(k));
}

void Flushed(int fd) {
  if (!g_track) return;
  struct stat st;
  if (::fstat(fd, &st) != 0) return;
  auto it = g_kept.find(std::make_pair(st.st_dev, st.st_ino));
  if (it == g_kept.end()) return;
  ::close(it->second.fd);
  g_kept.erase(it);
}

void DirectoryFlushed() {
  for (const EntryChange& e : g_entries) {
    if (!e.hidden.empty()) ::unlinkat(DirFd(), e.hidden.c_str(), 0);
  }
  g_entries.clear();
}

// What a power loss now would leave: every file as at its last flush, the
// directory as at its last flush.
void DropUnflushed() {
  for (auto& [key, k] : g_kept) {
    if (::ftruncate(k.fd, 0) == 0 && !k.bytes.empty()) {
      ssize_t ignored = ::pwrite(k.fd, k.bytes.data(), k.bytes.size(), 0);
      (void)ignored;
    }
    ::fsync(k.fd);
  }
  for (auto it = g_entries.rbegin(); it != g_entries.rend(); ++it) {
    const char* name = it->name.c_str();
    switch (it->kind) {
      case EntryChange::kMade:
        ::unlinkat(DirFd(), name, 0);
        break;
      case EntryChange::kRenamed:
        ::renameat(DirFd(), it->to.c_str(), DirFd(), name);
        if (!it->hidden.empty()) ::renameat(DirFd(), it->hidden.c_str(), DirFd(), it->to.c_str());
        break;
      case EntryChange::kRemoved:
        if (!it->hidden.empty()) ::renameat(DirFd(), it->hidden.c_str(), DirFd(), name);
        break;
    }
  }
  g_entries.clear();
}

// Counts one operation; true when this one is to fail (errno is then set).
bool Injected() {
  ++g_operations;
  if (g_kill_at != 0 && g_operations == g_kill_at) {
    if (g_track) DropUnflushed();
    ::_exit(kKilledStatus);
  }
  if (g_fail_at != 0 && g_operations == g_fail_at) {
    g_fail_at = 0;
    errno = g_fail_errno;
    return true;
  }
  return false;
}

}  // namespace

void FailOperation(long nth, int err) {
  g_fail_at = nth > 0 ? g_operations + nth : 0;
  g_fail_errno = err;
}

void KillAtOperation(long nth) {
  g_kill_at = nth > 0 ? g_operations + nth : 0;
}

long OperationCount() {
  return g_operations;
}

void DropUnflushedAtKill(bool on) {
  ForgetUnflushed();
  g_track = on;
}

void ForgetUnflushed() {
  for (auto& [key, k] : g_kept) ::close(k.fd);
  g_kept.clear();
  DirectoryFlushed();
}

void LosePowerNow() {
  if (g_track) DropUnflushed();
  ForgetUnflushed();
}

bool OpenDataDirectory() {
  CloseDataDirectory();
  int fd;
  do {
    fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  } while (Interrupted(fd));
  if (fd < 0) return false;
  g_data_directory = fd;
  return true;
}

void CloseDataDirectory() {
  if (g_data_directory >= 0) ::close(g_data_directory);
  g_data_directory = -1;
}

std::string FileErrorText(int err) {
  if (err == ELOOP) return "it is a symbolic link, and TAVREL follows none";
  if (err == kNotAnOrdinaryFile) return "it is a pipe or a device, not an ordinary file";
  return std::strerror(err);
}

NameInfo LookAtName(const std::string& name) {
  NameInfo info;
  struct stat st;
  if (::fstatat(Base(name), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return info;
  info.device = uint64_t(st.st_dev);
  info.inode = uint64_t(st.st_ino);
  if (S_ISREG(st.st_mode)) {
    info.kind = NameKind::kOrdinaryFile;
    info.size = uint64_t(st.st_size);
  } else if (S_ISLNK(st.st_mode)) {
    info.kind = NameKind::kLink;
  } else if (S_ISDIR(st.st_mode)) {
    info.kind = NameKind::kDirectory;
  } else {
    info.kind = NameKind::kOther;
  }
  return info;
}

namespace {

// The looks of LookAtNames, taken a few names at a time by whichever
// thread is free: the helpers start one after another, so shares fixed in
// advance would leave the calling thread, which starts them, finishing last.
struct LookWork {
  size_t count = 0;
  const std::function<bool(size_t, std::string&)>* name_of = nullptr;
  std::vector<NameInfo>* infos = nullptr;
  std::atomic<size_t> next{0};
};

void* LookAtSome(void* arg) {
  constexpr size_t kNamesPerTake = 16;
  LookWork& work = *static_cast<LookWork*>(arg);
  std::string name;
  for (;;) {
    const size_t from = work.next.fetch_add(kNamesPerTake, std::memory_order_relaxed);
    if (from >= work.count) return nullptr;
    const size_t to = std::min(work.count, from + kNamesPerTake);
    for (size_t i = from; i < to; ++i)
      if ((*work.name_of)(i, name)) (*work.infos)[i] = LookAtName(name);
  }
}

}  // namespace

std::vector<NameInfo> LookAtNames(size_t count,
                                  const std::function<bool(size_t, std::string&)>& name_of) {
  std::vector<NameInfo> infos(count);
  // A thread is worth starting for a hundred and more looks: a start and
  // quit over 2,000 log files took 7 ms with one thread, 4 ms with 7 and a
  // little less with 12; over 32,767 files 67 ms and 20 ms with 16. More
  // threads than that only wait on each other in the kernel's path walk.
  constexpr size_t kNamesPerThread = 160, kMostThreads = 16;
  const size_t cores = size_t(std::max(::sysconf(_SC_NPROCESSORS_ONLN), 1L));
  const size_t threads = std::min({count / kNamesPerThread, cores, kMostThreads});
  LookWork work;
  work.count = count;
  work.name_of = &name_of;
  work.infos = &infos;
  // The helpers need little stack.
  const std::vector<pthread_t> helpers = StartHelpers(
      threads > 1 ? threads - 1 : 0, LookAtSome, [&work](size_t) { return &work; },
      size_t(PTHREAD_STACK_MIN) + 64 * 1024);  // the calling thread is one of them
  LookAtSome(&work);  // every name not yet taken, whether or not a helper started
  for (pthread_t helper : helpers) pthread_join(helper, nullptr);
  return infos;
}

NameKind KindOfName(const std::string& name, uint64_t* size) {
  const NameInfo info = LookAtName(name);
  if (size && info.kind == NameKind::kOrdinaryFile) *size = info.size;
  return info.kind;
}

bool FileIdentity(const File& f, uint64_t& device, uint64_t& inode) {
  struct stat st;
  if (::fstat(f.fd, &st) != 0) return false;
  device = uint64_t(st.st_dev);
  inode = uint64_t(st.st_ino);
  return true;
}

std::string NameKindText(NameKind kind) {
  switch (kind) {
    case NameKind::kLink:
      return "is a symbolic link";
    case NameKind::kDirectory:
      return "is a directory";
    case NameKind::kOther:
      return "is a pipe or a device";
    case NameKind::kMissing:
      return "is missing";
    case NameKind::kOrdinaryFile:
      break;
  }
  return "is an ordinary file";
}

bool FileOpen(File& f, const std::string& name, OpenMode mode) {
  FileClose(f);
  f.name = name;
  if (Injected()) return false;
  // Never blocking (a pipe with nobody at the other end would hang the
  // open), never through a link, and never emptied before it is known to
  // be an ordinary file.
  int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  const bool user_path_read = mode == OpenMode::kReadOnly && name.find('/') != std::string::npos;
  if (!user_path_read) flags |= O_NOFOLLOW;
  bool create = false;
  switch (mode) {
    case OpenMode::kReadWrite:
    case OpenMode::kCreateEmpty:
      flags |= O_RDWR | O_CREAT;
      create = true;
      break;
    case OpenMode::kReadOnly:
      flags |= O_RDONLY;
      break;
    case OpenMode::kAppend:
      flags |= O_WRONLY | O_CREAT | O_APPEND;
      create = true;
      break;
    case OpenMode::kExisting:
      flags |= O_RDWR;
      break;
  }
  const bool existed = !g_track || !create || FileExists(name);
  int fd;
  do {
    fd = ::openat(Base(name), name.c_str(), flags, 0666);
  } while (Interrupted(fd));
  if (fd < 0) {
    // A pipe opened for writing with no reader, or a directory for writing.
    if (errno == ENXIO || errno == ENODEV) {
      if (KindOfName(name) == NameKind::kOther) errno = kNotAnOrdinaryFile;
    }
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int err = errno;
    ::close(fd);
    errno = err;
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    errno = S_ISDIR(st.st_mode) ? EISDIR : kNotAnOrdinaryFile;
    return false;
  }
  // F_SETFL takes only the status flags of `flags` (here O_APPEND and
  // O_NONBLOCK), so this is the open's own flags without O_NONBLOCK, with no
  // F_GETFL first.
  if (::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    const int err = errno;
    ::close(fd);
    errno = err;
    return false;
  }
  if (!existed && name.find('/') == std::string::npos) {
    g_entries.push_back(EntryChange{EntryChange::kMade, name, {}, {}});
  }
  if (mode == OpenMode::kCreateEmpty && st.st_size > 0) {
    KeepBeforeChange(fd);
    int r;
    do {
      r = ::ftruncate(fd, 0);
    } while (Interrupted(r));
    if (r != 0) {
      const int err = errno;
      ::close(fd);
      errno = err;
      return false;
    }
  }
  f.fd = fd;
  return true;
}

void FileClose(File& f) {
  if (f.fd >= 0) ::close(f.fd);
  f.fd = -1;
}

bool FileReadSome(const File& f, uint64_t offset, void* buf, size_t n, size_t& got) {
  got = 0;
  if (Injected()) return false;
  auto* p = static_cast<char*>(buf);
  while (got < n) {
    const ssize_t r = ::pread(f.fd, p + got, n - got, off_t(offset + got));
    if (Interrupted(r)) continue;
    if (r < 0) return false;
    if (r == 0) break;
    got += size_t(r);
  }
  return true;
}

bool FileReadAt(const File& f, uint64_t offset, void* buf, size_t n) {
  if (Injected()) return false;
  auto* p = static_cast<char*>(buf);
  while (n > 0) {
    ssize_t got = ::pread(f.fd, p, n, off_t(offset));
    if (Interrupted(got)) continue;
    if (got < 0) return false;
    if (got == 0) {
      errno = EIO;  // the file ended before the record did
      return false;
    }
    p += got;
    n -= size_t(got);
    offset += uint64_t(got);
  }
  return true;
}

bool FileWriteAt(const File& f, uint64_t offset, const void* buf, size_t n) {
  if (Injected()) return false;
  KeepBeforeChange(f.fd);
  auto* p = static_cast<const char*>(buf);
  while (n > 0) {
    ssize_t put = ::pwrite(f.fd, p, n, off_t(offset));
    if (Interrupted(put)) continue;
    if (put < 0) return false;
    p += put;
    n -= size_t(put);
    offset += uint64_t(put);
    if (n > 0) ActOnPendingSignal();  // a short write: a signal may wait
  }
  return true;
}

bool FileAppend(const File& f, const void* buf, size_t n) {
  if (Injected()) return false;
  KeepBeforeChange(f.fd);
  auto* p = static_cast<const char*>(buf);
  while (n > 0) {
    ssize_t put = ::write(f.fd, p, n);
    if (Interrupted(put)) continue;
    if (put < 0) return false;
    p += put;
    n -= size_t(put);
    if (n > 0) ActOnPendingSignal();  // a short write: a signal may wait
  }
  return true;
}

bool FileSize(const File& f, uint64_t& size) {
  if (Injected()) return false;
  struct stat st;
  if (::fstat(f.fd, &st) != 0) return false;
  size = uint64_t(st.st_size);
  return true;
}

bool FileSync(const File& f) {
  if (Injected()) return false;
  int r;
  do {
    r = ::fsync(f.fd);
  } while (Interrupted(r));
  if (r == 0) Flushed(f.fd);
  return r == 0;
}

bool FileTruncate(const File& f, uint64_t length) {
  if (Injected()) return false;
  KeepBeforeChange(f.fd);
  int r;
  do {
    r = ::ftruncate(f.fd, off_t(length));
  } while (Interrupted(r));
  return r == 0;
}

bool FileRename(const std::string& from, const std::string& to) {
  if (Injected()) return false;
  std::string hidden;
  const bool track =
      g_track && from.find('/') == std::string::npos && to.find('/') == std::string::npos;
  if (track) hidden = Hide(to);
  if (::renameat(Base(from), from.c_str(), Base(to), to.c_str()) != 0) {
    const int err = errno;
    if (!hidden.empty()) ::unlinkat(DirFd(), hidden.c_str(), 0);
    errno = err;
    return false;
  }
  if (track) g_entries.push_back(EntryChange{EntryChange::kRenamed, from, to, hidden});
  return true;
}

bool FileRemove(const std::string& name) {
  if (Injected()) return false;
  const bool track = g_track && name.find('/') == std::string::npos;
  std::string hidden = track ? Hide(name) : std::string();
  if (::unlinkat(Base(name), name.c_str(), 0) == 0) {
    if (track) g_entries.push_back(EntryChange{EntryChange::kRemoved, name, {}, hidden});
    return true;
  }
  const int err = errno;
  if (!hidden.empty()) ::unlinkat(DirFd(), hidden.c_str(), 0);
  errno = err;
  return err == ENOENT;
}

bool SyncDataFiles(const std::vector<std::string>& names) {
  if (Injected()) return false;
#ifdef __linux__
  // syncfs writes back and waits for every file and entry of the file
  // system, then flushes the disk's cache once; it reports a write-back
  // error of the file system that came after the descriptor was opened.
  (void)names;
  const bool own = g_data_directory < 0;
  const int fd = own ? ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC) : g_data_directory;
  if (fd < 0) return false;
  int r;
  do {
    r = ::syncfs(fd);
  } while (Interrupted(r));
  const int saved = errno;
  struct stat dir;
  if (r == 0 && g_track && ::fstat(fd, &dir) == 0) {
    // Everything kept of this file system is on the disk now.
    for (auto it = g_kept.begin(); it != g_kept.end();) {
      if (it->first.first != dir.st_dev) {
        ++it;
        continue;
      }
      ::close(it->second.fd);
      it = g_kept.erase(it);
    }
    DirectoryFlushed();
  }
  if (own) ::close(fd);
  errno = saved;
  return r == 0;
#else
  // One flush a file, then the directory's.
  for (const std::string& name : names) {
    int fd;
    do {
      fd = ::openat(Base(name), name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    } while (Interrupted(fd));
    if (fd < 0) return false;
    int r;
    do {
      r = ::fsync(fd);
    } while (Interrupted(r));
    const int saved = errno;
    if (r == 0) Flushed(fd);
    ::close(fd);
    errno = saved;
    if (r != 0) return false;
  }
  const int dir =
      g_data_directory >= 0 ? g_data_directory : ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return false;
  int r;
  do {
    r = ::fsync(dir);
  } while (Interrupted(r));
  const bool ok = r == 0 || errno == EINVAL || errno == ENOTSUP;
  const int saved = errno;
  if (dir != g_data_directory) ::close(dir);
  if (ok && g_track) DirectoryFlushed();
  errno = saved;
  return ok;
#endif
}

bool SyncDirectory(const std::string& dir) {
  if (Injected()) return false;
  const bool data_directory = dir == "." && g_data_directory >= 0;
  int fd =
      data_directory ? g_data_directory : ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  // Some file systems cannot sync a directory; the rename is then as durable
  // as they make it.
  int r;
  do {
    r = ::fsync(fd);
  } while (Interrupted(r));
  bool ok = r == 0 || errno == EINVAL || errno == ENOTSUP;
  int saved = errno;
  if (!data_directory) ::close(fd);
  if (ok && g_track && dir == ".") DirectoryFlushed();
  errno = saved;
  return ok;
}

bool CanWrite(const std::string& name) {
  const int flags = AT_EACCESS | (name == "." ? 0 : AT_SYMLINK_NOFOLLOW);
  return ::faccessat(Base(name), name.c_str(), W_OK, flags) == 0;
}

bool FileExists(const std::string& name) {
  struct stat st;
  return ::fstatat(Base(name), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

ReadOpen FileOpenToRead(File& f, const std::string& name, uint64_t& size) {
  FileClose(f);
  f.name = name;
  size = 0;
  if (Injected()) return ReadOpen::kFailed;
  int fd;
  do {
    fd = ::openat(Base(name), name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  } while (Interrupted(fd));
  if (fd < 0) {
    if (errno == ENOENT) return ReadOpen::kMissing;
    if (errno == ELOOP) return ReadOpen::kNotAFile;  // a symbolic link
    return ReadOpen::kFailed;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return ReadOpen::kFailed;
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return ReadOpen::kNotAFile;
  }
  f.fd = fd;
  size = uint64_t(st.st_size);
  return ReadOpen::kOpened;
}

bool FileLayerWatched() {
  return g_fail_at != 0 || g_kill_at != 0 || g_track;
}

bool ReadDataFileStart(const std::string& name, bool read_only, size_t most, uint64_t& length,
                       std::vector<uint8_t>& bytes) {
  bytes.clear();
  length = 0;
  int fd;
  do {
    fd = ::openat(Base(name), name.c_str(),
                  (read_only ? O_RDONLY : O_RDWR) | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return false;
  struct stat st;
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= 0;
  if (ok) {
    length = uint64_t(st.st_size);
    bytes.resize(size_t(std::min<uint64_t>(length, most)));
    size_t got = 0;
    while (ok && got < bytes.size()) {
      const ssize_t r = ::pread(fd, bytes.data() + got, bytes.size() - got, off_t(got));
      if (r < 0 && errno == EINTR) continue;
      ok = r > 0;  // a file shorter than its length said is left to the ordinary path
      if (ok) got += size_t(r);
    }
  }
  ::close(fd);
  return ok;
}

}  // namespace host
