// Module EXTFSPEC, step by step: the drive, the directories (".." and "."
// resolved against the expanded path) and the name and extension are taken
// apart. A directory that exists is kept as the system spells it, whatever
// its length, case or characters (real data directories are called
// "Documents" or "My Portfolio 2026"); what does not exist and the file name
// are checked character by character (code page 437), put in capitals and
// cut to 8 + 3, except that a long directory name is never cut onto a
// directory that exists. Drive and directory tests ask host/directory, which never
// needs to move the process's current directory to answer.
#include "dialogs/extfspec.h"

#include <algorithm>
#include <string_view>

#include "host/cp437.h"
#include "host/directory.h"

namespace dialogs {
namespace {

// The characters a file specification may not hold.
bool Refused(unsigned char ch) {
  if (ch <= 32 || ch == 127) return true;
  if (ch >= 156 && ch <= 159) return true;
  if (ch >= 166) return true;
  return std::string_view("+,[]|;<=>\"").find(char(ch)) != std::string_view::npos;
}

// The directory of an expanded path that ends in "\" (the path without it).
bool DirectoryOfExists(const std::string& expanded) {
  return host::DirectoryExists(expanded.substr(0, expanded.size() - 1));
}

constexpr size_t kRootLength = 3;  // "C:\"

// A name part in capitals; refused is set when it holds a character no
// name may hold.
std::string ShortForm(std::string part, bool& refused) {
  refused = false;
  for (char& ch : part) {
    if (Refused(static_cast<unsigned char>(ch))) refused = true;
    ch = host::UpperAscii(ch);
  }
  return part;
}

// One expansion under way: the text still to read, what has been expanded
// and the status so far.
struct Expansion {
  std::string work;
  std::string& expanded;
  int16_t& status;

  void Fail() { status = kSpecUnacceptable; }
  // A character no name may hold: the text itself is refused.
  void Refuse() {
    expanded.clear();
    status = kSpecUnacceptable;
  }
  // The real name of an existing directory that the component names below
  // the expanded path; none while the drive is not available.
  bool Existing(const std::string& component, std::string& real) const {
    return status == kSpecAccepted && host::FindSubdirectory(expanded, component, real);
  }
};

// The drive: none given is the current one; a given one must become
// current when asked to (and the previous one is made current again).
// False when the text is refused. Leaves "D:\" expanded.
bool TakeDrive(Expansion& e) {
  const char current = host::CurrentDrive();
  char drive = current;
  const size_t colon = e.work.find(':');
  if (colon == 1) {
    bool refused = false;
    drive = ShortForm(e.work.substr(0, 1), refused)[0];
    if (refused) {
      e.Refuse();
      return false;
    }
    e.work.erase(0, 2);
    if (drive != current) {
      if (host::SetCurrentDrive(drive) && host::CurrentDrive() == drive) {
        host::SetCurrentDrive(current);
      } else {
        e.status = kSpecDriveNotAvailable;
      }
    }
  } else if (colon != std::string::npos) {
    e.Fail();
    return false;
  }
  if (e.work.find(':') != std::string::npos) {
    e.Fail();
    return false;
  }
  e.expanded = std::string(1, drive) + ":\\";
  return true;
}

// An absolute path starts at the root; a relative one from the drive's
// current directory, read with that drive current for the moment.
void StartPath(Expansion& e) {
  if (!e.work.empty() && e.work[0] == '\\') {
    e.work.erase(0, 1);
    return;
  }
  const char drive = e.expanded[0];
  const char before = host::CurrentDrive();
  std::string dir;
  if (host::SetCurrentDrive(drive) && host::ReadCurrentDirectory(host::CurrentDrive(), dir) &&
      dir.size() > kRootLength) {
    e.expanded += dir.substr(kRootLength) + "\\";
  }
  host::SetCurrentDrive(before);
}

// Every directory component before the last "\": ".." goes up, "." stays,
// an existing directory is taken as the system spells it, anything else in
// its short form. A last component of ".." or "." is walked the same way.
// False when the text is refused.
bool WalkDirectories(Expansion& e) {
  for (;;) {
    for (size_t slash; (slash = e.work.find('\\')) != std::string::npos;) {
      if (slash == 0) {
        e.Fail();
        return false;
      }
      const std::string component = e.work.substr(0, slash);
      e.work.erase(0, slash + 1);
      std::string real;
      if (component == "..") {
        if (e.expanded.size() == kRootLength) {
          e.Fail();
          return false;
        }
        e.expanded.pop_back();
        while (e.expanded.back() != '\\') e.expanded.pop_back();
      } else if (component == ".") {
      } else if (e.Existing(component, real)) {
        e.expanded += real + "\\";
      } else {
        bool refused = false;
        const std::string part = ShortForm(component, refused);
        if (refused) {
          e.Refuse();
          return false;
        }
        // A long name that is not there is refused rather than cut onto
        // the directory that has its first eight characters.
        if (part.size() > 8 && e.Existing(part.substr(0, 8), real)) {
          e.Fail();
          return false;
        }
        e.expanded += part.substr(0, 8) + "\\";
      }
    }
    if (e.work != ".." && e.work != ".") return true;
    e.work += "\\";
  }
}

// The last component: an existing directory named without a dot is that
// directory; anything else is a file name in its short form, with the
// default extension when it has none, unless it names a directory.
void TakeLastComponent(Expansion& e, const std::string& extension) {
  const bool below_root = e.expanded.size() > kRootLength;
  if (e.work.empty()) {  // the file specification named a directory
    if (e.status == kSpecAccepted && below_root && !DirectoryOfExists(e.expanded))
      e.status = kSpecNoSuchDirectory;
    if (e.status == kSpecAccepted) e.expanded += "*.*";
    return;
  }

  std::string real;
  if (e.work.find('.') == std::string::npos && e.Existing(e.work, real)) {
    e.expanded += real + "\\*.*";
    return;
  }
  bool refused = false;
  const std::string work = ShortForm(e.work, refused);
  if (refused) return e.Refuse();

  const size_t dot = work.find('.');
  if (dot == 0) return e.Fail();
  if (dot != std::string::npos) {
    const std::string name = work.substr(0, std::min<size_t>(dot, 8));
    const std::string ext = work.substr(dot + 1, 3);
    if (ext.find('.') != std::string::npos) return e.Fail();
    if (e.status == kSpecAccepted && below_root && !DirectoryOfExists(e.expanded))
      e.status = kSpecNoSuchDirectory;
    e.expanded += name + "." + ext;
    return;
  }

  const std::string name = work.substr(0, 8);
  if (e.status != kSpecAccepted) {
    e.expanded += name + "." + extension;
    return;
  }
  // Only a name that was not cut can be the directory of that name.
  if (work.size() <= 8 && host::DirectoryExists(e.expanded + name)) {
    e.expanded += name + "\\*.*";
    return;
  }
  if (below_root && !DirectoryOfExists(e.expanded)) e.status = kSpecNoSuchDirectory;
  e.expanded += name + "." + extension;
}

}  // namespace

void ExpandFileSpec(const std::string& spec, const std::string& default_extension,
                    std::string& expanded, int16_t& status) {
  status = kSpecAccepted;
  expanded.clear();
  Expansion e{spec, expanded, status};
  if (e.work.empty()) return e.Fail();

  std::string extension = default_extension;
  if (!extension.empty() && extension[0] == '.') extension.erase(0, 1);
  extension = extension.substr(0, 3);
  for (char& ch : extension) ch = host::UpperAscii(ch);

  if (const size_t nul = e.work.find('\0'); nul != std::string::npos) e.work.erase(nul);
  if (e.work.empty()) return e.Fail();

  // The text keeps its case and its characters for now: a directory that
  // exists is taken whole, as the system spells it. What does not exist yet,
  // and the file name itself, follow the short-name rules as they are reached.
  for (char& ch : e.work)
    if (ch == '/') ch = '\\';

  if (!TakeDrive(e)) return;
  StartPath(e);
  if (!WalkDirectories(e)) return;
  TakeLastComponent(e, extension);
}

}  // namespace dialogs
