// Program paths ("C:\DATA\R.RPT") mapped onto the file system. A path is
// taken apart into its drive, whose root is "/" for C: or the mapped
// directory, and its components, each looked up in the real directory.
#include "host/directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>

#include "host/cp437.h"
#include "host/parallel.h"

namespace host {
namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
  return true;
}

bool IsSeparator(char ch) {
  return ch == '\\' || ch == '/';
}

bool IsDirectory(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsOrdinaryFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The root of a drive letter: "/" for C:, the mapped directory for the
// letters of TAVREL_DRIVES; false for any other letter.
bool DriveRoot(char drive, std::string& root) {
  drive = UpperAscii(drive);
  if (drive == 'C') {
    root = "/";
    return true;
  }
  const char* setting = std::getenv("TAVREL_DRIVES");
  if (drive < 'A' || drive > 'Z' || setting == nullptr) return false;
  std::string_view rest = setting;
  while (!rest.empty()) {
    const size_t end = rest.find(';');
    std::string_view item = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
    if (item.size() < 3 || UpperAscii(item[0]) != drive || item[1] != '=' || item[2] != '/')
      continue;
    root = std::string(item.substr(2));
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    return true;
  }
  return false;
}

std::string Join(const std::string& root, const std::vector<std::string>& parts) {
  std::string path = root;
  for (const std::string& part : parts) {
    if (path.back() != '/') path += '/';
    path += part;
  }
  return path;
}

// The current directories of the mapped drives, as components below their
// roots. Keyed by letter; a changed mapping starts again at its root.
struct DriveDirectory {
  std::string root;
  std::vector<std::string> parts;
};
std::map<char, DriveDirectory> g_drive_directories;
char g_current_drive = 'C';

bool CurrentParts(char drive, const std::string& root, std::vector<std::string>& parts) {
  parts.clear();
  if (drive == 'C') {
    std::error_code ec;
    const std::string cwd = std::filesystem::current_path(ec).string();
    if (ec || cwd.empty() || cwd[0] != '/') return false;
    size_t start = 1;
    while (start < cwd.size()) {
      const size_t end = cwd.find('/', start);
      std::string part =
          cwd.substr(start, end == std::string::npos ? std::string::npos : end - start);
      if (!part.empty()) parts.push_back(part);
      if (end == std::string::npos) break;
      start = end + 1;
    }
    return true;
  }
  DriveDirectory& d = g_drive_directories[drive];
  if (d.root != root) d = DriveDirectory{root, {}};
  parts = d.parts;
  return true;
}

// Every name of the directory open as fd, in the order the directory gives
// them; false when it cannot be read to its end.
bool ReadNames(int fd, std::vector<std::string>& names) {
  names.clear();
  const int own = ::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (own < 0) return false;
  DIR* d = ::fdopendir(own);
  if (d == nullptr) {
    ::close(own);
    return false;
  }
  errno = 0;
  while (const dirent* e = ::readdir(d)) names.emplace_back(e->d_name);
  const bool complete = errno == 0;
  ::closedir(d);
  return complete;
}

// The names of the data directory, read on a helper thread at the start and
// trusted for as long as the kernel has sent no notice (SIGIO, kept blocked
// and only looked at) of a name made, removed or renamed in it. The search
// for a name that differs only in case then needs no read of a directory of
// thousands of log files.
struct NameWatch {
  int fd = -1;  // the watched directory; its notices end when it is closed
  dev_t device = 0;
  ino_t inode = 0;
  bool reading = false;  // the helper has not been joined yet
  pthread_t reader{};
  bool complete = false;  // names holds the whole directory
  std::vector<std::string> names;
  bool unblock_at_end = false;
};
NameWatch g_watch;

void* ReadWatchedNames(void*) {
  g_watch.complete = ReadNames(g_watch.fd, g_watch.names);
  return nullptr;
}

sigset_t NoticeSignal() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGIO);
  return set;
}

// Takes back a notice sent since the last look; true when there was one.
bool TakeNotice() {
  const sigset_t set = NoticeSignal();
  const timespec now{0, 0};
  bool any = false;
  while (::sigtimedwait(&set, nullptr, &now) == SIGIO) any = true;
  return any;
}

// File systems whose changes all pass through this kernel, so that its
// notices miss none: not a network or shared one.
bool LocalFileSystem(long type) {
  switch (static_cast<unsigned long>(type)) {
    case 0xEF53:      // ext2, ext3, ext4
    case 0x58465342:  // xfs
    case 0x9123683E:  // btrfs
    case 0x01021994:  // tmpfs
      return true;
    default:
      return false;
  }
}

// The first entry of dir that differs from name only in case, from the
// watched names when dir is the watched directory and no notice came since
// they were read (the names are read again here when one did). False when
// the watch cannot answer.
bool WatchedMatch(const std::string& dir, const std::string& name, std::string& found) {
  if (g_watch.fd < 0) return false;
  struct stat st;
  if (::stat(dir.c_str(), &st) != 0 || st.st_dev != g_watch.device || st.st_ino != g_watch.inode)
    return false;
  // The first read, done by the helper (or here, when it could not start).
  if (g_watch.reading) {
    pthread_join(g_watch.reader, nullptr);
    g_watch.reading = false;
  }
  // A notice is taken before the names are read again: one sent during the
  // read is there for the next search.
  if (TakeNotice() || !g_watch.complete) g_watch.complete = ReadNames(g_watch.fd, g_watch.names);
  if (!g_watch.complete) return false;
  found = name;
  for (const std::string& entry : g_watch.names) {
    if (SameIgnoringCase(entry, name)) {
      found = entry;
      break;
    }
  }
  return true;
}

// The entry of dir called name: the exact name when it exists, else the
// first entry that differs only in case, else name as written.
std::string MatchEntry(const std::string& dir, const std::string& name) {
  const std::string exact = Join(dir, {name});
  struct stat st;
  if (::lstat(exact.c_str(), &st) == 0) return name;
  std::string found = name;
  if (WatchedMatch(dir, name, found)) return found;
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return name;
  while (const dirent* e = ::readdir(d)) {
    if (SameIgnoringCase(e->d_name, name)) {
      found = e->d_name;
      break;
    }
  }
  ::closedir(d);
  return found;
}

struct Resolved {
  char drive = 'C';
  std::string root;
  std::vector<std::string> parts;
  std::string path;  // root and parts joined
};

bool Resolve(const std::string& spec, Resolved& r) {
  std::string_view rest = spec;
  r.drive = CurrentDrive();
  if (rest.size() >= 2 && rest[1] == ':') {
    r.drive = UpperAscii(rest[0]);
    rest.remove_prefix(2);
  }
  if (!DriveAvailable(r.drive) || !DriveRoot(r.drive, r.root)) return false;
  if (!rest.empty() && IsSeparator(rest[0])) {
    r.parts.clear();
  } else if (!CurrentParts(r.drive, r.root, r.parts)) {
    return false;
  }
  while (!rest.empty()) {
    size_t end = 0;
    while (end < rest.size() && !IsSeparator(rest[end])) ++end;
    const std::string part(rest.substr(0, end));
    rest.remove_prefix(end < rest.size() ? end + 1 : end);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!r.parts.empty()) r.parts.pop_back();  // never above the drive's root
      continue;
    }
    r.parts.push_back(MatchEntry(Join(r.root, r.parts), part));
  }
  r.path = Join(r.root, r.parts);
  return true;
}

// The pattern or name as the 11 characters of its 8 + 3 fields.
std::string Fields(std::string_view s, bool pattern) {
  const size_t dot = s.find('.');
  std::string_view base = s.substr(0, dot);
  std::string_view ext = dot == std::string_view::npos ? std::string_view() : s.substr(dot + 1);
  std::string out;
  auto field = [&](std::string_view part, size_t width) {
    std::string f;
    for (char ch : part) {
      if (f.size() == width) break;
      if (pattern && ch == '*') {
        f.append(width - f.size(), '?');
        break;
      }
      f += UpperAscii(ch);
    }
    f.resize(width, ' ');
    out += f;
  };
  field(base, 8);
  field(ext, 3);
  return out;
}

}  // namespace

bool WatchCurrentDirectoryNames() {
  if (g_watch.fd >= 0) return true;
  const int fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  // A directory of a few hundred names is read in a few microseconds: not
  // worth a thread and a watch.
  constexpr off_t kWorthWatching = 16 * 1024;
  struct statfs fs;
  struct stat st;
  if (::fstatfs(fd, &fs) != 0 || !LocalFileSystem(long(fs.f_type)) || ::fstat(fd, &st) != 0 ||
      st.st_size < kWorthWatching) {
    ::close(fd);
    return false;
  }
  // The notice stays pending for the searches to look at: blocked on this
  // thread before the watch begins (every helper blocks every signal).
  const sigset_t notice = NoticeSignal();
  sigset_t before;
  pthread_sigmask(SIG_BLOCK, &notice, &before);
  const bool was_blocked = sigismember(&before, SIGIO) == 1;
  TakeNotice();
  if (::fcntl(fd, F_NOTIFY, DN_CREATE | DN_DELETE | DN_RENAME | DN_MULTISHOT) != 0) {
    ::close(fd);
    if (!was_blocked) pthread_sigmask(SIG_UNBLOCK, &notice, nullptr);
    return false;
  }
  g_watch.fd = fd;
  g_watch.device = st.st_dev;
  g_watch.inode = st.st_ino;
  g_watch.unblock_at_end = !was_blocked;
  g_watch.complete = false;
  // Without a helper the names are read at the first search.
  const std::vector<pthread_t> reader = StartHelpers(
      1, ReadWatchedNames, [](size_t) -> void* { return nullptr; },
      size_t(PTHREAD_STACK_MIN) + 64 * 1024);
  g_watch.reading = !reader.empty();
  if (g_watch.reading) g_watch.reader = reader[0];
  return true;
}

void StopWatchingDirectoryNames() {
  if (g_watch.fd < 0) return;
  if (g_watch.reading) pthread_join(g_watch.reader, nullptr);
  ::close(g_watch.fd);
  TakeNotice();
  if (g_watch.unblock_at_end) {
    const sigset_t notice = NoticeSignal();
    pthread_sigmask(SIG_UNBLOCK, &notice, nullptr);
  }
  g_watch = NameWatch{};
}

bool DriveAvailable(char drive) {
  std::string root;
  return DriveRoot(drive, root) && IsDirectory(root);
}

char CurrentDrive() {
  if (!DriveAvailable(g_current_drive)) g_current_drive = 'C';  // its mapping is gone
  return g_current_drive;
}

bool SetCurrentDrive(char drive) {
  if (!DriveAvailable(drive)) return false;
  g_current_drive = UpperAscii(drive);
  return true;
}

bool ReadCurrentDirectory(char drive, std::string& dir) {
  drive = UpperAscii(drive);
  std::string root;
  std::vector<std::string> parts;
  if (!DriveAvailable(drive) || !DriveRoot(drive, root) || !CurrentParts(drive, root, parts))
    return false;
  dir = std::string(1, drive) + ":\\";
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) dir += '\\';
    dir += parts[i];
  }
  return true;
}

bool SetCurrentDirectory(const std::string& dir) {
  Resolved r;
  if (!Resolve(dir, r) || !DirectoryExists(dir)) return false;
  if (r.drive == 'C') return ::chdir(r.path.c_str()) == 0;
  g_drive_directories[r.drive] = DriveDirectory{r.root, r.parts};
  return true;
}

bool DirectoryExists(const std::string& dir) {
  Resolved r;
  return Resolve(dir, r) && IsDirectory(r.path) && ::access(r.path.c_str(), X_OK) == 0;
}

bool HostPath(const std::string& spec, std::string& path) {
  Resolved r;
  if (!Resolve(spec, r)) return false;
  path = r.path;
  return true;
}

bool PathExists(const std::string& spec) {
  Resolved r;
  struct stat st;
  return Resolve(spec, r) && ::stat(r.path.c_str(), &st) == 0;
}

bool IsShortName(std::string_view name) {
  if (name.empty() || name[0] == '.') return false;
  const size_t dot = name.find('.');
  const size_t base = dot == std::string_view::npos ? name.size() : dot;
  if (base > 8) return false;
  if (dot != std::string_view::npos) {
    std::string_view ext = name.substr(dot + 1);
    if (ext.empty() || ext.size() > 3 || ext.find('.') != std::string_view::npos) return false;
  }
  for (size_t i = 0; i < name.size(); ++i) {
    if (i == dot) continue;
    const auto ch = static_cast<unsigned char>(name[i]);
    if (ch <= 32 || ch == 127 || std::strchr("\"*+,./:;<=>?[\\]|", ch) != nullptr) return false;
  }
  return true;
}

bool MatchesWildcard(std::string_view pattern, std::string_view name) {
  if (pattern.empty() || !IsShortName(name)) return false;
  const std::string p = Fields(pattern, true);
  const std::string n = Fields(name, false);
  for (size_t i = 0; i < p.size(); ++i)
    if (p[i] != '?' && p[i] != n[i]) return false;
  return true;
}

bool FindFirst(DirectorySearch& search, const std::string& spec) {
  search = DirectorySearch{};
  size_t cut = spec.find_last_of("\\/");
  if (cut == std::string::npos && spec.size() >= 2 && spec[1] == ':') cut = 1;
  const std::string dir = cut == std::string::npos ? std::string() : spec.substr(0, cut + 1);
  const std::string pattern = cut == std::string::npos ? spec : spec.substr(cut + 1);
  Resolved r;
  if (!Resolve(dir, r)) return false;
  search.directory = r.path;
  DIR* d = ::opendir(r.path.c_str());
  if (d == nullptr) return false;
  while (const dirent* e = ::readdir(d)) {
    if (MatchesWildcard(pattern, e->d_name) && IsOrdinaryFile(Join(r.path, {e->d_name})))
      search.names.push_back(e->d_name);
  }
  ::closedir(d);
  return FindNext(search);
}

bool FindNext(DirectorySearch& search) {
  if (search.next >= search.names.size()) return false;
  search.found = search.names[search.next++];
  return true;
}

std::vector<std::string> FindFiles(const std::string& spec) {
  DirectorySearch search;
  FindFirst(search, spec);
  return search.names;
}

bool DeleteFile(const std::string& spec) {
  std::string path;
  return HostPath(spec, path) && ::unlink(path.c_str()) == 0;
}

int DeleteFiles(const std::string& spec) {
  DirectorySearch search;
  int deleted = 0;
  for (bool found = FindFirst(search, spec); found; found = FindNext(search))
    if (::unlink(Join(search.directory, {search.found}).c_str()) == 0) ++deleted;
  return deleted;
}

EntryKind KindOfEntry(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return EntryKind::kMissing;
  if (S_ISREG(st.st_mode)) return EntryKind::kOrdinaryFile;
  if (S_ISDIR(st.st_mode)) return EntryKind::kDirectory;
  return EntryKind::kOther;
}

bool DeleteOrdinaryFile(const std::string& dir, const std::string& name) {
  if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
    return false;
  const std::string path = Join(dir, {name});
  return KindOfEntry(path) == EntryKind::kOrdinaryFile && ::unlink(path.c_str()) == 0;
}

bool FindSubdirectory(const std::string& dir, const std::string& component, std::string& real) {
  if (component.empty() || component == "." || component == ".." ||
      component.find_first_of(std::string_view("\\/\0", 3)) != std::string::npos)
    return false;
  Resolved r;
  if (!Resolve(dir, r)) return false;
  if (IsDirectory(Join(r.path, {component}))) {
    real = component;
    return true;
  }
  DIR* d = ::opendir(r.path.c_str());
  if (d == nullptr) return false;
  std::string by_case, by_code_page;
  int code_page_matches = 0;
  while (const dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    if (name == "." || name == ".." || !IsDirectory(Join(r.path, {name}))) continue;
    if (by_case.empty() && SameIgnoringCase(name, component)) by_case = name;
    if (SameIgnoringCase(Utf8ToCp437(name), component)) {
      if (code_page_matches++ == 0) by_code_page = name;
    }
  }
  ::closedir(d);
  if (!by_case.empty()) {
    real = by_case;
    return true;
  }
  if (code_page_matches == 1) {
    real = by_code_page;
    return true;
  }
  return false;
}

}  // namespace host
