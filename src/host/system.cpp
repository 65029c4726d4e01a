#include "host/system.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace host {

bool LockDataDirectory(std::string& error, LockMode mode, bool& held_by_other) {
  held_by_other = false;
  // Kept open (and locked) for the rest of the run.
  int fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    error = std::string("cannot open the current directory: ") + std::strerror(errno);
    return false;
  }
  const int how = mode == LockMode::kShared ? LOCK_SH : LOCK_EX;
  if (::flock(fd, how | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) {
      held_by_other = true;
      error = mode == LockMode::kShared
                  ? "another TAVREL is working on the files of this directory. Finish it first "
                    "(its changes are not complete until it ends)."
                  : "another TAVREL is already working on the files of this directory. Finish "
                    "it first (two programs changing the same files would damage them).";
    } else {
      error = std::string("cannot lock the current directory: ") + std::strerror(errno);
    }
    ::close(fd);
    return false;
  }
  return true;
}

bool LockDataDirectory(std::string& error, LockMode mode) {
  bool held_by_other = false;
  return LockDataDirectory(error, mode, held_by_other);
}

bool NoColourRequested() {
  const char* value = std::getenv("NO_COLOR");
  return value != nullptr && *value != '\0';
}

std::string TodayText() {
  if (const char* fixed = std::getenv("TAVREL_TODAY"); fixed && std::strlen(fixed) == 10) {
    return fixed;
  }
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[48];
  std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", local.tm_mon + 1, local.tm_mday,
                local.tm_year + 1900);
  return buf;
}

std::string ProgramDirectory() {
  char buf[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return std::string();
  std::string path(buf, size_t(n));
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return std::string();
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

bool IsRegularFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsCurrentDirectory(const std::string& path) {
  struct stat here, there;
  return ::stat(".", &here) == 0 && ::stat(path.empty() ? "/" : path.c_str(), &there) == 0 &&
         here.st_dev == there.st_dev && here.st_ino == there.st_ino;
}

}  // namespace host
