// The portfolio in a real terminal: a permanent price pass, a file-price
// summary stored in the comparison chart, and the portfolio list read back
// from the report file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/e2e_support.h"
#include "store/records.h"
#include "support/temp_dir.h"

namespace {

// One test builds two securities with known figures, takes them through a price pass, a summary
// and a printed list, and checks every amount against hand-worked values. The helpers at the top
// write the records and logs the program starts from; the others cut lines and pieces out of the
// report and the screen so that columns can be compared. The steps depend on each other: the price
// entered first is the one the summary, the chart and the list are computed from.
class PortfolioEndToEnd : public testing_support::TempDirTest {};

// shares must not be zero, since the basis per share is a quotient: 100 / 10 gives 10 for ACME.
// number_of_logs is fixed at 1 to agree with the single log that WriteSecurity writes.
store::StockRecord Security(const char* name, const char* symbol, double shares, double basis,
                            double price, store::PackedDate date) {
  store::StockRecord r;
  r.company_name.Set(name);
  r.symbol.Set(symbol);
  r.shares_owned = shares;
  r.total_basis = basis;
  r.basis_per_share = float(basis / shares);
  r.latest_price = price;
  r.latest_price_date = date;
  r.number_of_logs = 1;
  return r;
}

// The stock record is only appended to dat in memory, and the caller writes that out once all
// securities are in. The log goes to disk at once, under the symbol: ACME gives ACME.LOG.
void WriteSecurity(std::vector<uint8_t>& dat, const store::StockRecord& r) {
  // The old size is the new record's offset and must be taken before the resize; dat.data() is
  // asked for afterwards, because growing the vector may move its storage.
  const size_t at = dat.size();
  dat.resize(at + store::StockRecord::kSize);
  store::Encode(r, dat.data() + at);
  store::LogRecord buy;
  buy.date = r.latest_price_date;
  buy.type = store::kBuy;
  buy.shares = r.shares_owned;
  buy.price = r.latest_price;
  buy.basis = r.total_basis;
  std::vector<uint8_t> log(store::LogRecord::kSize);
  store::Encode(buy, log.data());
  testing_support::WriteBytes(std::string(r.symbol.Trimmed()) + ".LOG", log);
}

// The first line of text that contains what (without its line end).
std::string Line(const std::string& text, const std::string& what) {
  const size_t at = text.find(what);
  if (at == std::string::npos) return std::string(160, '?');
  // The search runs backwards from the match. On the first line of the text there is no line end
  // before it, and the line begins at 0.
  const size_t start = text.rfind('\n', at);
  const size_t begin = start == std::string::npos ? 0 : start + 1;
  // Without a closing line end find gives npos, the count stays larger than what is left, and
  // substr stops at the end of the text.
  std::string line = text.substr(begin, text.find('\n', at) - begin);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  // The padding lets a short line be cut at high columns too; the piece then holds blanks and the
  // comparison fails plainly.
  return line + std::string(160, ' ');
}

// n characters of a screen capture from the first place of what.
std::string From(const std::string& text, const std::string& what, size_t n) {
  // A text that is not found gives an empty string, which equals none of the expected pieces. Near
  // the end of the capture the result may be shorter than n.
  const size_t at = text.find(what);
  return at == std::string::npos ? std::string() : text.substr(at, n);
}

TEST_F(PortfolioEndToEnd, PricePassSummaryInTheChartAndTheList) {
  if (!e2e::Tmux::Available()) GTEST_SKIP() << "tmux is not installed";
  const store::PackedDate bought = store::PackedDate::Pack(2020, 1, 15);
  std::vector<uint8_t> dat;
  WriteSecurity(dat, Security("ACME WIDGETS", "ACME", 10, 100, 12, bought));
  WriteSecurity(dat, Security("BOLT BROTHERS", "BOLT", 20, 400, 25, bought));
  testing_support::WriteBytes("TAVREL.DAT", dat);

  // The date is fixed because the report title carries it; with the real date the expected title
  // would change daily.
  e2e::Tmux t(dir().string(), "", "TAVREL_TODAY=12-24-2026");
  ASSERT_TRUE(t.WaitFor("ORLENBY SOFTWARE PRESENTS")) << t.last();
  t.Keys("Space Space");
  ASSERT_TRUE(t.WaitFor("Display a Main Stock File")) << t.last();

  // The price pass: 15.00 for ACME, BOLT skipped.
  t.Keys("e 3");
  ASSERT_TRUE(t.WaitFor("A PERMANENT log with that price will be added to each file.")) << t.last();
  t.Keys("Space");
  ASSERT_TRUE(t.WaitFor("ENTER a date for all prices (MM/DD/YYYY):")) << t.last();
  t.Keys("-l 12/31/2020");
  t.Keys("Enter");
  ASSERT_TRUE(t.WaitFor("Type up to 40 characters or hit ENTER for no note.")) << t.last();
  t.Keys("-l 'YEAR END PRICE'");
  t.Keys("Enter");
  ASSERT_TRUE(t.WaitFor("ACME WIDGETS")) << t.last();
  EXPECT_TRUE(t.WaitFor("Latest price in file is         $12.0000")) << t.last();
  t.Keys("-l 15");
  t.Keys("Enter");
  ASSERT_TRUE(t.WaitFor("BOLT BROTHERS")) << t.last();
  // ENTER without a price skips the security: BOLT keeps 25.00 and gets no new log.
  t.Keys("Enter");
  ASSERT_TRUE(t.WaitFor("All done.  Hit any key to continue.")) << t.last();
  t.Keys("Space");
  ASSERT_TRUE(t.WaitFor("Use Cursor/Letter Keys To Highlight.")) << t.last();

  // The file-price summary: 150.00 + 500.00, stored as chart row 1.
  t.Keys("o 1");
  ASSERT_TRUE(t.WaitFor("PORTFOLIO REPORT MENU")) << t.last();
  t.Keys("Enter");
  ASSERT_TRUE(t.WaitFor("PORTFOLIO SUMMARY:     LATEST FILE PRICES")) << t.last();
  // Labels at column 15, amounts to column 57, the percentage at column 60.
  EXPECT_EQ(From(t.last(), "TOTAL VALUE:", 43), "TOTAL VALUE:" + std::string(24, ' ') + "$650.00");
  // The bases are 100 + 400 = 500, so the profit is 650 - 500 = 150, and 150 / 500 is 30.00%.
  EXPECT_EQ(From(t.last(), "PAPER PROFIT/LOSS:", 53),
            "PAPER PROFIT/LOSS:" + std::string(18, ' ') + "$150.00  (30.00%)");
  t.Keys("Escape");
  ASSERT_TRUE(t.WaitFor("Enter/change the description.  Hit ENTER.")) << t.last();
  t.Keys("Enter");
  ASSERT_TRUE(t.WaitFor("This chart is erased when you exit the program.")) << t.last();
  EXPECT_EQ(From(t.last(), " 1. ", 61),
            " 1. Latest File Prices" + std::string(13, ' ') + "$650.00" + std::string(12, ' ') +
                "$150.00");
  t.Keys("Space");
  ASSERT_TRUE(t.WaitFor("Use Cursor/Letter Keys To Highlight.")) << t.last();

  // The list by value, to REPORT.RPT.
  t.Keys("o 1");
  ASSERT_TRUE(t.WaitFor("PORTFOLIO REPORT MENU")) << t.last();
  t.Keys("Down Down Down Enter");
  ASSERT_TRUE(t.WaitFor("Stocks can be listed alphabetically OR by value.")) << t.last();
  t.Keys("v");
  ASSERT_TRUE(t.WaitFor("CHOOSE YOUR OWN REPORT TITLE")) << t.last();
  EXPECT_TRUE(t.WaitFor("PORTFOLIO LIST PRINTED ON 12-24-2026 (FILE PRICES)")) << t.last();
  t.Keys("Enter");
  ASSERT_TRUE(t.WaitFor("Use Cursor/Letter Keys To Highlight.")) << t.last();
  t.Keys("Escape Enter");
  ASSERT_TRUE(t.WaitFor("HIT ANY KEY TO QUIT")) << t.last();
  t.Keys("Space");
  ASSERT_TRUE(t.WaitFor("EXIT=0")) << t.last();

  const auto acme_log = testing_support::ReadBytes("ACME.LOG");
  // Two records are expected: the purchase written by the test and, after it, the price log. The
  // second one starts at kSize.
  ASSERT_EQ(acme_log.size(), 2 * store::LogRecord::kSize);
  store::LogRecord price;
  store::Decode(acme_log.data() + store::LogRecord::kSize, price);
  EXPECT_EQ(price.type, store::kEnterData);
  EXPECT_EQ(price.price, 15.0);
  EXPECT_EQ(price.notes.Trimmed(), "YEAR END PRICE");
  EXPECT_EQ(testing_support::ReadBytes("BOLT.LOG").size(), store::LogRecord::kSize);

  const auto bytes = testing_support::ReadBytes("REPORT.RPT");
  const std::string report(bytes.begin(), bytes.end());
  EXPECT_NE(report.find("PORTFOLIO LIST PRINTED ON 12-24-2026 (FILE PRICES)\r\n"),
            std::string::npos)
      << report;
  // By value: BOLT (500.00) before ACME (150.00); name, value, profit/loss,
  // share of the portfolio at their columns.
  const std::string first = Line(report, "  1.  ");
  const std::string second = Line(report, "  2.  ");
  // Offsets count from 0, and the number takes the first six characters, so the name starts at 6.
  EXPECT_EQ(first.substr(6, 13), "BOLT BROTHERS");
  EXPECT_EQ(first.substr(81, 14), "       $500.00");
  EXPECT_EQ(first.substr(97, 14), "       $100.00");
  // 500 / 650 is 76.923%, shown with two decimals.
  EXPECT_EQ(first.substr(121, 8), "  76.92%");
  EXPECT_EQ(second.substr(6, 12), "ACME WIDGETS");
  // This is the price typed in the pass, no longer the 12.00 ACME started with.
  EXPECT_EQ(second.substr(64, 16), "        $15.0000");
  EXPECT_EQ(second.substr(81, 14), "       $150.00");
  const std::string totals = Line(report, "      TOTALS");
  EXPECT_EQ(totals.substr(81, 14), "       $650.00");
  EXPECT_EQ(totals.substr(122, 7), "100.00%");
  EXPECT_EQ(report.substr(report.size() - 82), "\r\n" + std::string(80, '_'));
}

}  // namespace
