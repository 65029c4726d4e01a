// The report commands as the shell runs them: their arguments (a table of
// the usage errors, each status 2 with a message and no output), a read-only
// directory, a directory held by a full-screen TAVREL, and the real program.
#include "shell/report_commands.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "generate.h"
#include "host/system.h"
#include "support/temp_dir.h"

namespace shell {
namespace {

// Runs the report commands on a generated portfolio in a temporary directory and checks status,
// output and messages. RunReport hands the arguments straight to RunReportCommand and collects the
// three results in an Output, while the last test starts the real program through a shell pipe.
// The directory is the state the steps share: a test may lock it, damage a file in it or take away
// write permission, and the next report works on what then stands there.
struct Output {
  int status = -1;
  std::string out, err;
};

// Rewinds first, since the command leaves the position behind what it wrote, and closes the
// stream, so the caller must not use it again. An int holds the character so that a byte of 255 is
// not taken for EOF.
std::string ReadAll(std::FILE* f) {
  std::rewind(f);
  std::string s;
  for (int ch; (ch = std::fgetc(f)) != EOF;) s += char(ch);
  std::fclose(f);
  return s;
}

Output RunReport(const std::vector<std::string>& args) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  Output o;
  o.status = RunReportCommand(args, out, err);
  o.out = ReadAll(out);
  o.err = ReadAll(err);
  return o;
}

// directory_iterator promises no order, so the names are sorted to make two listings comparable
// with ==.
std::vector<std::string> Listing() {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(".")) {
    names.push_back(e.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class ReportCommandsTest : public testing_support::TempDirTest {
 protected:
  void SetUp() override {
    // The base class goes first: the portfolio is written to ".", which must be the test's own
    // directory by then.
    TempDirTest::SetUp();
    bench::GenerateRealisticPortfolio(".", {6, 60, 3});
  }
};

TEST_F(ReportCommandsTest, UsageErrorsExitTwoAndReadNothing) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // Each message is a fragment looked up in stderr. 2073 is the first year too late, since a later
  // test gets a report for 2072; 02/30/2025 fails as a day that does not exist.
  const Case cases[] = {
      {{}, "report needs \"tax\" or \"dividends\""},
      {{"taxes", "2025"}, "unknown report \"taxes\""},
      {{"tax"}, "report tax needs a year (or --from and --to)"},
      {{"dividends"}, "report dividends needs a year"},
      {{"tax", "25"}, "\"25\" is not a year"},
      {{"tax", "2099"}, "the year 2099 is outside what the dates of the files can hold"},
      {{"dividends", "1899"}, "the year 1899 is outside"},
      {{"tax", "2073"}, "the year 2073 is outside"},
      {{"tax", "2025", "2026"}, "takes one year"},
      {{"tax", "2025", "--pdf"}, "unknown option \"--pdf\""},
      {{"dividends", "--from", "01/01/2025", "--to", "12/31/2025"}, "unknown option \"--from\""},
      {{"tax", "--from", "01/01/2025"}, "needs both --from and --to"},
      {{"tax", "--to"}, "--to needs a date"},
      {{"tax", "2025", "--from", "01/01/2025", "--to", "12/31/2025"}, "not both"},
      {{"tax", "--from", "02/30/2025", "--to", "12/31/2025"}, "\"02/30/2025\" is not a date"},
      {{"tax", "--from", "01/01/2025", "--to", "01/01/2099"}, "\"01/01/2099\" is not a date"},
      {{"tax", "--from", "12/31/2025", "--to", "01/01/2025"}, "the range ends (01/01/2025)"},
  };
  for (const Case& c : cases) {
    const Output o = RunReport(c.args);
    std::string shown;
    for (const auto& a : c.args) shown += a + " ";
    EXPECT_EQ(o.status, 2) << shown;
    EXPECT_EQ(o.out, "") << shown;
    EXPECT_NE(o.err.find(c.message), std::string::npos) << shown << ": " << o.err;
  }
}

TEST_F(ReportCommandsTest, ReadOnlyDirectoryAndNothingWritten) {
  const std::vector<std::string> before = Listing();
  // Without write permission a report that tried to create a file here would fail; for root, whom
  // the mode does not stop, the listings still show a file left behind. No ASSERT stands between
  // this line and the one that restores the mode.
  ASSERT_EQ(::chmod(".", 0555), 0);
  const Output tax = RunReport({"tax", "2020"});
  const Output range = RunReport({"tax", "--from", "7/1/19", "--to", "6/30/2020", "--csv"});
  const Output dividends = RunReport({"dividends", "2020", "--csv"});
  ::chmod(".", 0755);
  EXPECT_EQ(tax.status, 0) << tax.err;
  EXPECT_EQ(tax.out.rfind("TAX WORKSHEET FROM 01/01/2020 TO 12/31/2020\n", 0), 0u) << tax.out;
  EXPECT_EQ(range.status, 0) << range.err;
  EXPECT_EQ(range.out.rfind("record,date,symbol,", 0), 0u);
  EXPECT_EQ(dividends.status, 0) << dividends.err;
  EXPECT_EQ(dividends.out.rfind("symbol,company,status,", 0), 0u);
  EXPECT_NE(dividends.out.find("RECEIVED"), std::string::npos);
  EXPECT_EQ(Listing(), before);

  // The last year the files reach ends on their last day.
  const Output last = RunReport({"tax", "2072"});
  EXPECT_EQ(last.status, 0) << last.err;
  EXPECT_EQ(last.out.rfind("TAX WORKSHEET FROM 01/01/2072 TO 11/08/2072\n", 0), 0u) << last.out;
  EXPECT_EQ(RunReport({"dividends", "2072"}).status, 0);
}

// A security whose symbol names no file is left out of both reports, which
// say so on stderr; the others are reported as before.
TEST_F(ReportCommandsTest, ADamagedSymbolIsLeftOutWithANote) {
  const std::vector<std::vector<std::string>> reports = {
      {"tax", "--from", "01/02/1900", "--to", "11/08/2072", "--csv"},
      {"dividends", "2025", "--csv"}};
  std::vector<std::string> before;
  for (const auto& args : reports) before.push_back(RunReport(args).out);
  std::FILE* f = std::fopen("TAVREL.DAT", "r+b");
  ASSERT_NE(f, nullptr);
  char name[26] = {};
  // The name takes 25 bytes from offset 135, and the symbol 8 bytes from 135 + 25 = 160. The 26th
  // byte of the buffer stays zero and ends the string.
  ASSERT_EQ(std::fseek(f, 135 + 0, SEEK_SET), 0);
  ASSERT_EQ(std::fread(name, 1, 25, f), 25u);
  // The read has already stopped at 160, but a stream open for update must be repositioned between
  // a read and a write.
  ASSERT_EQ(std::fseek(f, 135 + 25, SEEK_SET), 0);
  std::fwrite("../x    ", 1, 8, f);
  std::fclose(f);
  // Cuts the blanks that pad the field: if the last letter stands at index 11, substr keeps 11 + 1
  // = 12 characters.
  const std::string company =
      std::string(name).substr(0, std::string(name).find_last_not_of(' ') + 1);
  for (size_t i = 0; i < reports.size(); ++i) {
    SCOPED_TRACE(reports[i][0]);
    EXPECT_NE(before[i].find(company), std::string::npos) << before[i];
    const Output o = RunReport(reports[i]);
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.err, "tavrel: 1 security left out: its symbol names no log file.\n");
    EXPECT_EQ(o.out.find(company), std::string::npos) << o.out;
  }
}

TEST_F(ReportCommandsTest, MissingStockFileOrAFullScreenRunExitTwo) {
  std::string error;
  ASSERT_TRUE(host::LockDataDirectory(error, host::LockMode::kExclusive)) << error;
  Output o = RunReport({"tax", "2020"});
  EXPECT_EQ(o.status, 2);
  EXPECT_NE(o.err.find("a full-screen TAVREL is working in this directory"), std::string::npos)
      << o.err;

  std::filesystem::create_directory("empty");
  std::filesystem::current_path("empty");
  o = RunReport({"dividends", "2020"});
  EXPECT_EQ(o.status, 2);
  EXPECT_NE(o.err.find("there is no TAVREL.DAT"), std::string::npos) << o.err;
  EXPECT_TRUE(std::filesystem::is_empty("."));
  // Goes back for the teardown; the checks made inside "empty" are EXPECTs, so a failure there
  // does not skip this.
  std::filesystem::current_path("..");
}

TEST_F(ReportCommandsTest, TheProgramRunsThem) {
  const std::string command = std::string(TAVREL_BINARY) + " report dividends 2020 2>&1";
  // The assignment before the command sets the date for this run alone, so AS OF 01/15/2021 holds
  // on whatever day the test runs.
  std::FILE* pipe = ::popen(("TAVREL_TODAY=01-15-2021 " + command).c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string text;
  for (int ch; (ch = std::fgetc(pipe)) != EOF;) text += char(ch);
  const int status = ::pclose(pipe);
  EXPECT_EQ(WEXITSTATUS(status), 0) << text;
  EXPECT_EQ(text.rfind("DIVIDEND CHECK 2020: EXPECTED AGAINST RECEIVED, AS OF 01/15/2021\n", 0), 0u)
      << text;
  EXPECT_NE(text.find("TOTALS OF 2020"), std::string::npos);

  pipe = ::popen((std::string(TAVREL_BINARY) + " report tax 2100 2>&1").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  text.clear();
  for (int ch; (ch = std::fgetc(pipe)) != EOF;) text += char(ch);
  EXPECT_EQ(WEXITSTATUS(::pclose(pipe)), 2);
  EXPECT_NE(text.find("outside what the dates of the files can hold"), std::string::npos) << text;
}

}  // namespace
}  // namespace shell
