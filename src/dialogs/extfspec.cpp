// Module EXTFSPEC, step by step: the drive, the directories (".." and "."
// resolved against the expanded path) and the name and extension are taken
// apart. A directory that exists is kept as the system spells it, whatever
// its length, case or characters (real data directories are called
// "Documents" or "My Portfolio 2026"); what does not exist and the file name
// are checked character by character (code page 437), put in capitals and
// cut to 8 + 3. Drive and directory tests ask host/directory, which never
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

}  // namespace

void ExpandFileSpec(const std::string& spec, const std::string& default_extension,
                    std::string& expanded, int16_t& status) {
  status = kSpecAccepted;
  expanded.clear();
  std::string work = spec;
  auto fail = [&] { status = kSpecUnacceptable; };
  // A character no name may hold: the text itself is refused.
  auto refuse = [&] {
    expanded.clear();
    status = kSpecUnacceptable;
  };
  if (work.empty()) return fail();

  std::string extension = default_extension;
  if (!extension.empty() && extension[0] == '.') extension.erase(0, 1);
  extension = extension.substr(0, 3);
  for (char& ch : extension) ch = host::UpperAscii(ch);

  if (const size_t nul = work.find('\0'); nul != std::string::npos) work.erase(nul);
  if (work.empty()) return fail();

  // The text keeps its case and its characters for now: a directory that
  // exists is taken whole, as the system spells it. What does not exist yet,
  // and the file name itself, follow the short-name rules as they are reached.
  for (char& ch : work)
    if (ch == '/') ch = '\\';
  auto short_form = [](std::string part, bool& refused) {
    refused = false;
    for (char& ch : part) {
      if (Refused(static_cast<unsigned char>(ch))) refused = true;
      ch = host::UpperAscii(ch);
    }
    return part;
  };

  // The drive: none given is the current one; a given one must become
  // current when asked to (and the previous one is made current again).
  const char current = host::CurrentDrive();
  char drive = current;
  const size_t colon = work.find(':');
  if (colon == 1) {
    bool refused = false;
    drive = short_form(work.substr(0, 1), refused)[0];
    if (refused) return refuse();
    work.erase(0, 2);
    if (drive != current) {
      if (host::SetCurrentDrive(drive) && host::CurrentDrive() == drive) {
        host::SetCurrentDrive(current);
      } else {
        status = kSpecDriveNotAvailable;
      }
    }
  } else if (colon != std::string::npos) {
    return fail();
  }
  if (work.find(':') != std::string::npos) return fail();

  expanded = std::string(1, drive) + ":\\";

  if (!work.empty() && work[0] == '\\') {
    work.erase(0, 1);
  } else {
    // Relative: from the drive's current directory, read with that drive
    // current for the moment.
    const char before = host::CurrentDrive();
    std::string dir;
    if (host::SetCurrentDrive(drive) && host::ReadCurrentDirectory(host::CurrentDrive(), dir) &&
        dir.size() > kRootLength) {
      expanded += dir.substr(kRootLength) + "\\";
    }
    host::SetCurrentDrive(before);
  }

  // The real name of an existing directory that the component names below
  // the expanded path; none while the drive is not available.
  auto existing = [&](const std::string& component, std::string& real) {
    return status == kSpecAccepted && host::FindSubdirectory(expanded, component, real);
  };

  for (;;) {
    for (size_t slash; (slash = work.find('\\')) != std::string::npos;) {
      if (slash == 0) return fail();
      const std::string component = work.substr(0, slash);
      work.erase(0, slash + 1);
      std::string real;
      if (component == "..") {
        if (expanded.size() == kRootLength) return fail();
        expanded.pop_back();
        while (expanded.back() != '\\') expanded.pop_back();
      } else if (component == ".") {
      } else if (existing(component, real)) {
        expanded += real + "\\";
      } else {
        bool refused = false;
        const std::string part = short_form(component, refused);
        if (refused) return refuse();
        expanded += part.substr(0, 8) + "\\";
      }
    }
    if (work != ".." && work != ".") break;
    work += "\\";
  }

  const bool below_root = expanded.size() > kRootLength;
  if (work.empty()) {  // the file specification named a directory
    if (status == kSpecAccepted && below_root && !DirectoryOfExists(expanded))
      status = kSpecNoSuchDirectory;
    if (status == kSpecAccepted) expanded += "*.*";
    return;
  }

  // The last component: an existing directory named without a dot is that
  // directory; anything else is a file name in its short form.
  std::string real;
  if (work.find('.') == std::string::npos && existing(work, real)) {
    expanded += real + "\\*.*";
    return;
  }
  bool refused = false;
  work = short_form(work, refused);
  if (refused) return refuse();

  const size_t dot = work.find('.');
  if (dot == 0) return fail();
  if (dot != std::string::npos) {
    const std::string name = work.substr(0, std::min<size_t>(dot, 8));
    const std::string ext = work.substr(dot + 1, 3);
    if (ext.find('.') != std::string::npos) return fail();
    if (status == kSpecAccepted && below_root && !DirectoryOfExists(expanded))
      status = kSpecNoSuchDirectory;
    expanded += name + "." + ext;
    return;
  }

  const std::string name = work.substr(0, 8);
  if (status != kSpecAccepted) {
    expanded += name + "." + extension;
    return;
  }
  if (host::DirectoryExists(expanded + name)) {
    expanded += name + "\\*.*";
    return;
  }
  if (below_root && !DirectoryOfExists(expanded)) status = kSpecNoSuchDirectory;
  expanded += name + "." + extension;
}

}  // namespace dialogs
