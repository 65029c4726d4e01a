// The printer on a file descriptor: a device or file opened for appending, or
// the write end of a pipe into "/bin/sh -c command". The descriptor of an
// open device connection is remembered so that the status test can ask the
// same device (a parallel port admits one opener at a time).
#include "host/printer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#if __has_include(<linux/lp.h>)
#include <linux/lp.h>
#endif

#include "host/signals.h"

extern char** environ;

namespace host {
namespace {

constexpr const char* kParallelPort = "/dev/lp0";

int g_device_fd = -1;          // the open device connection, -1 when none
std::string g_device_setting;  // the setting it was opened from

std::string Reason(int err) {
  return std::strerror(err);
}

bool IsCommand(const std::string& setting) {
  return !setting.empty() && setting[0] == '|';
}

std::string CommandOf(const std::string& setting) {
  std::string command = setting.substr(1);
  const size_t start = command.find_first_not_of(" \t");
  return start == std::string::npos ? std::string() : command.substr(start);
}

// A write to a pipe whose reader has gone must fail with EPIPE rather than
// end the program.
void IgnoreBrokenPipes() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, nullptr);
}

bool IsExecutableFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// Whether the program a command starts with can be found.
bool CommandFound(const std::string& command) {
  const std::string program = command.substr(0, command.find_first_of(" \t"));
  if (program.empty()) return false;
  if (program.find('/') != std::string::npos) return IsExecutableFile(program);
  const char* path = std::getenv("PATH");
  std::string_view dirs = path && *path ? path : "/usr/bin:/bin";
  while (true) {
    const size_t end = dirs.find(':');
    std::string dir(dirs.substr(0, end));
    if (dir.empty()) dir = ".";
    if (IsExecutableFile(dir + "/" + program)) return true;
    if (end == std::string_view::npos) return false;
    dirs.remove_prefix(end + 1);
  }
}

// A parallel port tells whether it is selected, has paper and no error; any
// other device or file that could be opened is ready.
bool DeviceReady(int fd) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return false;
#ifdef LPGETSTATUS
  if (S_ISCHR(st.st_mode)) {
    int status = 0;
    if (::ioctl(fd, LPGETSTATUS, &status) == 0) {
      return (status & LP_PSELECD) && !(status & LP_POUTPA) && (status & LP_PERRORP);
    }
  }
#endif
  return true;
}

// Opens a device or file for writing at its end. A FIFO is opened without
// waiting, so one that nobody reads fails at once instead of hanging.
int OpenForWriting(const std::string& path, bool create) {
  struct stat st;
  const bool fifo = ::stat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
  int flags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY | (create ? O_CREAT : 0);
  if (fifo) flags |= O_NONBLOCK;
  int fd;
  do {
    fd = ::open(path.c_str(), flags, 0666);
  } while (fd < 0 && errno == EINTR && (ActOnPendingSignal(), true));
  if (fd >= 0 && fifo) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

bool StartCommand(Printer& pr, const std::string& command, std::string& error) {
  IgnoreBrokenPipes();
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    error = "cannot make a pipe: " + Reason(errno);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t set;
  sigemptyset(&set);
  posix_spawnattr_setsigmask(&attr, &set);
  sigaddset(&set, SIGPIPE);
  sigaddset(&set, SIGXFSZ);
  posix_spawnattr_setsigdefault(&attr, &set);  // the command gets the usual signals
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  std::string sh = "sh", dash_c = "-c", text = command;
  char* argv[] = {sh.data(), dash_c.data(), text.data(), nullptr};
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, "/bin/sh", &actions, &attr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  ::close(fds[0]);
  if (rc != 0) {
    ::close(fds[1]);
    error = "cannot start the printer command: " + Reason(rc);
    return false;
  }
  pr.fd = fds[1];
  pr.pid = pid;
  return true;
}

}  // namespace

std::string PrinterSetting() {
  if (const char* s = std::getenv("TAVREL_LPT1"); s != nullptr && *s != '\0') return s;
  struct stat st;
  if (::stat(kParallelPort, &st) == 0) return kParallelPort;
  return "";
}

bool PrinterOpen(Printer& pr, std::string& error) {
  std::string ignored;
  PrinterClose(pr, ignored);
  pr.setting = PrinterSetting();
  if (pr.setting.empty()) {
    error = "no printer is set up: TAVREL_LPT1 is not set and " + std::string(kParallelPort) +
            " does not exist";
    return false;
  }
  if (IsCommand(pr.setting)) {
    const std::string command = CommandOf(pr.setting);
    if (command.empty()) {
      error = "TAVREL_LPT1 names no command after \"|\"";
      return false;
    }
    return StartCommand(pr, command, error);
  }
  const int fd = OpenForWriting(pr.setting, true);
  if (fd < 0) {
    error = Reason(errno);  // the setting itself is shown beside it
    return false;
  }
  pr.fd = fd;
  g_device_fd = fd;
  g_device_setting = pr.setting;
  return true;
}

bool PrinterWrite(Printer& pr, std::string_view bytes, std::string& error) {
  if (!pr.IsOpen()) {
    error = "the printer is not connected";
    return false;
  }
  const char* p = bytes.data();
  size_t n = bytes.size();
  while (n > 0) {
    const ssize_t put = ::write(pr.fd, p, n);
    if (put < 0) {
      // A printer that takes nothing (a pipe nobody reads) holds the write;
      // an ending signal still ends the program here.
      if (errno == EINTR) {
        ActOnPendingSignal();
        continue;
      }
      error = errno == EPIPE ? "the printer command stopped reading (" + Reason(errno) + ")"
                             : Reason(errno);
      return false;
    }
    p += put;
    n -= size_t(put);
    // A signal that came after part of the bytes went returns the part
    // written instead of EINTR; the next write would wait again.
    ActOnPendingSignal();
  }
  return true;
}

bool PrinterClose(Printer& pr, std::string& error) {
  bool ok = true;
  if (pr.fd >= 0) {
    if (pr.fd == g_device_fd) g_device_fd = -1;
    ::close(pr.fd);
    pr.fd = -1;
  }
  if (pr.pid > 0) {
    int status = 0;
    pid_t got;
    do {
      got = ::waitpid(pr.pid, &status, 0);
    } while (got < 0 && errno == EINTR && (ActOnPendingSignal(), true));
    pr.pid = -1;
    if (got < 0) {
      error = "cannot wait for the printer command: " + Reason(errno);
      ok = false;
    } else if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
      error = "the printer command ended with status " + std::to_string(WEXITSTATUS(status));
      ok = false;
    } else if (WIFSIGNALED(status)) {
      error = "the printer command was ended by signal " + std::to_string(WTERMSIG(status));
      ok = false;
    }
  }
  return ok;
}

bool ReadPrinterStatus(int port) {
  if (port != 1) return false;
  const std::string setting = PrinterSetting();
  if (setting.empty()) return false;
  if (IsCommand(setting)) return CommandFound(CommandOf(setting));
  if (g_device_fd >= 0 && g_device_setting == setting) return DeviceReady(g_device_fd);
  struct stat st;
  if (::stat(setting.c_str(), &st) != 0) {
    // A file not made yet: ready when its directory takes new files.
    if (errno != ENOENT) return false;
    const size_t slash = setting.find_last_of('/');
    const std::string dir =
        slash == std::string::npos ? "." : (slash == 0 ? "/" : setting.substr(0, slash));
    return ::access(dir.c_str(), W_OK | X_OK) == 0;
  }
  const int fd = OpenForWriting(setting, false);
  if (fd < 0) return false;
  const bool ready = DeviceReady(fd);
  ::close(fd);
  return ready;
}

std::string PrintScreenText(const ScreenImage& image) {
  std::string text;
  text.reserve(size_t(kRows) * (kCols + 2));
  for (const auto& row : image.cells) {
    for (const Cell& cell : row) text += char(cell.ch);
    text += "\r\n";
  }
  return text;
}

bool PrintScreen(Printer& pr, const ScreenImage& image, std::string& error) {
  return PrinterWrite(pr, PrintScreenText(image), error);
}

}  // namespace host
