// The hypothetical desk driven by keys: selling all shares by ENTER, a
// purchase of a security with no shares yet, the profit/loss zero band, the
// oversell refusal, a holding and portfolio worth nothing, the keys that
// repeat or end it, and that no file is ever written.
#include "entry/hypothetical.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "support/program_fixture.h"

namespace entry {
namespace {

using testing_support::Char;
using testing_support::kKeyEnter;
using testing_support::kKeyEsc;
using testing_support::kKeyUp;
using testing_support::ProgramTest;

class HypotheticalTest : public ProgramTest {
 protected:
  int32_t AddHolding(const std::string& name, const std::string& symbol, double owned,
                     double total_basis, float basis_per_share, double latest_price) {
    store::StockRecord r = Stock(name, symbol);
    r.shares_owned = owned;
    r.total_basis = total_basis;
    r.basis_per_share = basis_per_share;
    r.latest_price = latest_price;
    return AddStock(r);
  }

  // Every file of the directory with its bytes, to show nothing was written.
  std::set<std::pair<std::string, std::vector<uint8_t>>> Files() const {
    std::set<std::pair<std::string, std::vector<uint8_t>>> files;
    for (const auto& e : std::filesystem::directory_iterator(dir()))
      files.insert({e.path().filename().string(), FileBytes(e.path().string())});
    return files;
  }

  // Runs the desk on the keys queued; returns the screen of its last key wait.
  host::ScreenImage Run() {
    const auto before = Files();
    HypotheticalTransaction(*p);
    EXPECT_EQ(Files(), before) << "the desk wrote a file";
    EXPECT_EQ(fake.starved_waits, 0);
    return waits.empty() ? host::ScreenImage{} : waits.back();
  }

  // The figure written from a column, up to the next blank.
  static std::string FigureAt(const host::ScreenImage& image, int row, int col) {
    std::string text = At(image, row, col, 81 - col);
    return text.substr(0, text.find(' '));
  }
};

TEST_F(HypotheticalTest, SellingAllSharesByEnterTakesTheWholeBasis) {
  // 3 shares bought for 100: the single-precision average 33.333332 would
  // make a basis of 99.999996 for the three.
  AddHolding("ACME CORP", "ACM", 3, 100, 100.0f / 3, 30);
  AddHolding("ZETA INC", "ZET", 1, 5, 5, 10);  // the portfolio: 90 + 10
  Push({kKeyEnter, Char('S'), kKeyEnter});
  Type("40");
  Push({kKeyEnter, kKeyEnter, kKeyEnter, kKeyEnter, kKeyEsc});
  const host::ScreenImage end = Run();
  EXPECT_TRUE(p->con.keys.abort);
  EXPECT_EQ(At(end, 13, 10, 4), "SELL");
  EXPECT_EQ(FigureAt(end, 10, 42), "90.00%");    // before: 90 of 100
  EXPECT_EQ(FigureAt(end, 13, 55), "3.0000");    // ALL shares
  EXPECT_EQ(FigureAt(end, 16, 55), "100.0000");  // the total basis, not 3 x the average
  EXPECT_EQ(FigureAt(end, 17, 55), "20.00");
  EXPECT_EQ(FigureAt(end, 17, 65), "(20.00%)");
  EXPECT_EQ(FigureAt(end, 18, 55), "120.00");
  EXPECT_EQ(FigureAt(end, 5, 64), "0.0000");
  EXPECT_EQ(FigureAt(end, 6, 64), "$0.0000");
  EXPECT_EQ(FigureAt(end, 7, 64), "$0.0000");
  EXPECT_EQ(FigureAt(end, 8, 64), "$40.0000");
  EXPECT_EQ(FigureAt(end, 9, 64), "$0.00");
  EXPECT_EQ(FigureAt(end, 10, 66), "0.00%");
  EXPECT_EQ(p->store.work_log_record.basis, 100.0);
  // While the shares were typed the desk offered ALL of them.
  bool offered = false;
  for (const auto& image : waits)
    offered = offered || At(image, 12, 55, 24) == "Hit ENTER for ALL shares";
  EXPECT_TRUE(offered);
}

TEST_F(HypotheticalTest, BuyingWithNoSharesYetInAPortfolioWorthNothing) {
  AddHolding("NEWCO", "NEW", 0, 0, 0, 0);
  Push({kKeyEnter, Char('B')});
  Type("10");
  Push({kKeyEnter});
  Type("5");
  Push({kKeyEnter});
  Type("1");
  Push({kKeyEnter, kKeyEnter});  // the proposal 51.00
  Push({Char(' '), kKeyEsc});    // the same security again, then ESCAPE
  Run();
  EXPECT_TRUE(p->con.keys.abort);
  // The screen of the space-bar question.
  const host::ScreenImage& after = waits[waits.size() - 2];
  EXPECT_EQ(At(after, 13, 10, 3), "BUY");
  EXPECT_EQ(FigureAt(after, 10, 42), "0.00%");  // a portfolio total of 0
  EXPECT_EQ(FigureAt(after, 16, 55), "51.00");
  EXPECT_EQ(FigureAt(after, 5, 64), "10.0000");
  EXPECT_EQ(FigureAt(after, 6, 64), "$5.1000");  // basis / shares
  EXPECT_EQ(FigureAt(after, 7, 64), "$51.0000");
  EXPECT_EQ(FigureAt(after, 9, 64), "$50.00");
  EXPECT_EQ(FigureAt(after, 10, 66), "100.00%");
  EXPECT_EQ(At(after, 22, 14, 53), "Hit SPACE BAR for another transaction for this stock.");
  // The space bar drew the desk afresh: the buy-or-sell question.
  EXPECT_EQ(At(waits.back(), 13, 21, 41), "HIT B TO BUY.  HIT ANY OTHER KEY TO SELL.");
}

// Figures too long for their picture are fitted to their room: an AFTER
// figure inside the frame, a BEFORE one short of the AFTER column.
TEST_F(HypotheticalTest, LargeFiguresKeepToTheirRoom) {
  AddHolding("BIG CORP", "BIG", 1000, 150000000, 150000, 200000);
  Push({kKeyEnter, Char('B')});
  Type("10");
  Push({kKeyEnter});
  Type("5");
  Push({kKeyEnter});
  Type("1");
  Push({kKeyEnter, kKeyEnter, kKeyEsc});
  const host::ScreenImage end = Run();
  EXPECT_EQ(FigureAt(end, 7, 40), "%$150,000,000.0000");  // fits as it is
  EXPECT_EQ(FigureAt(end, 7, 64), "%$150,000,051");       // whole dollars
  EXPECT_EQ(At(end, 7, 80, 1), At(end, 6, 80, 1));        // the frame is whole
  EXPECT_EQ(FigureAt(end, 9, 40), "%$200,000,000.00");
}

TEST_F(HypotheticalTest, ALongBeforeFigureIsNotCutByTheAfterOne) {
  AddHolding("HUGE CORP", "HUG", 1000, 2e13, 2e10, 1);
  Push({kKeyEnter, Char('B')});
  Type("10");
  Push({kKeyEnter});
  Type("5");
  Push({kKeyEnter, kKeyEnter, kKeyEnter, kKeyEsc});
  const host::ScreenImage end = Run();
  EXPECT_EQ(FigureAt(end, 7, 40), "%$20,000,000,000,000");
  EXPECT_EQ(At(end, 7, 63, 1), " ");
  EXPECT_EQ(At(end, 7, 64, 16), std::string(16, '%'));  // too long even in dollars
  EXPECT_EQ(FigureAt(end, 6, 40), "%$20,000,000,000.0000");
}

// The percentage of row 17 follows a long profit/loss with a blank between.
TEST_F(HypotheticalTest, ThePercentageMovesRightOfALongProfit) {
  AddHolding("ACME CORP", "ACM", 1000, 1000, 1, 1);
  Push({kKeyEnter, Char('S'), kKeyEnter});
  Type("99999");
  Push({kKeyEnter, kKeyEnter, kKeyEnter, kKeyEnter, kKeyEsc});
  const host::ScreenImage end = Run();
  EXPECT_EQ(FigureAt(end, 17, 55), "99998000.00");
  EXPECT_EQ(At(end, 17, 66, 1), " ");
  EXPECT_EQ(FigureAt(end, 17, 67), "(%9999800%)");
  EXPECT_EQ(FigureAt(end, 18, 55), "99999000.00");
}

TEST_F(HypotheticalTest, AProfitWithinACentShowsAsZero) {
  AddHolding("ACME CORP", "ACM", 2, 20, 10, 10);
  Push({kKeyEnter, Char('S')});
  Type("1");
  Push({kKeyEnter});
  Type("10.009");
  Push({kKeyEnter, kKeyEnter, kKeyEnter, kKeyEnter, Char('X')});
  const host::ScreenImage end = Run();
  EXPECT_FALSE(p->con.keys.abort);  // another security was asked for
  EXPECT_EQ(FigureAt(end, 16, 55), "10.0000");
  EXPECT_EQ(FigureAt(end, 17, 55), "0.00");
  EXPECT_EQ(FigureAt(end, 17, 65), "(0.00%)");
  EXPECT_EQ(p->store.work_log_record.profit_or_dividend, 0.0);
  EXPECT_EQ(FigureAt(end, 5, 64), "1.0000");
  EXPECT_EQ(FigureAt(end, 6, 64), "$10.0000");
  EXPECT_EQ(FigureAt(end, 10, 66), "100.00%");  // still the whole portfolio
}

TEST_F(HypotheticalTest, OversellingIsRefusedAndTheSharesAskedAgain) {
  AddHolding("ACME CORP", "ACM", 3, 30, 10, 10);
  Push({kKeyEnter, Char('S')});
  Type("3.5");
  Push({kKeyEnter, Char(' ')});  // the refusal, and a key
  Type("2");
  Push({kKeyEnter, kKeyEsc});  // ESCAPE at the price
  Run();
  EXPECT_TRUE(p->con.keys.abort);
  bool refused = false;
  for (const auto& image : waits)
    refused = refused || At(image, 19, 7, 40) == "You can't sell more shares than you own.";
  EXPECT_TRUE(refused);
  EXPECT_EQ(Row(waits.back(), 19).find("You can't"), std::string::npos);  // blanked
  EXPECT_EQ(p->store.work_log_record.shares, 2.0);
}

TEST_F(HypotheticalTest, NothingOwnedAndAllPricesZeroGiveZeros) {
  AddHolding("EMPTY CO", "EMP", 0, 0, 0, 0);
  AddHolding("OTHER CO", "OTH", 5, 0, 0, 0);
  // Sell "all" of nothing, at no price; then up from the profit back to the
  // basis, which is typed as 0 this time.
  Push({kKeyEnter, Char('S'), kKeyEnter, kKeyEnter, kKeyEnter, kKeyEnter, kKeyUp});
  Push({Char('A'), kKeyEnter, kKeyEnter, kKeyEsc});
  const host::ScreenImage end = Run();
  for (int row = 5; row <= 18; ++row) {
    EXPECT_EQ(Row(end, row).find('?'), std::string::npos) << Row(end, row);
    EXPECT_EQ(Row(end, row).find("%%"), std::string::npos) << Row(end, row);
  }
  EXPECT_EQ(FigureAt(end, 10, 42), "0.00%");
  EXPECT_EQ(FigureAt(end, 10, 66), "0.00%");
  EXPECT_EQ(FigureAt(end, 17, 55), "0.00");
  EXPECT_EQ(At(end, 17, 65, 1), " ");  // no percentage of a zero basis
}

TEST_F(HypotheticalTest, EscapeAtTheListOrTheQuestionEndsAtOnce) {
  AddHolding("ACME CORP", "ACM", 1, 1, 1, 1);
  Push({kKeyEsc});
  Run();
  EXPECT_TRUE(p->con.keys.abort);
  Push({kKeyEnter, kKeyEsc});
  Run();
  EXPECT_TRUE(p->con.keys.abort);
}

}  // namespace
}  // namespace entry
