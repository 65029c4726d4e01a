// The portfolio lists: the by-value shell sort and its tie order, the
// columns and totals line, page breaks on a printer (LPT1 a file), the
// expanded form, the price question, ESCAPE while writing, a failing
// printer, and figures too wide for their pictures.
#include "reports/portfolio_list.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "dialogs/report_output.h"
#include "store/store.h"
#include "support/program_fixture.h"

namespace reports {
namespace {

using store::StockRecord;
using testing_support::Char;
using testing_support::kKeyEnter;
using testing_support::kKeyEsc;

// Numbers the values from 1 in the order given, sorts, and returns those numbers in their new
// order, so a test can see where equal values went. For {1, 2} it returns {2, 1}.
std::vector<int32_t> Order(std::vector<double> values) {
  std::vector<ValueEntry> table;
  for (size_t i = 0; i < values.size(); ++i) table.push_back({values[i], int32_t(i + 1)});
  SortByValue(table);
  std::vector<int32_t> order;
  for (const ValueEntry& e : table) order.push_back(e.stock_number);
  return order;
}

// The tie rows pin down an order that is not stable. With three 5s the gap is 1: entries 1 and 2
// change places (2, 1, 3), then the third moves up past both (2, 3, 1 and 3, 2, 1). With four, a
// pass at gap 2 comes first and the result is 2, 1, 4, 3.
TEST(SortByValue, LargestFirstAndTiesInTheProceduresOrder) {
  struct Case {
    std::vector<double> values;
    std::vector<int32_t> expected;  // worked through the shell sort by hand
  } cases[] = {
      {{}, {}},
      {{4}, {1}},
      {{1, 2}, {2, 1}},
      {{2, 1}, {1, 2}},
      {{5, 5}, {2, 1}},
      {{5, 5, 5}, {3, 2, 1}},
      {{5, 5, 5, 5}, {2, 1, 4, 3}},
      {{2, 1, 2}, {3, 1, 2}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Order(c.values), c.expected) << ::testing::PrintToString(c.values);
  }
}

// Checks two properties without a fixed answer: neighbours never rise in value, and each entry
// number comes out exactly once.
TEST(SortByValue, AnyTableComesOutLargestFirst) {
  std::mt19937 rng(7);
  for (int round = 0; round < 200; ++round) {
    std::vector<double> values(size_t(rng() % 60));
    for (double& v : values) v = double(rng() % 8) * 12.5;  // many ties
    std::vector<int32_t> order = Order(values);
    ASSERT_EQ(order.size(), values.size());
    // Starting at 1 and looking back keeps an empty table out of the loop; size() - 1 would wrap
    // round on it. Entry numbers count from 1, hence the - 1 on each lookup.
    for (size_t i = 1; i < order.size(); ++i) {
      ASSERT_GE(values[size_t(order[i - 1] - 1)], values[size_t(order[i] - 1)]);
    }
    // Sorting the entry numbers must give 1 to n, which shows that no entry was lost or doubled.
    // It destroys the order, so it has to follow the check above.
    std::sort(order.begin(), order.end());
    for (size_t i = 0; i < order.size(); ++i) ASSERT_EQ(order[i], int32_t(i + 1));
  }
}

// The procedure word for word, on entries 1 to the entry count (table[k - 1]).
void ShellSortAsWritten(std::vector<ValueEntry>& table) {
  // Signed, because i below goes down by the gap until it is 0 or negative; an unsigned count
  // would wrap and the loop would run on.
  const int64_t count = int64_t(table.size());
  int64_t gap = count;
  while (gap > 1) {
    // Halves before the pass, so five entries are passed over at gaps 2 and 1, and a table of none
    // or one is left alone.
    gap /= 2;
    for (int64_t j = 1; j <= count - gap; ++j) {
      // Goes down to the start even after a pair that needed no exchange. A version that stops
      // there can differ once a NaN, which compares false with everything, stands in the way.
      for (int64_t i = j; i >= 1; i -= gap) {
        // The <= puts larger values first and also exchanges equal ones. With < the values would
        // come out the same but ties would land elsewhere.
        if (table[size_t(i - 1)].value <= table[size_t(i - 1 + gap)].value)
          std::swap(table[size_t(i - 1)], table[size_t(i - 1 + gap)]);
      }
    }
  }
}

// True when SortByValue and the procedure put the same entries in the same
// places (the values here are all distinct as bits or equal as bits, except
// for 0 and -0, which the entry numbers tell apart).
bool SameAsProcedure(const std::vector<double>& values) {
  // Both sorts start from the same numbered entries. The numbers are compared and not the values,
  // since ties look alike by value and a NaN is not equal even to itself.
  std::vector<ValueEntry> a, b;
  for (size_t i = 0; i < values.size(); ++i) a.push_back({values[i], int32_t(i + 1)});
  b = a;
  SortByValue(a);
  ShellSortAsWritten(b);
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].stock_number != b[i].stock_number) return false;
  }
  return true;
}

// Every table of 0 to 9 entries over 1 to 4 values.
TEST(SortByValue, SameOrderAsTheProcedureOnEveryShortTable) {
  // The tables are counted through like numbers in base 4: each digit picks one of these values,
  // and the digits together make one table.
  const double values[] = {-1.5, 0, 7, 12.5};
  long tables = 0, differences = 0;
  for (int size = 0; size <= 9; ++size) {
    std::vector<int> digits(size_t(size), 0);
    for (;;) {
      std::vector<double> v;
      for (int d : digits) v.push_back(values[d]);
      ++tables;
      // The count goes up on each difference, but only the first five tables are printed, so a
      // broken sort does not flood the output.
      if (!SameAsProcedure(v) && ++differences <= 5) {
        ADD_FAILURE() << ::testing::PrintToString(v);
      }
      // Adds one with carry: a digit reaching 4 goes back to 0 and the next one is raised. When
      // the carry runs off the end, k equals size and this size is done. For size 0 that happens
      // at once, after the one empty table.
      int k = 0;
      while (k < size && ++digits[size_t(k)] == 4) digits[size_t(k++)] = 0;
      if (k == size) break;
    }
  }
  // The powers of 4 from 4^0 to 4^9, 349,525 in all; this guards against the counting loop leaving
  // tables out.
  EXPECT_EQ(tables, (1 + 4 + 16 + 64 + 256 + 1024 + 4096 + 16384 + 65536 + 262144));
  EXPECT_EQ(differences, 0);
}

// Random tables up to 3,000 entries, from all values equal to all different,
// in random, sorted and reversed order; 0 and -0 mixed (equal values); and
// tables holding a value that is not a number or an infinity.
TEST(SortByValue, SameOrderAsTheProcedureOnRandomTables) {
  std::mt19937 rng(20261225);
  // Gives 0 to n - 1, and 0 without drawing a number when n is 1 or less, which keeps the
  // remainder from dividing by zero.
  auto pick = [&](int n) { return n <= 1 ? 0 : int(rng() % unsigned(n)); };
  std::vector<int> sizes = {10, 11, 16, 17, 31, 32, 33, 100, 257, 1000, 2047, 3000};
  for (int k = 0; k < 20; ++k) sizes.push_back(1 + pick(1500));
  int shape = 0;
  for (int size : sizes) {
    // How many different values a table may draw from, from one (all ties) up to its own size. The
    // max keeps size / 10 from being 0 for the short tables.
    for (int distinct : {1, 2, 3, 7, std::max(1, size / 10), size}) {
      std::vector<double> v(static_cast<size_t>(size));
      for (double& x : v) x = double(pick(distinct)) * 0.25 - 1.0;
      // The shape moves on with each table. Six tables per size against five shapes shifts the
      // pairing by one at each size, so a given number of values meets each of the shapes in turn.
      switch (shape++ % 5) {
        case 1:
          std::sort(v.begin(), v.end());
          break;
        case 2:
          // Sorting through reverse iterators leaves the largest value first.
          std::sort(v.rbegin(), v.rend());
          break;
        case 3:  // zeros of both signs
          for (double& x : v) x = pick(3) == 0 ? -0.0 : pick(2) == 0 ? 0.0 : x;
          break;
        case 4:  // values without an order
          // With a NaN there is no single right order, so the test can only ask for the same
          // places as the procedure.
          v[size_t(pick(size))] = std::numeric_limits<double>::quiet_NaN();
          v[size_t(pick(size))] = std::numeric_limits<double>::infinity();
          break;
        default:
          break;
      }
      ASSERT_TRUE(SameAsProcedure(v)) << "size " << size << ", " << distinct << " values";
    }
    // No two values equal.
    std::vector<double> v(static_cast<size_t>(size));
    for (size_t i = 0; i < v.size(); ++i) v[i] = double(i) * 0.5 - 3.0;
    std::shuffle(v.begin(), v.end(), rng);
    ASSERT_TRUE(SameAsProcedure(v)) << "size " << size << ", every value different";
  }
}

// Runs PortfolioList against a store filled by the test and reads back what it wrote. Keys must be
// pushed before the list is called, because it takes its answers from them as it runs.
class PortfolioListTest : public testing_support::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // Fixed, because the title line prints this date and the tests compare it as text.
    p->tables.today = "02-15-1999";
  }
  void TearDown() override {
    // The channel is closed before the base class tears down, and the variable is removed because
    // the environment belongs to the whole process and would carry over into the next test.
    CloseReportChannel(p->report);
    unsetenv("TAVREL_LPT1");
    ProgramTest::TearDown();
  }
  void ToPrinter() {
    // Names the file that stands in for the printer, under the same name the tests read back with
    // Text.
    setenv("TAVREL_LPT1", (dir() / "LPT1.PRN").c_str(), 1);
    UsePrinter(p->report, PrinterChoice::kIbm);
    OpenPrinterChannel(p->report);
  }
  int32_t Add(const std::string& name, double shares, double basis, float per_share, double price,
              float rate) {
    // The symbol is the first three characters of the name, so the names made by AddMany share
    // symbols: S0001 to S0099 are all S00.
    StockRecord r = Stock(name, name.substr(0, 3));
    r.shares_owned = shares;
    r.total_basis = basis;
    r.basis_per_share = per_share;
    r.latest_price = price;
    r.dividend_rate = rate;
    return AddStock(r);
  }
  // Securities named S0001 ... with values that fall as the number grows.
  void AddMany(int n) {
    // With 10 shares each the values fall by 10 from 9,990, so file order is also value order. The
    // 1,000th security has price 0.
    for (int i = 1; i <= n; ++i) {
      char name[16];
      snprintf(name, sizeof name, "S%04d", i);
      Add(name, 10, 100, 10, 1000 - i, 0);
    }
  }
  std::string Text(const std::string& name) {
    const auto bytes = FileBytes(name);
    return std::string(bytes.begin(), bytes.end());
  }
  // Splits at CR LF and keeps what follows the last one, even when empty. A text that ends in CR
  // LF therefore gives one more, empty line, and an empty text gives one line.
  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
      lines.push_back(text.substr(start, end - start));
    }
    lines.push_back(text.substr(start));
    return lines;
  }
  // Columns count from 1, as on paper. Only the length of the expected text is compared; a line
  // too short to reach the column makes substr throw.
  static void ExpectColumns(const std::string& line,
                            const std::vector<std::pair<int, std::string>>& items) {
    for (const auto& [column, text] : items) {
      EXPECT_EQ(line.substr(size_t(column - 1), text.size()), text)
          << "at column " << column << " of\n"
          << line;
    }
  }
  // Alphabetic, the title accepted.
  void RunAlphabetic(ListForm form = ListForm::kRegular) {
    // The first ENTER answers the order choice, the second the title.
    Push({kKeyEnter, kKeyEnter});
    PortfolioList(*p, form);
  }
};

TEST_F(PortfolioListTest, ColumnsAndTotalsOnTheReportFile) {
  Add("ALPHA INDUSTRIES", 100, 1000, 10, 12.5, 0.5f);
  Add("BETA CORP", 0, 250, 0, 3, 1.0f);         // sold out, basis left
  Add("GAMMA HOLDINGS", 50, 500, 10, 0, 0.2f);  // no price
  RunAlphabetic();
  const std::vector<std::string> lines = Lines(Text("REPORT.RPT"));
  // Six heading lines, three securities, the rule, the totals and the underline. The underline is
  // the last piece, so no CR LF follows it.
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], std::string(14, ' ') + "PORTFOLIO LIST PRINTED ON 02-15-1999 (FILE PRICES)");
  EXPECT_EQ(lines[2], "");  // the empty compressed-pitch string
  ExpectColumns(lines[3], {{57, "BASIS"},
                           {74, "LATEST"},
                           {90, "TOTAL"},
                           {105, "PROFIT"},
                           {114, "CURRENT"},
                           {123, "PORTFOLIO"}});
  ExpectColumns(lines[4], {{7, "COMPANY NAME"},
                           {41, "SHARES"},
                           {55, "PER SHARE"},
                           {75, "PRICE"},
                           {90, "VALUE"},
                           {106, "LOSS"},
                           {115, "YIELD"},
                           {124, "PERCENT"}});
  EXPECT_EQ(lines[5], "");
  EXPECT_EQ(lines[6].size(), 129u);
  ExpectColumns(lines[6], {{1, "  1.  ALPHA INDUSTRIES          "},
                           {32, "       100.0000 "},
                           {48, "        $10.0000 "},
                           {65, "        $12.5000 "},
                           {82, "     $1,250.00   "},
                           {98, "       $250.00 "},
                           {113, "   4.00% "},
                           {122, " 100.00%"}});
  // No shares are left, so the value is 0 and the whole basis is a loss. The yield still shows, as
  // it comes from rate and price: 100 x 1.00 / 3.
  ExpectColumns(lines[7], {{2, " 2."},
                           {7, "BETA CORP"},
                           {82, "         $0.00"},
                           {98, "      -$250.00"},
                           {113, "  33.33%"},
                           {122, "   0.00%"}});
  // With price 0 the yield prints as 0 where a division by the price would fail.
  ExpectColumns(lines[8], {{2, " 3."}, {98, "      -$500.00"}, {113, "   0.00%"}});
  EXPECT_EQ(lines[9], std::string(83, ' ') + std::string(12, '-') + "    " + std::string(12, '-') +
                          "    " + std::string(5, '-') + "  " + std::string(7, '-'));
  // The loss is 250 - 250 - 500.
  ExpectColumns(lines[10], {{1, "      TOTALS "},
                            {82, "     $1,250.00"},
                            {98, "      -$500.00"},
                            {113, "   4.80%"},  // 100 x (50 + 0 + 10) / 1,250
                            {123, "100.00%"}});
  EXPECT_EQ(lines[11], std::string(80, '_'));
}

TEST_F(PortfolioListTest, ExpandedColumnsAndTotals) {
  Add("ALPHA INDUSTRIES", 100, 1000, 10, 12.5, 0.5f);
  Add("BETA CORP", 10, 0, 0, 3, 1.0f);  // basis per share and basis 0
  RunAlphabetic(ListForm::kExpanded);
  const std::vector<std::string> lines = Lines(Text("REPORT.RPT"));
  ASSERT_EQ(lines.size(), 11u);
  ExpectColumns(lines[3], {{123, "PORTFOLIO"}, {135, "COST"}, {143, "PROFIT/LOSS"}});
  ExpectColumns(lines[4], {{124, "PERCENT"}, {135, "YIELD"}, {145, "PERCENT"}});
  // ALPHA: cost yield 100 x 50 / 1,000 and profit 100 x 250 / 1,000. The line number is repeated
  // at the right edge.
  ExpectColumns(lines[6], {{132, "   5.00%"}, {142, "    25.00%"}, {155, " 1."}});
  EXPECT_EQ(lines[6].size(), 157u);
  // A basis of 0 prints both percentages as 0, although BETA has a profit of 30.
  ExpectColumns(lines[7], {{132, "   0.00%"}, {142, "     0.00%"}, {155, " 2."}});
  ExpectColumns(lines[8], {{134, "------"}, {144, "--------"}});
  // Cost yield 100 x 60 / 1000 and profit/loss 100 x 280 / 1000.
  ExpectColumns(lines[9], {{123, "100.00%"}, {132, "   6.00%"}, {144, "  28.00%"}});
}

// 110 entries fill page 1 with 53, page 2 with 54 to 108, and leave two for page 3.
TEST_F(PortfolioListTest, PrinterPagesHold53ThenFiftyFiveEntries) {
  ToPrinter();
  AddMany(110);
  RunAlphabetic();
  const std::string out = Text("LPT1.PRN");
  EXPECT_EQ(out.substr(0, 3), "\x12\r\n");
  EXPECT_EQ(out.substr(out.size() - 4), "\x12\r\n\x0c");
  const std::vector<std::string> lines = Lines(out);
  std::vector<std::pair<size_t, std::string>> pages;  // line index, text
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find("PAGE") != std::string::npos) pages.push_back({i, lines[i]});
  }
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].second, std::string(36, ' ') + "PAGE 2");
  EXPECT_EQ(pages[1].second, std::string(36, ' ') + "PAGE 3");
  for (size_t k = 0; k < 2; ++k) {
    // From the PAGE line down: the pitch code, two heading lines, a blank line, then the next
    // entry at + 5.
    const size_t at = pages[k].first;
    // The entry before the break ends with the page eject and the normal pitch.
    EXPECT_EQ(lines[at - 1].substr(0, 6), k == 0 ? "  53. " : "  108.");
    EXPECT_EQ(lines[at - 1].substr(lines[at - 1].size() - 2), "\x0c\x12");
    EXPECT_EQ(lines[at + 1], "\x0f");
    EXPECT_EQ(lines[at + 4], "");
    EXPECT_EQ(lines[at + 5].substr(0, 6), k == 0 ? "  54. " : "  109.");
  }
  EXPECT_EQ(lines[2], "\x0f");  // the headings of page 1 in compressed pitch
  // One eject at each of the two breaks and one after the totals.
  EXPECT_EQ(std::count(out.begin(), out.end(), '\x0c'), 3);
}

TEST_F(PortfolioListTest, ReportFileHasNoPageBreaks) {
  AddMany(110);
  RunAlphabetic();
  const std::string out = Text("REPORT.RPT");
  EXPECT_EQ(out.find("PAGE"), std::string::npos);
  const std::vector<std::string> lines = Lines(out);
  // Headings, entries, then rule, totals and underline; entry 110 is at index 6 + 109.
  ASSERT_EQ(lines.size(), 6u + 110 + 3);
  EXPECT_EQ(lines[115].substr(0, 11), "  110.S0110");
}

TEST_F(PortfolioListTest, ByValueWithTiesFollowsTheSort) {
  Add("A", 1, 0, 0, 5, 0);
  Add("B", 1, 0, 0, 5, 0);
  Add("C", 1, 0, 0, 9, 0);
  Add("D", 1, 0, 0, 5, 0);
  Push({Char('V'), kKeyEnter});
  PortfolioList(*p, ListForm::kRegular);
  const std::vector<std::string> lines = Lines(Text("REPORT.RPT"));
  std::string names;
  for (size_t i = 6; i < 10; ++i) names += lines[i].substr(6, 1);
  // Values 5, 5, 9, 5 worked through the shell sort: gap 2 gives C, D, A, B;
  // gap 1 then gives C, B, A, D (equal values are exchanged too).
  EXPECT_EQ(Order({5, 5, 9, 5}), (std::vector<int32_t>{3, 2, 1, 4}));
  EXPECT_EQ(names, "CBAD");
  // The number is the place in the list and not the stock number: C is the third security added.
  EXPECT_EQ(lines[6].substr(0, 4), "  1.");
}

TEST_F(PortfolioListTest, TemporaryPricesOnlyWhileValid) {
  Add("ALPHA", 10, 100, 10, 12, 0);
  Add("BETA", 10, 100, 10, 20, 0);
  // Indexed by stock number, with place 0 unused: ALPHA gets 15 and BETA 0.
  p->portfolio.temporary_prices = {0, 15, 0};
  // Not valid: no question, the file prices.
  RunAlphabetic();
  EXPECT_NE(Text("REPORT.RPT").find("(FILE PRICES)"), std::string::npos);
  // Closes and empties the file, so that the line numbers checked below count from the start of
  // the second list.
  CloseReportChannel(p->report);
  p->report.report_file_open = false;
  testing_support::WriteBytes("REPORT.RPT", {});

  p->store.temporary_prices_valid = true;
  Push({kKeyEnter, kKeyEnter, kKeyEnter});  // alphabetic, TEMPORARY, the title
  PortfolioList(*p, ListForm::kRegular);
  bool asked = false;
  for (const auto& s : waits) asked |= At(s, 13, 8, 21) == "[WHICH PRICE TO USE?]";
  EXPECT_TRUE(asked);
  const std::vector<std::string> lines = Lines(Text("REPORT.RPT"));
  EXPECT_EQ(lines[1],
            std::string(12, ' ') + "PORTFOLIO LIST PRINTED ON 02-15-1999 (TEMPORARY PRICES)");
  ExpectColumns(lines[6], {{65, "        $15.0000"}, {82, "       $150.00"}});
  // A temporary price of 0 is used as it stands; BETA does not fall back to its file price of 20.
  ExpectColumns(lines[7], {{65, "         $0.0000"}, {82, "         $0.00"}});
  ExpectColumns(lines[9], {{82, "       $150.00"}});
  // The stock file keeps its prices.
  StockRecord r;
  store::ReadStock(p->store, 1, r);
  EXPECT_EQ(r.latest_price, 12.0);
}

TEST_F(PortfolioListTest, ExpandedWithAPrinterIsRefused) {
  ToPrinter();
  Add("ALPHA", 10, 100, 10, 12, 0);
  // This one key answers the notice. A single wait shows that the order and title questions were
  // never reached.
  Push({kKeyEnter});
  PortfolioList(*p, ListForm::kExpanded);
  ASSERT_EQ(waits.size(), 1u);
  EXPECT_EQ(At(waits[0], 4, 5, 7), "[SORRY]");
  EXPECT_EQ(At(waits[0], 5, 30, 23), "EXPANDED PORTFOLIO LIST");
  EXPECT_EQ(At(waits[0], 19, 29, 24), "Hit any key to continue.");
  EXPECT_TRUE(Text("LPT1.PRN").empty());
}

TEST_F(PortfolioListTest, EscapeStopsTheList) {
  AddMany(5);
  // ESCAPE at the order choice or the title: nothing written.
  Push({kKeyEsc});
  PortfolioList(*p, ListForm::kRegular);
  Push({kKeyEnter, kKeyEsc});
  PortfolioList(*p, ListForm::kRegular);
  EXPECT_TRUE(!std::filesystem::exists("REPORT.RPT") || Text("REPORT.RPT").empty());

  // ESCAPE found waiting while writing: the lines so far, no totals, no eject.
  int looks = 0;
  // The old hook is kept and still answers the first three looks; from the fourth on ESCAPE is
  // reported, which ends the list after the second security.
  auto peek = p->con.host.peek_key;
  p->con.host.peek_key = [&looks, peek](const host::ScreenImage& s, host::Key& k) {
    if (++looks >= 4) {
      k = kKeyEsc;
      return true;
    }
    return peek(s, k);
  };
  RunAlphabetic();
  const std::string out = Text("REPORT.RPT");
  EXPECT_NE(out.find("  2.  S0002"), std::string::npos);
  EXPECT_EQ(out.find("  3.  S0003"), std::string::npos);
  EXPECT_EQ(out.find("TOTALS"), std::string::npos);
  EXPECT_EQ(out.find("____"), std::string::npos);
}

TEST_F(PortfolioListTest, FailingPrinterStopsTheList) {
  // On Linux each write to this device fails as if the disk were full, though opening it succeeds.
  setenv("TAVREL_LPT1", "/dev/full", 1);
  UsePrinter(p->report, PrinterChoice::kIbm);
  OpenPrinterChannel(p->report);
  AddMany(3);
  // A failed printout must leave the stock file byte for byte as it was.
  const auto before = FileBytes("TAVREL.DAT");
  Push({kKeyEnter, kKeyEnter, kKeyEnter});  // order, title, the failure's key
  PortfolioList(*p, ListForm::kRegular);
  ASSERT_FALSE(waits.empty());
  EXPECT_EQ(At(waits.back(), 4, 5, 18), "[PRINTING STOPPED]");
  EXPECT_TRUE(p->report.report_abort);
  EXPECT_EQ(FileBytes("TAVREL.DAT"), before);
}

TEST_F(PortfolioListTest, TooWideFiguresKeepTheColumns) {
  Add("HUGE", 1, 0, 0, 1e9, 0);    // value 1,000,000,000.00: too wide by two
  Add("VAST", 1e6, 0, 0, 1e9, 0);  // 10^15: too wide even without cents
  RunAlphabetic();
  const std::vector<std::string> lines = Lines(Text("REPORT.RPT"));
  ASSERT_EQ(lines.size(), 11u);  // one line per security, none broken
  // A figure too wide loses its cents and gets a leading % sign, which here still fits the column.
  ExpectColumns(lines[6], {{65, "%$1,000,000,000 "},
                           {82, "%$1,000,000,000"},
                           {98, "%$1,000,000,000"},
                           {113, "   0.00%"}});
  // $1,000,000,000,000,000 takes 22 characters even without cents, so the field is filled with %
  // signs and the columns after it stay in place.
  ExpectColumns(lines[7],
                {{82, std::string(16, '%')}, {98, std::string(15, '%')}, {113, "   0.00%"}});
}

TEST_F(PortfolioListTest, LineNumbersFromOneThousandKeepTheNameColumn) {
  AddMany(1000);
  RunAlphabetic(ListForm::kExpanded);
  const std::vector<std::string> lines = Lines(Text("REPORT.RPT"));
  const std::string& last = lines[6 + 999];
  // " 999." ends in column 6; "1000." without its blank ends there too.
  ExpectColumns(lines[6 + 998], {{1, "  999.S0999"}, {155, " 999."}});
  ExpectColumns(last, {{1, " 1000.S1000"}, {155, " 1000."}});
  // The number at the right edge starts at column 155 and takes six characters, so only the end of
  // the line grows.
  EXPECT_EQ(last.size(), 160u);
}

}  // namespace
}  // namespace reports
