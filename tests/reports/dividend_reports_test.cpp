// The dividend reports driven through their menu with queued keys: the
// summary screen, the listing in date and company order, the totals by
// company and by category, the forms of an empty range, the page model on a
// printer, and scans over damaged log counts.
#include "reports/dividend_reports.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/report_output.h"
#include "host/parallel.h"
#include "store/store.h"
#include "support/program_fixture.h"

namespace reports {
namespace {

using store::PackedDate;
using testing_support::Char;
using testing_support::kKeyDown;
using testing_support::kKeyEnter;
using testing_support::kKeyEsc;

PackedDate D(int month, int day, int year) {
  return PackedDate::Pack(year, month, day);
}

class DividendReportsTest : public testing_support::ProgramTest {
 protected:
  void TearDown() override {
    CloseReportChannel(p->report);
    unsetenv("TAVREL_LPT1");
    ProgramTest::TearDown();
  }

  static store::LogRecord Dividend(PackedDate date, double amount, char category) {
    store::LogRecord l = Log(store::kCashDividend, date);
    l.profit_or_dividend = amount;
    l.category.Set(std::string(1, category));
    return l;
  }
  void AddSecurity(const std::string& name, const std::string& symbol,
                   const std::vector<store::LogRecord>& logs) {
    store::StockRecord s = Stock(name, symbol);
    s.number_of_logs = int16_t(logs.size());
    AddStock(s);
    WriteLogs(symbol, logs);
  }
  // Four securities; the range 03/01/1999 to 12/31/1999 takes seven of
  // their dividends, both ends of the range included.
  void Portfolio() {
    AddSecurity("ALPHA CORP", "ALP",
                {Dividend(D(2, 28, 1999), 99, 'O'), Dividend(D(3, 1, 1999), 10, 'M'),
                 Log(store::kBuy, D(3, 1, 1999), 10, 5, 50), Dividend(D(5, 15, 1999), 5, ' '),
                 Dividend(D(12, 31, 1999), 2.5, 'T')});
    AddSecurity("BETA INC", "BET",
                {Dividend(D(4, 1, 1999), 7, 'O'), Dividend(D(6, 1, 1999), -7, 'O')});
    AddSecurity("GAMMA LTD", "GAM",
                {Dividend(D(3, 15, 1999), 1.25, 'L'), Dividend(D(4, 1, 1999), 3, 'S'),
                 Dividend(D(1, 1, 2000), 100, 'O')});
    AddSecurity("DELTA", "DEL", {});
  }
  // The menu item, a range typed in free entry, and for the listing its order.
  void Choose(int item, const std::string& start, const std::string& end) {
    for (int i = 1; i < item; ++i) Push({kKeyDown});
    Push({kKeyEnter, kKeyDown, kKeyDown, kKeyDown, kKeyEnter});
    Type(start);
    Push({kKeyEnter});
    Type(end);
    Push({kKeyEnter});
  }
  std::string Report() {
    CloseReportChannel(p->report);
    p->report.report_file_open = false;  // the next report opens it again
    const auto bytes = FileBytes("REPORT.RPT");
    return std::string(bytes.begin(), bytes.end());
  }
  // Expected report text: lines of the block joined with CR LF.
  static std::string Lines(const std::string& block) {
    std::string out;
    for (char ch : block) {
      if (ch == '\n') out += '\r';
      out += ch;
    }
    return out;
  }
  // What a dividend listing leaves: the report, the current records, the
  // keys not taken and the log files there are.
  struct ListingOutcome {
    std::string report;
    int32_t stock = 0;
    std::string log_file;
    int32_t log_count = 0;
    std::vector<uint8_t> log_record;
    size_t keys_left = 0;
    std::vector<std::string> log_files;
  };
  // The listing over the portfolio build() makes, with at most `helpers`
  // helper threads, in date or company order over the range 01/02/1900 to
  // end, an ESCAPE at look escape_at of its lines (0: none); the current
  // log record is cleared first, as no run leaves it.
  ListingOutcome RunListing(size_t helpers, const std::function<void()>& build, bool by_date,
                            const std::string& end, int escape_at) {
    host::LimitHelpers(helpers);
    build();
    p->store.current_log_record = store::LogRecord{};
    EscapeAtLook("WRITING", escape_at);
    Choose(2, "01/02/1900", end);
    Push({by_date ? kKeyEnter : Char('C'), kKeyEnter});  // the order; the title as proposed
    DividendReports(*p);
    EscapeAtLook("WRITING", 0);
    host::LimitHelpers(~size_t(0));
    ListingOutcome o;
    o.report = Report();
    o.stock = p->store.current_stock_number;
    o.log_file = p->store.log_file.name;
    o.log_count = p->store.log_count;
    o.log_record.resize(store::LogRecord::kSize);
    store::Encode(p->store.current_log_record, o.log_record.data());
    o.keys_left = fake.keys.size();
    fake.keys.clear();
    for (const auto& e : std::filesystem::directory_iterator(".")) {
      if (e.path().extension() == ".LOG") o.log_files.push_back(e.path().filename().string());
    }
    std::sort(o.log_files.begin(), o.log_files.end());
    return o;
  }
  static void ExpectTheSame(const ListingOutcome& here, const ListingOutcome& apart) {
    EXPECT_TRUE(here.report == apart.report) << here.report.size() << " " << apart.report.size();
    EXPECT_EQ(here.stock, apart.stock);
    EXPECT_EQ(here.log_file, apart.log_file);
    EXPECT_EQ(here.log_count, apart.log_count);
    EXPECT_EQ(here.log_record, apart.log_record);
    EXPECT_EQ(here.keys_left, apart.keys_left);
    EXPECT_EQ(here.log_files, apart.log_files);
  }
  static std::string Eject() { return std::string(80, '_'); }
  // After the wide totals line, which the report leaves open, the separator
  // is still a line of its own.
  static std::string WideEject() { return "\r\n" + Eject(); }
};

TEST_F(DividendReportsTest, SummaryCountsAndCategoryTotals) {
  Portfolio();
  Choose(1, "03/01/1999", "12/31/1999");
  Push({Char(' ')});
  DividendReports(*p);
  ASSERT_FALSE(waits.empty());
  const host::ScreenImage& s = waits.back();
  EXPECT_EQ(At(s, 4, 27, 28), "CASH DIVIDENDS RECEIVED FROM");
  EXPECT_EQ(At(s, 5, 29, 24), "03/01/1999 TO 12/31/1999");
  const char* expected[][2] = {
      {"NUMBER OF SECURITIES:", "   4"},
      {"DURING THIS PERIOD:", "   3"},  // the zero-sum security has paid
      {"NUMBER OF DIVIDENDS:", "   7"},
      {"ORDINARY DIVIDENDS:", "         $5.00"},  // "O" and blank, 5 + 7 - 7
      {"LONG TERM CAPITAL GAINS:", "         $1.25"},
      {"MEDIUM TERM CAPITAL GAINS:", "        $10.00"},
      {"SHORT TERM CAPITAL GAINS:", "         $3.00"},
      {"TAX FREE DIVIDENDS:", "         $2.50"},
      {"TOTAL OF ALL DIVIDENDS:", "        $21.75"},
  };
  const int rows[] = {8, 11, 13, 15, 16, 17, 18, 19, 21};
  const int label_cols[] = {18, 19, 18, 20, 20, 20, 20, 20, 18};
  for (int k = 0; k < 9; ++k) {
    SCOPED_TRACE(expected[k][0]);
    const int value_col = k < 3 ? 58 : 48;
    EXPECT_EQ(At(s, rows[k], label_cols[k], int(std::string(expected[k][0]).size())),
              expected[k][0]);
    EXPECT_EQ(At(s, rows[k], value_col, int(std::string(expected[k][1]).size())), expected[k][1]);
  }
  EXPECT_EQ(At(s, 24, 29, 24), "Hit any key to continue.");
  EXPECT_EQ(fake.starved_waits, 0);
}

TEST_F(DividendReportsTest, ListingInDateOrderCarriesTheCumulativeTotal) {
  Portfolio();
  Choose(2, "03/01/1999", "12/31/1999");
  Push({kKeyEnter, kKeyEnter});  // date order; the title as proposed
  DividendReports(*p);
  // Equal dates come out as the exchange sort leaves them.
  EXPECT_EQ(Report(), Lines(R"(
             CASH DIVIDENDS RECEIVED FROM 03/01/1999 TO 12/31/1999

       COMPANY                 DATE              AMOUNT          CUMULATIVE

 ALPHA CORP                  03/01/1999          $10.00              $10.00
 GAMMA LTD                   03/15/1999           $1.25              $11.25
 GAMMA LTD                   04/01/1999           $3.00              $14.25
 BETA INC                    04/01/1999           $7.00              $21.25
 ALPHA CORP                  05/15/1999           $5.00              $26.25
 BETA INC                    06/01/1999          -$7.00              $19.25
 ALPHA CORP                  12/31/1999           $2.50              $21.75
                                             ----------
              TOTAL                              $21.75
)") + Eject());
  EXPECT_EQ(fake.starved_waits, 0);
}

TEST_F(DividendReportsTest, ListingInCompanyOrderEndsEachCompanyWithItsTotal) {
  Portfolio();
  Choose(2, "03/01/1999", "12/31/1999");
  Push({Char('C'), kKeyEnter});
  DividendReports(*p);
  EXPECT_EQ(Report(), Lines(R"(
             CASH DIVIDENDS RECEIVED FROM 03/01/1999 TO 12/31/1999

       COMPANY                 DATE              AMOUNT       COMPANY TOTAL

 ALPHA CORP                  03/01/1999          $10.00
 ALPHA CORP                  05/15/1999           $5.00
 ALPHA CORP                  12/31/1999           $2.50              $17.50

 BETA INC                    04/01/1999           $7.00
 BETA INC                    06/01/1999          -$7.00               $0.00

 GAMMA LTD                   03/15/1999           $1.25
 GAMMA LTD                   04/01/1999           $3.00               $4.25
                                             ----------
              TOTAL                              $21.75
)") + Eject());
}

TEST_F(DividendReportsTest, TotalsByCompanyListAZeroSumCompany) {
  Portfolio();
  Choose(3, "03/01/1999", "12/31/1999");
  Push({kKeyEnter});
  DividendReports(*p);
  EXPECT_EQ(Report(), Lines(R"(
             CASH DIVIDENDS RECEIVED FROM 03/01/1999 TO 12/31/1999

                COMPANY                                 AMOUNT

           ALPHA CORP                                   $17.50
           BETA INC                                      $0.00
           GAMMA LTD                                     $4.25
                                                    ----------
                     TOTAL                              $21.75
)") + Eject());
}

TEST_F(DividendReportsTest, TotalsByCategoryLeaveOutAZeroSumCompany) {
  Portfolio();
  Choose(4, "03/01/1999", "12/31/1999");
  Push({kKeyEnter});
  DividendReports(*p);
  EXPECT_EQ(Report(), Lines(R"(
             CASH DIVIDENDS RECEIVED FROM 03/01/1999 TO 12/31/1999

  COMPANY                     ALL DIVIDENDS        ORDINARY         LONG CG       MEDIUM CG        SHORT CG        TAX FREE

  ALPHA CORP                         $17.50           $5.00           $0.00          $10.00           $0.00           $2.50
  GAMMA LTD                           $4.25           $0.00           $1.25           $0.00           $3.00           $0.00

    TOTALS                           $21.75           $5.00           $1.25          $10.00           $3.00           $2.50)") +
                          WideEject());
}

TEST_F(DividendReportsTest, EmptyRangeGivesTheZeroForms) {
  Portfolio();
  const std::string title =
      "             CASH DIVIDENDS RECEIVED FROM 01/01/1980 TO 12/31/1980\n\n";
  struct Case {
    const char* what;
    int item;
    std::vector<host::Key> keys;  // after the range
    std::string body;
  } cases[] = {
      {"listing, date order",
       2,
       {kKeyEnter, kKeyEnter},
       R"(       COMPANY                 DATE              AMOUNT          CUMULATIVE

                                             ----------
              TOTAL                               $0.00
)"},
      {"listing, company order: a zero company total alone",
       2,
       {Char('X'), kKeyEnter},
       R"(       COMPANY                 DATE              AMOUNT       COMPANY TOTAL

                                                                      $0.00
                                             ----------
              TOTAL                               $0.00
)"},
      {"totals by company",
       3,
       {kKeyEnter},
       R"(                COMPANY                                 AMOUNT

                                                    ----------
                     TOTAL                               $0.00
)"},
      {"totals by category",
       4,
       {kKeyEnter},
       R"(  COMPANY                     ALL DIVIDENDS        ORDINARY         LONG CG       MEDIUM CG        SHORT CG        TAX FREE



    TOTALS                            $0.00           $0.00           $0.00           $0.00           $0.00           $0.00)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::remove("REPORT.RPT");
    Choose(c.item, "01/01/1980", "12/31/1980");
    for (const host::Key& k : c.keys) Push({k});
    DividendReports(*p);
    EXPECT_EQ(Report(), Lines("\n" + title + c.body) + (c.item == 4 ? WideEject() : Eject()));
  }
  EXPECT_EQ(fake.starved_waits, 0);
}

TEST_F(DividendReportsTest, EscapeBeforeWritingWritesNothing) {
  Portfolio();
  Choose(2, "03/01/1999", "12/31/1999");
  Push({kKeyEnter, kKeyEnter, kKeyEsc});  // ESCAPE waiting when writing starts
  DividendReports(*p);
  EXPECT_EQ(Report(), "");
  // ESCAPE at the sort prompt: nothing at all, not even a report file.
  std::remove("REPORT.RPT");
  Choose(2, "03/01/1999", "12/31/1999");
  Push({kKeyEsc});
  DividendReports(*p);
  EXPECT_FALSE(std::filesystem::exists("REPORT.RPT"));
}

// The page model on a printer: 53 dividend lines a page, then the page
// break with the page number and the headings again; the wide report in
// compressed pitch, back to normal pitch before its last eject.
TEST_F(DividendReportsTest, PrinterPagesAndPitch) {
  std::vector<store::LogRecord> logs;
  for (int d = 1; d <= 60; ++d)
    logs.push_back(Dividend(D(1 + (d - 1) / 28, 1 + (d - 1) % 28, 1999), 1, 'O'));
  AddSecurity("ALPHA CORP", "ALP", logs);
  setenv("TAVREL_LPT1", (dir() / "lpt1.out").c_str(), 1);
  UsePrinter(p->report, PrinterChoice::kIbm);
  OpenPrinterChannel(p->report);
  Choose(2, "01/01/1999", "12/31/1999");
  Push({kKeyEnter, kKeyEnter});
  DividendReports(*p);
  CloseReportChannel(p->report);
  auto bytes = FileBytes("lpt1.out");
  std::string out(bytes.begin(), bytes.end());
  const std::string headings =
      "       COMPANY                 DATE              AMOUNT          CUMULATIVE\r\n\r\n";
  // The title page: normal pitch, title, headings, then 53 lines.
  ASSERT_EQ(out.substr(0, 1), "\x12");
  const size_t first = out.find(headings);
  const size_t page2 =
      out.find("\x12\r\n\f\r\n                                    PAGE 2\r\n\r\n" + headings);
  ASSERT_NE(first, std::string::npos) << out;
  ASSERT_NE(page2, std::string::npos) << out;
  const std::string page1 = out.substr(first + headings.size(), page2 - first - headings.size());
  // 53 lines, the 53rd ended by the page break.
  EXPECT_EQ(std::count(page1.begin(), page1.end(), '\n'), 52);
  EXPECT_NE(page1.find("02/25/1999"), std::string::npos);  // the 53rd dividend
  EXPECT_EQ(out.find("PAGE 3"), std::string::npos);
  EXPECT_EQ(out.substr(out.size() - 1), "\f");

  // Totals by category: compressed pitch before the headings, normal pitch
  // again before the final eject.
  std::remove("lpt1.out");
  OpenPrinterChannel(p->report);
  Choose(4, "01/01/1999", "12/31/1999");
  Push({kKeyEnter});
  DividendReports(*p);
  CloseReportChannel(p->report);
  bytes = FileBytes("lpt1.out");
  out.assign(bytes.begin(), bytes.end());
  EXPECT_NE(out.find("\r\n\x0F\r\n  COMPANY"), std::string::npos) << out;
  EXPECT_EQ(out.substr(out.size() - 4), "\x12\r\n\f");
  EXPECT_EQ(fake.starved_waits, 0);
}

// The pieces of a printer's output between its ejects.
std::vector<std::string> Sheets(const std::string& out) {
  std::vector<std::string> sheets;
  for (size_t from = 0;;) {
    const size_t eject = out.find('\f', from);
    sheets.push_back(out.substr(from, eject == std::string::npos ? eject : eject - from));
    if (eject == std::string::npos) return sheets;
    from = eject + 1;
  }
}

int Occurrences(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Every printed form over three pages: 53 lines under the title, 53 under
// each later page's break, "PAGE n" and headings.
TEST_F(DividendReportsTest, PrinterPagesOfTheListingAndOfBothTotals) {
  constexpr int kSecurities = 110;
  for (int i = 1; i <= kSecurities; ++i) {
    char name[16], symbol[8];
    std::snprintf(name, sizeof name, "SECURITY %03d", i);
    std::snprintf(symbol, sizeof symbol, "S%03d", i);
    AddSecurity(name, symbol, {Dividend(D(1 + i % 12, 1 + i % 28, 1999), 1, 'O')});
  }
  setenv("TAVREL_LPT1", (dir() / "lpt1.out").c_str(), 1);
  UsePrinter(p->report, PrinterChoice::kIbm);
  struct Case {
    int item;
    std::vector<host::Key> after_range;  // the sort prompt's answer, the title
    std::string headings;                // what follows "PAGE n" and an empty line
  };
  const Case cases[] = {
      {2,
       {kKeyEnter, kKeyEnter},
       "       COMPANY                 DATE              AMOUNT          CUMULATIVE\r\n\r\n"},
      {3, {kKeyEnter}, std::string(16, ' ') + "COMPANY" + std::string(33, ' ') + "AMOUNT\r\n\r\n"},
      {4, {kKeyEnter}, "\x0F\r\n  COMPANY"},
  };
  for (const Case& c : cases) {
    std::remove("lpt1.out");
    OpenPrinterChannel(p->report);
    Choose(c.item, "01/01/1999", "12/31/1999");
    for (const host::Key& k : c.after_range) Push({k});
    DividendReports(*p);
    CloseReportChannel(p->report);
    const auto bytes = FileBytes("lpt1.out");
    const std::vector<std::string> sheets = Sheets(std::string(bytes.begin(), bytes.end()));
    ASSERT_EQ(sheets.size(), 4u) << "item " << c.item;
    const int lines[] = {53, 53, kSecurities - 106};
    for (size_t k = 0; k < 3; ++k) {
      EXPECT_EQ(Occurrences(sheets[k], "SECURITY "), lines[k])
          << "item " << c.item << " page " << k + 1;
      if (k == 0) continue;
      EXPECT_EQ(sheets[k - 1].substr(sheets[k - 1].size() - 3), "\x12\r\n") << "item " << c.item;
      const std::string top =
          "\r\n" + std::string(36, ' ') + "PAGE " + std::to_string(k + 1) + "\r\n\r\n" + c.headings;
      EXPECT_EQ(sheets[k].compare(0, top.size(), top), 0)
          << "item " << c.item << " page " << k + 1 << ": " << sheets[k].substr(0, 200);
    }
    EXPECT_EQ(sheets.back(), "") << "item " << c.item;
  }
  EXPECT_EQ(fake.starved_waits, 0);
}

// A company's total on the last line of a page is not followed by its empty
// line, and a total that finds the page full is put on a sheet of its own
// (an eject without a page number).
TEST_F(DividendReportsTest, PrinterPageEndsBeforeACompanyTotalOrTheTotal) {
  std::vector<store::LogRecord> alpha;
  for (int d = 1; d <= 52; ++d)
    alpha.push_back(Dividend(D(1 + (d - 1) / 28, 1 + (d - 1) % 28, 1999), 1, 'O'));
  AddSecurity("ALPHA CORP", "ALP", alpha);
  AddSecurity("BETA INC", "BET", {Dividend(D(6, 1, 1999), 1, 'O')});
  setenv("TAVREL_LPT1", (dir() / "lpt1.out").c_str(), 1);
  UsePrinter(p->report, PrinterChoice::kIbm);

  // Company order: ALPHA's 52 dividends end at line 58, its total on it.
  OpenPrinterChannel(p->report);
  Choose(2, "01/01/1999", "12/31/1999");
  Push({Char('c'), kKeyEnter});
  DividendReports(*p);
  CloseReportChannel(p->report);
  auto bytes = FileBytes("lpt1.out");
  std::string out(bytes.begin(), bytes.end());
  std::vector<std::string> sheets = Sheets(out);
  ASSERT_EQ(sheets.size(), 3u) << out;
  EXPECT_EQ(Occurrences(sheets[0], "ALPHA CORP"), 52);
  EXPECT_EQ(sheets[0].substr(sheets[0].size() - 9), "$52.00\x12\r\n") << sheets[0];
  EXPECT_NE(sheets[1].find("PAGE 2"), std::string::npos);
  EXPECT_EQ(Occurrences(sheets[1], "BETA INC"), 1);

  // Date order: the 53 dividends fill the first page; the total follows
  // on the next sheet, without a page number.
  std::remove("lpt1.out");
  OpenPrinterChannel(p->report);
  Choose(2, "01/01/1999", "12/31/1999");
  Push({kKeyEnter, kKeyEnter});
  DividendReports(*p);
  CloseReportChannel(p->report);
  bytes = FileBytes("lpt1.out");
  out.assign(bytes.begin(), bytes.end());
  sheets = Sheets(out);
  ASSERT_EQ(sheets.size(), 3u) << out;
  EXPECT_EQ(Occurrences(sheets[0], "ALPHA CORP") + Occurrences(sheets[0], "BETA INC"), 53);
  EXPECT_EQ(sheets[1], "\r\n" + std::string(45, ' ') + "----------\r\n" + std::string(14, ' ') +
                           "TOTAL" + std::string(30, ' ') + "$53.00\r\n");
  EXPECT_EQ(out.find("PAGE"), std::string::npos);
}

// A report file carries its headings once: after 53 lines the line counter
// starts again and nothing is written.
TEST_F(DividendReportsTest, ReportFileHasOneHeading) {
  std::vector<store::LogRecord> logs;
  for (int d = 1; d <= 120; ++d)
    logs.push_back(Dividend(D(1 + (d - 1) / 28, 1 + (d - 1) % 28, 1999), 1, 'O'));
  AddSecurity("ALPHA CORP", "ALP", logs);
  Choose(3, "01/01/1999", "12/31/1999");
  Push({kKeyEnter});
  DividendReports(*p);
  Choose(2, "01/01/1999", "12/31/1999");
  Push({Char('C'), kKeyEnter});
  DividendReports(*p);
  const std::string out = Report();
  size_t n = 0;
  for (size_t at = out.find("COMPANY TOTAL"); at != std::string::npos;
       at = out.find("COMPANY TOTAL", at + 1))
    ++n;
  EXPECT_EQ(n, 1u);
  EXPECT_EQ(out.find("PAGE"), std::string::npos);
  EXPECT_EQ(std::count(out.begin(), out.end(), '_'), 160);  // one eject per report
  EXPECT_NE(out.find("              TOTAL                             $120.00\r\n" + Eject()),
            std::string::npos);
}

// A main record that claims more logs than its file holds, or fewer than
// none, reads what is there and no further; a damaged date or category
// letter is shown as it is.
TEST_F(DividendReportsTest, DamagedCountsAndFieldsAreReadSafely) {
  store::StockRecord s = Stock("ALPHA CORP", "ALP");
  s.number_of_logs = 30000;
  AddStock(s);
  WriteLogs("ALP", {Dividend(D(3, 1, 1999), 4, 'O'), Dividend(D(3, 2, 1999), 1, 'Q')});
  s = Stock("BETA INC", "BET");
  s.number_of_logs = -5;
  AddStock(s);
  WriteLogs("BET", {Dividend(D(3, 3, 1999), 8, 'O')});
  s = Stock("GAMMA LTD", "GAM");
  s.number_of_logs = 1;  // claims fewer than it holds: the second is not read
  AddStock(s);
  WriteLogs("GAM", {Dividend(D(3, 4, 1999), 16, 'L'), Dividend(D(3, 5, 1999), 32, 'L')});
  store::LogRecord damaged = Dividend(D(3, 6, 1999), 64, 'O');
  damaged.date.value = uint16_t((99u << 9) | (11u << 5) | 31u);  // day 32 of 12/1999
  s = Stock("OMEGA", "OMG");
  s.number_of_logs = 1;
  AddStock(s);
  WriteLogs("OMG", {damaged});

  Choose(4, "01/02/1900", "12/31/2026");
  Push({kKeyEnter});
  DividendReports(*p);
  const std::string out = Report();
  // "Q" is no category: it counts in all dividends only.
  EXPECT_NE(out.find("  ALPHA CORP                          $5.00           $4.00           $0.00"),
            std::string::npos)
      << out;
  EXPECT_EQ(out.find("BETA INC"), std::string::npos);
  EXPECT_NE(out.find("  GAMMA LTD                          $16.00           $0.00          $16.00"),
            std::string::npos)
      << out;
  // Day 32 of 12/1999 sorts after 12/31/1999 but before 2000: inside the range.
  EXPECT_NE(out.find("  OMEGA                              $64.00          $64.00"),
            std::string::npos)
      << out;

  Choose(2, "01/02/1900", "12/31/2026");
  Push({kKeyEnter, kKeyEnter});
  DividendReports(*p);
  EXPECT_NE(Report().find(" OMEGA                       12/32/1999          $64.00"),
            std::string::npos);
  EXPECT_EQ(fake.starved_waits, 0);
}

TEST(DividendCategories, LettersOfTheSummaryAndOfTheCategoryColumns) {
  struct Case {
    char letter;
    int summary;  // 0 ordinary, 1 long, 2 medium, 3 short, 4 tax free
    int column;   // 1 ordinary ... 5 tax free; 0 only all dividends
  } cases[] = {{'O', 0, 1}, {' ', 0, 1}, {'L', 1, 2}, {'M', 2, 3}, {'S', 3, 4},
               {'T', 4, 5}, {'X', 0, 0}, {'l', 0, 0}, {'\0', 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.letter));
    EXPECT_EQ(SummaryCategory(c.letter), c.summary);
    EXPECT_EQ(CategoryColumn(c.letter), c.column);
  }
}

// A long listing by date on a report file has its lines made apart on
// helper threads: the same bytes as made on the program's own thread, the
// cumulative total included, ESCAPE between lines too, and the same current
// records afterwards.
TEST_F(DividendReportsTest, ALongListingByDateMadeApartIsTheListingMadeHere) {
  if (host::HelperCount(16, 2, 7) == 0) GTEST_SKIP() << "one processor: no helpers";
  std::vector<std::vector<store::LogRecord>> files;
  for (int k = 0; k < 5; ++k) {
    std::vector<store::LogRecord> logs;
    for (int i = 0; i < 2000; ++i) {
      const PackedDate d = D(1 + i % 12, 1 + (i * 7 + k) % 28, 1980 + i % 40);
      logs.push_back(i % 9 == 0
                         ? Log(store::kBuy, d, 1, 2, 2)
                         : Dividend(d, i % 23 == 0 ? -3.5 : 0.01 * (i % 997) + k, "OMLST"[i % 5]));
    }
    files.push_back(logs);
  }
  auto build = [&] {
    StartWithNoFiles();
    for (int k = 0; k < 5; ++k)
      AddSecurity("PAYER " + std::to_string(k), "P" + std::to_string(k), files[size_t(k)]);
  };
  for (int escape_at : {0, 5000}) {
    SCOPED_TRACE(escape_at);
    const ListingOutcome here = RunListing(0, build, true, "12/31/2050", escape_at);
    const ListingOutcome apart = RunListing(7, build, true, "12/31/2050", escape_at);
    ASSERT_GT(here.report.size(), 200000u);
    EXPECT_EQ(here.report.find("TOTAL") == std::string::npos, escape_at > 0);
    ExpectTheSame(here, apart);
  }
}

// A long portfolio's dividends are looked for on helper threads that read
// whole log files: the same listing, in both orders, as collected here over
// securities of every odd kind (a count past the file's end, a damaged
// count, no log file, a symbol that names no file, a file cut inside a
// record), the same log files made, and the same current records after it,
// after an ESCAPE among its lines and after a range that lists nothing
// (where they are what the collecting left), whether the last security is
// read apart or here.
TEST_F(DividendReportsTest, DividendsLookedForApartAreTheDividendsCollectedHere) {
  if (host::HelperCount(200, 64, 7) == 0) GTEST_SKIP() << "one processor: no helpers";
  namespace fs = std::filesystem;
  auto portfolio = [&](bool last_missing) {
    for (const auto& e : fs::directory_iterator(".")) {
      if (e.path().extension() == ".LOG") fs::remove(e.path());
    }
    StartWithNoFiles();
    const int securities = last_missing ? 201 : 200;
    for (int k = 0; k < securities; ++k) {
      const std::string symbol = "S" + std::to_string(k);
      std::vector<store::LogRecord> logs;
      for (int i = 0; i < 3 + k % 17; ++i) {
        const PackedDate d = D(1 + (i + k) % 12, 1 + (i * 5 + k) % 28, 1985 + (i + k) % 30);
        logs.push_back(i % 4 == 0 ? Log(store::kBuy, d, 1, 2, 2)
                                  : Dividend(d, 0.25 * ((i * k) % 41) + 1, "OMLST"[i % 5]));
      }
      store::StockRecord s = Stock("PAYER " + std::to_string(k), symbol);
      s.number_of_logs = int16_t(logs.size());
      const int kind = k == 200 ? 7 : k % 23;
      if (kind == 3) s.number_of_logs = int16_t(logs.size() + 5);
      if (kind == 5) s.number_of_logs = -2;
      if (kind == 11) s.symbol.Set("A.B");
      AddStock(s);
      if (kind == 7 || kind == 11) continue;
      WriteLogs(symbol, logs);
      if (kind == 13) fs::resize_file(symbol + ".LOG", fs::file_size(symbol + ".LOG") - 50);
    }
  };
  struct Case {
    bool last_missing, by_date;
    int escape_at;
    const char* end;  // of the range
  };
  const Case cases[] = {
      {false, true, 0, "12/31/2050"},  {true, true, 0, "12/31/2050"},
      {false, false, 0, "12/31/2050"}, {true, false, 0, "12/31/2050"},
      {false, true, 40, "12/31/2050"}, {true, true, 40, "12/31/2050"},
      {false, true, 0, "01/03/1900"},  {true, true, 0, "01/03/1900"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.last_missing) + " " + std::to_string(c.by_date) + " " +
                 std::to_string(c.escape_at) + " " + c.end);
    auto build = [&] { portfolio(c.last_missing); };
    const ListingOutcome here = RunListing(0, build, c.by_date, c.end, c.escape_at);
    const ListingOutcome apart = RunListing(7, build, c.by_date, c.end, c.escape_at);
    ExpectTheSame(here, apart);
    // Every security's file but those of the nine symbols that name none:
    // the missing ones made.
    EXPECT_EQ(here.log_files.size(), c.last_missing ? 192u : 191u);
  }
}

}  // namespace
}  // namespace reports
