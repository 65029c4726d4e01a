/*
 * Runs the check command against generated portfolios and compares its exit status, standard
 * output and standard error with exact expectations. The tests work in the current directory: they
 * build a portfolio there, alter its files as raw bytes through the helpers below, then run the
 * command in process. Status 0 means no problems, 1 means problems were listed, and 2 means the
 * check could not be carried out. The helpers number securities from 1, as the problem lines do.
 */
#include "shell/check_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "generate.h"
#include "host/system.h"
#include "shell/command_support.h"
#include "store/records.h"
#include "support/temp_dir.h"

namespace {

using testing_support::ReadBytes;
using testing_support::RunCommandIn;
using testing_support::WriteBytes;

class CheckTest : public testing_support::TempDirTest {
 protected:
  // A clean generated portfolio of 4 securities with 12 logs each, in a
  // directory of its own made current.
  void Fresh(const std::string& name) {
    // The current directory may be the very one about to be removed, left there by an earlier
    // call, so step back to the parent first. The relative name then resolves the same way each
    // time.
    std::filesystem::current_path(dir());
    std::filesystem::remove_all(name);
    std::filesystem::create_directory(name);
    std::filesystem::current_path(name);
    bench::GeneratePortfolio(".", {4, 12, 5});
  }
};

// Record n starts at byte (n - 1) * kSize, so n = 1 is the start of the file. The record must
// exist in full, since n is not compared with the file size.
store::StockRecord ReadStock(int n) {
  const std::vector<uint8_t> bytes = ReadBytes("TAVREL.DAT");
  store::StockRecord r;
  store::Decode(bytes.data() + size_t(n - 1) * store::StockRecord::kSize, r);
  return r;
}

// Writing past the end grows the file first: with four records, n = 5 adds a fifth. Cases that
// need an extra security rely on this.
void WriteStock(int n, const store::StockRecord& r) {
  std::vector<uint8_t> bytes = ReadBytes("TAVREL.DAT");
  if (bytes.size() < size_t(n) * store::StockRecord::kSize) {
    bytes.resize(size_t(n) * store::StockRecord::kSize);
  }
  store::Encode(r, bytes.data() + size_t(n - 1) * store::StockRecord::kSize);
  WriteBytes("TAVREL.DAT", bytes);
}

// Appends a log to the file of security n and counts it in its main record.
void AppendLog(int n, const store::LogRecord& log) {
  store::StockRecord s = ReadStock(n);
  std::vector<uint8_t> bytes = ReadBytes(s.LogFileName());
  bytes.resize(bytes.size() + store::LogRecord::kSize);
  store::Encode(log, bytes.data() + bytes.size() - store::LogRecord::kSize);
  WriteBytes(s.LogFileName(), bytes);
  // The count is raised along with the file, so a count mismatch does not join the problem that
  // the appended log is meant to cause.
  ++s.number_of_logs;
  WriteStock(n, s);
}

// Only the type and date are set; the other fields keep what a new LogRecord holds. Callers count
// on such a log leaving the recomputed shares, basis and price alone, so that its type or date is
// the one thing reported.
store::LogRecord PriceLessLog(int type, store::PackedDate date) {
  store::LogRecord l;
  l.type = int16_t(type);
  l.date = date;
  return l;
}

// The added bytes are zeros. A count smaller than a record leaves a partial record at the end of
// the file.
void Append(const std::string& name, size_t bytes) {
  std::vector<uint8_t> b = ReadBytes(name);
  b.resize(b.size() + bytes, 0);
  WriteBytes(name, b);
}

TEST_F(CheckTest, CleanPortfolioPassesAndNothingIsWritten) {
  Fresh("clean");
  const auto before = ReadBytes("TAVREL.DAT");
  const auto r = RunCommandIn(shell::RunCheck, {});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, "4 securities and 48 logs checked: no problems found\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(ReadBytes("TAVREL.DAT"), before);
  size_t files = 0;
  for (auto it = std::filesystem::directory_iterator(".");
       it != std::filesystem::directory_iterator(); ++it)
    ++files;
  EXPECT_EQ(files, 5u);  // TAVREL.DAT and four log files, nothing more

  // Differences below a ten-thousandth of a share and half a cent are rounding.
  store::StockRecord s = ReadStock(2);
  // Both changes stay just inside the tolerances: 0.00004 against 0.0001 of a share, and 0.004
  // against 0.005 in money. The shares and basis cases further down use 0.001 and 0.01, which must
  // be reported.
  s.shares_owned += 0.00004;
  s.total_basis -= 0.004;
  WriteStock(2, s);
  EXPECT_EQ(RunCommandIn(shell::RunCheck, {}).status, 0);
  const auto quiet = RunCommandIn(shell::RunCheck, {"--quiet"});
  EXPECT_EQ(quiet.status, 0);
  EXPECT_EQ(quiet.out, "");
}

// Dates from 2028 on (day numbers, packed lower than 2027) are dates, and
// in date order after those of 2027.
TEST_F(CheckTest, DatesTo2072AreDatesInDateOrder) {
  std::filesystem::current_path(dir());
  bench::PortfolioShape shape{4, 40, 5};
  shape.last_year = 2072;
  bench::GeneratePortfolio(".", shape);
  const auto r = RunCommandIn(shell::RunCheck, {});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, "4 securities and 160 logs checked: no problems found\n");
  // A log of 12/31/2027 after one from 2028 on is out of order.
  const store::StockRecord s = ReadStock(1);
  std::vector<uint8_t> bytes = ReadBytes(s.LogFileName());
  store::LogRecord l;
  store::Decode(bytes.data() + bytes.size() - store::LogRecord::kSize, l);
  // The last generated log has to fall in 2028 or later, or the log appended next would not be out
  // of order and the test would prove nothing.
  ASSERT_GE(l.date.Year(), 2028);
  // The packed value of this date is higher than that of log 40, so comparing packed values
  // directly would accept the order. Only a comparison of the real dates finds it. The generated
  // file holds 40 logs, which makes this one log 41.
  AppendLog(1, PriceLessLog(store::kEnterData, store::PackedDate::Pack(2027, 12, 31)));
  const auto late = RunCommandIn(shell::RunCheck, {});
  EXPECT_EQ(late.status, 1);
  EXPECT_NE(late.out.find("log 41: dated 12/31/2027, before log 40"), std::string::npos)
      << late.out;
}

// The expected text is split in two: the line must begin with one part, which names the file and
// the security, and contain the other, which names the fault. Each damage has to cause a single
// problem, so a change here must keep everything else in the portfolio consistent.
TEST_F(CheckTest, EachDamageIsOneProblemNamingTheSecurityAndTheFile) {
  struct Case {
    const char* name;
    std::function<void()> damage;
    const char* line;  // the start of the one problem line
    const char* says;  // what it says
  } cases[] = {
      {"partial stock record", [] { Append("TAVREL.DAT", 20); }, "TAVREL.DAT: ", "partial record"},
      {"partial log record", [] { Append(ReadStock(1).LogFileName(), 5); },
       "S1.LOG: record 1 \"COMPANY 000001 INC\" (S1): ", "partial record"},
      {"name order",
       [] {
         // Swapping whole records keeps each symbol with its own name and log file, so only the
         // order is wrong. The problem is reported on record 3, whose name now sorts before that
         // of record 2.
         const store::StockRecord a = ReadStock(2), b = ReadStock(3);
         WriteStock(2, b);
         WriteStock(3, a);
       },
       "TAVREL.DAT: record 3 \"COMPANY 000002 INC\" (S2): ", "not in company-name order"},
      {"repeated symbol", [] { WriteStock(5, ReadStock(4)); },
       "TAVREL.DAT: record 5 \"COMPANY 000004 INC\" (S4): ", "the symbol S4 is repeated"},
      {"symbol naming no file",
       [] {
         // The name sorts after the COMPANY names, so the new fifth record does not also break the
         // name order.
         store::StockRecord s;
         s.company_name.Set("ZZ LAST");
         s.symbol.Set("A.B");
         WriteStock(5, s);
       },
       "TAVREL.DAT: record 5 \"ZZ LAST\" (A.B): ", "names no file"},
      {"missing log file", [] { std::filesystem::remove("S2.LOG"); },
       "S2.LOG: record 2 \"COMPANY 000002 INC\" (S2): ", "the log file is missing"},
      {"count",
       [] {
         // Only the main record changes, unlike in AppendLog: it now says 13 while the file still
         // holds 12.
         store::StockRecord s = ReadStock(3);
         ++s.number_of_logs;
         WriteStock(3, s);
       },
       "S3.LOG: record 3 \"COMPANY 000003 INC\" (S3): ",
       "the main record counts 13 logs, the file holds 12"},
      {"unknown type", [] { AppendLog(1, PriceLessLog(9, store::PackedDate::Pack(2026, 12, 31))); },
       "S1.LOG: record 1 \"COMPANY 000001 INC\" (S1): ", "log 13: unknown type 9"},
      {"not a date",
       [] { AppendLog(1, PriceLessLog(store::kEnterData, store::PackedDate::Pack(2026, 2, 30))); },
       "S1.LOG: record 1 \"COMPANY 000001 INC\" (S1): ",
       "log 13: the date 02/30/2026 is not a date"},
      {"date order",
       [] { AppendLog(4, PriceLessLog(store::kEnterData, store::PackedDate::Pack(1900, 1, 2))); },
       "S4.LOG: record 4 \"COMPANY 000004 INC\" (S4): ", "log 13: dated 01/02/1900, before log 12"},
      {"shares",
       [] {
         store::StockRecord s = ReadStock(1);
         s.shares_owned += 0.001;
         WriteStock(1, s);
       },
       "S1.LOG: record 1 \"COMPANY 000001 INC\" (S1): ", "shares owned"},
      {"basis",
       [] {
         store::StockRecord s = ReadStock(2);
         s.total_basis += 0.01;
         WriteStock(2, s);
       },
       "S2.LOG: record 2 \"COMPANY 000002 INC\" (S2): ", "total basis"},
      {"price",
       [] {
         store::StockRecord s = ReadStock(2);
         s.latest_price += 1;
         WriteStock(2, s);
       },
       "S2.LOG: record 2 \"COMPANY 000002 INC\" (S2): ", "latest price "},
      {"price date",
       [] {
         store::StockRecord s = ReadStock(2);
         s.latest_price_date = store::PackedDate::Pack(1900, 1, 2);
         WriteStock(2, s);
       },
       "S2.LOG: record 2 \"COMPANY 000002 INC\" (S2): ", "latest price date 01/02/1900"},
      {"orphan log", [] { WriteBytes("OLD.LOG", {}); }, "OLD.LOG: ", "belongs to no security"},
      {"journal",
       [] {
         WriteBytes("TAVREL.JNL", {1, 2, 3});
       },
       "TAVREL.JNL: ", "a journal is waiting to be undone"},
  };
  // The portfolio is rebuilt for each case, so damage never carries over from one to the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh("damaged");
    c.damage();
    const auto r = RunCommandIn(shell::RunCheck, {});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "");
    const std::string first = r.out.substr(0, r.out.find('\n'));
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(first.rfind(c.line, 0), 0u) << r.out;
    EXPECT_NE(first.find(c.says), std::string::npos) << r.out;
    // The leading newline ties the number to the start of a line, so a total such as 11 could not
    // pass for 1. A second problem caused by the same damage fails here.
    EXPECT_NE(r.out.find("\n1 problem found in "), std::string::npos) << r.out;
    // Quiet drops the listing but must keep the status, which is then the only sign of a problem.
    const auto quiet = RunCommandIn(shell::RunCheck, {"--quiet"});
    EXPECT_EQ(quiet.status, 1);
    EXPECT_EQ(quiet.out, "");
  }
}

TEST_F(CheckTest, CannotReadIsStatusTwo) {
  Fresh("none");
  std::filesystem::remove("TAVREL.DAT");
  auto r = RunCommandIn(shell::RunCheck, {});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "tavrel: there is no TAVREL.DAT in this directory\n");
  // The check must not create the data file it failed to find.
  EXPECT_FALSE(std::filesystem::exists("TAVREL.DAT"));

  // A link is not followed, a FIFO is not waited on.
  Fresh("link");
  // The link leads to a sound data file, so the refusal can come only from the link itself.
  std::filesystem::rename("TAVREL.DAT", "REAL.DAT");
  std::filesystem::create_symlink("REAL.DAT", "TAVREL.DAT");
  r = RunCommandIn(shell::RunCheck, {});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("not an ordinary file"), std::string::npos) << r.err;
  Fresh("fifo");
  std::filesystem::remove("TAVREL.DAT");
  // Nothing ever opens the other end, so a plain blocking open for reading would hang the test
  // instead of failing it.
  ASSERT_EQ(::mkfifo("TAVREL.DAT", 0600), 0);
  EXPECT_EQ(RunCommandIn(shell::RunCheck, {}).status, 2);
}

TEST_F(CheckTest, AFullScreenTavrelHoldingTheDirectoryStopsIt) {
  // The portfolio directory is made current before the lock is taken, because the lock call is
  // given no directory.
  Fresh("held");
  std::string error;
  // What the full-screen program takes (a second open of the directory, so
  // the lock conflicts even inside this process).
  ASSERT_TRUE(host::LockDataDirectory(error, host::LockMode::kExclusive));
  const auto r = RunCommandIn(shell::RunCheck, {});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("another TAVREL is working on the files of this directory"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(r.out, "");
}

}  // namespace
