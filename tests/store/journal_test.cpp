// The store's actions: what the reads see while one is open, what reaches
// the disk at its commit, and what the start-up recovery makes of a journal,
// a copy and an interrupted recovery.
#include "store/journal.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <random>

#include "host/fatal.h"
#include "host/files.h"
#include "store/store.h"
#include "support/crash_harness.h"
#include "support/temp_dir.h"

namespace store {
namespace {

using testing_support::Directory;
using testing_support::ReadBytes;
using testing_support::RestoreDirectory;
using testing_support::TakeDirectory;
using testing_support::WriteBytes;

class JournalTest : public testing_support::TempDirTest {
 protected:
  void TearDown() override {
    host::FailOperation(0);
    CloseAll(s);
    TempDirTest::TearDown();
  }
  static StockRecord Stock(const char* name, const char* symbol, int16_t logs = 0) {
    StockRecord r;
    r.company_name.Set(name);
    r.symbol.Set(symbol);
    r.number_of_logs = logs;
    return r;
  }
  static LogRecord Log(int n) {
    LogRecord r;
    r.date = PackedDate::Pack(2000, 1, n);
    r.type = kBuy;
    r.shares = n;
    return r;
  }
  static std::vector<uint8_t> LogBytesOf(std::initializer_list<int> ns) {
    std::vector<uint8_t> out;
    for (int n : ns) {
      LogBytes b;
      Encode(Log(n), b.data());
      out.insert(out.end(), b.begin(), b.end());
    }
    return out;
  }
  // Two securities, A with logs 1 to 3 and B with logs 4 and 5.
  void TwoSecurities() {
    OpenStockFile(s);
    WriteStock(s, 1, Stock("ALPHA", "A", 3));
    WriteStock(s, 2, Stock("BETA", "B", 2));
    s.stock_count = 2;
    WriteBytes("A.LOG", LogBytesOf({1, 2, 3}));
    WriteBytes("B.LOG", LogBytesOf({4, 5}));
  }
  void Select(int32_t n) {
    s.current_stock_number = n;
    ReadStock(s, n, s.current_stock_record);
    OpenLogFile(s);
  }

  StoreState s;
};

// Inside an action the reads see the new records, counts and names; the
// disk sees nothing until the commit, and then everything.
TEST_F(JournalTest, AnActionIsSeenByItsReadsAndReachesTheDiskAtItsCommit) {
  TwoSecurities();
  const Directory before = TakeDirectory();
  BeginAction(s);
  Select(1);
  AppendLog(s, Log(9));
  WriteLog(s, 1, Log(8));
  LogRecord r;
  ReadLog(s, 4, r);
  EXPECT_EQ(r.shares, 9);
  ReadLog(s, 1, r);
  EXPECT_EQ(r.shares, 8);
  ReadLog(s, 2, r);  // unchanged: from the disk
  EXPECT_EQ(r.shares, 2);
  EXPECT_EQ(OpenLogFile(s), 4);  // opened again: the pending count

  RebuildLogFileWithout(s, 2);  // records 1 3 4 of 8 2 3 9 -> 8 3 9
  EXPECT_EQ(s.log_count, 3);
  RenameLogFile(s, "B.LOG", "C.LOG");
  EXPECT_FALSE(LogFileExists(s, "B.LOG"));
  EXPECT_TRUE(LogFileExists(s, "C.LOG"));
  s.current_stock_record = Stock("NEW", "N");
  EXPECT_EQ(OpenLogFile(s), 0);  // a new file, not yet on disk
  AppendLog(s, Log(7));
  EXPECT_EQ(TakeDirectory(), before);

  CommitAction(s);
  EXPECT_FALSE(ActionOpen(s));
  EXPECT_EQ(ReadBytes("A.LOG"), LogBytesOf({8, 3, 9}));
  EXPECT_EQ(ReadBytes("C.LOG"), LogBytesOf({4, 5}));
  EXPECT_FALSE(host::FileExists("B.LOG"));
  EXPECT_EQ(ReadBytes("N.LOG"), LogBytesOf({7}));
  EXPECT_FALSE(host::FileExists(kJournalName));
  // The channel holds the file the action created.
  EXPECT_TRUE(s.log_file.IsOpen());
  ReadLog(s, 1, r);
  EXPECT_EQ(r.shares, 7);
}

// Writes of runs of records that overlap, touch, extend and skip, and cuts,
// inside one action: every read sees what a plain copy of the file would
// hold, and the commit leaves exactly that on disk.
TEST_F(JournalTest, OverlappingWritesAndCutsReadBackAsAPlainFile) {
  constexpr size_t kRl = 4;
  std::mt19937 rng(7);
  for (int round = 0; round < 40; ++round) {
    std::vector<uint8_t> model(size_t(rng() % 12) * kRl);
    for (auto& b : model) b = uint8_t(rng());
    WriteBytes("X.LOG", model);
    ActionState a;
    ++a.depth;
    host::File f;
    DataOpen(a, f, "X.LOG");
    for (int step = 0; step < 30; ++step) {
      const uint64_t records = model.size() / kRl;
      if (rng() % 5 == 0) {
        const uint64_t keep = rng() % (records + 2);
        DataTruncate(a, f, kRl, keep * kRl);
        model.resize(size_t(keep) * kRl);
      } else {
        const uint64_t first = rng() % (records + 3);
        const uint64_t count = 1 + rng() % 6;
        std::vector<uint8_t> bytes(size_t(count) * kRl);
        for (auto& b : bytes) b = uint8_t(rng());
        DataWrite(a, f, kRl, first * kRl, bytes.data(), bytes.size());
        if (model.size() < (first + count) * kRl) model.resize(size_t(first + count) * kRl);
        std::copy(bytes.begin(), bytes.end(), model.begin() + ptrdiff_t(first * kRl));
      }
      ASSERT_EQ(DataSize(a, f), model.size()) << "round " << round << " step " << step;
      const uint64_t n = model.size() / kRl;
      if (n == 0) continue;
      const uint64_t from = rng() % n, to = from + 1 + rng() % (n - from);
      std::vector<uint8_t> got(size_t(to - from) * kRl);
      DataRead(a, f, kRl, from * kRl, got.data(), got.size());
      ASSERT_EQ(got, std::vector<uint8_t>(model.begin() + ptrdiff_t(from * kRl),
                                          model.begin() + ptrdiff_t(to * kRl)))
          << "round " << round << " step " << step;
    }
    --a.depth;
    CommitPending(a);
    host::FileClose(f);
    ASSERT_EQ(ReadBytes("X.LOG"), model) << "round " << round;
    EXPECT_FALSE(host::FileExists(kJournalName));
  }
}

TEST_F(JournalTest, NestedActionsCommitOnceAtTheOutermost) {
  TwoSecurities();
  const Directory before = TakeDirectory();
  BeginAction(s);
  Select(2);
  BeginAction(s);
  AppendLog(s, Log(6));
  CommitAction(s);
  EXPECT_EQ(TakeDirectory(), before);
  RemoveLogFile(s, "A.LOG");
  CommitAction(s);
  EXPECT_EQ(ReadBytes("B.LOG"), LogBytesOf({4, 5, 6}));
  EXPECT_FALSE(host::FileExists("A.LOG"));
}

// The store-level crash harness: an action that appends, moves, shortens,
// renames, removes and creates, stopped at every file operation of its
// commit (killed, or failed as by a full disk), recovered, is before or after.
TEST_F(JournalTest, StoppedAtEveryStepOfACommitTheRecoveryLeavesBeforeOrAfter) {
  TwoSecurities();
  WriteBytes("ODD.LOG", std::vector<uint8_t>(128 * 2 + 30, 'x'));  // a partial record at its end
  CloseAll(s);
  const Directory before = TakeDirectory();
  auto prepare = [&] {
    CloseAll(s);
    OpenStockFile(s);
  };
  auto operation = [&] {
    BeginAction(s);
    Select(1);
    AppendLog(s, Log(9));
    for (int32_t n = s.log_count; n > 1; --n) {  // 9 to the front
      LogRecord r;
      ReadLog(s, n - 1, r);
      WriteLog(s, n, r);
    }
    WriteLog(s, 1, Log(9));
    WriteStock(s, 1, Stock("ALPHA", "A", 4));
    Select(2);
    RebuildLogFileWithout(s, 1);
    RenameLogFile(s, "B.LOG", "BB.LOG");
    StockRecord b = Stock("BETA", "BB", 1);
    WriteStock(s, 2, b);
    s.current_stock_record = Stock("ODD", "ODD");
    OpenLogFile(s);
    AppendLog(s, Log(1));  // over the partial record
    RemoveLogFile(s, "A.LOG");
    s.current_stock_record = Stock("ALPHA", "A");
    OpenLogFile(s);  // made again, empty
    AppendLog(s, Log(2));
    s.current_stock_record = Stock("NEW", "NEW");
    OpenLogFile(s);
    RebuildStockFileWithout(s, 1);
    CommitAction(s);
  };
  prepare();
  operation();
  CloseAll(s);
  const Directory after = TakeDirectory();
  ASSERT_NE(after, before);
  EXPECT_EQ(after.at("A.LOG"), LogBytesOf({2}));
  EXPECT_EQ(after.at("BB.LOG"), LogBytesOf({5}));
  EXPECT_EQ(after.at("NEW.LOG").size(), 0u);
  EXPECT_EQ(after.at("TAVREL.DAT").size(), StockRecord::kSize);
  EXPECT_EQ(after.at("ODD.LOG").size(), 3 * 128u);

  for (int err : {0, ENOSPC, EIO}) {
    SCOPED_TRACE(err);
    const auto run = testing_support::StopAtEveryOperation(prepare, operation, before, after, err);
    EXPECT_GT(run.found_before, 0);
    EXPECT_GT(run.found_after, 0);
    EXPECT_TRUE(run.damaged.empty());
  }
}

// A recovery stopped at any of its own steps is simply run again.
TEST_F(JournalTest, AnInterruptedRecoveryRunsAgain) {
  TwoSecurities();
  CloseAll(s);
  const Directory before = TakeDirectory();
  // A commit stopped just before the journal is deleted: every change made.
  OpenStockFile(s);
  BeginAction(s);
  Select(1);
  RebuildLogFileWithout(s, 1);
  WriteStock(s, 1, Stock("ALPHA", "A", 2));
  RenameLogFile(s, "B.LOG", "BB.LOG");
  const long start = host::OperationCount();
  CommitAction(s);
  const long commit_operations = host::OperationCount() - start;
  CloseAll(s);
  const Directory after = TakeDirectory();

  // The journal as it stood before its deletion (the deletion and the last
  // directory flush are the commit's last two operations), made afresh for
  // every run: a journal applies only to the very files it was written for,
  // not to copies of them.
  Directory stopped;
  auto stop_the_commit = [&] {
    RestoreDirectory(before);
    OpenStockFile(s);
    BeginAction(s);
    Select(1);
    RebuildLogFileWithout(s, 1);
    WriteStock(s, 1, Stock("ALPHA", "A", 2));
    RenameLogFile(s, "B.LOG", "BB.LOG");
    const pid_t child = fork();
    if (child == 0) {
      host::KillAtOperation(commit_operations - 1);
      CommitAction(s);
      std::_Exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == host::kKilledStatus);
    s.action = ActionState{};
    CloseAll(s);
  };
  stop_the_commit();
  stopped = TakeDirectory();
  ASSERT_TRUE(stopped.count(kJournalName));
  ASSERT_TRUE(stopped.count("BB.LOG"));
  auto recover = [] { RecoverInterruptedAction(); };
  const auto run =
      testing_support::StopAtEveryOperation(stop_the_commit, recover, stopped, before, 0);
  EXPECT_GT(run.stop_points, 5);
  EXPECT_TRUE(run.damaged.empty());
  EXPECT_EQ(run.found_before, 0);  // never left half recovered
  (void)after;
}

TEST_F(JournalTest, RecoveryOfJournalsAndCopies) {
  TwoSecurities();
  CloseAll(s);
  const Directory before = TakeDirectory();

  // Nothing to do: nothing said.
  EXPECT_EQ(RecoverInterruptedAction().Line(), "");

  // An unfinished journal (its end never written) is removed; no file had
  // been changed before it was complete.
  WriteBytes(kJournalName, {'T', 'A', 'V', 'R', 'E', 'L', 'J', '1', 3, 0});
  Recovery r = RecoverInterruptedAction();
  EXPECT_TRUE(r.discarded_journal);
  EXPECT_EQ(r.Line(), "An interrupted change had changed no file yet; nothing was lost.");
  EXPECT_EQ(TakeDirectory(), before);

  // Copies of an interrupted rebuild go; a stray log file stays.
  WriteBytes("TEMP.XXX", LogBytesOf({1}));
  WriteBytes("TAVREL.XXX", std::vector<uint8_t>(135, ' '));
  WriteBytes("STRAY.LOG", LogBytesOf({1, 2}));
  r = RecoverInterruptedAction();
  EXPECT_EQ(r.Line(),
            "The unfinished copy TEMP.XXX and TAVREL.XXX of an interrupted run was removed.");
  EXPECT_FALSE(host::FileExists("TEMP.XXX"));
  EXPECT_FALSE(host::FileExists("TAVREL.XXX"));
  EXPECT_TRUE(host::FileExists("STRAY.LOG"));

  // Without TAVREL.DAT its copy is all there is: it takes the name.
  const auto stock = ReadBytes("TAVREL.DAT");
  std::filesystem::rename("TAVREL.DAT", "TAVREL.XXX");
  r = RecoverInterruptedAction();
  EXPECT_TRUE(r.restored_stock_file);
  EXPECT_EQ(ReadBytes("TAVREL.DAT"), stock);
}

TEST_F(JournalTest, LogCountsThatDisagreeAreNamed) {
  TwoSecurities();
  WriteStock(s, 3, Stock("GAMMA", "G", 0));     // no log file: 0 logs, agrees
  WriteStock(s, 4, Stock("DELTA", "D", 2));     // no log file: disagrees
  WriteStock(s, 5, Stock("EPSILON", "..", 0));  // names no file
  s.stock_count = 5;
  WriteStock(s, 6, Stock("ZETA", "Z", 0));
  WriteStock(s, 7, Stock("ETA", "H", 0));
  s.stock_count = 7;
  std::filesystem::create_symlink("../OUTSIDE", "Z.LOG");  // a link is not followed
  ASSERT_EQ(mkfifo("H.LOG", 0600), 0);                     // nor a pipe opened
  WriteBytes("B.LOG", LogBytesOf({4, 5, 6}));              // 3 logs, the record says 2
  const DataFileCheck check = CheckDataFiles(s);
  EXPECT_EQ(check.count_mismatches, (std::vector<std::string>{"BETA", "DELTA"}));
  EXPECT_EQ(check.unusable_logs,
            (std::vector<std::string>{"\"EPSILON\": its symbol \"..      \" names no log file.",
                                      "Z.LOG is a symbolic link (\"ZETA\"): it is not opened.",
                                      "H.LOG is a pipe or a device (\"ETA\"): it is not opened."}));
  EXPECT_FALSE(std::filesystem::exists("../OUTSIDE"));
}

// Enough securities for the log files to be looked at by several threads:
// what is found is still said of the right security, in record order.
TEST_F(JournalTest, ManyLogFilesAreCheckedInRecordOrder) {
  OpenStockFile(s);
  std::vector<std::string> mismatches, unusable;
  for (int32_t n = 1; n <= 1500; ++n) {
    const std::string company = "COMPANY " + std::to_string(n);
    std::string symbol = "S" + std::to_string(n);
    int16_t logs = int16_t(n % 3);
    if (n % 173 == 0) {
      symbol = "s" + std::to_string(n);  // names no file
      unusable.push_back("\"" + company + "\": its symbol \"" + symbol +
                         std::string(8 - symbol.size(), ' ') + "\" names no log file.");
    } else if (n % 131 == 0) {
      ASSERT_EQ(mkfifo((symbol + ".LOG").c_str(), 0600), 0);
      unusable.push_back(symbol + ".LOG is a pipe or a device (\"" + company +
                         "\"): it is not opened.");
    } else if (n % 97 == 0) {
      WriteBytes(symbol + ".LOG", LogBytesOf({1, 2, 3}));  // 3 logs, the record says fewer
      mismatches.push_back(company);
    } else if (n % 89 == 0) {
      logs = 1;  // no log file at all
      mismatches.push_back(company);
    } else if (logs > 0) {
      WriteBytes(symbol + ".LOG", logs == 1 ? LogBytesOf({1}) : LogBytesOf({1, 2}));
    }
    WriteStock(s, n, Stock(company.c_str(), symbol.c_str(), logs));
  }
  s.stock_count = 1500;
  const DataFileCheck check = CheckDataFiles(s);
  EXPECT_EQ(check.count_mismatches, mismatches);
  EXPECT_EQ(check.unusable_logs, unusable);
}

TEST_F(JournalTest, OnlyLettersAndDigitsNameALogFile) {
  struct Case {
    const char* symbol;
    bool ok;
  } cases[] = {{"IBM     ", true},  {"A1B2C3D4", true},    {"..      ", false},
               {"        ", false}, {"A B     ", false},   {"ibm     ", false},
               {"A/B     ", false}, {"\x1b[2J   ", false}, {"A\nB     ", false},
               {"-       ", false}};
  for (const auto& c : cases) EXPECT_EQ(SymbolNamesAFile(c.symbol), c.ok) << c.symbol;
}

// A journal whose checksum is right, built step by step: magic, the steps,
// the FNV-1a checksum of everything before it, the end mark.
class JournalBytes {
 public:
  // One segment: the magic, its length, the step count, the steps, the
  // checksum and the magic again.
  JournalBytes() { Raw("TAVRELJ2"), U(0, 8), U(0, 4); }
  // A content step: the file (its device and inode as it stands now, unless
  // given), that it existed, its old length, its new length (its length
  // now), the bytes it kept, one before-image.
  JournalBytes& Content(const std::string& name, uint64_t old_length, uint64_t offset,
                        const std::vector<uint8_t>& before, uint64_t inode = 0) {
    ++steps_;
    const host::NameInfo info = host::LookAtName(name);
    U(3, 1), Name(name), U(info.device, 8), U(inode ? inode : info.inode, 8), U(1, 1);
    U(old_length, 8), U(info.size, 8), U(old_length, 8);
    U(1, 4), U(offset, 8), U(before.size(), 4);
    out_.insert(out_.end(), before.begin(), before.end());
    return *this;
  }
  JournalBytes& Renamed(const std::string& from, const std::string& to) {
    ++steps_;
    const host::NameInfo info = host::LookAtName(from);
    U(2, 1), Name(from), Name(to), U(info.device, 8), U(info.inode, 8);
    return *this;
  }
  std::vector<uint8_t> Bytes() const {
    std::vector<uint8_t> all = out_;
    const uint64_t length = all.size() + 16;
    for (int i = 0; i < 8; ++i) all[8 + size_t(i)] = uint8_t(length >> (8 * i));
    for (int i = 0; i < 4; ++i) all[16 + size_t(i)] = uint8_t(steps_ >> (8 * i));
    uint64_t h = 14695981039346656037ull;
    for (uint8_t b : all) h = (h ^ b) * 1099511628211ull;
    for (int i = 0; i < 8; ++i) all.push_back(uint8_t(h >> (8 * i)));
    for (char ch : std::string("TAVRELJ2")) all.push_back(uint8_t(ch));
    return all;
  }

 private:
  JournalBytes& Raw(const std::string& t) {
    out_.insert(out_.end(), t.begin(), t.end());
    return *this;
  }
  void U(uint64_t v, int n) {
    for (int i = 0; i < n; ++i) out_.push_back(uint8_t(v >> (8 * i)));
  }
  void Name(const std::string& n) { U(n.size(), 2), Raw(n); }
  std::vector<uint8_t> out_;
  uint32_t steps_ = 0;
};

// A journal is trusted only as far as it describes this directory's data
// files: a step naming any other file ("..", a path, a copy) makes it one
// that is not ours, removed unused; one that would make a file longer than
// its before-images and its present bytes reach, or names another file
// than the one standing there, or a length the change could not have left,
// is set aside unused, the files as they were.
TEST_F(JournalTest, AJournalOnlyReachesTheDataFilesItCouldHaveWritten) {
  const std::vector<uint8_t> kOld(128, 'O');
  const std::vector<uint8_t> kNow(128, 'N');
  for (const std::string& name :
       {std::string("../OUT.LOG"), std::string(".LOG"), std::string("..LOG"),
        std::string("A B.LOG"), std::string("S .LOG"), std::string("TEMP.XXX"),
        std::string("/tmp/X.LOG"), std::string("a.LOG"), std::string("ABCDEFGHI.LOG")}) {
    SCOPED_TRACE(name);
    WriteBytes("OUT.LOG", kNow);
    WriteBytes(kJournalName, JournalBytes().Content(name, 128, 0, kOld).Bytes());
    const Recovery r = RecoverInterruptedAction();
    EXPECT_TRUE(r.discarded_journal);
    EXPECT_FALSE(r.rolled_back);
    EXPECT_FALSE(host::FileExists(kJournalName));
    EXPECT_EQ(ReadBytes("OUT.LOG"), kNow);
  }
  WriteBytes(kJournalName, JournalBytes().Renamed("A.LOG", "../A.LOG").Bytes());
  EXPECT_TRUE(RecoverInterruptedAction().discarded_journal);

  // The same journal for a data file is put back.
  WriteBytes("A.LOG", kNow);
  WriteBytes(kJournalName, JournalBytes().Content("A.LOG", 128, 0, kOld).Bytes());
  EXPECT_TRUE(RecoverInterruptedAction().rolled_back);
  EXPECT_EQ(ReadBytes("A.LOG"), kOld);

  // Journals that do not fit the file that stands there: an old length past
  // everything the journal and the file hold, another inode, a file
  // shorter than the change could have left it (cut short by hand).
  struct Case {
    const char* what;
    uint64_t old_length;
    uint64_t inode;
    size_t file_bytes;
  } cases[] = {{"too long", uint64_t(1) << 40, 0, 128},
               {"another file", 128, 1, 128},
               {"cut short", 256, 0, 64}};
  const char* set_aside[] = {"TAVREL.JN1", "TAVREL.JN2", "TAVREL.JN3"};
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.what);
    const std::vector<uint8_t> now(c.file_bytes, 'N');
    std::filesystem::remove("A.LOG");
    WriteBytes("A.LOG", now);
    const std::vector<uint8_t> journal =
        JournalBytes().Content("A.LOG", c.old_length, 0, kOld, c.inode).Bytes();
    WriteBytes(kJournalName, journal);
    const Recovery r = RecoverInterruptedAction();
    EXPECT_FALSE(r.rolled_back);
    EXPECT_EQ(r.set_aside_as, set_aside[i]);
    EXPECT_EQ(r.Line(),
              std::string("Interrupted change does not belong to these files: set aside as ") +
                  set_aside[i] + ".");
    EXPECT_EQ(ReadBytes("A.LOG"), now);
    EXPECT_FALSE(host::FileExists(kJournalName));
    EXPECT_EQ(ReadBytes(set_aside[i]), journal);
  }
}

// Killed in the middle of a change, then an older copy of the files put
// back over them (a backup restored) before the next start: the journal of
// the interrupted change does not belong to the copy, which stays byte for
// byte as it was.
TEST_F(JournalTest, AStaleJournalLeavesARestoredBackupAsItIs) {
  TwoSecurities();
  CloseAll(s);
  const Directory backup = TakeDirectory();
  OpenStockFile(s);
  long operations = 0;
  {
    const long start = host::OperationCount();
    BeginAction(s);
    Select(1);
    RebuildLogFileWithout(s, 1);
    WriteStock(s, 1, Stock("ALPHA", "A", 2));
    CommitAction(s);
    operations = host::OperationCount() - start;
  }
  CloseAll(s);
  int set_aside = 0;
  for (long stop = 1; stop < operations - 1; ++stop) {
    SCOPED_TRACE(stop);
    RestoreDirectory(backup);
    OpenStockFile(s);
    const pid_t child = fork();
    if (child == 0) {
      host::KillAtOperation(stop);
      BeginAction(s);
      Select(1);
      RebuildLogFileWithout(s, 1);
      WriteStock(s, 1, Stock("ALPHA", "A", 2));
      CommitAction(s);
      std::_Exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    CloseAll(s);
    if (!host::FileExists(kJournalName)) continue;  // stopped before the journal was written
    // The backup copied over the files (each copy made before the file it
    // replaces goes, as a copy program does), the journal left where it was.
    const std::vector<uint8_t> journal = ReadBytes(kJournalName);
    for (const auto& e : std::filesystem::directory_iterator(".")) {
      if (!backup.count(e.path().filename()) && e.path().filename() != kJournalName)
        std::filesystem::remove(e.path());
    }
    for (const auto& [name, bytes] : backup) {
      WriteBytes(name + ".NEW", bytes);
      std::filesystem::rename(name + ".NEW", name);
    }
    const Recovery r = RecoverInterruptedAction();
    EXPECT_FALSE(r.rolled_back);
    Directory now = TakeDirectory();
    if (!r.discarded_journal) {  // an unfinished journal goes unused anyway
      EXPECT_EQ(r.set_aside_as, "TAVREL.JN1");
      EXPECT_EQ(now["TAVREL.JN1"], journal);
      now.erase("TAVREL.JN1");
      ++set_aside;
    }
    EXPECT_EQ(now, backup) << testing_support::DirectoryDifference(now, backup);
    std::filesystem::remove("TAVREL.JN1");
  }
  EXPECT_GT(set_aside, 3);
}

}  // namespace
}  // namespace store
