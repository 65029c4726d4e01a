#include "host/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace host {
namespace {

long g_operations = 0;
long g_fail_at = 0;  // operation number that fails, 0 = none
int g_fail_errno = EIO;
long g_kill_at = 0;  // operation number before which the process ends, 0 = none

// Counts one operation; true when this one is to fail (errno is then set).
bool Injected() {
  ++g_operations;
  if (g_kill_at != 0 && g_operations == g_kill_at) ::_exit(kKilledStatus);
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

bool FileOpen(File& f, const std::string& name, OpenMode mode) {
  FileClose(f);
  f.name = name;
  if (Injected()) return false;
  int flags = O_CLOEXEC;
  switch (mode) {
    case OpenMode::kReadWrite:
      flags |= O_RDWR | O_CREAT;
      break;
    case OpenMode::kCreateEmpty:
      flags |= O_RDWR | O_CREAT | O_TRUNC;
      break;
    case OpenMode::kReadOnly:
      flags |= O_RDONLY;
      break;
    case OpenMode::kAppend:
      flags |= O_WRONLY | O_CREAT | O_APPEND;
      break;
    case OpenMode::kExisting:
      flags |= O_RDWR;
      break;
  }
  int fd;
  do {
    fd = ::open(name.c_str(), flags, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return false;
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
    if (r < 0) {
      if (errno == EINTR) continue;
      return false;
    }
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
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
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
  auto* p = static_cast<const char*>(buf);
  while (n > 0) {
    ssize_t put = ::pwrite(f.fd, p, n, off_t(offset));
    if (put < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += put;
    n -= size_t(put);
    offset += uint64_t(put);
  }
  return true;
}

bool FileAppend(const File& f, const void* buf, size_t n) {
  if (Injected()) return false;
  auto* p = static_cast<const char*>(buf);
  while (n > 0) {
    ssize_t put = ::write(f.fd, p, n);
    if (put < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += put;
    n -= size_t(put);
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
  return ::fsync(f.fd) == 0;
}

bool FileTruncate(const File& f, uint64_t length) {
  if (Injected()) return false;
  int r;
  do {
    r = ::ftruncate(f.fd, off_t(length));
  } while (r != 0 && errno == EINTR);
  return r == 0;
}

bool FileRename(const std::string& from, const std::string& to) {
  if (Injected()) return false;
  return ::rename(from.c_str(), to.c_str()) == 0;
}

bool FileRemove(const std::string& name) {
  if (Injected()) return false;
  return ::unlink(name.c_str()) == 0 || errno == ENOENT;
}

bool SyncDirectory(const std::string& dir) {
  if (Injected()) return false;
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  // Some file systems cannot sync a directory; the rename is then as durable
  // as they make it.
  bool ok = ::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP;
  int saved = errno;
  ::close(fd);
  errno = saved;
  return ok;
}

bool FileExists(const std::string& name) {
  struct stat st;
  return ::stat(name.c_str(), &st) == 0;
}

ReadOpen FileOpenToRead(File& f, const std::string& name, uint64_t& size) {
  FileClose(f);
  f.name = name;
  size = 0;
  if (Injected()) return ReadOpen::kFailed;
  int fd;
  do {
    fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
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

}  // namespace host
