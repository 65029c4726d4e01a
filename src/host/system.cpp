/*
 * Wraps the operating system calls behind the directory lock, the colour and date settings, and a
 * few path checks. The date functions share one parser: ReadTodaySetting checks the form, then the
 * digits, then the calendar, and both TodaySettingError and TodayText rely on its verdict. Nothing
 * is cached, so each call looks at the environment or file system afresh. Only the lock leaves
 * something behind, a descriptor that stays open.
 */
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
#include <string_view>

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
  // LOCK_NB makes a conflict fail at once instead of waiting. The lock belongs to this opening of
  // the directory, so a second exclusive call in the same process would conflict with the first.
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

namespace {

// The final test makes an empty string fail, though the loop finds nothing wrong with it.
bool AllDigits(std::string_view s) {
  for (char ch : s)
    if (ch < '0' || ch > '9') return false;
  return !s.empty();
}

// Expects digits only, and few enough to fit an int; ReadTodaySetting passes at most four, after
// AllDigits.
int Number(std::string_view s) {
  int n = 0;
  for (char ch : s) n = n * 10 + (ch - '0');
  return n;
}

bool IsRealDay(int year, int month, int day) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (year < 1 || month < 1 || month > 12 || day < 1) return false;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // February gains a day in leap years: 2000 allows 29, 1900 only 28.
  return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

}  // namespace

bool ReadTodaySetting(std::string_view value, std::string& today) {
  // The fixed length makes every index and substr below valid.
  if (value.size() != 10) return false;
  std::string_view year, month, day;
  if (value[2] == '-' && value[5] == '-') {  // MM-DD-YYYY
    month = value.substr(0, 2);
    day = value.substr(3, 2);
    year = value.substr(6, 4);
  } else if (value[4] == '-' && value[7] == '-') {  // YYYY-MM-DD
    year = value.substr(0, 4);
    month = value.substr(5, 2);
    day = value.substr(8, 2);
  } else {
    return false;
  }
  if (!AllDigits(year) || !AllDigits(month) || !AllDigits(day)) return false;
  if (!IsRealDay(Number(year), Number(month), Number(day))) return false;
  // Reached only for a real day, so today is untouched on failure; 2024-02-29 becomes 02-29-2024.
  today = std::string(month) + "-" + std::string(day) + "-" + std::string(year);
  return true;
}

std::string TodaySettingError() {
  const char* value = std::getenv("TAVREL_TODAY");
  if (value == nullptr || *value == '\0') return std::string();
  std::string today;
  if (ReadTodaySetting(value, today)) return std::string();
  return std::string("the setting TAVREL_TODAY=") + value +
         " is not a date: give a real day as MM-DD-YYYY or YYYY-MM-DD, or unset it to use the "
         "system's date.";
}

std::string TodayText() {
  if (const char* fixed = std::getenv("TAVREL_TODAY"); fixed && *fixed) {
    std::string today;
    if (ReadTodaySetting(fixed, today)) return today;
  }
  // An unset, empty or unacceptable setting falls through to the clock.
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
  // readlink adds no terminating zero, so the length comes from n.
  std::string path(buf, size_t(n));
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return std::string();
  // A program directly under the root keeps the slash, as cutting there would give an empty path,
  // which means failure.
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

bool IsRegularFile(const std::string& path) {
  struct stat st;
  // stat follows symbolic links, so a link to an ordinary file counts; a missing path gives false.
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsCurrentDirectory(const std::string& path) {
  struct stat here, there;
  // Device and inode together identify a directory, however its path is spelled. An empty path is
  // compared as the root.
  return ::stat(".", &here) == 0 && ::stat(path.empty() ? "/" : path.c_str(), &there) == 0 &&
         here.st_dev == there.st_dev && here.st_ino == there.st_ino;
}

}  // namespace host
