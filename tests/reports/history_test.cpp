// The capital transaction history: the lines of each kind of transaction
// with their signs and running figures, a security with nothing to show,
// damaged records, the printer's page breaks, and the two menu items (one
// security picked from the list, or every security with an ESCAPE look
// between them).
#include "reports/history.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "reports/printout_support.h"
#include "reports/report_writer.h"
#include "store/store.h"

namespace reports {
namespace {

namespace fs = std::filesystem;
using store::PackedDate;
using testing_support::Char;
using testing_support::Cols;
using testing_support::Count;
using testing_support::kKeyDown;
using testing_support::kKeyEnter;
using testing_support::kKeyEsc;
using testing_support::Lines;

const PackedDate kDay = PackedDate::Pack(2020, 3, 4);
const std::string kDate = "03/04/2020";

// One history line: log j of the type, with the price, shares and basis
// columns given (empty: not written).
std::string HistoryLine(int j, const std::string& type, const std::string& price,
                        const std::string& shares, const std::string& cumulative_shares,
                        const std::string& basis, const std::string& cumulative_basis) {
  auto field = [](const std::string& s, int width) {
    return s.empty() ? s : std::string(size_t(width) - s.size(), ' ') + s;
  };
  std::string line = Cols({{4, " " + std::to_string(j) + "."}, {13, kDate}, {27, type}});
  if (!price.empty()) line = Cols({{1, line}, {40, field(price, 16)}});
  if (!shares.empty())
    line = Cols({{1, line}, {57, field(shares, 14)}, {77, field(cumulative_shares, 14)}});
  if (!basis.empty())
    line = Cols({{1, line}, {95, field(basis, 14)}, {114, field(cumulative_basis, 14)}});
  return line;
}

class HistoryTest : public testing_support::PrintoutTest {
 protected:
  int32_t AddWithLogs(const std::string& name, const std::string& symbol,
                      const std::vector<store::LogRecord>& logs, int claimed = -1) {
    store::StockRecord r = Stock(name, symbol);
    r.number_of_logs = int16_t(claimed < 0 ? int(logs.size()) : claimed);
    WriteLogs(symbol, logs);
    return AddStock(r);
  }
  // The history of one security to the report file, as lines.
  std::vector<std::string> History(const std::vector<store::LogRecord>& logs, int claimed = -1) {
    fs::remove("REPORT.RPT");
    CloseReportChannel(p->report);
    ToReportFile();
    const int32_t n = AddWithLogs("ACME CORP", "ACM", logs, claimed);
    p->store.current_stock_number = n;
    store::ReadStock(p->store, n, p->store.current_stock_record);
    PrintHistory(*p);
    return Lines(ReportText());
  }
  // The body: the lines after the headings and their empty line, up to the
  // closing page eject (a history without lines has one empty line there).
  std::vector<std::string> Body(const std::vector<store::LogRecord>& logs, int claimed = -1) {
    const std::vector<std::string> all = History(logs, claimed);
    EXPECT_EQ(all.back(), std::string(80, '_'));
    return std::vector<std::string>(all.begin() + 5, all.end() - 1);
  }
};

TEST_F(HistoryTest, TitleAndHeadings) {
  const std::vector<std::string> all = History({});
  const std::string title = "CAPITAL TRANSACTION HISTORY FOR ACME CORP";  // 41 characters
  const std::vector<std::string> expected = {
      "",                                 // the normal-pitch string
      std::string(40 - 20, ' ') + title,  // one column right of the centred place
      "",                                 // the compressed-pitch string
      Cols({{3, "TRANS #"},
            {16, "DATE"},
            {27, "TRANSACTION"},
            {51, "PRICE"},
            {65, "SHARES"},
            {76, "CUMULATIVE SHARES"},
            {104, "BASIS"},
            {114, "CUMULATIVE BASIS"}}),
      "",
      "",  // no logs: two empty lines, then the eject
      std::string(80, '_'),
  };
  EXPECT_EQ(all, expected);
  EXPECT_EQ(p->report.report_title, title);
}

TEST_F(HistoryTest, LinesWithTheirSignsAndRunningFigures) {
  store::LogRecord dividend = Log(store::kCashDividend, kDay, 0, 0);
  dividend.profit_or_dividend = 50;
  struct Case {
    const char* what;
    std::vector<store::LogRecord> logs;
    std::vector<std::string> expected;
  } cases[] = {
      {"a BUY, then a SELL of part",
       {Log(store::kBuy, kDay, 100, 25, 2500), Log(store::kSell, kDay, 40, 30, 1000)},
       {HistoryLine(1, "BUY", "$25.0000", "100.0000", "100.0000", "$2,500.00", "$2,500.00"),
        HistoryLine(2, "SELL", "$30.0000", "-40.0000", "60.0000", "-$1,000.00", "$1,500.00")}},
      {"a SELL at price 0 shows it; a BUY at price 0 does not; 0.25 is shown",
       {Log(store::kBuy, kDay, 10, 0, 100), Log(store::kSell, kDay, 5, 0, 50),
        Log(store::kReceive, kDay, 4, 0.25, 1)},
       {HistoryLine(1, "BUY", "", "10.0000", "10.0000", "$100.00", "$100.00"),
        HistoryLine(2, "SELL", "$0.0000", "-5.0000", "5.0000", "-$50.00", "$50.00"),
        HistoryLine(3, "RECEIVE", "$0.2500", "4.0000", "9.0000", "$1.00", "$51.00")}},
      {"basis changes show no shares; basis 0 shows no basis, the sum is carried",
       {Log(store::kBuy, kDay, 10, 10, 100), Log(store::kIncreaseBasis, kDay, 0, 0, 20),
        Log(store::kDispose, kDay, 2, 0, 0), Log(store::kReduceBasis, kDay, 0, 0, 30)},
       {HistoryLine(1, "BUY", "$10.0000", "10.0000", "10.0000", "$100.00", "$100.00"),
        HistoryLine(2, "INCREASE BASIS", "", "", "", "$20.00", "$120.00"),
        HistoryLine(3, "DISPOSE", "", "-2.0000", "8.0000", "", ""),
        HistoryLine(4, "REDUCE BASIS", "", "", "", "-$30.00", "$90.00")}},
      {"price entries and dividends are left out, their numbers kept",
       {Log(store::kEnterData, kDay, 0, 12), Log(store::kBuy, kDay, 1, 12, 12), dividend},
       {HistoryLine(2, "BUY", "$12.0000", "1.0000", "1.0000", "$12.00", "$12.00")}},
      {"only price entries and dividends: nothing but the empty line",
       {Log(store::kEnterData, kDay, 0, 12), dividend},
       {""}},
      // The name of the type reaches column 41, so the price goes to the
      // next line as the line model places it.
      {"an INCREASE BASIS with a price",
       {Log(store::kIncreaseBasis, kDay, 0, 2, 20)},
       {Cols({{4, " 1."}, {13, kDate}, {27, "INCREASE BASIS"}}),
        Cols({{40, "         $2.0000"}, {95, "        $20.00"}, {114, "        $20.00"}})}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Body(c.logs), c.expected) << c.what;
  }
}

// Damaged records: a count past the end of the file, a type no form writes,
// NaN amounts. The history goes on with what exists.
TEST_F(HistoryTest, DamagedRecords) {
  store::LogRecord nan_buy = Log(store::kBuy, kDay, std::numeric_limits<double>::quiet_NaN(), 5,
                                 std::numeric_limits<double>::quiet_NaN());
  const std::vector<std::string> body =
      Body({Log(store::kBuy, kDay, 10, 5, 50), Log(42, kDay, 3, 7, 9), nan_buy}, 9);
  const std::vector<std::string> expected = {
      HistoryLine(1, "BUY", "$5.0000", "10.0000", "10.0000", "$50.00", "$50.00"),
      HistoryLine(2, "?", "$7.0000", "", "", "", ""),
      HistoryLine(3, "BUY", "$5.0000", "?", "?", "?", "?"),
  };
  EXPECT_EQ(body, expected);
}

// On a printer the history breaks after line 58: the title, its "   PAGE"
// suffix (appended once) and the number head the next pages. Each line adds
// one to the counter from 6; the first page takes 53 lines, the next 55.
TEST_F(HistoryTest, PageBreaksOfALongHistoryOnAPrinter) {
  std::vector<store::LogRecord> logs(120, Log(store::kBuy, kDay, 1, 1, 1));
  const int32_t n = AddWithLogs("ACME CORP", "ACM", logs);
  ToPrinter();
  p->store.current_stock_number = n;
  store::ReadStock(p->store, n, p->store.current_stock_record);
  PrintHistory(*p);
  CloseReportChannel(p->report);
  const std::string out = PrinterText();
  const std::string title = "CAPITAL TRANSACTION HISTORY FOR ACME CORP   PAGE";  // 48
  auto header = [&](int page) {
    return "\x12\r\n\x0C\r\n" + Cols({{40 - 24 + 2, title}}) + " " + std::to_string(page) +
           "\r\n\x0F\r\n";
  };
  const size_t page2 = out.find(header(2));
  ASSERT_NE(page2, std::string::npos) << out.substr(0, 2000);
  EXPECT_EQ(out.compare(page2 - 6, 6, "$53.00"), 0) << "the break follows the line of log 53";
  EXPECT_EQ(out.compare(page2 + header(2).size(), 8, "    54. "), 0);
  const size_t page3 = out.find(header(3));
  ASSERT_NE(page3, std::string::npos);
  EXPECT_EQ(out.compare(page3 + header(3).size(), 8, "    109."), 0);
  EXPECT_EQ(Count(out, "PAGE"), 2);
  EXPECT_EQ(out.substr(0, 3), "\x12\r\n");
  EXPECT_EQ(out.substr(out.size() - 3), "\r\n\x0C");
}

// Item 1: the security picked from the list "REPORT", under the plain
// task-in-process notice.
TEST_F(HistoryTest, OneSecurityPickedFromTheList) {
  AddWithLogs("ALPHA", "ALP", {Log(store::kBuy, kDay, 1, 1, 1)});
  AddWithLogs("BETA", "BET", {Log(store::kBuy, kDay, 2, 2, 4)});
  Push({kKeyEnter, Char('2'), kKeyEnter});
  HistoryReports(*p);
  ASSERT_GE(waits.size(), 3u);
  EXPECT_NE(Row(waits[0], 8).find("1.  Print History Report for One Stock"), std::string::npos);
  EXPECT_NE(Row(waits[1], 1).find("SELECT A FILE TO REPORT."), std::string::npos);
  const std::string text = ReportText();
  EXPECT_EQ(Count(text, "CAPITAL TRANSACTION HISTORY FOR "), 1);
  EXPECT_NE(text.find("CAPITAL TRANSACTION HISTORY FOR BETA\r\n"), std::string::npos);
  EXPECT_NE(Row(12).find("TASK IN PROCESS.  PLEASE WAIT."), std::string::npos);
  EXPECT_EQ(Row(17).find("Hit ESCAPE"), std::string::npos) << "the plain notice has no hint";
}

TEST_F(HistoryTest, EscapeInTheMenuOrTheListWritesNothing) {
  AddWithLogs("ALPHA", "ALP", {Log(store::kBuy, kDay, 1, 1, 1)});
  Push({kKeyEsc});
  HistoryReports(*p);
  Push({kKeyEnter, kKeyEsc});
  HistoryReports(*p);
  EXPECT_FALSE(fs::exists("REPORT.RPT"));
}

// Item 2 on a printer: each history starts right after the previous one's
// eject with the normal pitch, its page numbers from 1, its title its own.
TEST_F(HistoryTest, AllSecuritiesOnAPrinter) {
  const std::vector<store::LogRecord> logs(60, Log(store::kBuy, kDay, 1, 1, 1));
  AddWithLogs("ALPHA", "ALP", logs);
  AddWithLogs("BETA", "BET", logs);
  ToPrinter();
  Push({kKeyDown, kKeyEnter});
  HistoryReports(*p);
  CloseReportChannel(p->report);
  const std::string out = PrinterText();
  EXPECT_EQ(Count(out, "\x0C\x12\r\n" + std::string(40 - 18, ' ') +
                           "CAPITAL TRANSACTION HISTORY FOR BETA\r\n"),
            1);
  EXPECT_EQ(Count(out, "CAPITAL TRANSACTION HISTORY FOR ALPHA   PAGE 2\r\n"), 1);
  EXPECT_EQ(Count(out, "CAPITAL TRANSACTION HISTORY FOR BETA   PAGE 2\r\n"), 1);
  EXPECT_EQ(Count(out, "PAGE 3"), 0);
  EXPECT_EQ(out.back(), '\x0C');
}

// Item 2 looks for a waiting ESCAPE before each security: one typed while
// the first history is written stops before the second, and the first is
// whole. The counter shows the security at work.
TEST_F(HistoryTest, EscapeBetweenSecurities) {
  AddWithLogs("ALPHA", "ALP", {Log(store::kBuy, kDay, 1, 1, 1)});
  AddWithLogs("BETA", "BET", {Log(store::kBuy, kDay, 1, 1, 1)});
  AddWithLogs("GAMMA", "GAM", {Log(store::kBuy, kDay, 1, 1, 1)});
  std::vector<host::ScreenImage> looks;
  auto peek = p->con.host.peek_key;
  p->con.host.peek_key = [&, peek](const host::ScreenImage& image, host::Key& k) {
    looks.push_back(image);
    if (looks.size() == 2) fake.keys.push_back(kKeyEsc);
    return peek(image, k);
  };
  Push({kKeyDown, kKeyEnter});
  HistoryReports(*p);
  const std::string text = ReportText();
  EXPECT_EQ(Count(text, "CAPITAL TRANSACTION HISTORY FOR "), 1);
  EXPECT_EQ(text.substr(text.size() - 80), std::string(80, '_')) << "the first history is whole";
  ASSERT_GE(looks.size(), 2u);
  EXPECT_EQ(At(looks[0], 15, 31, 18), "PRINTING  1   OF 3");
  EXPECT_EQ(At(looks[1], 15, 31, 18), "PRINTING  2   OF 3");
  EXPECT_EQ(At(looks[0], 17, 26, 29), "Hit ESCAPE to ABORT printing.");
  EXPECT_EQ(fake.keys.size(), 1u) << "the ESCAPE stays for the main loop to empty";
}

}  // namespace
}  // namespace reports
