// A data directory another user can write: every name the program keeps a
// file under may stand for a link to a file elsewhere, a dangling link, a
// pipe or a directory. Start-up, a new transaction, a report and a deletion
// run against each (in a child, so that a refusal or a hang cannot stop the
// test): nothing outside the directory changes or comes into being, no run
// hangs, and a run that refuses names the file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "host/fatal.h"
#include "host/files.h"
#include "program.h"
#include "dialogs/report_output.h"
#include "store/journal.h"
#include "store/store.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

enum class Plant { kLinkOutside, kDanglingLink, kFifo, kDirectory };

struct Outcome {
  bool ended = false;  // false: still running after the time allowed (killed)
  int status = -1;
  std::string stderr_text;
};

// Runs the step in a child with stderr caught; a child still running after
// three seconds hangs, and is killed.
Outcome RunInChild(const std::function<void()>& step) {
  char path[] = "/tmp/tavrel-hostile-stderr-XXXXXX";
  const int err_fd = mkstemp(path);
  const pid_t child = fork();
  if (child == 0) {
    dup2(err_fd, 2);
    step();
    std::_Exit(0);
  }
  Outcome out;
  int status = 0;
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > give_up) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      close(err_fd);
      unlink(path);
      return out;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  out.ended = true;
  out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  const std::vector<uint8_t> text = ReadBytes(path);
  out.stderr_text.assign(text.begin(), text.end());
  close(err_fd);
  unlink(path);
  return out;
}

class HostileDirectoryTest : public testing_support::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    outside_ = (dir().parent_path() / (dir().filename().string() + "-outside")).string();
    missing_ = (dir().parent_path() / (dir().filename().string() + "-missing")).string();
    WriteBytes(outside_, kOutside);
  }
  void TearDown() override {
    fs::remove(outside_);
    fs::remove(missing_);
    TempDirTest::TearDown();
  }

  // One security, ACME, with one purchase in its log file.
  void TwoFiles() {
    store::StoreState s;
    store::OpenStockFile(s);
    store::StockRecord r;
    r.company_name.Set("ACME WIDGETS");
    r.symbol.Set("ACME");
    r.number_of_logs = 1;
    store::WriteStock(s, 1, r);
    s.current_stock_record = r;
    store::OpenLogFile(s);
    store::LogRecord l;
    l.type = 1;
    l.shares = 10;
    store::AppendLog(s, l);
    store::CloseAll(s);
  }

  void PlantAt(const std::string& name, Plant plant) {
    fs::remove_all(name);
    switch (plant) {
      case Plant::kLinkOutside:
        fs::create_symlink(outside_, name);
        break;
      case Plant::kDanglingLink:
        fs::create_symlink(missing_, name);
        break;
      case Plant::kFifo:
        ASSERT_EQ(mkfifo(name.c_str(), 0600), 0);
        break;
      case Plant::kDirectory:
        fs::create_directory(name);
        break;
    }
  }

  const std::vector<uint8_t> kOutside = std::vector<uint8_t>(300, 'P');
  std::string outside_;
  std::string missing_;
};

// The four things a user does, each from a fresh start of the store.
void StartUp() {
  if (!host::OpenDataDirectory()) std::_Exit(9);
  store::RecoverInterruptedAction();
  store::StoreState s;
  store::OpenStockFile(s);
  store::CheckDataFiles(s);
  store::CloseAll(s);
}

void SelectAcme(store::StoreState& s) {
  store::OpenStockFile(s);
  s.current_stock_number = 1;
  store::ReadStock(s, 1, s.current_stock_record);
  store::OpenLogFile(s);
}

void NewTransaction() {
  if (!host::OpenDataDirectory()) std::_Exit(9);
  store::StoreState s;
  SelectAcme(s);
  store::BeginAction(s);
  store::LogRecord l;
  l.type = 1;
  l.shares = 5;
  store::AppendLog(s, l);
  ++s.current_stock_record.number_of_logs;
  store::WriteStock(s, 1, s.current_stock_record);
  store::CommitAction(s);
  store::CloseAll(s);
}

void Report() {
  if (!host::OpenDataDirectory()) std::_Exit(9);
  reports::ReportOutput r;
  std::string error;
  if (!reports::OpenReportFileChannel(r, reports::kDefaultReportFile, error)) {
    std::fprintf(stderr, "TAVREL: cannot open %s: %s\n", reports::kDefaultReportFile,
                 error.c_str());
    std::_Exit(1);
  }
  r.channel.pending = "A REPORT LINE\r\n";
  if (!reports::FlushReportChannel(r, error)) std::_Exit(2);
  reports::CloseReportChannel(r);
}

void Deletion() {
  if (!host::OpenDataDirectory()) std::_Exit(9);
  store::StoreState s;
  SelectAcme(s);
  store::BeginAction(s);
  store::RebuildLogFileWithout(s, 1);
  s.current_stock_record.number_of_logs = 0;
  store::WriteStock(s, 1, s.current_stock_record);
  store::CommitAction(s);
  store::CloseAll(s);
}

TEST_F(HostileDirectoryTest, NoPlantedNameMakesTheProgramWriteOutsideOrHang) {
  const char* names[] = {"ACME.LOG", "TAVREL.DAT", "TAVREL.JNL",
                         "TEMP.XXX", "TAVREL.XXX", "REPORT.RPT"};
  const std::pair<Plant, const char*> plants[] = {{Plant::kLinkOutside, "a link outside"},
                                                  {Plant::kDanglingLink, "a dangling link"},
                                                  {Plant::kFifo, "a pipe"},
                                                  {Plant::kDirectory, "a directory"}};
  const std::pair<void (*)(), const char*> steps[] = {{StartUp, "start-up"},
                                                      {NewTransaction, "a new transaction"},
                                                      {Report, "a report"},
                                                      {Deletion, "a deletion"}};
  for (const char* name : names) {
    for (const auto& [plant, plant_text] : plants) {
      for (const auto& [step, step_text] : steps) {
        SCOPED_TRACE(std::string(name) + " as " + plant_text + ", " + step_text);
        for (const auto& e : fs::directory_iterator(".")) fs::remove_all(e.path());
        TwoFiles();
        PlantAt(name, plant);
        const Outcome out = RunInChild(step);
        ASSERT_TRUE(out.ended) << "the run hangs";
        EXPECT_EQ(ReadBytes(outside_), kOutside);
        EXPECT_FALSE(fs::exists(missing_));
        // What stands under the name stays there (a link of a copy's name
        // excepted: start-up removes the link, never what it names).
        const bool copy_name = std::string(name) == "TEMP.XXX" || std::string(name) == "TAVREL.XXX";
        if (!(copy_name && plant != Plant::kDirectory && step == StartUp)) {
          EXPECT_TRUE(fs::symlink_status(name).type() != fs::file_type::not_found &&
                      fs::symlink_status(name).type() != fs::file_type::regular);
        }
        if (out.status != 0) {
          EXPECT_NE(out.stderr_text.find(name), std::string::npos) << out.stderr_text;
        }
        // Start-up never stops at a name it can leave alone.
        const bool needed_at_start = std::string(name) == "TAVREL.DAT";
        if (step == StartUp && !needed_at_start) {
          EXPECT_EQ(out.status, 0) << out.stderr_text;
        }
      }
    }
  }
}

// What start-up finds under the journal's and the copies' names is named and
// left alone; a journal that is not an ordinary file makes the run one that
// refuses changes.
TEST_F(HostileDirectoryTest, StartUpNamesWhatItLeavesAlone) {
  TwoFiles();
  fs::create_directory("TEMP.XXX");
  fs::create_symlink(outside_, "TAVREL.XXX");
  ASSERT_EQ(mkfifo("TAVREL.JNL", 0600), 0);
  const store::Recovery r = store::RecoverInterruptedAction();
  EXPECT_EQ(r.left_alone, (std::vector<std::string>{"TAVREL.JNL is a pipe or a device",
                                                    "TEMP.XXX is a directory"}));
  EXPECT_TRUE(r.journal_unusable);
  EXPECT_EQ(r.removed_copies, std::vector<std::string>{"TAVREL.XXX"});
  EXPECT_TRUE(fs::is_directory("TEMP.XXX"));
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status("TAVREL.JNL")));
  EXPECT_EQ(ReadBytes(outside_), kOutside);
}

// The directory is reached through the one opening made at start-up: once
// it is renamed away and a link put in its place, the files still go where
// they were.
TEST_F(HostileDirectoryTest, ADirectorySwappedForALinkRedirectsNothing) {
  TwoFiles();
  const fs::path elsewhere = dir().string() + "-elsewhere";
  fs::create_directory(elsewhere);
  const Outcome out = RunInChild([&] {
    if (!host::OpenDataDirectory()) std::_Exit(9);
    store::StoreState s;
    SelectAcme(s);
    store::CloseAll(s);
    const fs::path moved = dir().string() + "-moved";
    fs::rename(dir(), moved);
    fs::create_directory_symlink(elsewhere, dir());
    store::OpenStockFile(s);
    store::ReadStock(s, 1, s.current_stock_record);
    store::OpenLogFile(s);
    store::BeginAction(s);
    store::LogRecord l;
    l.type = 1;
    store::AppendLog(s, l);
    store::CommitAction(s);
    store::CloseAll(s);
    fs::remove(dir());
    fs::rename(moved, dir());
  });
  ASSERT_TRUE(out.ended);
  EXPECT_EQ(out.status, 0) << out.stderr_text;
  EXPECT_TRUE(fs::is_empty(elsewhere));
  EXPECT_EQ(fs::file_size(dir() / "ACME.LOG"), 2 * store::LogRecord::kSize);
  fs::remove_all(elsewhere);
}

}  // namespace
