// The tax worksheet: a small portfolio worked out by hand (a short-term
// profit, a long-term loss, a sale without a term letter, dividends of every
// category, records outside the range), its CSV read back, and on a generated
// portfolio the totals of the capital-gains and category reports themselves.
#include "reports/tax_worksheet.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "console/dates.h"
#include "console/format.h"
#include "dialogs/report_output.h"
#include "generate.h"
#include "reports/dividend_reports.h"
#include "reports/transaction_reports.h"
#include "shell/report_commands.h"
#include "store/store.h"
#include "support/csv.h"
#include "support/program_fixture.h"

namespace reports {
namespace {

using store::LogRecord;
using store::PackedDate;
using store::StockRecord;
using testing_support::ParseCsv;

// Takes month, day, year, the order in which the worksheet prints a date, and reorders them for
// Pack, which wants the year first. With plain int arguments the compiler would not catch a
// mix-up.
PackedDate D(int month, int day, int year) {
  return PackedDate::Pack(year, month, day);
}

// Builds one log with the unused figures left at zero. A dividend passes its amount in the profit
// position, since profit_or_dividend serves both kinds, hence the runs of 0, 0, 0 before a
// dividend's amount in the fixtures.
LogRecord L(int type, PackedDate date, double shares = 0, double price = 0, double basis = 0,
            double profit = 0, char letter = ' ') {
  LogRecord l;
  l.type = int16_t(type);
  l.date = date;
  l.shares = shares;
  l.price = price;
  l.basis = basis;
  l.profit_or_dividend = profit;
  l.category.Set(std::string(1, letter));
  return l;
}

// The number of logs must agree with the vector handed over beside the record, so callers pass
// that vector's size.
StockRecord S(const std::string& name, const std::string& symbol, int logs) {
  StockRecord s;
  s.company_name.Set(name);
  s.symbol.Set(symbol);
  s.number_of_logs = int16_t(logs);
  return s;
}

// "CAF\x82" is CAFE with an acute accent in code page 437.
const std::string kAcme = "ACME, \"BIG\" CAF\x82";

// Two tests share this worksheet, one for its text and one for its CSV, so a changed figure has to
// be changed in both. The logs sit on and just outside the ends of the range: 01/01/2025 and
// 12/31/2025 count, 12/31/2024 and 01/01/2026 do not.
TaxWorksheet HandWorked() {
  std::vector<LogRecord> acme = {
      L(store::kBuy, D(1, 10, 2024), 100, 10, 1000),
      L(store::kCashDividend, D(12, 31, 2024), 0, 0, 0, 100, 'O'),  // before the range
      L(store::kSell, D(3, 15, 2025), 40, 15, 400, 194, 'S'),
      L(store::kCashDividend, D(6, 30, 2025), 0, 0, 0, 10, 'O'),
      L(store::kCashDividend, D(7, 1, 2025), 0, 0, 0, 2.5, ' '),
      L(store::kCashDividend, D(9, 30, 2025), 0, 0, 0, 3, 'S'),
      L(store::kSell, D(12, 31, 2025), 10, 5, 100, -50, 'L'),
      L(store::kCashDividend, D(12, 31, 2025), 0, 0, 0, 4, 'M'),
      L(store::kSell, D(1, 1, 2026), 10, 9, 100, -10, 'S'),  // after the range
  };
  // Index 2 is the sale of 03/15/2025; a log inserted before it would shift the costs to another
  // record. With them the proceeds are 600 - 6 = 594, which less the basis of 400 gives the 194
  // entered as profit.
  acme[2].commission = 5;
  acme[2].other_costs = 1;
  // BETA brings the odd records: a sale with a blank term on the first day of the range, a price
  // entry that must leave no trace, and a dividend of category X, which no named section takes and
  // which so ends under OTHER.
  std::vector<LogRecord> beta = {
      L(store::kBuy, D(6, 1, 2020), 5, 12, 60),
      L(store::kSell, D(1, 1, 2025), 5, 20, 60, 40, ' '),
      L(store::kCashDividend, D(2, 1, 2025), 0, 0, 0, 7.25, 'L'),
      L(store::kCashDividend, D(3, 1, 2025), 0, 0, 0, 1.1, 'T'),
      L(store::kEnterData, D(3, 2, 2025), 0, 22),
      L(store::kCashDividend, D(4, 1, 2025), 0, 0, 0, 0.4, 'X'),
  };
  TaxWorksheet w;
  StartWorksheet(w, "01/01/2025", "12/31/2025");
  // ACME is added first, yet BETA's sale of 01/01/2025 heads the expected list: sales are ordered
  // by date across companies, not by the order of these calls.
  AddToWorksheet(w, 1, S(kAcme, "ACME", int(acme.size())), acme);
  AddToWorksheet(w, 2, S("BETA INC", "BETA", int(beta.size())), beta);
  FinishWorksheet(w);
  return w;
}

TEST(TaxWorksheet, HandWorkedPortfolio) {
  // The comparison is exact, blanks and the final line end included. Dividends add up within a
  // category, so ACME's ORDINARY is 10 + 2.50 = 12.50, and all categories together give 12.50 + 3
  // + 4 + 7.25 + 1.10 + 0.40 = 28.25. The accented letter takes one column in the padding although
  // it is more than one byte in UTF-8.
  const TaxWorksheet w = HandWorked();
  // Proceeds: 40 x 15 - 5 - 1 = 594, 10 x 5 = 50, 5 x 20 = 100.
  EXPECT_EQ(WorksheetText(w), R"(TAX WORKSHEET FROM 01/01/2025 TO 12/31/2025

SALES
DATE       COMPANY               SHARES   PROCEEDS      BASIS PROFIT/LOSS TERM
01/01/2025 BETA INC              5.0000     100.00      60.00       40.00 ?????
03/15/2025 ACME, "BIG" CAFé     40.0000     594.00     400.00      194.00 SHORT
12/31/2025 ACME, "BIG" CAFé     10.0000      50.00     100.00      -50.00 LONG
                                        ---------- ----------  ----------
SHORT TERM TOTAL                            594.00     400.00      194.00
MEDIUM TERM TOTAL                             0.00       0.00        0.00
LONG TERM TOTAL                              50.00     100.00      -50.00
????? TERM TOTAL                            100.00      60.00       40.00
GRAND TOTAL                                 744.00     560.00      184.00

CASH DIVIDENDS
ORDINARY DIVIDENDS
  ACME, "BIG" CAFé           ACME                           $12.50
  TOTAL ORDINARY                                            $12.50
SHORT TERM CAPITAL GAINS
  ACME, "BIG" CAFé           ACME                            $3.00
  TOTAL SHORT TERM                                           $3.00
MEDIUM TERM CAPITAL GAINS
  ACME, "BIG" CAFé           ACME                            $4.00
  TOTAL MEDIUM TERM                                          $4.00
LONG TERM CAPITAL GAINS
  BETA INC                   BETA                            $7.25
  TOTAL LONG TERM                                            $7.25
TAX FREE DIVIDENDS
  BETA INC                   BETA                            $1.10
  TOTAL TAX FREE                                             $1.10
DIVIDENDS OF OTHER CATEGORIES
  BETA INC                   BETA                            $0.40
  TOTAL OTHER                                                $0.40
TOTAL OF ALL DIVIDENDS                                      $28.25

FOR THE TAX RETURN
NET SHORT TERM PROFIT OR LOSS                              $194.00
NET LONG TERM PROFIT OR LOSS                               -$50.00
NET MEDIUM TERM PROFIT OR LOSS                               $0.00
NET ????? TERM PROFIT OR LOSS (NO TERM LETTER)              $40.00
ORDINARY DIVIDENDS                                          $12.50
SHORT TERM CAPITAL GAIN DISTRIBUTIONS                        $3.00
MEDIUM TERM CAPITAL GAIN DISTRIBUTIONS                       $4.00
LONG TERM CAPITAL GAIN DISTRIBUTIONS                         $7.25
TAX FREE DIVIDENDS                                           $1.10
DIVIDENDS OF OTHER CATEGORIES                                $0.40
)");
}

TEST(TaxWorksheet, WithoutUnclassifiedRecordsNoSuchLinesAppear) {
  TaxWorksheet w;
  StartWorksheet(w, "01/01/2025", "12/31/2025");
  AddToWorksheet(w, 1, S("ONLY", "ONLY", 1), {L(store::kSell, D(5, 5, 2025), 1, 2, 1, 1, 'M')});
  FinishWorksheet(w);
  const std::string text = WorksheetText(w);
  EXPECT_EQ(text.find("?????"), std::string::npos) << text;
  EXPECT_EQ(text.find("OTHER"), std::string::npos) << text;
  EXPECT_NE(text.find("MEDIUM TERM TOTAL                             2.00       1.00        1.00"),
            std::string::npos)
      << text;
  // Measures each line up to its line end against 80 columns. The length is in bytes, which equals
  // columns here because the company name is plain ASCII.
  for (size_t from = 0, at; (at = text.find('\n', from)) != std::string::npos; from = at + 1) {
    EXPECT_LE(at - from, 80u) << text.substr(from, at - from);
  }
}

TEST(TaxWorksheet, CsvReadsBackFieldByField) {
  const testing_support::CsvRows rows = ParseCsv(WorksheetCsv(HandWorked()));
  ASSERT_GE(rows.size(), 2u);
  const std::vector<std::string> header = {"record",         "date",   "symbol",   "company",
                                           "class",          "shares", "proceeds", "basis",
                                           "profit_or_loss", "amount"};
  EXPECT_EQ(rows[0], header);
  // The field count is asserted for every row first, because the lookups below index up to r[9]
  // without a check.
  for (const auto& r : rows) ASSERT_EQ(r.size(), header.size());
  const std::string acme = "ACME, \"BIG\" CAF\xC3\xA9";  // as UTF-8
  // The CSV writes dates with the year first and shares without trailing zeros. A sale leaves the
  // last field, amount, empty, as its result stands in profit_or_loss.
  EXPECT_EQ(rows[1], (std::vector<std::string>{"sale", "2025-01-01", "BETA", "BETA INC", "?????",
                                               "5", "100.00", "60.00", "40.00", ""}));
  EXPECT_EQ(rows[2], (std::vector<std::string>{"sale", "2025-03-15", "ACME", acme, "SHORT", "40",
                                               "594.00", "400.00", "194.00", ""}));
  // Every figure of the CSV is the one the text shows, looked up by its row.
  std::map<std::string, std::string> figure;
  // The key is record/symbol/class and the value proceeds|profit_or_loss|amount. Total and summary
  // rows have no symbol, which gives the double slash in their keys. Rows with the same key
  // overwrite each other, so only keys that occur once are worth looking up.
  for (const auto& r : rows)
    figure[r[0] + "/" + r[2] + "/" + r[4]] = r[6] + "|" + r[8] + "|" + r[9];
  EXPECT_EQ(figure["sales total//SHORT"], "594.00|194.00|");
  EXPECT_EQ(figure["sales total//LONG"], "50.00|-50.00|");
  // ALL includes the sale without a term letter: 594 + 50 + 100 = 744 and 194 - 50 + 40 = 184.
  EXPECT_EQ(figure["sales total//ALL"], "744.00|184.00|");
  // Dividend rows fill only the amount, so the two fields before it are empty. A row that is
  // absent would yield an empty string here and fail the comparison.
  EXPECT_EQ(figure["dividends/ACME/ORDINARY"], "||12.50");
  EXPECT_EQ(figure["dividends/BETA/OTHER"], "||0.40");
  EXPECT_EQ(figure["dividends total//ALL"], "||28.25");
  EXPECT_EQ(figure["summary//NET SHORT TERM"], "||194.00");
  EXPECT_EQ(figure["summary//NET ?????"], "||40.00");
  EXPECT_EQ(figure["summary//LONG TERM CAPITAL GAIN DISTRIBUTIONS"], "||7.25");
}

// The generated portfolio's worksheet of the entire file against the
// capital-gains report (item 5 of the transaction reports) and the totals by
// company and category (item 4 of the dividend reports), run through their
// own code on the same files.
class WorksheetAgainstReports : public testing_support::ProgramTest {
 protected:
  void TearDown() override {
    CloseReportChannel(p->report);
    ProgramTest::TearDown();
  }
  // Hands over the finished report and clears the way for the next one. The channel is closed
  // before the file is read, and the file is removed afterwards so that the second report's text
  // does not mix with the first's.
  std::string Report() {
    CloseReportChannel(p->report);
    p->report.report_file_open = false;
    const auto bytes = FileBytes("REPORT.RPT");
    std::remove("REPORT.RPT");
    return std::string(bytes.begin(), bytes.end());
  }
  // The line of the report that starts (after blanks) with label.
  static std::string LineOf(const std::string& report, const std::string& label) {
    for (size_t from = 0, at; (at = report.find("\r\n", from)) != std::string::npos;
         from = at + 2) {
      const std::string line = report.substr(from, at - from);
      const size_t first = line.find_first_not_of(' ');
      // The first line whose text begins with the label wins; a longer line with the same
      // beginning would match too.
      if (first != std::string::npos && line.compare(first, label.size(), label) == 0) return line;
    }
    // The failure does not stop the test. The empty line returned makes Field return an empty
    // text, so the comparisons that follow fail as well instead of reading out of bounds.
    ADD_FAILURE() << "no line " << label;
    return "";
  }
  // Cuts the 14 characters of a figure from its 1-based column: column 101 takes offsets 100 to
  // 113, so the line must be at least 114 long. A shorter line gives an empty text.
  static std::string Field(const std::string& line, int column) {
    return line.size() >= size_t(column - 1 + 14) ? line.substr(size_t(column - 1), 14) : "";
  }
};

TEST_F(WorksheetAgainstReports, TotalsAreThoseOfTheReports) {
  // The store is closed while the generator writes its files and reopened afterwards, so that the
  // reports read the generated portfolio.
  store::CloseAll(p->store);
  bench::GenerateRealisticPortfolio(".", {40, 120, 11});
  store::OpenStockFile(p->store);

  // Capital gains over the entire file: the range menu's entire-file choice,
  // then the default title.
  for (int k = 1; k < 5; ++k) Push({testing_support::kKeyDown});
  // The DOWN keys above have moved to item 5, which the first ENTER takes; DOWN, DOWN, ENTER picks
  // the entire file and the last ENTER accepts the title. All keys must be queued before the
  // report is called.
  Push({testing_support::kKeyEnter, testing_support::kKeyDown, testing_support::kKeyDown,
        testing_support::kKeyEnter, testing_support::kKeyEnter});
  TransactionReports(*p);
  const std::string gains = Report();
  // Totals by company and category over the entire file.
  for (int k = 1; k < 4; ++k) Push({testing_support::kKeyDown});
  Push({testing_support::kKeyEnter, testing_support::kKeyDown, testing_support::kKeyDown,
        testing_support::kKeyEnter, testing_support::kKeyEnter});
  DividendReports(*p);
  const std::string categories = Report();
  // Zero means that neither report waited for a key with the queue empty, so the menus took the
  // path planned above.
  EXPECT_EQ(fake.starved_waits, 0);

  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  // The range has to cover the same records as the menus' entire-file choice, or the totals could
  // differ without any error in the sums.
  ASSERT_EQ(
      shell::RunReportCommand(
          {"tax", "--from", "01/02/1900", "--to", console::kLastDateText, "--csv"}, out, stderr),
      0);
  std::rewind(out);
  std::string csv;
  for (int ch; (ch = std::fgetc(out)) != EOF;) csv += char(ch);
  std::fclose(out);
  std::map<std::string, std::vector<std::string>> rows;
  int sales = 0;
  for (const auto& r : ParseCsv(csv)) {
    // Without the symbol in the key, the rows of single sales and securities overwrite one
    // another. That does no harm, as only the total rows are looked up below.
    rows[r[0] + "/" + r[4]] = r;
    sales += r[0] == "sale";
  }
  // Without sales both sides would show zero totals and agree while proving nothing.
  ASSERT_GT(sales, 20) << "the generated portfolio has sales";
  // Brings a CSV figure into the form of the reports: 594.00 becomes $594.00 with seven blanks
  // before it, filling the picture's 14 columns, the width that Field cuts out.
  auto as_report = [](const std::string& cents) {
    return console::FormatPicture("$$#,###,###.##", std::stod(cents));
  };

  const std::vector<std::pair<std::string, std::string>> terms = {{"SHORT TERM TOTAL", "SHORT"},
                                                                  {"MEDIUM TERM TOTAL", "MEDIUM"},
                                                                  {"LONG TERM TOTAL", "LONG"},
                                                                  {"GRAND TOTAL", "ALL"}};
  for (const auto& [label, cls] : terms) {
    const std::string line = LineOf(gains, label);
    const auto& r = rows["sales total/" + cls];
    // Looking up an absent row creates an empty one, so its size is checked before r[6] and r[8]
    // are read.
    ASSERT_EQ(r.size(), 10u) << cls;
    EXPECT_EQ(Field(line, 101), as_report(r[6])) << label;
    EXPECT_EQ(Field(line, 117), as_report(r[8])) << label;
  }
  const std::string totals = LineOf(categories, "TOTALS");
  // Each figure of the TOTALS line starts 16 columns after the one before. The report puts long
  // term before medium and short, unlike the worksheet, so the pairs follow the report's columns.
  const std::vector<std::pair<int, std::string>> columns = {
      {30, "dividends total/ALL"},        {46, "dividends total/ORDINARY"},
      {62, "dividends total/LONG TERM"},  {78, "dividends total/MEDIUM TERM"},
      {94, "dividends total/SHORT TERM"}, {110, "dividends total/TAX FREE"}};
  for (const auto& [column, key] : columns) {
    ASSERT_EQ(rows[key].size(), 10u) << key;
    EXPECT_EQ(Field(totals, column), as_report(rows[key][9])) << key;
  }
}

}  // namespace
}  // namespace reports
