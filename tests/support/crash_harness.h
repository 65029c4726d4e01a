// Stopping an operation at every file operation in turn, as a kill or a
// failed write would, and checking what the next start finds. The operation
// runs in a child process; the nth counted file operation from its start
// ends the child before it does anything (a kill, which also drops every
// write and directory change not yet flushed, as a power loss would) or
// fails with an error (the fatal-error path). The start-up recovery then runs on the files, and
// the current directory must be byte for byte as before the operation or as
// after it.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace testing_support {

// Every file of the current directory by name, with its bytes; the pick-list
// files, which only cache what the data files say, are left out.
using Directory = std::map<std::string, std::vector<uint8_t>>;
Directory TakeDirectory();
// Makes the current directory hold exactly these files.
void RestoreDirectory(const Directory& d);
// The names of the files that differ between two directories, for messages.
std::string DirectoryDifference(const Directory& a, const Directory& b);

struct CrashRun {
  int stop_points = 0;  // runs stopped before the operation ended
  int found_before = 0;
  int found_after = 0;
  std::vector<long> damaged;  // stop points that left neither state
};

// prepare puts the files and the program state as the operation expects
// them (it runs in this process before each child); operation does the
// work. With err 0 the child is killed, otherwise the operation fails with
// errno err. Stops at n = 1, 2, ... until the operation runs to its end.
CrashRun StopAtEveryOperation(const std::function<void()>& prepare,
                              const std::function<void()>& operation, const Directory& before,
                              const Directory& after, int err = 0);

}  // namespace testing_support
