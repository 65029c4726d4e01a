// The print loops of the main menu, run through the real main loop: the
// complete files of every security (31), the main records only with their
// page ejects on a printer and on a report file (32), one security picked at
// a time (33), ESCAPE between securities, a printer that is not ready and
// one whose writes fail.
#include "shell/print_loops.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "host/parallel.h"
#include "reports/printout_support.h"
#include "shell/main_loop.h"
#include "store/store.h"

namespace shell {
namespace {

namespace fs = std::filesystem;
using store::PackedDate;
using testing_support::Char;
using testing_support::Count;
using testing_support::kKeyEnter;
using testing_support::kKeyEsc;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class PrintLoopsTest : public testing_support::PrintoutTest {
 protected:
  void SetUp() override {
    PrintoutTest::SetUp();
    p->tables.today = "12-24-2026";
  }
  // n securities "COMPANY 01" ... with two logs each.
  void AddSecurities(int n) {
    for (int i = 1; i <= n; ++i) {
      const std::string k = (i < 10 ? "0" : "") + std::to_string(i);
      store::StockRecord r = Stock("COMPANY " + k, "S" + k);
      r.number_of_logs = 2;
      AddStock(r);
      WriteLogs("S" + k, {Log(store::kBuy, PackedDate::Pack(2020, 1, 2), 10, 5, 50),
                          Log(store::kEnterData, PackedDate::Pack(2021, 1, 2), 0, 6)});
    }
  }
  // The menu choice (two keys), then whatever keys, then the Quit menu. The
  // loops look at the next waiting key, so a space (which the menu ignores)
  // stands before the ESCAPE that opens the Quit menu.
  void Run(char menu, char item, std::initializer_list<host::Key> then = {}) {
    Push({Char(menu), Char(item)});
    Push(then);
    Push({Char(' '), kKeyEsc, kKeyEnter});
    RunMainLoop(*p);
    reports::CloseReportChannel(p->report);
  }
  // An ESCAPE arrives while the loop is at work, just before its look
  // number `at` (from 1) into the keyboard.
  void EscapeAtLook(size_t at) {
    auto peek = p->con.host.peek_key;
    p->con.host.peek_key = [this, at, peek](const host::ScreenImage& image, host::Key& k) {
      looks.push_back(image);
      if (looks.size() == at) fake.keys.push_front(kKeyEsc);
      return peek(image, k);
    };
  }
  // The main record block of security k as it starts on the channel.
  static std::string BlockStart(int k) {
    const std::string name = "COMPANY " + std::string(k < 10 ? "0" : "") + std::to_string(k);
    return "  12-24-2026" + std::string(35 - 13, ' ') + name;
  }

  std::vector<host::ScreenImage> looks;
};

// Choice 32 on a printer: five blocks to a page, an eject after securities
// 5 and 10, and no further eject at the end when the count is a multiple of 5.
TEST_F(PrintLoopsTest, MainRecordsOnAPrinterFiveToAPage) {
  AddSecurities(10);
  ToPrinter();
  Run('P', '2');
  const std::string out = PrinterText();
  EXPECT_EQ(Count(out, "\x0C"), 2);
  EXPECT_EQ(out.back(), '\x0C');
  const size_t first_eject = out.find('\x0C');
  EXPECT_NE(out.rfind(BlockStart(5), first_eject), std::string::npos);
  EXPECT_EQ(out.find(BlockStart(6)), out.find("\x0C\x12\r\n") + 4);
  EXPECT_EQ(Count(out, "$0.00\r\n\r\n\x12\r\n"), 8) << "one empty line between blocks on a page";
  EXPECT_EQ(Count(out, "TRANSACTION LOGS"), 0);
}

// The closing eject of choice 32 on a printer: written unless the count is
// a multiple of 5 and the loop ran to its end.
TEST_F(PrintLoopsTest, MainRecordsOnAPrinterLastPageEjected) {
  AddSecurities(7);
  ToPrinter();
  Run('P', '2');
  const std::string out = PrinterText();
  EXPECT_EQ(Count(out, "  12-24-2026"), 7);
  EXPECT_EQ(Count(out, "\x0C"), 2);
  EXPECT_EQ(out.substr(out.size() - 5), "\r\n\r\n\x0C");
}

// Stopped before the sixth security, after the eject of the full page: the
// closing eject follows it at once.
TEST_F(PrintLoopsTest, MainRecordsOnAPrinterStoppedAfterAFullPage) {
  AddSecurities(10);
  ToPrinter();
  EscapeAtLook(6);
  Run('P', '2');
  const std::string out = PrinterText();
  EXPECT_EQ(Count(out, "  12-24-2026"), 5);
  EXPECT_EQ(Count(out, "\x0C"), 2);
  EXPECT_EQ(out.substr(out.size() - 2), "\x0C\x0C");
}

// Choice 32 on a report file: two empty lines after every block and the 80
// underscores once, at the end.
TEST_F(PrintLoopsTest, MainRecordsOnAReportFile) {
  AddSecurities(10);
  Run('P', '2');
  const std::string text = ReportText();
  EXPECT_EQ(Count(text, "  12-24-2026"), 10);
  EXPECT_EQ(Count(text, "$0.00\r\n\r\n\r\n"), 10);
  EXPECT_EQ(Count(text, std::string(80, '_')), 1);
  EXPECT_EQ(text.substr(text.size() - 86), "\r\n\r\n\r\n" + std::string(80, '_'));
  EXPECT_TRUE(p->report.report_file_open);
}

// Choice 31: every security with its logs, each closed by its eject, under
// the PRINTING counter.
TEST_F(PrintLoopsTest, CompleteFilesOfEverySecurity) {
  AddSecurities(3);
  EscapeAtLook(0);  // only records the screens
  Run('P', '1');
  const std::string text = ReportText();
  EXPECT_EQ(Count(text, "TRANSACTION LOGS"), 3);
  EXPECT_EQ(Count(text, std::string(80, '_')), 3);
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(Count(text, BlockStart(k)), 1) << k;
  EXPECT_EQ(Count(text, "  2   01/02/2021 ENTER DATA"), 3);
  ASSERT_EQ(looks.size(), 3u);
  EXPECT_EQ(At(looks[2], 15, 31, 18), "PRINTING  3   OF 3");
  EXPECT_EQ(At(looks[2], 12, 25, 30), "TASK IN PROCESS.  PLEASE WAIT.");
}

TEST_F(PrintLoopsTest, EscapeStopsTheCompleteFilesBeforeTheNextSecurity) {
  AddSecurities(3);
  EscapeAtLook(2);
  Run('P', '1');
  const std::string text = ReportText();
  EXPECT_EQ(Count(text, "TRANSACTION LOGS"), 1);
  EXPECT_EQ(text.substr(text.size() - 80), std::string(80, '_'));
}

// A printer whose writes fail: the failure panel once, and the loop ends.
TEST_F(PrintLoopsTest, AFailingPrinterEndsTheLoop) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  AddSecurities(3);
  setenv("TAVREL_LPT1", "/dev/full", 1);
  reports::UsePrinter(p->report, reports::PrinterChoice::kIbm);
  reports::OpenPrinterChannel(p->report);
  Run('P', '1', {Char(' ')});
  int panels = 0;
  for (const host::ScreenImage& s : waits)
    panels += Row(s, 4).find("PRINTING STOPPED") != std::string::npos;
  EXPECT_EQ(panels, 1);
  EXPECT_TRUE(fake.keys.empty());
  EXPECT_EQ(fake.starved_waits, 0);
}

// Choice 33: pick a security, print it, pick again until ESCAPE.
TEST_F(PrintLoopsTest, OneSecurityAtATime) {
  AddSecurities(3);
  Run('P', '3', {Char('2'), kKeyEnter, Char('3'), kKeyEnter, kKeyEsc});
  const std::string text = ReportText();
  EXPECT_EQ(Count(text, "TRANSACTION LOGS"), 2);
  EXPECT_EQ(Count(text, BlockStart(1)), 0);
  EXPECT_LT(text.find(BlockStart(2)), text.find(BlockStart(3)));
  EXPECT_EQ(Count(text, std::string(80, '_')), 2);
  bool listed = false;
  for (const host::ScreenImage& s : waits)
    listed |= Row(s, 1).find("SELECT A FILE TO PRINT.") != std::string::npos;
  EXPECT_TRUE(listed);
}

// A printer that is not ready: ESCAPE on the WARNING! panel ends the loop
// and nothing is written anywhere.
TEST_F(PrintLoopsTest, OneSecurityAtATimeWithThePrinterOff) {
  AddSecurities(2);
  setenv("TAVREL_LPT1", (dir() / "NO" / "SUCH" / "PRINTER").c_str(), 1);
  reports::UsePrinter(p->report, reports::PrinterChoice::kIbm);
  reports::OpenPrinterChannel(p->report);
  Run('P', '3', {Char('1'), kKeyEnter, kKeyEsc});
  EXPECT_FALSE(fs::exists("REPORT.RPT"));
  EXPECT_EQ(fake.starved_waits, 0);
  EXPECT_TRUE(fake.keys.empty());
}

// Choice 31 (and 24.2, the histories of all) over a portfolio large enough
// for each security's part to be made apart on helper threads, against the
// loop on the program's own thread: the same report bytes, the same counter
// on the screen, the same files, the same store and report title
// afterwards, with records and log files of every odd kind.
class SectionsApartTest : public PrintLoopsTest {
 protected:
  static constexpr int kSecurities = 260;

  struct Outcome {
    std::string report;
    std::vector<std::string> counters;  // the counter at each look for ESCAPE
    int32_t stock_number = 0;
    std::vector<uint8_t> stock_record, log_record;
    std::string log_file;
    bool log_open = false;
    int32_t log_count = 0;
    std::vector<std::string> files;  // name and size of every file afterwards
    std::string title;
  };
  // The complete files of all securities, or the histories of all.
  enum class Report { kCompleteFiles, kHistories };

  static std::string Symbol(int k) {
    std::string s = std::to_string(k);
    return "S" + std::string(3 - s.size(), '0') + s;
  }

  void Build() {
    for (int k = 1; k <= kSecurities; ++k) {
      store::StockRecord r = Stock("COMPANY " + Symbol(k), Symbol(k));
      r.shares_owned = k * 1.5;
      r.total_basis = k * 100.25;
      r.latest_price = k % 9 == 0 ? kNaN : 10 + k * 0.125;
      std::vector<store::LogRecord> logs;
      const int n = k % 13 == 0 ? 300 : k % 11;
      for (int j = 1; j <= n; ++j) {
        const int type = 1 + (j + k) % 8;
        store::LogRecord l = Log(type, PackedDate::Pack(2000 + j % 30, 1 + j % 12, 1 + j % 28),
                                 j * 2.5, j % 5 == 0 ? kNaN : 3 + j * 0.01, j * 7.75);
        l.profit_or_dividend = j * 1.5 - 40;
        l.commission = float(j % 3);
        l.other_costs = float(j % 4 == 0 ? 1.25 : 0);
        l.category.Set(std::string(1, "SLTQ"[j % 4]));
        if (j % 6 == 0) l.notes.Set("NOTE " + std::to_string(j));
        if (j % 7 == 0) l.certificate_number.Set("C" + std::to_string(k * 1000 + j));
        logs.push_back(l);
      }
      r.number_of_logs = int16_t(n);
      if (k == 5) r.number_of_logs = int16_t(n + 4);  // a count past the file's end
      if (k == 6) r.number_of_logs = 2;               // fewer than the file holds
      if (k == 9) r.number_of_logs = -3;              // a damaged count
      if (k == 8) r.symbol.Set("../X");               // names no log file: left out
      AddStock(r);
      if (k == 8 || k == 7) continue;  // 7: the log file is missing
      WriteLogs(Symbol(k), logs);
    }
    // A log file cut inside its last record.
    std::vector<uint8_t> cut = FileBytes(Symbol(12) + ".LOG");
    cut.resize(cut.size() - 60);
    testing_support::WriteBytes(Symbol(12) + ".LOG", cut);
  }

  Outcome RunWith(Report report, size_t helpers, size_t escape_at) {
    host::LimitHelpers(helpers);
    Build();
    EscapeAtLook(escape_at);
    if (report == Report::kCompleteFiles) {
      Run('P', '1');
    } else {
      Run('O', '4', {testing_support::kKeyDown, kKeyEnter});
    }
    host::LimitHelpers(~size_t(0));
    Outcome o;
    o.report = ReportText();
    for (const host::ScreenImage& look : looks) o.counters.push_back(At(look, 15, 31, 20));
    const store::StoreState& s = p->store;
    o.stock_number = s.current_stock_number;
    o.stock_record.resize(store::StockRecord::kSize);
    store::Encode(s.current_stock_record, o.stock_record.data());
    o.log_record.resize(store::LogRecord::kSize);
    store::Encode(s.current_log_record, o.log_record.data());
    o.log_file = s.log_file.name;
    o.log_open = s.log_file.IsOpen();
    o.log_count = s.log_count;
    for (const auto& e : fs::directory_iterator(dir()))
      o.files.push_back(e.path().filename().string() + " " + std::to_string(e.file_size()));
    std::sort(o.files.begin(), o.files.end());
    o.title = p->report.report_title;
    return o;
  }

  // The same run twice, each in a directory of its own: on this thread
  // alone, then with helpers.
  void ExpectTheSame(Report report, size_t escape_at) {
    if (host::HelperCount(kSecurities, 64, 7) == 0) GTEST_SKIP() << "one processor: no helpers";
    const Outcome alone = RunWith(report, 0, escape_at);
    TearDown();
    looks.clear();
    waits.clear();
    SetUp();
    const Outcome apart = RunWith(report, 7, escape_at);
    ASSERT_FALSE(alone.report.empty());
    EXPECT_TRUE(alone.report == apart.report) << alone.report.size() << " " << apart.report.size();
    EXPECT_EQ(alone.counters, apart.counters);
    EXPECT_EQ(alone.stock_number, apart.stock_number);
    EXPECT_EQ(alone.stock_record, apart.stock_record);
    EXPECT_EQ(alone.log_record, apart.log_record);
    EXPECT_EQ(alone.log_file, apart.log_file);
    EXPECT_EQ(alone.log_open, apart.log_open);
    EXPECT_EQ(alone.log_count, apart.log_count);
    EXPECT_EQ(alone.files, apart.files);
    EXPECT_EQ(alone.title, apart.title);
  }
};

TEST_F(SectionsApartTest, CompleteFilesAsOnOneThread) {
  ExpectTheSame(Report::kCompleteFiles, 0);
  const std::string text = ReportText();
  EXPECT_EQ(Count(text, "TRANSACTION LOGS"), kSecurities - 1);
  EXPECT_EQ(Count(text, "1 security left out: its symbol names no log file."), 1);
}

TEST_F(SectionsApartTest, EscapeStopsTheCompleteFilesAtTheSameSecurity) {
  ExpectTheSame(Report::kCompleteFiles, 131);
  EXPECT_EQ(Count(ReportText(), "TRANSACTION LOGS"), 129);  // 130 looked at, one left out
}

TEST_F(SectionsApartTest, HistoriesAsOnOneThread) {
  ExpectTheSame(Report::kHistories, 0);
  const std::string text = ReportText();
  EXPECT_EQ(Count(text, "CAPITAL TRANSACTION HISTORY FOR"), kSecurities - 1);
  EXPECT_EQ(p->report.report_title, "CAPITAL TRANSACTION HISTORY FOR COMPANY S260");
}

TEST_F(SectionsApartTest, EscapeStopsTheHistoriesAtTheSameSecurity) {
  ExpectTheSame(Report::kHistories, 200);
  EXPECT_EQ(Count(ReportText(), "CAPITAL TRANSACTION HISTORY FOR"), 198);
}

}  // namespace
}  // namespace shell
