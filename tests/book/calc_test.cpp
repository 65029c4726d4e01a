/*
 * Checks the calculations behind a logged transaction: proposals for basis and profit, the limits
 * on amounts and oversold shares, the reading of number fields, and the clearing of fields a type
 * does not use. Most tests walk a table of cases and pass small records, made by two helpers,
 * straight to the function under test. The last two need a running program instead: they set up
 * its store or cursor and a key press, call the entry screen, and compare the text and attributes
 * at fixed rows and columns. Amounts that depend on single or double precision are compared bit
 * for bit, so a change in the order of additions or in a field's width shows up as a failure.
 */
#include "book/calc.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>

#include "console/format.h"
#include "entry/recorded_summary.h"
#include "support/program_fixture.h"

namespace book {
namespace {

using store::LogRecord;
using store::StockRecord;

// Equal bits is stricter than ==: it tells 0 from -0 and allows no rounding difference, which
// EXPECT_DOUBLE_EQ would accept.
uint64_t Bits(double x) {
  return std::bit_cast<uint64_t>(x);
}

// The two costs are float parameters, so they are rounded to singles before they reach the record,
// while shares, price and basis stay doubles. Expected values in the tables count on that
// rounding.
LogRecord Tx(int type, double shares, double price, float commission = 0, float other = 0,
             double basis = 0) {
  LogRecord l;
  l.type = int16_t(type);
  l.shares = shares;
  l.price = price;
  l.commission = commission;
  l.other_costs = other;
  l.basis = basis;
  return l;
}

// The basis per share is a single here too: 100.0 / 3 becomes 33.33333206176758, and three of
// those shares give 99.99999618530273, not 100.
StockRecord Holding(double owned, float basis_per_share) {
  StockRecord s;
  s.shares_owned = owned;
  s.basis_per_share = basis_per_share;
  return s;
}

// Proposals must be the exact doubles; the field then shows them rounded.
TEST(CalcTest, ProposalsAreExactDoubles) {
  // Chooses the function a case runs. Only the basis proposal takes the holding, so profit cases
  // leave it empty.
  enum Kind { kBasis, kProfit };
  struct Case {
    const char* what;
    Kind kind;
    LogRecord log;
    StockRecord stock;
    double expected;
    const char* shown;
  };
  // The value and its displayed text are checked apart, because cutting tiny profits to 0 is not
  // the same as rounding for display: 100.005 - 100 leaves 0.0049999999999954525, which is kept
  // although it shows as 0.00. The sale proposal of 99.99999618530273 comes back as the basis of a
  // profit case: 3 x 40 less that basis is 20.000003814697266.
  const Case cases[] = {
      // 9.95 is stored as the single 9.949999809265137; the sum is
      // 0x1.319ccccc00000p+10, whose 16 significant digits read
      // 1222.449999809265.
      {"buy 100 at 12.125, commission 9.95",
       kBasis,
       Tx(1, 100, 12.125, 9.95f),
       {},
       1222.4499998092651,
       "1222.45"},
      // The costs are added as doubles: added as singles first they would
      // give 1222.5500001907349.
      {"buy with commission 9.95 and other costs 0.10",
       kBasis,
       Tx(1, 100, 12.125, 9.95f, 0.1f),
       {},
       1222.5499998107553,
       "1222.55"},
      {"sell 3 of 3 bought for 100", kBasis, Tx(2, 3, 40), Holding(3, float(100.0 / 3)),
       99.99999618530273, "100.00"},
      {"types without a proposal", kBasis, Tx(3, 3, 40, 1, 1), Holding(3, 10), 0, "0.00"},
      {"sell 3 at 40 with basis 99.99999618530273",
       kProfit,
       Tx(2, 3, 40, 0, 0, 99.99999618530273),
       {},
       20.000003814697266,
       "20.00"},
      {"sell 10 at 25.5, costs 9.95 and 0.10, basis 200",
       kProfit,
       Tx(2, 10, 25.5, 9.95f, 0.1f, 200),
       {},
       44.95000018924475,
       "44.95"},
      {"a loss", kProfit, Tx(2, 1, 90, 0, 0, 100), {}, -10, "-10.00"},
      // The zero band is the single 0.004999999888241291, compared strictly.
      {"0.004 is cut", kProfit, Tx(2, 1, 100.004, 0, 0, 100), {}, 0, "0.00"},
      {"-0.004 is cut", kProfit, Tx(2, 2, 50, 0.004f, 0, 100), {}, 0, "0.00"},
      {"0.005 stays", kProfit, Tx(2, 1, 0.005), {}, 0.005, "0.01"},
      {"0.0049999999999954525 stays",
       kProfit,
       Tx(2, 1, 100.005, 0, 0, 100),
       {},
       0.0049999999999954525,
       "0.00"},
  };
  for (const Case& c : cases) {
    const double got = c.kind == kBasis ? ProposeBasis(c.log, c.stock) : ProposeProfitLoss(c.log);
    // Where 0 is expected, a negative zero fails as well, so the loss of 0.004 has to come out as
    // plain 0.
    EXPECT_EQ(Bits(got), Bits(c.expected)) << c.what << ": got " << got;
    EXPECT_EQ(console::FormatNumber(kAmountPicture, got), c.shown) << c.what;
  }
  char printed[32];
  std::snprintf(printed, sizeof printed, "%.16g", ProposeBasis(cases[0].log, {}));
  EXPECT_STREQ(printed, "1222.449999809265");
}

// The limit applies to the rounded text, which has 11 places: 99999999.996 is below 100000000 but
// rounds up to it and needs a twelfth. A minus sign takes one of the places, so negative amounts
// run out a digit earlier, at -9999999.99.
TEST(CalcTest, BasisProposalMustFitEightPlacesBeforeThePoint) {
  struct Case {
    double proposal;
    bool fits;
  } cases[] = {
      {99999999.99, true},   {99999999.996, false}, {100000000, false}, {-9999999.99, true},
      {-9999999.996, false}, {-10000000, false},    {0, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BasisProposalFits(c.proposal), c.fits) << std::fixed << c.proposal;
    // The text is 11 characters exactly when the proposal fits, which ties the two functions
    // together; 0 shows that short amounts are padded to the full width.
    EXPECT_EQ(ProposalText(c.proposal).size() == 11, c.fits) << std::fixed << c.proposal;
  }
}

TEST(CalcTest, OversellRefusedOnlyInModeTwoBeyondTheTolerance) {
  // Modes 1 and 3 pass even with 500 shares sold against 100 or none, so the refusals depend on
  // the mode as well as on the type and the excess.
  struct Case {
    int mode;
    int type;
    double shares;
    double owned;
    bool refused;
  } cases[] = {
      {2, 2, 100, 100, false},
      // 100.000009 - 100 = 9.000000005698894e-06, under the single 0.00001.
      {2, 2, 100.000009, 100, false},
      // 100.00001 - 100 = 1.0000000003174137e-05, over it.
      {2, 2, 100.00001, 100, true},
      {2, 4, 100.00001, 100, true},
      // Above the single 0.00001 but below the double 0.00001.
      {2, 2, 9.9999999e-06, 0, true},
      {2, 2, 1, 0, true},
      {1, 2, 500, 100, false},  // changing a logged sale
      {3, 2, 500, 0, false},    // the first transactions of a new security
      {3, 4, 500, 0, false},
      {2, 1, 500, 100, false},  // only sales and disposals are checked
      {2, 3, 500, 100, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CheckOversell(c.mode, Tx(c.type, c.shares, 0), Holding(c.owned, 0)), c.refused)
        << "mode " << c.mode << " type " << c.type << " shares " << c.shares << " owned "
        << c.owned;
  }
  // The count is right-aligned in 14 places with four decimals, so 12.5 has seven spaces before
  // it.
  EXPECT_EQ(SharesOwnedHint(Holding(12.5, 0)), "       12.5000 Shares Currently Owned");
}

TEST(CalcTest, AmountLimitIsInclusiveAndOnlyAbove) {
  Program p;
  // The limit is read from the program's tables, so the test sets its own. The comparison keeps
  // the sign: -1e15 is far larger in size than the limit and still passes.
  p.tables.amount_limit = 9999999999.0;
  EXPECT_FALSE(AboveAmountLimit(p, 9999999999.0));
  EXPECT_TRUE(AboveAmountLimit(p, 9999999999.5));
  EXPECT_FALSE(AboveAmountLimit(p, -1e15));
}

// Spaces are skipped wherever they stand, so "12 5" reads as 125. Reading ends at the first
// character that cannot continue the number, such as a second point or a minus after a digit, and
// what was read so far counts; with no digits read the value is 0, and for a lone "-" that is not
// -0.
TEST(CalcTest, ValueOfTextReadsWhatANumberFieldHolds) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"", 0},
      {"   ", 0},
      {"12.5", 12.5},
      {"    1222.45", 1222.45},
      {"1222.45    ", 1222.45},
      {"-3", -3},
      {"-", 0},
      {".", 0},
      {".5", 0.5},
      {"7.", 7},
      {"1.2.3", 1.2},
      {"12 5", 125},
      {"3-4", 3},
      {"%100000000.00", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Bits(ValueOfText(c.text)), Bits(c.value)) << '"' << c.text << '"';
  }
}

TEST(CalcTest, ClearUnusedFieldsByMomentAndType) {
  using M = ClearMoment;
  struct Case {
    M moment;
    int type;
    bool dividend_labels;
    // Filled in this order by the tables below; {} means that nothing is cleared.
    ClearedFields cleared;  // shares, commission, other costs, basis, profit, category
  };
  // On the shares row the type alone decides: 5 to 8 lose shares and costs, 7 and 8 also the
  // basis, and 8 keeps its profit or dividend amount. When a type is chosen, the labels shown
  // before matter too: moving between a dividend and another type clears amount and category,
  // since both change meaning, while 8 chosen under dividend labels keeps them.
  const Case cases[] = {
      {M::kSharesRow, 1, false, {}},
      {M::kSharesRow, 4, false, {}},
      {M::kSharesRow, 5, false, {true, true, true, false, true, false}},
      {M::kSharesRow, 6, false, {true, true, true, false, true, false}},
      {M::kSharesRow, 7, false, {true, true, true, true, true, false}},
      {M::kSharesRow, 8, true, {true, true, true, true, false, false}},
      {M::kTypeChosen, 1, false, {false, false, false, false, true, false}},
      {M::kTypeChosen, 3, false, {false, false, false, false, true, false}},
      {M::kTypeChosen, 2, false, {}},
      {M::kTypeChosen, 4, false, {}},
      {M::kTypeChosen, 2, true, {false, false, false, false, true, true}},   // from a dividend
      {M::kTypeChosen, 8, false, {false, false, false, false, true, true}},  // to a dividend
      {M::kTypeChosen, 8, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "moment " << int(c.moment) << " type " << c.type
                                    << " labels " << c.dividend_labels);
    // Each field starts with a non-zero value or a letter, so that a clearing, or one that was
    // wrongly left out, can be seen in the record.
    LogRecord log = Tx(c.type, 5, 6, 1.5f, 2.5f, 30);
    log.profit_or_dividend = 7;
    log.category.Set("L");
    const ClearedFields got = ClearUnusedFields(log, c.moment, c.dividend_labels);
    EXPECT_EQ(got.shares, c.cleared.shares);
    EXPECT_EQ(got.commission, c.cleared.commission);
    EXPECT_EQ(got.other_costs, c.cleared.other_costs);
    EXPECT_EQ(got.basis, c.cleared.basis);
    EXPECT_EQ(got.profit_or_dividend, c.cleared.profit_or_dividend);
    EXPECT_EQ(got.category, c.cleared.category);
    // The log holds 0 (or a space) exactly where a field was reported cleared.
    EXPECT_EQ(log.shares, c.cleared.shares ? 0 : 5);
    EXPECT_EQ(log.commission, c.cleared.commission ? 0 : 1.5f);
    EXPECT_EQ(log.other_costs, c.cleared.other_costs ? 0 : 2.5f);
    EXPECT_EQ(log.basis, c.cleared.basis ? 0 : 30);
    EXPECT_EQ(log.profit_or_dividend, c.cleared.profit_or_dividend ? 0 : 7);
    EXPECT_EQ(log.category.View(), c.cleared.category ? " " : "L");
    // The price has no flag in the result and must survive in all the cases.
    EXPECT_EQ(log.price, 6);
  }
  // A BUY with no profit/loss has nothing to clear.
  LogRecord buy = Tx(1, 5, 6);
  // The same moment and type report a clearing in the table above, where the field held 7; the
  // flag therefore tells that a value was removed, not just that the type has no use for the
  // field.
  EXPECT_FALSE(ClearUnusedFields(buy, ClearMoment::kTypeChosen, false).profit_or_dividend);
}

TEST(CalcTest, ReinvestmentDividendTakesTheBasisAsShown) {
  const store::PackedDate date = store::PackedDate::Pack(2001, 3, 15);
  // ENTER on the proposal keeps the unrounded basis in the BUY; the dividend
  // takes the two-decimal text of the field.
  const double basis = ProposeBasis(Tx(1, 100, 12.125, 9.95f), {});
  // The basis is 1222.4499998092651 but its text reads 1222.45, and the dividend must be the
  // double nearest to that text.
  LogRecord dividend = ReinvestmentDividend(date, ProposalText(basis));
  EXPECT_EQ(Bits(dividend.profit_or_dividend), Bits(1222.45));
  EXPECT_EQ(dividend.type, store::kCashDividend);
  EXPECT_EQ(dividend.date, date);
  EXPECT_EQ(dividend.category.View(), "O");
  EXPECT_EQ(dividend.shares, 0);
  EXPECT_EQ(dividend.price, 0);
  EXPECT_EQ(dividend.basis, 0);
  EXPECT_EQ(dividend.commission, 0);
  // Unused text fields are spaces over their full width, 40 for the notes and 17 for the reserved
  // bytes.
  EXPECT_EQ(dividend.notes.View(), std::string(40, ' '));
  EXPECT_EQ(dividend.reserved.View(), std::string(17, ' '));
  // A typed basis is taken as typed.
  EXPECT_EQ(ReinvestmentDividend(date, "1300").profit_or_dividend, 1300);
}

// Adds nothing to the base fixture, which supplies the program, the key queue and the screen
// readers; the name just groups the screen tests.
class CalcScreenTest : public testing_support::ProgramTest {};

TEST_F(CalcScreenTest, RecordedSummaryOfAPurchaseAndOfASale) {
  struct Case {
    const char* what;
    LogRecord recorded;
    double shares_owned, latest_price, total_basis;
    const char* row18;
    const char* row19;
  };
  // The result is the current value less the total basis still held: 100 x 12.125 - 1222.45 is a
  // loss of 9.95. For the sale, proceeds are 40 x 15 less 9.95 and 0.05, or 590, but the profit of
  // 160 is 60 x 15 - 740 for the remaining shares, not 590 less the sale's own basis of 500.
  const Case cases[] = {
      {"purchase", Tx(1, 100, 12.125, 9.95f, 0, 1222.45), 100, 12.125, 1222.4499998092651,
       "│  Number of shares:        100.0000     Current Value:       $1,212.50  │",
       "│  Latest Price:            $12.1250     Loss:                   -$9.95  │"},
      {"sale", Tx(2, 40, 15, 9.95f, 0.05f, 500), 60, 15, 740,
       "│  Number of shares:         60.0000     Current Value:         $900.00  │",
       "│  Proceeds of Sale:         $590.00     Profit:                $160.00  │"},
      {"no price", Tx(1, 10, 0, 0, 0, 100), 10, 0, 100,
       "│  Number of shares:         10.0000     Current Value:           $0.00  │",
       "│  Latest Price:             $0.0000     Loss:                 -$100.00  │"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The summary takes its holding figures from the current stock record, so all three are set
    // before each call; the program is shared by the cases and would otherwise keep the previous
    // ones.
    p->store.current_stock_record.shares_owned = c.shares_owned;
    p->store.current_stock_record.latest_price = c.latest_price;
    p->store.current_stock_record.total_basis = c.total_basis;
    entry::RecordedSummary(*p, c.recorded);
    EXPECT_EQ(At(16, 16, 48), "Log successfully recorded.  Selected new values:");
    EXPECT_EQ(Attr(16, 16), console::Attribute(p->con.screen.colours.prompt, 1));
    EXPECT_EQ(At(15, 4, 74), "┌" + testing_support::Repeat("─", 72) + "┐");
    EXPECT_EQ(At(18, 4, 74), c.row18);
    EXPECT_EQ(At(19, 4, 74), c.row19);
    EXPECT_EQ(At(20, 4, 74), "└" + testing_support::Repeat("─", 72) + "┘");
  }
}

TEST_F(CalcScreenTest, AmountErrorShowsTheErrorBoxAndWaitsForAKey) {
  // Puts the cursor at a known place, so that the last two checks can tell that it is there again
  // after the box.
  console::MoveCursor(p->con, 6, 48);
  // The key is queued before the call because the call does not return until it has one.
  Push({testing_support::Char('x')});
  entry::ShowAmountError(*p);
  // A fatal assertion, since the checks below index waits[0], the screen as it stood while the
  // program waited for the key.
  ASSERT_EQ(waits.size(), 1u);
  EXPECT_EQ(fake.beeps, 1);
  EXPECT_EQ(At(waits[0], 19, 2, 21), "┌[ERROR ERROR ERROR]─");
  EXPECT_EQ(At(waits[0], 22, 12, 57), " This transaction is too big for this program to handle. ");
  // The cell arrays count from 0 while At counts from 1: [21][12] is row 22, column 13, the first
  // letter of the message after its leading space.
  EXPECT_EQ(waits[0].cells[21][12].attr, console::Attribute(p->con.screen.colours.prompt, 1));
  EXPECT_EQ(At(waits[0], 25, 2, 78), "└" + testing_support::Repeat("─", 76) + "┘");
  EXPECT_EQ(p->con.screen.image.cursor_row, 6);
  EXPECT_EQ(p->con.screen.image.cursor_col, 48);
}

}  // namespace
}  // namespace book
