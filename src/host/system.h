// The rest of what the program takes from the system: the lock that keeps a
// second TAVREL out of the same directory, and today's date.
#pragma once

#include <string>
#include <string_view>

namespace host {

// How a run holds the data directory: a run that may change the files holds
// it alone; runs that only read (the read-only commands, a directory the user
// cannot write) share it with each other, never with a writer.
enum class LockMode { kExclusive, kShared };

// Takes a lock on the current directory itself (no lock file is made, and a
// killed program leaves no stale lock), held until the program ends. False
// when another TAVREL holds it in a way that excludes this one; error then
// says why, and held_by_other is set.
bool LockDataDirectory(std::string& error, LockMode mode = LockMode::kExclusive);
bool LockDataDirectory(std::string& error, LockMode mode, bool& held_by_other);

// Whether NO_COLOR asks for monochrome: set and not empty, as the
// convention has it (NO_COLOR= with nothing after it asks for nothing).
bool NoColourRequested();

// Today's date as "MM-DD-YYYY", read from the system clock (local time).
// The setting TAVREL_TODAY stands in for the clock (tests, demos): a real
// calendar day as MM-DD-YYYY or YYYY-MM-DD. main refuses any other value
// before the program starts (TodaySettingError).
std::string TodayText();
// A TAVREL_TODAY value read: true, with the day as "MM-DD-YYYY" in today,
// when it is one of the two forms and names a day that exists.
bool ReadTodaySetting(std::string_view value, std::string& today);
// Empty when TAVREL_TODAY is unset, empty or acceptable; else the one line
// that says what is wrong with it.
std::string TodaySettingError();

// The directory that holds the running program (where the build installs
// the manual beside it); empty when the system cannot say.
std::string ProgramDirectory();
// Whether a file system path names an ordinary file (not a directory).
bool IsRegularFile(const std::string& path);
// Whether a file system path names the current directory itself.
bool IsCurrentDirectory(const std::string& path);

}  // namespace host
