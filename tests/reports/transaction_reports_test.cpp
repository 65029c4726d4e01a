// The transaction reports driven by queued keys on small portfolios: the
// columns of one line of each type, the edge cases of the listings and their
// sections as a table of fixtures, the summary screen, the page breaks on a
// printer against the single heading of a report file, ESCAPE before an
// entry, a damaged number of logs and a report larger than a 16-bit count.
#include "reports/transaction_reports.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/report_output.h"
#include "host/parallel.h"
#include "program.h"
#include "reports/printout_support.h"
#include "store/records.h"
#include "store/store.h"
#include "support/program_fixture.h"

namespace reports {
namespace {

using store::LogRecord;
using store::PackedDate;
using testing_support::Char;
using testing_support::kKeyDown;
using testing_support::kKeyEnter;
using testing_support::kKeyEsc;
using testing_support::kKeyUp;
using Keys = std::vector<host::Key>;
using Lines = std::vector<std::string>;

PackedDate Day(int month, int day, int year) {
  return PackedDate::Pack(year, month, day);
}

// A line with each text at its 1-based column.
std::string Cols(const std::vector<std::pair<int, std::string>>& items) {
  std::string line;
  for (const auto& [col, text] : items) {
    line.resize(size_t(col - 1), ' ');
    line += text;
  }
  return line;
}
// A figure as its 14-column picture writes it.
std::string R(const std::string& text) {
  return std::string(14 - text.size(), ' ') + text;
}

const std::string kName = "ACME WIDGETS             ";  // all 25 characters
const std::string kHeadingsAll = Cols({{7, "COMPANY"},
                                       {29, "TRANSACTION"},
                                       {47, "DATE"},
                                       {62, "SHARES"},
                                       {77, "PRICE"},
                                       {93, "BASIS"},
                                       {107, "PROCEEDS"},
                                       {120, "PROFIT/LOSS"}});
const std::string kHeadingsSales = Cols({{7, "COMPANY"},
                                         {29, "TERM"},
                                         {47, "DATE"},
                                         {62, "SHARES"},
                                         {77, "PRICE"},
                                         {93, "BASIS"},
                                         {107, "PROCEEDS"},
                                         {120, "PROFIT/LOSS"}});
const std::string kDashes = Cols({{103, std::string(12, '-')}, {119, std::string(12, '-')}});

std::string Totals(int col, const std::string& label, const std::string& proceeds,
                   const std::string& profit) {
  return Cols({{col, label}, {101, R(proceeds)}, {117, R(profit)}});
}

class TransactionReportsTest : public testing_support::ProgramTest {
 protected:
  static LogRecord Sale(PackedDate date, double shares, double price, double basis, double profit,
                        char term, float commission = 0, float other = 0) {
    LogRecord l = Log(store::kSell, date, shares, price, basis);
    l.profit_or_dividend = profit;
    l.category.Set(std::string(1, term));
    l.commission = commission;
    l.other_costs = other;
    return l;
  }

  void TearDown() override {
    CloseReportChannel(p->report);
    unsetenv("TAVREL_LPT1");
    ProgramTest::TearDown();
  }

  // A security with these logs; its number of logs is theirs unless given.
  void AddSecurity(const std::string& name, const std::string& symbol,
                   const std::vector<LogRecord>& logs,
                   std::optional<int16_t> number_of_logs = std::nullopt) {
    store::StockRecord r = Stock(name, symbol);
    r.number_of_logs = number_of_logs.value_or(int16_t(logs.size()));
    AddStock(r);
    WriteLogs(symbol, logs);
  }

  // Choice 22: the item on the report menu, the entire-file range, then the
  // keys of the item (sort, title, summary).
  void RunReport(int item, const Keys& more) {
    for (int k = 1; k < item; ++k) Push({kKeyDown});
    Push({kKeyEnter});
    Push({kKeyDown, kKeyDown, kKeyEnter});
    fake.keys.insert(fake.keys.end(), more.begin(), more.end());
    TransactionReports(*p);
    EXPECT_EQ(fake.starved_waits, 0);
  }

  void ToPrinter() {
    setenv("TAVREL_LPT1", (dir() / "LPT1.PRN").c_str(), 1);
    UsePrinter(p->report, PrinterChoice::kIbm);
    OpenPrinterChannel(p->report);
  }

  std::string Text(const std::string& name) {
    const auto bytes = FileBytes(name);
    return std::string(bytes.begin(), bytes.end());
  }
  // The report file split at its line ends (the last piece has none).
  Lines ReportLines(const std::string& name = "REPORT.RPT") {
    const std::string text = Text(name);
    Lines lines;
    size_t from = 0;
    for (size_t at; (at = text.find("\r\n", from)) != std::string::npos; from = at + 2)
      lines.push_back(text.substr(from, at - from));
    lines.push_back(text.substr(from));
    return lines;
  }
  // The lines after the title and headings, up to the closing underscores.
  Lines Body(const std::string& headings) {
    Lines lines = ReportLines();
    EXPECT_GE(lines.size(), 6u);
    if (lines.size() < 6) return {};
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], headings);
    EXPECT_EQ(lines[4], "");
    EXPECT_EQ(lines.back(), std::string(80, '_'));
    return Lines(lines.begin() + 5, lines.end() - 1);
  }
};

// One line of each type, in company order: each figure at its column, and
// only where the table writes it; ENTER DATA and CASH DIVIDEND do not appear.
TEST_F(TransactionReportsTest, ColumnsOfOneLineOfEachType) {
  LogRecord buy = Log(store::kBuy, Day(1, 15, 1999), 10, 50, 505);
  buy.commission = 5;
  LogRecord receive = Log(store::kReceive, Day(3, 1, 1999), 2, 0, 100);
  LogRecord dispose = Log(store::kDispose, Day(3, 2, 1999), 1, 55, 50.5);
  LogRecord increase = Log(store::kIncreaseBasis, Day(4, 1, 1999), 0, 0, 12.5);
  LogRecord reduce = Log(store::kReduceBasis, Day(5, 1, 1999), 0, 0, 7.25);
  LogRecord price = Log(store::kEnterData, Day(6, 1, 1999), 0, 70, 0);
  LogRecord dividend = Log(store::kCashDividend, Day(7, 1, 1999), 0, 0, 0);
  dividend.profit_or_dividend = 9;
  AddSecurity("ACME WIDGETS", "ACME",
              {buy, Sale(Day(2, 15, 1999), 4, 60, 202, 33, 'L', 5), receive, dispose, increase,
               reduce, price, dividend});
  RunReport(2, {Char('C'), kKeyEnter, Char(' ')});

  const Lines lines = ReportLines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[1], Cols({{10, "TRANSACTIONS FROM 01/02/1900 TO 11/08/2072 LISTED BY COMPANY"}}));
  EXPECT_EQ(Body(kHeadingsAll),
            (Lines{
                Cols({{2, kName},
                      {29, "BUY"},
                      {44, "01/15/1999"},
                      {55, R("10.0000")},
                      {69, R("50.0000")},
                      {85, R("$505.00")}}),
                Cols({{2, kName},
                      {29, "SELL"},
                      {44, "02/15/1999"},
                      {55, R("4.0000")},
                      {69, R("60.0000")},
                      {85, R("$202.00")},
                      {101, R("$235.00")},
                      {117, R("$33.00")}}),
                Cols({{2, kName},
                      {29, "RECEIVE"},
                      {44, "03/01/1999"},
                      {55, R("2.0000")},
                      {85, R("$100.00")}}),
                Cols({{2, kName},
                      {29, "DISPOSE"},
                      {44, "03/02/1999"},
                      {55, R("1.0000")},
                      {69, R("55.0000")},
                      {85, R("$50.50")}}),
                Cols({{2, kName}, {29, "INCREASE BASIS"}, {44, "04/01/1999"}, {85, R("$12.50")}}),
                Cols({{2, kName}, {29, "REDUCE BASIS"}, {44, "05/01/1999"}, {85, R("$7.25")}}),
                kDashes,
                Totals(29, "TOTALS", "$235.00", "$33.00"),
            }));

  // The sales listing writes the term in the second column.
  CloseReportChannel(p->report);
  p->report.report_file_open = false;
  std::remove("REPORT.RPT");
  RunReport(3, {Char('C'), kKeyEnter, Char(' ')});
  EXPECT_EQ(Body(kHeadingsSales), (Lines{
                                      Cols({{2, kName},
                                            {29, "LONG TERM"},
                                            {44, "02/15/1999"},
                                            {55, R("4.0000")},
                                            {69, R("60.0000")},
                                            {85, R("$202.00")},
                                            {101, R("$235.00")},
                                            {117, R("$33.00")}}),
                                      kDashes,
                                      Totals(29, "TOTALS", "$235.00", "$33.00"),
                                  }));
}

// The edge cases of the listings, each a small fixture of one security.
TEST_F(TransactionReportsTest, EdgeCasesOfTheListings) {
  const PackedDate d1 = Day(3, 1, 1999), d2 = Day(4, 1, 1999), d3 = Day(5, 1, 1999);
  const LogRecord dividend = [&] {
    LogRecord l = Log(store::kCashDividend, d2, 0, 0, 0);
    l.profit_or_dividend = 1000;
    return l;
  }();
  const LogRecord price_entry = Log(store::kEnterData, d2, 0, 99, 0);
  auto line = [](const std::string& term, const std::string& date, const std::string& shares,
                 const std::string& price, const std::string& basis, const std::string& proceeds,
                 const std::string& profit) {
    return Cols({{2, kName},
                 {29, term},
                 {44, date},
                 {55, R(shares)},
                 {69, R(price)},
                 {85, R(basis)},
                 {101, R(proceeds)},
                 {117, R(profit)}});
  };
  struct Case {
    const char* what;
    std::vector<LogRecord> logs;
    int item;
    Lines body;
  };
  const Case cases[] = {
      {"a profit of exactly 0 is listed under PROFITS; a loss under LOSSES",
       {Sale(d1, 10, 5, 50, 0, 'S'), Sale(d2, 10, 4, 45, -5, 'L')},
       4,
       {line("SHORT TERM", "03/01/1999", "10.0000", "5.0000", "$50.00", "$50.00", "$0.00"), kDashes,
        Totals(29, "PROFITS", "$50.00", "$0.00"), "", "",
        line("LONG TERM", "04/01/1999", "10.0000", "4.0000", "$45.00", "$40.00", "-$5.00"), kDashes,
        Totals(29, "LOSSES", "$40.00", "-$5.00"), "",
        Totals(5, "GRAND TOTAL", "$90.00", "-$5.00")}},
      {"without a blank term there is no ????? section; empty terms total 0",
       {Sale(d1, 1, 10, 8, 2, 'L')},
       5,
       {"", kDashes, Totals(29, "SHORT TERM TOTAL", "$0.00", "$0.00"), "", "", "", kDashes,
        Totals(29, "MEDIUM TERM TOTAL", "$0.00", "$0.00"), "", "",
        line("LONG TERM", "03/01/1999", "1.0000", "10.0000", "$8.00", "$10.00", "$2.00"), kDashes,
        Totals(29, "LONG TERM TOTAL", "$10.00", "$2.00"), "", "",
        Totals(29, "GRAND TOTAL", "$10.00", "$2.00")}},
      {"a blank term letter is listed as ????? TERM in its own section before the grand total",
       {Sale(d1, 1, 10, 8, 2, 'M'), Sale(d2, 2, 10, 16, 4, ' ')},
       5,
       {"",
        kDashes,
        Totals(29, "SHORT TERM TOTAL", "$0.00", "$0.00"),
        "",
        "",
        line("MEDIUM TERM", "03/01/1999", "1.0000", "10.0000", "$8.00", "$10.00", "$2.00"),
        kDashes,
        Totals(29, "MEDIUM TERM TOTAL", "$10.00", "$2.00"),
        "",
        "",
        "",
        kDashes,
        Totals(29, "LONG TERM TOTAL", "$0.00", "$0.00"),
        "",
        "",
        line("????? TERM", "04/01/1999", "2.0000", "10.0000", "$16.00", "$20.00", "$4.00"),
        kDashes,
        Totals(29, "????? TERM TOTAL", "$20.00", "$4.00"),
        "",
        "",
        Totals(29, "GRAND TOTAL", "$30.00", "$6.00")}},
      {"a BUY at price 0 leaves the price empty, a SELL at price 0 shows it",
       {Log(store::kBuy, d1, 5, 0, 0), Sale(d2, 5, 0, 10, -10, 'S')},
       2,
       {Cols({{2, kName}, {29, "BUY"}, {44, "03/01/1999"}, {55, R("5.0000")}}),
        line("SELL", "04/01/1999", "5.0000", "0.0000", "$10.00", "$0.00", "-$10.00"), kDashes,
        Totals(29, "TOTALS", "$0.00", "-$10.00")}},
      {"a RECEIVE of 0 shares leaves the shares empty; INCREASE BASIS shows its basis only",
       {Log(store::kReceive, d1, 0, 12, 30), Log(store::kIncreaseBasis, d2, 0, 0, 4)},
       2,
       {Cols({{2, kName},
              {29, "RECEIVE"},
              {44, "03/01/1999"},
              {69, R("12.0000")},
              {85, R("$30.00")}}),
        Cols({{2, kName}, {29, "INCREASE BASIS"}, {44, "04/01/1999"}, {85, R("$4.00")}}), kDashes,
        Totals(29, "TOTALS", "$0.00", "$0.00")}},
      {"dividends and price entries in the range change nothing",
       {Log(store::kBuy, d1, 1, 10, 10), dividend, price_entry, Sale(d3, 1, 12, 10, 2, 'S')},
       2,
       {Cols({{2, kName},
              {29, "BUY"},
              {44, "03/01/1999"},
              {55, R("1.0000")},
              {69, R("10.0000")},
              {85, R("$10.00")}}),
        line("SELL", "05/01/1999", "1.0000", "12.0000", "$10.00", "$12.00", "$2.00"), kDashes,
        Totals(29, "TOTALS", "$12.00", "$2.00")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    AddSecurity("ACME WIDGETS", "ACME", c.logs);
    RunReport(c.item, c.item <= 3 ? Keys{Char('C'), kKeyEnter, Char(' ')} : Keys{kKeyEnter});
    EXPECT_EQ(Body(c.item == 2 ? kHeadingsAll : kHeadingsSales), c.body);
    // After a listing by date or company the summary follows; after the
    // sections the program goes straight back.
    EXPECT_EQ(Row(2).find("SUMMARY OF TRANSACTIONS") != std::string::npos, c.item <= 3);
  }
}

// The summary screen: counts and basis sums by type, the sales' proceeds and
// profit, commissions and other costs; dividends and price entries left out,
// logs outside the range left out, both ends of the range included.
TEST_F(TransactionReportsTest, SummaryScreenCountsAndSums) {
  LogRecord buy1 = Log(store::kBuy, Day(1, 1, 1999), 10, 10, 101.5);
  buy1.commission = 1.25f;
  buy1.other_costs = 0.25f;
  LogRecord buy2 = Log(store::kBuy, Day(6, 1, 1999), 5, 20, 100);
  LogRecord before = Log(store::kBuy, Day(12, 31, 1998), 1, 1, 1000);
  before.commission = 100;
  LogRecord after = Log(store::kReduceBasis, Day(1, 1, 2000), 0, 0, 1000);
  LogRecord dividend = Log(store::kCashDividend, Day(7, 1, 1999), 0, 0, 0);
  dividend.profit_or_dividend = 500;
  dividend.commission = 50;
  AddSecurity(
      "ACME WIDGETS", "ACME",
      {before, buy1, buy2, dividend, Sale(Day(8, 1, 1999), 5, 30, 67, 80, 'S', 2, 1), after});
  AddSecurity("BETA CORP", "BETA",
              {Log(store::kReceive, Day(2, 1, 1999), 3, 0, 30),
               Log(store::kDispose, Day(3, 1, 1999), 1, 0, 10),
               Log(store::kIncreaseBasis, Day(4, 1, 1999), 0, 0, 7.5),
               Log(store::kReduceBasis, Day(12, 31, 1999), 0, 0, 2.5),
               Log(store::kEnterData, Day(5, 1, 1999), 0, 40, 0)});
  Push({kKeyEnter, kKeyUp, kKeyEnter});
  Type("01/01/1999\r12/31/1999\r ");
  TransactionReports(*p);
  EXPECT_EQ(fake.starved_waits, 0);
  ASSERT_FALSE(waits.empty());
  const host::ScreenImage& s = waits.back();
  EXPECT_EQ(Row(s, 2), Cols({{13, "SUMMARY OF TRANSACTIONS FROM 01/01/1999 TO 12/31/1999"}}));
  EXPECT_EQ(Row(s, 5), Cols({{3, "TRANSACTION"},
                             {21, "NUMBER"},
                             {36, "BASIS"},
                             {52, "PROCEEDS"},
                             {66, "PROFIT/LOSS"}}));
  const Lines rows = {
      Cols({{5, "BUY"}, {21, "   2"}, {30, R("$201.50")}}),
      Cols({{5, "SELL"}, {21, "   1"}, {30, R("$67.00")}, {47, R("$147.00")}, {63, R("$80.00")}}),
      Cols({{5, "RECEIVE"}, {21, "   1"}, {30, R("$30.00")}}),
      Cols({{5, "DISPOSE"}, {21, "   1"}, {30, R("$10.00")}}),
      Cols({{5, "INCREASE BASIS"}, {21, "   1"}, {30, R("$7.50")}}),
      Cols({{5, "REDUCE BASIS"}, {21, "   1"}, {30, R("$2.50")}}),
  };
  for (int t = 1; t <= 6; ++t) EXPECT_EQ(Row(s, t + 6), rows[size_t(t - 1)]) << "type " << t;
  EXPECT_EQ(Row(s, 15), Cols({{5, "TOTAL COMMISSIONS"}, {30, R("$3.25")}}));
  EXPECT_EQ(Row(s, 16), Cols({{5, "TOTAL OTHER COSTS"}, {30, R("$1.25")}}));
  // The report file target offers no printed copy.
  EXPECT_EQ(Row(s, 20), Cols({{29, "Hit any key to continue."}}));
  EXPECT_EQ(Row(s, 22), "");
  EXPECT_FALSE(std::filesystem::exists("REPORT.RPT"));  // the summary alone prints nothing
}

// Date order is the exchange sort's over the whole list; company order is
// stock by stock, each in file order.
TEST_F(TransactionReportsTest, DateOrderAndCompanyOrder) {
  AddSecurity("ALPHA", "A",
              {Log(store::kBuy, Day(1, 1, 1999), 1), Log(store::kBuy, Day(3, 1, 1999), 2)});
  AddSecurity("BRAVO", "B",
              {Log(store::kBuy, Day(2, 1, 1999), 3), Log(store::kBuy, Day(3, 1, 1999), 4)});
  auto order = [&] {
    std::string shares;
    for (const std::string& l : Body(kHeadingsAll)) {
      if (l.size() < 68 || l.substr(28, 3) != "BUY") continue;
      const std::string figure = l.substr(54, 14);
      shares += l.substr(1, 1) + figure[figure.find_first_not_of(' ')];
    }
    return shares;
  };
  RunReport(2, {kKeyEnter, kKeyEnter, Char(' ')});
  EXPECT_NE(ReportLines()[1].find("LISTED BY DATE"), std::string::npos);
  EXPECT_EQ(order(), "A1B3B4A2");  // the two of 03/01/1999 as the exchange sort leaves them
  std::remove("REPORT.RPT");
  CloseReportChannel(p->report);
  p->report.report_file_open = false;
  RunReport(2, {Char('X'), kKeyEnter, Char(' ')});
  EXPECT_EQ(order(), "A1A2B3B4");
}

// On a printer a page holds 54 entries; the next page starts with the page
// break, "PAGE 2" and the headings. The report file has its headings once.
TEST_F(TransactionReportsTest, PrinterPageBreaksAndTheReportFilesSingleHeading) {
  std::vector<LogRecord> logs;
  for (int k = 0; k < 60; ++k)
    logs.push_back(Log(store::kBuy, Day(1 + k % 12, 1 + k / 12, 1999), 1, 2, 2));
  AddSecurity("ACME WIDGETS", "ACME", logs);
  ToPrinter();
  RunReport(2, {Char('C'), kKeyEnter, Char('N')});
  const std::string out = Text("LPT1.PRN");
  const std::string headings = "\x0F\r\n" + kHeadingsAll + "\r\n\r\n";
  const std::string title =
      Cols({{10, "TRANSACTIONS FROM 01/02/1900 TO 11/08/2072 LISTED BY COMPANY"}});
  ASSERT_EQ(out.substr(0, 3 + title.size() + 2 + headings.size()),
            "\x12\r\n" + title + "\r\n" + headings);
  const size_t eject = out.find('\x0C');
  ASSERT_NE(eject, std::string::npos);
  const std::string page1 = out.substr(0, eject);
  EXPECT_EQ(std::count(page1.begin(), page1.end(), '\n'), 5 + 54);  // title lines, 54 entries
  const std::string page_break = "\x12\r\n\x0C\r\n" + std::string(36, ' ') + "PAGE 2\r\n";
  EXPECT_EQ(out.substr(eject - 3, page_break.size()), page_break);
  const size_t page2_at = eject - 3 + page_break.size();
  EXPECT_EQ(out.substr(page2_at, headings.size()), headings);
  EXPECT_EQ(out.find('\x0C', eject + 1), out.size() - 1);  // the closing eject, no line end
  const std::string page2 = out.substr(page2_at + headings.size());
  EXPECT_EQ(std::count(page2.begin(), page2.end(), '\n'), 6 + 2);  // entries, dashes and totals
  EXPECT_EQ(out.find("PAGE 3"), std::string::npos);
  // The printer target offers a printed copy of the summary; N declines it.
  EXPECT_EQ(Row(waits.back(), 20), Cols({{20, "For a printed copy of this chart, hit Y."}}));
  EXPECT_EQ(Row(waits.back(), 22), Cols({{24, " Hit any other key to continue."}}));

  TearDown();
  SetUp();
  AddSecurity("ACME WIDGETS", "ACME", logs);
  RunReport(2, {Char('C'), kKeyEnter, Char(' ')});
  const Lines body = Body(kHeadingsAll);
  ASSERT_EQ(body.size(), 62u);  // 60 entries and the totals, no heading again
  EXPECT_EQ(Text("REPORT.RPT").find("PAGE"), std::string::npos);
}

// The listing's pages on a printer: 54 entries on each page, the first and
// every later one, and a totals block that needs a line more than an entry:
// after 53 entries (line 59) the totals go to the next page.
TEST_F(TransactionReportsTest, PrinterPagesOfALongListingAndWhereItsTotalsGo) {
  struct Case {
    int entries;
    std::vector<int> per_page;  // entries on each page
    size_t totals_page;         // from 0
  };
  const Case cases[] = {
      {115, {54, 54, 7}, 2},
      {53, {53, 0}, 1},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    std::vector<LogRecord> logs;
    for (int k = 0; k < c.entries; ++k)
      logs.push_back(Log(store::kBuy, Day(1 + k % 12, 1 + k / 12 % 28, 1999), 1, 2, 2));
    AddSecurity("ACME WIDGETS", "ACME", logs);
    ToPrinter();
    RunReport(2, {Char('C'), kKeyEnter, Char('N')});
    const std::string out = Text("LPT1.PRN");
    std::vector<std::string> sheets;
    for (size_t from = 0;;) {
      const size_t eject = out.find('\x0C', from);
      sheets.push_back(out.substr(from, eject == std::string::npos ? eject : eject - from));
      if (eject == std::string::npos) break;
      from = eject + 1;
    }
    ASSERT_EQ(sheets.size(), c.per_page.size() + 1) << c.entries << "\n" << out;
    for (size_t k = 0; k < c.per_page.size(); ++k) {
      EXPECT_EQ(testing_support::Count(sheets[k], "ACME WIDGETS"), c.per_page[k])
          << c.entries << " page " << k + 1;
      EXPECT_EQ(testing_support::Count(sheets[k], "TOTALS"), k == c.totals_page ? 1 : 0)
          << c.entries << " page " << k + 1;
      const std::string top =
          "\r\n" + std::string(36, ' ') + "PAGE " + std::to_string(k + 1) + "\r\n";
      if (k > 0) {
        EXPECT_EQ(sheets[k].substr(0, top.size()), top) << c.entries;
      }
    }
  }
}

// Y on the summary with a printer prints the screen image of rows 2 to 16
// (the prompts not among them), then a page eject.
TEST_F(TransactionReportsTest, PrintedCopyOfTheSummary) {
  AddSecurity("ACME WIDGETS", "ACME", {Log(store::kBuy, Day(1, 1, 1999), 1, 2, 2)});
  ToPrinter();
  RunReport(1, {Char('y')});
  const std::string out = Text("LPT1.PRN");
  ASSERT_EQ(out.size(), 1 + 25 * 82 + 1u);
  EXPECT_EQ(out.front(), '\x12');
  EXPECT_EQ(out.back(), '\x0C');
  auto row = [&](int r) { return out.substr(1 + size_t(r - 1) * 82, 80); };
  EXPECT_EQ(row(2).substr(12, 29), "SUMMARY OF TRANSACTIONS FROM ");
  EXPECT_EQ(row(7).substr(4, 3), "BUY");
  EXPECT_EQ(row(20), std::string(80, ' '));
  EXPECT_EQ(row(22), std::string(80, ' '));
}

// ESCAPE waiting before an entry ends the report there: no totals, no eject,
// no summary. ESCAPE waiting when the writing starts: nothing written.
TEST_F(TransactionReportsTest, EscapeWaitingStopsTheReport) {
  std::vector<LogRecord> logs;
  for (int k = 0; k < 20; ++k) logs.push_back(Log(store::kBuy, Day(1, 1 + k, 1999), 1, 2, 2));
  AddSecurity("ACME WIDGETS", "ACME", logs);
  // ESCAPE arrives at the 12th look after "WRITING": 10 entries are out.
  int looks = 0;
  auto peek = p->con.host.peek_key;
  p->con.host.peek_key = [&, peek](const host::ScreenImage& image, host::Key& key) {
    if (At(image, 15, 37, 7) == "WRITING" && ++looks == 12) Push({kKeyEsc});
    return peek(image, key);
  };
  RunReport(2, {Char('C'), kKeyEnter});
  const Lines lines = ReportLines();
  ASSERT_EQ(lines.size(), 5u + 10u);
  EXPECT_EQ(lines.back().substr(28, 3), "BUY");  // the last entry, its line still open
  EXPECT_EQ(Text("REPORT.RPT").find("TOTALS"), std::string::npos);
  EXPECT_EQ(fake.keys.size(), 1u);  // the ESCAPE stays in the keyboard

  fake.keys.clear();
  looks = -100;
  CloseReportChannel(p->report);
  p->report.report_file_open = false;
  std::remove("REPORT.RPT");
  RunReport(4, {kKeyEnter, kKeyEsc});
  EXPECT_EQ(Text("REPORT.RPT"), "");
  EXPECT_EQ(fake.keys.size(), 1u);
}

// A main record that claims more logs than its file holds: the report reads
// the logs there are. Logs of unknown types are left out.
TEST_F(TransactionReportsTest, DamagedNumberOfLogsReadsWhatExists) {
  LogRecord odd = Log(store::kBuy, Day(2, 1, 1999), 7, 1, 7);
  odd.type = 99;
  AddSecurity("ACME WIDGETS", "ACME", {Log(store::kBuy, Day(1, 1, 1999), 3, 1, 3), odd}, 500);
  AddSecurity("BETA CORP", "BETA", {Log(store::kBuy, Day(1, 1, 1999), 4, 1, 4)}, -3);
  AddSecurity("GAMMA INC", "GAMMA", {Log(store::kBuy, Day(1, 1, 1999), 5, 1, 5)});
  RunReport(2, {Char('C'), kKeyEnter, Char(' ')});
  const Lines body = Body(kHeadingsAll);
  ASSERT_EQ(body.size(), 4u);
  EXPECT_EQ(body[0].substr(1, 12), "ACME WIDGETS");
  EXPECT_EQ(body[1].substr(1, 9), "GAMMA INC");
  EXPECT_EQ(Row(waits.back(), 7), Cols({{5, "BUY"}, {21, "   2"}, {30, R("$8.00")}}));
}

// More entries than a 16-bit count holds: every one is listed.
TEST_F(TransactionReportsTest, MoreThan32767Transactions) {
  for (const char* symbol : {"A", "B"}) {
    std::vector<LogRecord> logs;
    for (int k = 0; k < 20000; ++k)
      logs.push_back(Sale(Day(1 + k % 12, 1 + k % 28, 1950 + k / 336), 1, 2, 1, 1, 'L'));
    AddSecurity(std::string("STOCK ") + symbol, symbol, logs);
  }
  RunReport(3, {kKeyEnter, kKeyEnter, Char(' ')});
  const Lines body = Body(kHeadingsSales);
  ASSERT_EQ(body.size(), 40002u);
  EXPECT_EQ(body.back(), Totals(29, "TOTALS", "$80,000.00", "$40,000.00"));
  EXPECT_EQ(p->selection.entries.size(), 40000u);
}

// A long listing on a report file has its lines made apart on helper
// threads: the same bytes as the listing made on the program's own thread,
// for each listing that lists every entry, in both orders, ESCAPE between
// lines included, and the same summary screen after it.
TEST_F(TransactionReportsTest, ALongListingMadeApartIsTheListingMadeHere) {
  if (host::HelperCount(16, 2, 7) == 0) GTEST_SKIP() << "one processor: no helpers";
  std::vector<std::vector<LogRecord>> files;
  for (int k = 0; k < 6; ++k) {
    std::vector<LogRecord> logs;
    for (int i = 0; i < 1500; ++i) {
      const PackedDate d = Day(1 + i % 12, 1 + (i * 7 + k) % 28, 1990 + i % 30);
      // Half of them sales, so that the sales listings are long too.
      const int type = i % 2 == 0 ? int(store::kSell) : store::kBuy + (i + k) % 8;
      LogRecord l = type == store::kSell
                        ? Sale(d, 1 + i % 7, i % 17 == 0 ? std::nan("") : 2.5, 1.25,
                               0.5 * (i % 5) - 1, "SMLX"[i % 4], float(i % 3))
                        : Log(type, d, 1 + i % 9, 3.0 + i % 11, i % 13 == 0 ? -2 : 1 + i % 13);
      logs.push_back(l);
    }
    files.push_back(logs);
  }
  struct Outcome {
    std::string report;
    std::vector<std::string> summary;
    size_t keys_left = 0;
  };
  auto run = [&](size_t helpers, int item, host::Key sort_key, int escape_at) {
    host::LimitHelpers(helpers);
    StartWithNoFiles();
    for (int k = 0; k < 6; ++k)
      AddSecurity("STOCK " + std::to_string(k), "S" + std::to_string(k), files[size_t(k)]);
    EscapeAtLook("WRITING", escape_at);
    waits.clear();
    // The space closes the summary screen; with an ESCAPE to come, the
    // listing must find nothing else waiting.
    if (escape_at > 0) {
      RunReport(item, {sort_key, kKeyEnter});
    } else {
      RunReport(item, {sort_key, kKeyEnter, Char(' ')});
    }
    EscapeAtLook("WRITING", 0);
    CloseReportChannel(p->report);
    host::LimitHelpers(~size_t(0));
    Outcome o;
    o.report = Text("REPORT.RPT");
    if (!waits.empty())
      for (int row = 1; row <= 25; ++row) o.summary.push_back(Row(waits.back(), row));
    o.keys_left = fake.keys.size();
    fake.keys.clear();
    return o;
  };
  struct Case {
    int item;
    host::Key sort_key;
    int escape_at;  // 0: none
  };
  for (const Case& c : {Case{2, kKeyEnter, 0}, Case{2, Char('C'), 0}, Case{3, kKeyEnter, 0},
                        Case{2, kKeyEnter, 2500}, Case{3, Char('C'), 700}}) {
    SCOPED_TRACE(std::to_string(c.item) + (c.sort_key.ch == 'C' ? " by company" : " by date") +
                 " escape at " + std::to_string(c.escape_at));
    const Outcome here = run(0, c.item, c.sort_key, c.escape_at);
    const Outcome apart = run(7, c.item, c.sort_key, c.escape_at);
    ASSERT_GT(here.report.size(), 50000u);
    // A listing stopped by ESCAPE has no totals, and the ESCAPE stays waiting.
    EXPECT_EQ(here.report.find("TOTALS") == std::string::npos, c.escape_at > 0);
    EXPECT_TRUE(here.report == apart.report) << here.report.size() << " " << apart.report.size();
    EXPECT_EQ(here.summary, apart.summary);
    EXPECT_EQ(here.keys_left, apart.keys_left);
  }
}

}  // namespace
}  // namespace reports

namespace reports {
namespace {

// More report entries than 16 bits count (72,000, all listed by item 2): the
// listing by company is, line for line, the listings of each security alone
// one after the other, and the listing by date holds the same lines in date
// order. A count, an index or a line number that wrapped would lose, repeat
// or misplace lines.
TEST_F(TransactionReportsTest, MoreThan65535EntriesListAsEachSecurityAlone) {
  const char* symbols[] = {"A", "B", "C"};
  std::vector<std::vector<LogRecord>> files;
  for (int k = 0; k < 3; ++k) {
    std::vector<LogRecord> logs;
    for (int i = 0; i < 24000; ++i) {
      const PackedDate d = Day(1 + (i % 600) / 50, 1 + (i % 50) / 2, 1901 + 42 * k + i / 600);
      const int type = store::kBuy + i % 6;
      LogRecord l = type == store::kSell
                        ? Sale(d, 1 + i % 7, 2.5, 1.25, 0.5 * (i % 5) - 1, "SML"[i % 3])
                        : Log(type, d, type <= store::kDispose ? 1 + i % 9 : 0,
                              type <= store::kDispose ? 3.0 + i % 11 : 0, 1 + i % 13);
      logs.push_back(l);
    }
    files.push_back(logs);
  }
  auto listing = [&](const std::vector<int>& which, host::Key sort_key) {
    CloseReportChannel(p->report);
    p->report.report_file_open = false;  // the next report opens a new REPORT.RPT
    std::filesystem::remove("REPORT.RPT");
    std::filesystem::remove("TAVREL.DAT");
    store::OpenStockFile(p->store);
    for (int k : which)
      AddSecurity(std::string("STOCK ") + symbols[k], symbols[k], files[size_t(k)]);
    store::OpenStockFile(p->store);
    RunReport(2, {sort_key, kKeyEnter, Char(' ')});
    CloseReportChannel(p->report);
    Lines body = Body(kHeadingsAll);
    EXPECT_GE(body.size(), 2u);
    return body;
  };

  const Lines all = listing({0, 1, 2}, Char('C'));
  EXPECT_EQ(p->selection.entries.size(), 72000u);
  ASSERT_EQ(all.size(), 72000u + 2);  // the entries, the dashes, the totals
  Lines alone;
  for (int k = 0; k < 3; ++k) {
    const Lines one = listing({k}, Char('C'));
    ASSERT_EQ(one.size(), 24000u + 2);
    alone.insert(alone.end(), one.begin(), one.end() - 2);
  }
  EXPECT_TRUE(std::equal(alone.begin(), alone.end(), all.begin())) << "the listings differ";

  Lines by_date = listing({0, 1, 2}, kKeyEnter);
  ASSERT_EQ(by_date.size(), all.size());
  EXPECT_EQ(by_date.back(), all.back());
  // The dates (columns 44 to 53, MM/DD/YYYY) never fall.
  auto key = [](const std::string& line) { return line.substr(49, 4) + line.substr(43, 5); };
  for (size_t i = 1; i < 72000; ++i) ASSERT_LE(key(by_date[i - 1]), key(by_date[i])) << i;
  Lines sorted_all(all.begin(), all.end() - 2), sorted_by_date(by_date.begin(), by_date.end() - 2);
  std::sort(sorted_all.begin(), sorted_all.end());
  std::sort(sorted_by_date.begin(), sorted_by_date.end());
  EXPECT_TRUE(sorted_all == sorted_by_date) << "the listing by date holds other lines";
}

}  // namespace
}  // namespace reports
