/*
 * Reruns one operation in forked children, each round stopped one counted file operation later,
 * and compares what recovery leaves with two known snapshots. A pass restores the files, prepares,
 * forks, waits, recovers, takes a snapshot and compares, in that order. Parent and child share the
 * current directory, so the child's file changes reach the parent while its memory changes end
 * with it.
 */
#include "support/crash_harness.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "host/fatal.h"
#include "host/files.h"
#include "store/journal.h"
#include "support/temp_dir.h"

namespace testing_support {

Directory TakeDirectory() {
  Directory d;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    const std::string name = entry.path().filename().string();
    if (name == "STEMP$$$.XXX" || name == "LTEMP$$$.XXX") continue;
    // An entry that is not a regular file is kept with no bytes, so its name still counts in a
    // comparison.
    d[name] = entry.is_regular_file() ? ReadBytes(name) : std::vector<uint8_t>{};
  }
  return d;
}

void RestoreDirectory(const Directory& d) {
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    // This also clears the files TakeDirectory leaves out, so no run inherits them from the one
    // before.
    std::filesystem::remove_all(entry.path());
  }
  for (const auto& [name, bytes] : d) WriteBytes(name, bytes);
}

std::string DirectoryDifference(const Directory& a, const Directory& b) {
  std::string out;
  for (const auto& [name, bytes] : a) {
    auto it = b.find(name);
    if (it == b.end())
      out += " " + name + " only in the first;";
    else if (it->second != bytes)
      out += " " + name + " differs (" + std::to_string(bytes.size()) + " and " +
             std::to_string(it->second.size()) + " bytes);";
  }
  // The first pass has already reported names found in both, so only extra names are left. With A
  // of 3 bytes against A of 5 bytes plus B, the text is " A differs (3 and 5 bytes); B only in the
  // second;".
  for (const auto& [name, bytes] : b) {
    if (!a.count(name)) out += " " + name + " only in the second;";
  }
  return out;
}

CrashRun StopAtEveryOperation(const std::function<void()>& prepare,
                              const std::function<void()>& operation, const Directory& before,
                              const Directory& after, int err) {
  CrashRun run;
  // A kill, then (for a kill) a power loss at the same point: a kill that
  // also drops every write and directory change not yet flushed. The
  // counts are those of the kills; a power loss leaves before or after too.
  for (long nth = 1; nth < 20000; ++nth) {
    bool completed = false;
    for (const bool power_loss : {false, true}) {
      // With an error number there is one pass per n, and completed keeps that pass's result for
      // the test after the loop.
      if (power_loss && err != 0) break;
      RestoreDirectory(before);
      prepare();
      const pid_t child = fork();
      if (child == 0) {
        // The fatal-error messages of the stopped runs are expected.
        if (int null = ::open("/dev/null", O_WRONLY); null >= 0) ::dup2(null, 2);
        // Armed only in the child, after the fork, so the parent's restore, prepare and recovery
        // are neither counted nor stopped.
        if (err == 0) {
          host::DropUnflushedAtKill(power_loss);
          host::KillAtOperation(nth);
        } else {
          host::FailOperation(nth, err);
        }
        operation();
        // A change that is done stays done, even if the power fails now.
        host::LosePowerNow();
        // Leaves without running the exit handlers and static destructors inherited from the test
        // process; status 0 tells the parent that the operation ran to its end.
        std::_Exit(0);
      }
      int status = 0;
      waitpid(child, &status, 0);
      completed = WIFEXITED(status) && WEXITSTATUS(status) == 0;
      const bool stopped = WIFEXITED(status) && (WEXITSTATUS(status) == host::kKilledStatus ||
                                                 WEXITSTATUS(status) == host::kFatalExitStatus);
      EXPECT_TRUE(completed || stopped) << "stop point " << nth << ": status " << status;
      // Death by a signal or any other exit status ends the whole search, with the counts so far.
      if (!completed && !stopped) return run;

      // The next start.
      store::RecoverInterruptedAction();
      const Directory now = TakeDirectory();
      if (completed) {
        EXPECT_EQ(now, after) << "run to its end" << (power_loss ? ", then a power loss:" : ":")
                              << DirectoryDifference(now, after);
        continue;
      }
      // Three counted operations with err 0 give stops at n = 1, 2 and 3; n = 4 completes, so
      // stop_points ends at 3.
      if (!power_loss) ++run.stop_points;
      if (now == before) {
        if (!power_loss) ++run.found_before;
      } else if (now == after) {
        if (!power_loss) ++run.found_after;
      } else {
        // The same n can be entered twice, once for the kill and once for the power loss.
        run.damaged.push_back(nth);
        ADD_FAILURE() << "stop point " << nth << (power_loss ? " (power loss)" : " (kill)")
                      << " left neither state; against before:" << DirectoryDifference(now, before)
                      << " against after:" << DirectoryDifference(now, after);
      }
    }
    if (completed) break;
  }
  return run;
}

}  // namespace testing_support
