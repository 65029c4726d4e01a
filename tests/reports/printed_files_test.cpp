// The printed stock file: the main record block with its guarded figures,
// the log list with the lines of each type and the quirks of the line model,
// damaged records, and the page breaks of a long log list on a printer.
#include "reports/printed_files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "reports/printout_support.h"
#include "reports/report_writer.h"

namespace reports {
namespace {

namespace fs = std::filesystem;
using store::PackedDate;
using testing_support::Cols;
using testing_support::Count;
using testing_support::Lines;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class PrintedFilesTest : public testing_support::PrintoutTest {
 protected:
  void SetUp() override {
    PrintoutTest::SetUp();
    p->tables.today = "12-24-2026";
  }
  // The security as the current stock record, with its logs as its log file.
  void Current(const store::StockRecord& r, const std::vector<store::LogRecord>& logs) {
    WriteLogs(std::string(r.symbol.Trimmed()), logs);
    p->store.current_stock_number = AddStock(r);
    p->store.current_stock_record = r;
  }
  static store::StockRecord Acme() {
    store::StockRecord r = Stock("ACME CORP", "ACM");
    r.exchange.Set("NYSE");
    r.cusip.Set("000123AB4");
    r.shares_owned = 100;
    r.total_basis = 2500;
    r.basis_per_share = 25;
    r.dividend_rate = 1.5f;
    r.latest_price = 30;
    r.latest_price_date = PackedDate::Pack(2024, 3, 15);
    r.notes.Set("LONG HOLD");
    r.dividends_per_year = 4;
    r.dividend_date.Set("03/15");
    return r;
  }
  // The lines of the main record block and of the log list, to the report file.
  std::vector<std::string> Printout(bool logs) {
    ToReportFile();
    {
      ReportWriter w(*p);
      PrintStockMainPage(*p);
      if (logs) PrintStockLogs(*p);
    }
    return Lines(ReportText());
  }
  // The lines of the log list after its "TRANSACTION LOGS" heading and its
  // empty line, up to the closing page eject.
  std::vector<std::string> LogLines(const std::vector<store::LogRecord>& logs) {
    store::StockRecord r = Stock("ACME CORP", "ACM");
    r.number_of_logs = int16_t(logs.size());
    Current(r, logs);
    const std::vector<std::string> all = Printout(true);
    EXPECT_EQ(all[11], "");  // the compressed-pitch string
    EXPECT_EQ(all[12], Cols({{60, "TRANSACTION LOGS"}}));
    EXPECT_EQ(all[13], "");
    EXPECT_EQ(all.back(), std::string(80, '_'));
    return std::vector<std::string>(all.begin() + 14, all.end() - 1);
  }
};

TEST_F(PrintedFilesTest, MainRecordBlock) {
  store::StockRecord r = Acme();
  r.number_of_logs = 2;
  Current(r, {Log(store::kBuy, PackedDate::Pack(2024, 1, 2), 100, 25, 2500),
              Log(store::kEnterData, PackedDate::Pack(2024, 3, 15), 0, 30)});
  const std::vector<std::string> lines = Printout(false);
  const std::vector<std::string> expected = {
      "",  // the normal-pitch string, empty on a report file
      Cols({{3, "12-24-2026"}, {36, "ACME CORP                "}, {66, "(ACM)"}}),
      "",
      Cols({{1, "  SHARES OWNED:"}, {23, "100.0000"}, {52, "LOGS:"}, {66, " 2"}}),
      Cols({{1, "  LATEST PRICE:"},
            {22, "$30.0000  (03/15/2024)"},
            {52, "EXCHANGE:"},
            {67, "NYSE"}}),
      Cols({{1, "  CURRENT VALUE:"}, {22, "$3,000.00"}, {52, "DIV. RATE:"}, {67, "$1.5000"}}),
      Cols({{1, "  BASIS PER SHARE:"}, {22, "$25.0000"}, {52, "DIV. DATE:"}, {67, "03/15"}}),
      Cols({{1, "  TOTAL BASIS:"}, {22, "$2,500.0000"}, {52, "DIV./YEAR:"}, {66, " 4"}}),
      Cols({{1, "  PROFIT/LOSS:"},
            {22, "$500.00  (20.00%)"},
            {52, "CURRENT YIELD:"},
            {67, "5.00%"}}),
      Cols({{1, "  CUSIP:"},
            {22, "000123AB4" + std::string(16, ' ')},
            {52, "COST YIELD:"},
            {67, "6.00%"}}),
      Cols({{1, "  NOTES:"},
            {18, "LONG HOLD" + std::string(21, ' ')},
            {52, "CASH:"},
            {67, "$150.00"}}),
      "",  // nothing after the block's last line end
  };
  EXPECT_EQ(lines, expected);
}

// The figures that divide are guarded; a damaged record shows "?" where a
// number cannot be shown, and the block keeps its shape.
TEST_F(PrintedFilesTest, GuardedFiguresOfTheMainBlock) {
  struct Case {
    const char* what;
    void (*change)(store::StockRecord&);
    int line;  // of the block, from 0
    std::string expected;
    size_t lines = 12;  // of the whole printout
  } cases[] = {
      {"total basis 0: the percentage is 0.00", [](store::StockRecord& r) { r.total_basis = 0; }, 8,
       Cols({{1, "  PROFIT/LOSS:"},
             {22, "$3,000.00  (0.00%)"},
             {52, "CURRENT YIELD:"},
             {67, "5.00%"}})},
      {"latest price 0: value 0, current yield 0",
       [](store::StockRecord& r) { r.latest_price = 0; }, 5,
       Cols({{1, "  CURRENT VALUE:"}, {22, "$0.00"}, {52, "DIV. RATE:"}, {67, "$1.5000"}})},
      {"latest price 0: current yield 0", [](store::StockRecord& r) { r.latest_price = 0; }, 8,
       Cols({{1, "  PROFIT/LOSS:"},
             {22, "-$2,500.00  (-100.00%)"},
             {52, "CURRENT YIELD:"},
             {67, "0.00%"}})},
      {"basis per share 0: cost yield 0", [](store::StockRecord& r) { r.basis_per_share = 0; }, 9,
       Cols({{1, "  CUSIP:"},
             {22, "000123AB4" + std::string(16, ' ')},
             {52, "COST YIELD:"},
             {67, "0.00%"}})},
      {"no latest-price date: no date after the price",
       [](store::StockRecord& r) { r.latest_price_date = PackedDate{0}; }, 4,
       Cols({{1, "  LATEST PRICE:"}, {22, "$30.0000"}, {52, "EXCHANGE:"}, {67, "NYSE"}})},
      {"a NaN price: every figure made from it is ?",
       [](store::StockRecord& r) { r.latest_price = kNaN; }, 8,
       Cols({{1, "  PROFIT/LOSS:"}, {22, "?  (?%)"}, {52, "CURRENT YIELD:"}, {67, "?%"}})},
      {"a NaN price: the value", [](store::StockRecord& r) { r.latest_price = kNaN; }, 5,
       Cols({{1, "  CURRENT VALUE:"}, {22, "?"}, {52, "DIV. RATE:"}, {67, "$1.5000"}})},
      {"a figure too wide for its picture is written whole",
       [](store::StockRecord& r) { r.shares_owned = 1e10; }, 3,
       Cols({{1, "  SHARES OWNED:"}, {23, "%10000000000.0000"}, {52, "LOGS:"}, {66, " 0"}}),
       // so wide a profit line puts its right item on a line of its own
       13},
  };
  for (const Case& c : cases) {
    fs::remove("REPORT.RPT");
    store::StockRecord r = Acme();
    c.change(r);
    p->store.current_stock_record = r;
    const std::vector<std::string> lines = Printout(false);
    CloseReportChannel(p->report);
    ASSERT_GT(lines.size(), size_t(c.line)) << c.what;
    EXPECT_EQ(lines[size_t(c.line)], c.expected) << c.what;
    EXPECT_EQ(lines.size(), c.lines) << c.what;
  }
}

store::LogRecord WithCosts(store::LogRecord l, float commission, float other = 0) {
  l.commission = commission;
  l.other_costs = other;
  return l;
}

TEST_F(PrintedFilesTest, LogLinesOfEachType) {
  const PackedDate d = PackedDate::Pack(2024, 5, 6);
  const std::string date = "05/06/2024 ";
  store::LogRecord buy = WithCosts(Log(store::kBuy, d, 100, 25, 2510), 10);
  buy.notes.Set("FIRST LOT");
  buy.certificate_number.Set("C-123");
  store::LogRecord sell = WithCosts(Log(store::kSell, d, 40, 30, 1000), 8, 2);
  sell.category.Set("L");
  sell.profit_or_dividend = 190;
  store::LogRecord sell_blank_term = sell;
  sell_blank_term.category.Set(" ");
  store::LogRecord dividend = Log(store::kCashDividend, d);
  dividend.profit_or_dividend = 37.5;
  dividend.category.Set("T");
  dividend.certificate_number.Set("NEVER SHOWN");
  store::LogRecord nan_dividend = dividend;
  nan_dividend.profit_or_dividend = kNaN;
  nan_dividend.category.Set("X");

  struct Case {
    const char* what;
    store::LogRecord log;
    std::vector<std::string> expected;  // the log's lines after its empty line
  } cases[] = {
      {"a BUY with notes and certificate",
       buy,
       {Cols({{3, "1"},
              {7, date + "BUY"},
              {32, "PRICE=$25.0000"},
              {54, "NOTES: FIRST LOT" + std::string(31, ' ')},
              {103, "CERT=C-123" + std::string(21, ' ')}}),
        Cols({{7, "SHARES=100.0000"}, {32, "BASIS=$2,510.00"}, {54, "COMMISSION=$10.00"}})}},
      {"a BUY with commission 0 still shows it",
       Log(store::kBuy, d, 10, 5, 50),
       {Cols({{3, "1"}, {7, date + "BUY"}, {32, "PRICE=$5.0000"}}),
        Cols({{7, "SHARES=10.0000"}, {32, "BASIS=$50.00"}, {54, "COMMISSION=$0.00"}})}},
      {"a RECEIVE with commission 0 does not",
       Log(store::kReceive, d, 10, 5, 50),
       {Cols({{3, "1"}, {7, date + "RECEIVE"}, {32, "PRICE=$5.0000"}}),
        Cols({{7, "SHARES=10.0000"}, {32, "BASIS=$50.00"}})}},
      {"a SELL: three lines, proceeds after costs",
       sell,
       {Cols({{3, "1"}, {7, date + "SELL"}, {32, "PRICE=$30.0000"}}),
        Cols({{7, "SHARES=40.0000"},
              {32, "BASIS=$1,000.00"},
              {54, "COMMISSION=$8.00"},
              {103, "OTHER COSTS=$2.00"}}),
        Cols({{32, "LONG TERM"}, {54, "SALE PROCEEDS=$1,190.00"}, {103, "PROFIT/LOSS=$190.00"}})}},
      {"a SELL with a blank term letter",
       sell_blank_term,
       {Cols({{3, "1"}, {7, date + "SELL"}, {32, "PRICE=$30.0000"}}),
        Cols({{7, "SHARES=40.0000"},
              {32, "BASIS=$1,000.00"},
              {54, "COMMISSION=$8.00"},
              {103, "OTHER COSTS=$2.00"}}),
        Cols({{32, "????? TERM"}, {54, "SALE PROCEEDS=$1,190.00"}, {103, "PROFIT/LOSS=$190.00"}})}},
      // The print position is exactly column 32 after the type's name, so
      // the basis stands on the first line.
      {"an INCREASE BASIS with no price, notes or certificate",
       Log(store::kIncreaseBasis, d, 0, 0, 42),
       {Cols({{3, "1"}, {7, date + "INCREASE BASIS"}, {32, "BASIS=$42.00"}})}},
      {"an INCREASE BASIS with a price",
       Log(store::kIncreaseBasis, d, 0, 3, 42),
       {Cols({{3, "1"}, {7, date + "INCREASE BASIS"}, {32, "PRICE=$3.0000"}}),
        Cols({{32, "BASIS=$42.00"}})}},
      {"a price entry: one line",
       Log(store::kEnterData, d, 0, 31.25),
       {Cols({{3, "1"}, {7, date + "ENTER DATA"}, {32, "PRICE=$31.2500"}})}},
      {"a cash dividend: its amount and kind, never a certificate",
       dividend,
       {Cols({{3, "1"}, {7, date + "CASH DIVIDEND"}, {103, "DIV=$37.50"}, {123, "TAX FREE"}})}},
      {"a damaged dividend: ? for the amount and the kind",
       nan_dividend,
       {Cols({{3, "1"}, {7, date + "CASH DIVIDEND"}, {103, "DIV=?"}, {123, "?"}})}},
      {"a type no form writes: its name is ?",
       Log(9, d, 5, 2, 10),
       {Cols({{3, "1"}, {7, date + "?"}, {32, "PRICE=$2.0000"}})}},
  };
  for (const Case& c : cases) {
    fs::remove("REPORT.RPT");
    EXPECT_EQ(LogLines({c.log}), c.expected) << c.what;
    CloseReportChannel(p->report);
  }
}

TEST_F(PrintedFilesTest, NoLogs) {
  store::StockRecord r = Stock("EMPTY INC", "EMP");
  Current(r, {});
  const std::vector<std::string> lines = Printout(true);
  ASSERT_EQ(lines.size(), 16u);
  EXPECT_EQ(lines[12], Cols({{60, "TRANSACTION LOGS"}}));
  EXPECT_EQ(lines[13], "");
  EXPECT_EQ(lines[14], "   NO LOGS FOR THIS STOCK");
  EXPECT_EQ(lines[15], std::string(80, '_'));
}

// A main record that claims more logs than its file holds prints the ones
// there are; the block shows the claim as stored.
TEST_F(PrintedFilesTest, ClaimedLogsPastTheEndOfTheFile) {
  store::StockRecord r = Stock("SHORT FILE", "SHF");
  r.number_of_logs = 5;
  Current(r, {Log(store::kEnterData, PackedDate::Pack(2020, 1, 2), 0, 1),
              Log(store::kEnterData, PackedDate::Pack(2020, 1, 3), 0, 2)});
  const std::string text = (Printout(true), ReportText());
  EXPECT_NE(text.find("LOGS:          5\r\n"), std::string::npos);
  EXPECT_NE(text.find("  2   01/03/2020 ENTER DATA"), std::string::npos);
  EXPECT_EQ(text.find("  3   "), std::string::npos);
  EXPECT_EQ(text.find("NO LOGS"), std::string::npos);

  // A file that holds none of them: nothing to print but the notice.
  fs::remove("REPORT.RPT");
  CloseReportChannel(p->report);
  WriteLogs("SHF", {});
  EXPECT_NE((Printout(true), ReportText()).find("   NO LOGS FOR THIS STOCK"), std::string::npos);
}

// On a printer a log that would take the page to line 60 starts a new page
// headed by the page number, the company and the symbol; the header line
// goes on in compressed pitch. Each BUY takes three lines from line 14.
TEST_F(PrintedFilesTest, LongLogListOnAPrinter) {
  std::vector<store::LogRecord> logs;
  for (int i = 0; i < 40; ++i)
    logs.push_back(Log(store::kBuy, PackedDate::Pack(2001, 1, 2), 1, 1, 1));
  store::StockRecord r = Stock("LONG LIST CO", "LLC");
  r.number_of_logs = int16_t(logs.size());
  Current(r, logs);
  ToPrinter();
  {
    ReportWriter w(*p);
    PrintStockMainPage(*p);
    PrintStockLogs(*p);
  }
  const std::string out = PrinterText();
  auto header = [](int page) {
    return "\r\n\x0C\x12\r\n" +
           Cols({{1, "  PAGE " + std::to_string(page)},
                 {34, "LONG LIST CO" + std::string(13, ' ')},
                 {66, "(LLC)"}}) +
           "\x0F\r\n\r\n";
  };
  // 15 logs fill the first page (line 14 + 45 = 59), 19 the second.
  const size_t page2 = out.find(header(2));
  ASSERT_NE(page2, std::string::npos) << out;
  EXPECT_EQ(out.compare(page2 + header(2).size(), 7, "  16  0"), 0);
  EXPECT_NE(out.rfind("  15  0", page2), std::string::npos);
  const size_t page3 = out.find(header(3));
  ASSERT_NE(page3, std::string::npos);
  EXPECT_EQ(out.compare(page3 + header(3).size(), 7, "  35  0"), 0);
  EXPECT_EQ(Count(out, "PAGE"), 2);
  // The closing normal pitch and the eject.
  EXPECT_EQ(out.substr(out.size() - 4), "\x12\r\n\x0C");
  EXPECT_EQ(out.front(), '\x12');
}

// The page break of the log list at its exact edges: a log that would take
// the page to line 60 starts the next page, one that reaches 59 does not. A
// BUY takes three lines and needs two below its empty one; ENTER DATA takes
// two and needs one. The first page's list begins at line 14, a later one at
// line 3.
TEST_F(PrintedFilesTest, LogListBreaksWhereALogWouldReachLineSixty) {
  const PackedDate date = PackedDate::Pack(2001, 1, 2);
  const store::LogRecord buy = Log(store::kBuy, date, 1, 1, 1);
  const store::LogRecord data = Log(store::kEnterData, date, 0, 5, 0);
  auto repeat = [](std::vector<store::LogRecord>& logs, int n, const store::LogRecord& l) {
    logs.insert(logs.end(), size_t(n), l);
  };
  struct Case {
    const char* what;
    std::vector<store::LogRecord> logs;
    std::vector<std::string> first_logs;  // of pages 2, 3, ...
  };
  std::vector<Case> cases(2);
  // 22 ENTER DATA end at 58, so the BUY after them opens page 2; there a BUY
  // and 26 ENTER DATA end at 58 again; on page 3 a BUY and 26 ENTER DATA
  // reach 58, the 27th still fits (59) and the 28th opens page 4.
  cases[0].what = "would reach 60";
  repeat(cases[0].logs, 22, data);
  repeat(cases[0].logs, 1, buy);
  repeat(cases[0].logs, 26, data);
  repeat(cases[0].logs, 1, buy);
  repeat(cases[0].logs, 29, data);
  cases[0].first_logs = {"  23  ", "  50  ", "  78  "};
  // A BUY and 20 ENTER DATA end at 57: the next BUY reaches 59 and stays.
  cases[1].what = "reaches 59";
  repeat(cases[1].logs, 1, buy);
  repeat(cases[1].logs, 20, data);
  repeat(cases[1].logs, 2, buy);
  cases[1].first_logs = {"  23  "};

  for (const Case& c : cases) {
    std::filesystem::remove(dir() / "LPT1.PRN");
    store::StockRecord r = Stock("EDGE CO", "EDG");
    r.number_of_logs = int16_t(c.logs.size());
    Current(r, c.logs);
    ToPrinter();
    {
      ReportWriter w(*p);
      PrintStockMainPage(*p);
      PrintStockLogs(*p);
    }
    reports::CloseReportChannel(p->report);
    const std::string out = PrinterText();
    for (size_t k = 0; k < c.first_logs.size(); ++k) {
      const std::string header = "\r\n\x0C\x12\r\n" +
                                 Cols({{1, "  PAGE " + std::to_string(k + 2)},
                                       {37, "EDGE CO" + std::string(18, ' ')},
                                       {66, "(EDG)"}}) +
                                 "\x0F\r\n\r\n";
      const size_t at = out.find(header);
      ASSERT_NE(at, std::string::npos) << c.what << ", page " << k + 2 << "\n" << out;
      EXPECT_EQ(out.compare(at + header.size(), 6, c.first_logs[k]), 0)
          << c.what << ", page " << k + 2 << ": " << out.substr(at + header.size(), 40);
    }
    EXPECT_EQ(Count(out, "PAGE"), int(c.first_logs.size())) << c.what;
  }
}

// On a report file the list never breaks, however long.
TEST_F(PrintedFilesTest, LongLogListOnAReportFile) {
  std::vector<store::LogRecord> logs(100, Log(store::kBuy, PackedDate::Pack(2001, 1, 2), 1, 1, 1));
  store::StockRecord r = Stock("LONG LIST CO", "LLC");
  r.number_of_logs = int16_t(logs.size());
  Current(r, logs);
  const std::string text = (Printout(true), ReportText());
  EXPECT_EQ(Count(text, "PAGE"), 0);
  EXPECT_EQ(Count(text, std::string(80, '_')), 1);
  EXPECT_NE(text.find("  100 01/02/2001 BUY"), std::string::npos);
}

}  // namespace
}  // namespace reports
