// Drives, directories and the directory search in the program's form
// "C:\DATA\REPORT.RPT": C: is the root of the file system, other letters exist
// only as TAVREL_DRIVES maps them ("D=/mnt/usb;E=/tmp/x"). Names match the real
// entries in any case (an exact match first); ".." never climbs above a root.
// Only C: has a real current directory; the others keep theirs here.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// Whether the drive letter (either case) names a drive: C:, or a mapped one
// whose root is a directory.
bool DriveAvailable(char drive);
char CurrentDrive();  // upper case; C at start
// False (the current drive unchanged) when the drive is not available.
bool SetCurrentDrive(char drive);

// The current directory of a drive as "C:\DATA\2026" ("C:\" at the root).
// False when the drive is not available or its directory cannot be read.
bool ReadCurrentDirectory(char drive, std::string& dir);
// Makes a directory current on its drive (the current drive when dir names
// none); false, nothing changed, when it does not exist.
bool SetCurrentDirectory(const std::string& dir);
// Whether dir could be made the current directory: a directory that can be
// searched. Nothing is changed to find out.
bool DirectoryExists(const std::string& dir);

// Keeps the names of the current directory (the data directory) for the
// search by case of HostPath and PathExists: read once on a helper thread,
// read again only after the kernel has told of a name made, removed or
// renamed there (SIGIO is blocked on the calling thread for its notices;
// every helper blocks every signal). False, and every search reads the
// directory, where that is not worth it (a directory of a few hundred
// names) or cannot be done (a network file system, no notices). Stop ends
// the watch.
bool WatchCurrentDirectoryNames();
void StopWatchingDirectoryNames();

// The file system path of a program path: [drive:][\]dir\...\name, "/" taken
// like "\". Existing entries are found whatever their case; the rest of the
// path is kept as written. False when the drive is not available.
bool HostPath(const std::string& spec, std::string& path);
// Whether the path names an existing entry (file or directory).
bool PathExists(const std::string& spec);

// Whether a name has the 8.3 form the program knows: 1 to 8 characters, then
// optionally a dot and 1 to 3 more, no blanks, no characters DOS refuses.
bool IsShortName(std::string_view name);
// The DOS match of a pattern against a short name, both taken as 8 + 3
// blank-padded fields: "*" fills the rest of its field with "?", "?" matches
// any character or the padding, letters match in either case.
bool MatchesWildcard(std::string_view pattern, std::string_view name);

// Find first / find next over the ordinary files (not directories) with short
// names that match the last component of spec ([drive:][dir\]pattern), in
// the order the directory gives them. The list is taken at FindFirst, so
// deleting found files on the way is safe.
struct DirectorySearch {
  std::string directory;           // the host path searched
  std::vector<std::string> names;  // as the directory spells them
  size_t next = 0;
  std::string found;  // the name of the last file found
};
bool FindFirst(DirectorySearch& search, const std::string& spec);
bool FindNext(DirectorySearch& search);
// Every name FindFirst and FindNext would give.
std::vector<std::string> FindFiles(const std::string& spec);

// Deletes the one file spec names (false when it cannot).
bool DeleteFile(const std::string& spec);
// Deletes every file the wildcard spec finds; the number deleted.
int DeleteFiles(const std::string& spec);

// What a file system path (not a program path) is, links not followed: a
// symbolic link is kOther whatever it points to.
enum class EntryKind { kMissing, kOrdinaryFile, kDirectory, kOther };
EntryKind KindOfEntry(const std::string& path);
// Deletes the entry name of the file system directory dir only when it is an
// ordinary file there (not a link, not a directory); false otherwise.
bool DeleteOrdinaryFile(const std::string& dir, const std::string& name);

// The real name of the entry of the program directory dir ("C:\DATA")
// that the component names, when it is a directory (or a link to one): the
// exact name first, then one that differs only in case, then one whose code
// page 437 form is the component (a name shown on the screen and typed
// back). False when there is none, or when the last way finds more than one.
bool FindSubdirectory(const std::string& dir, const std::string& component, std::string& real);

}  // namespace host
