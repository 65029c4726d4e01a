// The built program killed with SIGKILL at many moments of a scripted run
// (a new security, three transactions, one back-dated, a sale, a deletion),
// then started again: every time the directory is exactly as it stood
// between two of those actions, never in the middle of one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"
#include "support/crash_harness.h"
#include "support/temp_dir.h"

namespace {

using testing_support::Directory;

// The run, cut where each action has been recorded (the keys that follow it
// start the next segment).
const std::vector<std::string> kSegments = {
    // A new security.
    "SPACE SPACE SPACE \"e2\" \"ACME WIDGETS\" ENTER \"ACME\" "
    "ENTER ENTER ENTER ENTER ENTER ENTER ENTER ENTER ENTER\n",
    // BUY 10 at 50, commission 5, the proposed basis accepted.
    "SPACE \"01/15/2020\" ENTER \"1\" ENTER \"10\" ENTER \"50\" ENTER \"5\" "
    "ENTER ENTER ENTER ENTER ENTER ENTER ENTER\n",
    // A BUY dated before it: placed first.
    "SPACE SPACE \"01/10/2020\" ENTER \"1\" ENTER \"5\" ENTER \"40\" "
    "ENTER ENTER ENTER ENTER ENTER ENTER ENTER ENTER\n",
    // SELL 4 at 60 with both proposals accepted.
    "SPACE SPACE \"02/15/2020\" ENTER \"2\" ENTER \"4\" ENTER \"60\" ENTER \"5\" "
    "ENTER ENTER ENTER ENTER ENTER ENTER ENTER ENTER ENTER\n",
    // To the menu, then the second log deleted with three Y.
    "\"x\" ESC LEFT \"1\" ENTER DOWN ENTER \"y\" \"Y\" \"Y\"\n",
};
const char* kQuitAfterRestart = "SPACE SPACE ESC ENTER SPACE\n";

// An empty file stands for no records: opening a security makes its log
// file empty, and the start makes TAVREL.DAT empty, before any action.
Directory WithoutEmptyFiles(Directory d) {
  std::erase_if(d, [](const auto& entry) { return entry.second.empty(); });
  return d;
}

class CrashEndToEnd : public testing_support::TempDirTest {
 protected:
  std::string Dir() const { return dir().string(); }

  // Starts the program in dir with the keys; returns its process id.
  pid_t Start(const std::string& keys_file) {
    const pid_t pid = fork();
    if (pid == 0) {
      if (chdir(Dir().c_str()) != 0) _exit(120);
      setenv("TAVREL_KEYS", keys_file.c_str(), 1);
      setenv("TAVREL_TODAY", "06-01-2020", 1);
      freopen("/dev/null", "r", stdin);
      freopen("/dev/null", "w", stdout);
      freopen("/dev/null", "w", stderr);
      execl(TAVREL_BINARY, TAVREL_BINARY, static_cast<char*>(nullptr));
      _exit(121);
    }
    return pid;
  }
  std::string KeysFile(const std::string& name, const std::string& text) {
    const std::string path = Dir() + "/../" + name + "-" + std::to_string(getpid()) + ".keys";
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  // Runs to the end of the keys; returns the exit status.
  int Run(const std::string& keys_file) {
    int status = 0;
    waitpid(Start(keys_file), &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

TEST_F(CrashEndToEnd, KilledAnywhereTheNextStartFindsTheFilesBetweenTwoActions) {
  // The directory between the actions: after each prefix of the run (the
  // program stops when its keys run out, at the wait after the action).
  std::vector<Directory> states = {testing_support::TakeDirectory()};
  std::string script;
  for (size_t i = 0; i < kSegments.size(); ++i) {
    testing_support::RestoreDirectory({});
    script += kSegments[i];
    const int status = Run(KeysFile("prefix", script));
    ASSERT_EQ(status, 3) << "segment " << i;
    states.push_back(WithoutEmptyFiles(testing_support::TakeDirectory()));
    ASSERT_NE(states.back(), states[states.size() - 2]) << "segment " << i << " changed nothing";
  }
  ASSERT_EQ(states.back().at("ACME.LOG").size(), 2 * 128u);

  const std::string whole = KeysFile("whole", script);
  const std::string quit = KeysFile("quit", kQuitAfterRestart);

  // The kill moments spread over the run's length as measured just before;
  // on a loaded machine the runs that follow can be slower, so a sweep whose
  // kills did not cover the run is made again with the length measured anew.
  // Every kill of every sweep must leave the files between two actions.
  constexpr int kPoints = 200;
  int killed = 0, distinct = 0;
  for (int sweep = 0; sweep < 3 && (killed <= kPoints / 2 || distinct < 3); ++sweep) {
    SCOPED_TRACE(sweep);
    testing_support::RestoreDirectory({});
    const auto t0 = std::chrono::steady_clock::now();
    ASSERT_EQ(Run(whole), 3);
    const double run_seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    killed = 0;
    std::vector<int> found(states.size(), 0);
    for (int k = 0; k < kPoints; ++k) {
      SCOPED_TRACE(k);
      testing_support::RestoreDirectory({});
      const pid_t pid = Start(whole);
      const double delay = run_seconds * (k + 0.5) / kPoints;
      timespec ts{time_t(delay), long((delay - double(time_t(delay))) * 1e9)};
      nanosleep(&ts, nullptr);
      kill(pid, SIGKILL);
      int status = 0;
      waitpid(pid, &status, 0);
      if (WIFSIGNALED(status)) ++killed;

      // The next start, which recovers and quits.
      EXPECT_EQ(Run(quit), 0);
      const Directory now = WithoutEmptyFiles(testing_support::TakeDirectory());
      size_t match = states.size();
      for (size_t i = 0; i < states.size(); ++i) {
        if (now == states[i]) match = i;
      }
      if (match == states.size()) {
        ADD_FAILURE() << "killed after " << delay << " s: between no two actions; against the "
                      << "last state:" << testing_support::DirectoryDifference(now, states.back());
      } else {
        ++found[match];
      }
    }
    distinct = 0;
    for (int f : found) distinct += f > 0;
  }
  // Most kills land inside the run, and in several of its actions.
  EXPECT_GT(killed, kPoints / 2);
  EXPECT_GE(distinct, 3);
}

}  // namespace
