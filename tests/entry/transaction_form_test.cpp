// The transaction form driven by keys: the row order of every type, the
// proposals and their TAB recalculation, the reinvestment's two logs, the
// oversell check by mode, changing a log, and what reaches the files (the
// logs and the main record, bit for bit) or does not.
#include "entry/transaction_form.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "console/format.h"
#include "console/picklist.h"
#include "support/program_fixture.h"

namespace entry {
namespace {

using store::LogRecord;
using store::PackedDate;
using store::StockRecord;
using testing_support::Char;
using testing_support::kKeyDel;
using testing_support::kKeyDown;
using testing_support::kKeyEnter;
using testing_support::kKeyEsc;
using testing_support::kKeyTab;
using testing_support::kKeyUp;
using testing_support::ProgramTest;

PackedDate D(int month, int day, int year) {
  return PackedDate::Pack(year, month, day);
}

uint64_t Bits(double x) {
  return std::bit_cast<uint64_t>(x);
}

// The number of screen cells a UTF-8 text takes.
int Cells(std::string_view utf8) {
  int n = 0;
  for (char ch : utf8)
    if ((uint8_t(ch) & 0xC0) != 0x80) ++n;
  return n;
}

// The screen image shows text at (row, col).
#define EXPECT_AT(image, row, col, text) EXPECT_EQ(At(image, row, col, Cells(text)), text)

class TransactionFormTest : public ProgramTest {
 protected:
  // A fresh directory and program, for each case of a table.
  void Fresh() {
    TearDown();
    SetUp();
    waits.clear();
    fake.keys.clear();
    fake.beeps = 0;
  }

  // The security ACME CORP (ACM) with its holding and logs, made the current
  // security as the menu leaves it.
  void AddSecurity(double owned = 0, double total_basis = 0, float basis_per_share = 0,
                   const std::vector<LogRecord>& logs = {}, float dividend_rate = 0) {
    StockRecord r = Stock("ACME CORP", "ACM");
    r.shares_owned = owned;
    r.total_basis = total_basis;
    r.basis_per_share = basis_per_share;
    r.dividend_rate = dividend_rate;
    r.number_of_logs = int16_t(logs.size());
    if (!logs.empty()) {
      r.latest_price = logs.back().price;
      r.latest_price_date = logs.back().date;
      WriteLogs("ACM", logs);
    }
    p->store.current_stock_number = AddStock(r);
    p->store.current_stock_record = r;
  }

  void Field(std::string_view text) {
    Type(text);
    Push({kKeyEnter});
  }
  // Empties the field being edited, then types text and ENTER.
  void Replace(std::string_view text) {
    for (int i = 0; i < 15; ++i) Push({kKeyDel});
    Field(text);
  }
  void Enters(int n) {
    for (int i = 0; i < n; ++i) Push({kKeyEnter});
  }

  std::vector<LogRecord> Logs() const {
    const auto bytes = FileBytes("ACM.LOG");
    std::vector<LogRecord> logs(bytes.size() / LogRecord::kSize);
    for (size_t i = 0; i < logs.size(); ++i)
      store::Decode(bytes.data() + i * LogRecord::kSize, logs[i]);
    return logs;
  }
  StockRecord StockOnDisk() const {
    StockRecord r;
    store::ReadStock(p->store, 1, r);
    return r;
  }
  static std::vector<uint8_t> Bytes(const LogRecord& r) {
    std::vector<uint8_t> out(LogRecord::kSize);
    store::Encode(r, out.data());
    return out;
  }

  // The row the form is on at a key wait: the highlighted "ALL DONE" box is
  // row 15, else the row of the cursor.
  int RowOf(const host::ScreenImage& w) const {
    return w.cells[15][35].attr == p->con.screen.colours.highlight ? 15 : w.cursor_row;
  }
  // The index of the first key wait from `from` whose screen shows text.
  size_t WaitShowing(int row, int col, std::string_view text, size_t from = 0) {
    for (size_t i = from; i < waits.size(); ++i)
      if (At(waits[i], row, col, Cells(text)) == text) return i;
    ADD_FAILURE() << "no key wait showed \"" << text << "\" at (" << row << "," << col << ")";
    return waits.size() - 1;
  }
  uint8_t Highlight() const { return p->con.screen.colours.highlight; }
  uint8_t PromptAttr() const {
    return console::Attribute(p->con.screen.colours.prompt, p->con.screen.colours.background);
  }
};

// Every type forward with ENTER, then back with the up-arrow from "ALL
// DONE" to the date, where the up-arrow stays; the rows are where the form
// waited for each key, from the ENTER that ends the type code on.
TEST_F(TransactionFormTest, RowOrderOfEveryTypeBothWays) {
  struct Case {
    char code;
    const char* forward;   // ENTER at each of these rows, the up-arrow at the last
    const char* backward;  // the up-arrow at each, ESCAPE at the last
  };
  const Case cases[] = {
      {'1', "5 6 7 8 9 10 12 13 15", "13 12 10 9 8 7 6 5 4 4"},
      {'2', "5 6 7 8 9 10 11 12 13 14 15", "14 13 12 11 10 9 8 7 6 5 4 4"},
      {'3', "5 6 7 8 9 10 12 13 15", "13 12 10 9 8 7 6 5 4 4"},
      {'4', "5 6 7 8 9 10 11 12 13 15", "13 12 11 10 9 8 7 6 5 4 4"},
      {'5', "5 7 10 12 13 15", "13 12 10 7 5 4 4"},
      {'6', "5 7 10 12 13 15", "13 12 10 7 5 4 4"},
      {'7', "5 7 12 13 15", "13 12 7 5 4 4"},
      {'8', "5 7 11 13 14 15", "14 13 11 7 5 4 4"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string("type code ") + k.code);
    Fresh();
    AddSecurity();
    const auto count = [](const char* rows) {
      std::istringstream in(rows);
      int n = 0;
      for (int row; in >> row;) ++n;
      return n;
    };
    Push({kKeyEnter});  // the stock pick list
    Type("01/02/2020");
    Push({kKeyEnter, Char(k.code)});
    Enters(count(k.forward) - 1);
    for (int i = 0; i < count(k.backward); ++i) Push({kKeyUp});
    Push({kKeyEsc});
    EnterTransaction(*p, kNewTransaction);

    std::string rows;
    for (size_t i = 13; i < waits.size(); ++i)
      rows += (rows.empty() ? "" : " ") + std::to_string(RowOf(waits[i]));
    EXPECT_EQ(rows, std::string(k.forward) + " " + k.backward);
    EXPECT_TRUE(fake.keys.empty());
    EXPECT_TRUE(p->con.keys.abort);
    EXPECT_TRUE(Logs().empty());
  }
}

TEST_F(TransactionFormTest, PurchaseRecordedWithItsProposedBasis) {
  AddSecurity();
  Push({kKeyEnter});
  Field("01/02/2020");
  Field("1");
  Field("100");
  Field("12.125");
  Field("9.95");
  Enters(2);  // other costs, then the basis proposal accepted
  Push({kKeyEnter});
  Field("FIRST LOT");
  Enters(2);  // ALL DONE, the confirmation
  Push({Char('x')});
  EnterTransaction(*p, kNewTransaction);
  EXPECT_TRUE(fake.keys.empty());

  const host::ScreenImage& form = waits[1];
  EXPECT_AT(form, 1, 1, "┌[ENTERING NEW LOG NUMBER 1]──");
  EXPECT_AT(form, 2, 36, "ACME CORP");
  EXPECT_AT(form, 4, 10, "TRANSACTION DATE (MM/DD/YYYY):");
  EXPECT_AT(form, 11, 10, "PROFIT OR LOSS (use minus sign):");
  EXPECT_AT(form, 14, 10, "CAPITAL GAIN:");
  EXPECT_AT(form, 16, 34, "│ ALL DONE │");
  EXPECT_AT(form, 19, 2, "┌[DATE FORMATS]─");

  const size_t proposal = WaitShowing(19, 2, "┌[BASIS CALCULATION]");
  EXPECT_EQ(RowOf(waits[proposal]), 10);
  EXPECT_AT(waits[proposal], 10, 48, "1222.45        ");
  EXPECT_EQ(waits[proposal].cells[9][47].attr, Highlight());
  EXPECT_EQ(waits[proposal].cells[9][61].attr, Highlight());
  EXPECT_AT(waits[proposal], 20, 63, "     $1,222.45");

  LogRecord expected;
  expected.date = D(1, 2, 2020);
  expected.type = store::kBuy;
  expected.shares = 100;
  expected.price = 12.125;
  expected.commission = 9.95f;
  expected.basis = 1222.4499998092651;  // the unrounded proposal
  expected.notes.Set("FIRST LOT");
  EXPECT_EQ(FileBytes("ACM.LOG"), Bytes(expected));

  const StockRecord stock = StockOnDisk();
  EXPECT_EQ(stock.shares_owned, 100);
  EXPECT_EQ(Bits(stock.total_basis), Bits(1222.4499998092651));
  EXPECT_EQ(stock.basis_per_share, float(1222.4499998092651 / 100));
  EXPECT_EQ(stock.number_of_logs, 1);
  EXPECT_EQ(stock.latest_price, 12.125);
  EXPECT_EQ(stock.latest_price_date, D(1, 2, 2020));

  const host::ScreenImage& summary = waits.back();
  EXPECT_AT(summary, 16, 16, "Log successfully recorded.  Selected new values:");
  EXPECT_AT(summary, 18, 7, "Number of shares:        100.0000");
  EXPECT_AT(summary, 19, 7, "Latest Price:            $12.1250");
  EXPECT_AT(summary, 21, 1, "├──");
  EXPECT_AT(summary, 22, 14, " Hit SPACE BAR for another transaction for this stock.");
  EXPECT_AT(summary, 23, 20, " Hit ESCAPE to see this stock's main file.");
  EXPECT_AT(summary, 24, 20, " Hit any other key to return to the menu.");
  EXPECT_EQ(summary.cells[21][13].attr, console::Attribute(1, 15));
  EXPECT_TRUE(p->store.stock_list_stale);
  EXPECT_FALSE(p->show_main_record);
  EXPECT_FALSE(p->con.keys.abort);
  EXPECT_EQ(p->entry.previous_transaction_date, D(1, 2, 2020));
}

// Dates of 2027 (packed above 0xFC00) and from 2028 on (day numbers, packed
// below them) are entered, ordered and listed like any others; a day after
// 11/08/2072 is refused with the reason.
TEST_F(TransactionFormTest, DatesThrough2072) {
  AddSecurity(10, 100, 10, {Log(1, D(12, 31, 2026), 10, 10, 100)});
  Push({kKeyEnter});
  Field("11/09/2072");
  Push({Char('x')});  // the message
  Field("3/1/30");    // 2030: two-digit years reach ten years past today
  Field("1");
  Field("5");
  Field("20");
  Enters(3);          // commission, other costs, the basis proposal
  Enters(4);          // certificate, notes, ALL DONE, the confirmation
  Push({Char(' ')});  // another transaction, on the last day
  Field("11/08/2072");
  Field("1");
  Field("5");
  Field("30");
  Enters(7);
  Push({Char(' ')});  // and one dated before the others
  Field("12/31/27");
  Field("1");
  Field("5");
  Field("15");
  Enters(7);
  Push({Char('x')});
  EnterTransaction(*p, kNewTransaction);
  EXPECT_TRUE(fake.keys.empty());

  const size_t late = WaitShowing(4, 68, "DATES END ON");
  EXPECT_AT(waits[late], 5, 68, "11/08/2072");
  EXPECT_AT(waits[late + 1], 4, 68, "            ");  // blanked after the key
  EXPECT_AT(waits[late + 1], 5, 68, "          ");
  WaitShowing(4, 59, "Hit / for 03/01/2030");
  WaitShowing(4, 59, "Hit / for 11/08/2072");

  const std::vector<LogRecord> logs = Logs();
  ASSERT_EQ(logs.size(), 4u);
  EXPECT_EQ(logs[0].date, D(12, 31, 2026));
  EXPECT_EQ(logs[1].date.value, 0xFF7E);
  EXPECT_EQ(logs[2].date.value, 0x0D96);
  EXPECT_EQ(logs[3].date.value, 0xFFFF);
  const StockRecord stock = StockOnDisk();
  EXPECT_EQ(stock.number_of_logs, 4);
  EXPECT_EQ(stock.shares_owned, 25);
  // The latest price is that of the latest day, not of the last entered.
  EXPECT_EQ(stock.latest_price, 30);
  EXPECT_EQ(stock.latest_price_date, D(11, 8, 2072));

  // The log list shows them in date order.
  waits.clear();
  Push({kKeyEsc});
  console::PickLog(p->con, p->store, p->lists, "DISPLAY");
  EXPECT_AT(waits.back(), 5, 10, "12/31/2026");
  EXPECT_AT(waits.back(), 6, 10, "12/31/2027");
  EXPECT_AT(waits.back(), 7, 10, "03/01/2030");
  EXPECT_AT(waits.back(), 8, 10, "11/08/2072");
}

// Buying 3 shares for a typed basis of 100 gives a basis per share of
// 33.333332 (single); selling the 3 with both proposals accepted brings the
// holding to exactly nothing.
TEST_F(TransactionFormTest, SaleWithBothProposalsAcceptedEmptiesTheHolding) {
  AddSecurity();
  Push({kKeyEnter});
  Field("01/02/2020");
  Field("1");
  Field("3");
  Enters(3);          // price, commission, other costs
  Push({Char('1')});  // not ENTER at the proposal: the field opens on it
  Replace("100");     // the basis typed instead
  Enters(4);          // certificate, notes, ALL DONE, confirmation
  Push({Char(' ')});  // another transaction
  Field("01/03/2020");
  Field("2");
  Field("3");
  Field("40");
  Enters(4);  // commission, other costs, basis and profit/loss proposals
  Enters(2);  // certificate, notes
  Field("l");
  Enters(2);
  Push({kKeyEsc});  // to this stock's main file
  EnterTransaction(*p, kNewTransaction);
  EXPECT_TRUE(fake.keys.empty());

  const size_t hint = WaitShowing(4, 59, "Hit / for 01/02/2020");
  EXPECT_EQ(waits[hint].cells[3][58].attr, PromptAttr());
  const size_t owned = WaitShowing(24, 20, "        3.0000 Shares Currently Owned", hint);
  EXPECT_EQ(RowOf(waits[owned]), 6);
  const size_t basis = WaitShowing(19, 2, "┌[BASIS CALCULATION]", owned);
  EXPECT_AT(waits[basis], 10, 48, "100.00");
  EXPECT_EQ(waits[basis].cells[9][47].attr, Highlight());
  const size_t profit = WaitShowing(19, 2, "┌[PROFIT/LOSS CALCULATION]", basis);
  EXPECT_AT(waits[profit], 11, 48, "20.00");
  EXPECT_EQ(waits[profit].cells[10][47].attr, Highlight());
  EXPECT_AT(waits.back(), 19, 7, "Proceeds of Sale:         $120.00");

  const std::vector<LogRecord> logs = Logs();
  ASSERT_EQ(logs.size(), 2u);
  EXPECT_EQ(logs[0].basis, 100);
  EXPECT_EQ(Bits(logs[1].basis), Bits(99.99999618530273));
  EXPECT_EQ(Bits(logs[1].profit_or_dividend), Bits(20.000003814697266));
  EXPECT_EQ(logs[1].category.View(), "L");
  EXPECT_EQ(logs[1].date, D(1, 3, 2020));

  const StockRecord stock = StockOnDisk();
  EXPECT_EQ(Bits(stock.shares_owned), Bits(0.0));
  EXPECT_EQ(Bits(stock.total_basis), Bits(0.0));
  EXPECT_EQ(stock.basis_per_share, 0.0f);
  EXPECT_EQ(stock.number_of_logs, 2);
  EXPECT_TRUE(p->show_main_record);
  EXPECT_FALSE(p->con.keys.abort);
}

// Changing the shares after the proposals leaves basis and profit/loss as
// they were until TAB asks for new ones.
TEST_F(TransactionFormTest, TabRecalculatesTheProposals) {
  AddSecurity(10, 50, 5, {Log(1, D(1, 1, 2020), 10, 5, 50)});
  Push({kKeyEnter});
  Field("02/01/2020");
  Field("2");
  Field("4");
  Field("10");
  Enters(4);  // commission, other costs, both proposals (20.00 and 20.00)
  for (int i = 0; i < 6; ++i) Push({kKeyUp});  // certificate back to the shares
  Replace("2");
  Enters(3);          // price, commission, other costs
  Push({kKeyTab});    // the basis: a new proposal
  Push({kKeyEnter});  // 10.00 accepted
  Push({kKeyTab});    // the profit/loss: a new proposal
  Push({kKeyEnter});  // 10.00 accepted
  Enters(5);          // certificate, notes, category, ALL DONE, confirmation
  Push({Char('x')});
  EnterTransaction(*p, kNewTransaction);
  EXPECT_TRUE(fake.keys.empty());

  const size_t first = WaitShowing(19, 2, "┌[BASIS CALCULATION]");
  const size_t stale = WaitShowing(24, 24, "HIT TAB TO RECALCULATE THE BASIS", first + 3);
  EXPECT_AT(waits[stale], 10, 48, "20.00");
  const size_t again = WaitShowing(19, 2, "┌[BASIS CALCULATION]", stale);
  EXPECT_AT(waits[again], 10, 48, "10.00 ");
  const size_t profit = WaitShowing(24, 23, "HIT TAB TO RECALCULATE PROFIT/LOSS", again);
  EXPECT_AT(waits[profit], 11, 48, "20.00");

  const std::vector<LogRecord> logs = Logs();
  ASSERT_EQ(logs.size(), 2u);
  EXPECT_EQ(logs[1].shares, 2);
  EXPECT_EQ(logs[1].basis, 10);
  EXPECT_EQ(logs[1].profit_or_dividend, 10);
  EXPECT_EQ(StockOnDisk().shares_owned, 8);
  EXPECT_EQ(StockOnDisk().total_basis, 40);
}

// Code 9: a BUY, then a CASH DIVIDEND of the same date whose amount is the
// purchase's basis as shown; its type cannot be changed.
TEST_F(TransactionFormTest, ReinvestmentRecordsABuyAndItsDividend) {
  AddSecurity();
  Push({kKeyEnter});
  Field("03/15/2021");
  Field("9");
  Field("100");
  Field("12.125");
  Field("9.95");
  Enters(6);          // other costs, proposal, certificate, notes, ALL DONE, confirmation
  Push({Char('x')});  // on to the dividend
  for (int i = 0; i < 4; ++i) Push({kKeyUp});  // type of dividend up to the type code
  Field("3");                                  // still a CASH DIVIDEND, with a beep
  Enters(6);  // price, amount, notes, type of dividend, ALL DONE, confirmation
  Push({Char('x')});
  EnterTransaction(*p, kNewTransaction);
  EXPECT_TRUE(fake.keys.empty());

  const size_t buy = WaitShowing(5, 48, "9   BUY (DIVIDEND REINVESTMENT)");
  EXPECT_EQ(waits[buy].cells[4][57].attr, PromptAttr());
  const size_t complete =
      WaitShowing(23, 8, " Hit any key to complete the associated CASH DIVIDEND transaction.", buy);
  const host::ScreenImage& second = waits[complete + 1];
  EXPECT_EQ(RowOf(second), 14);
  EXPECT_AT(second, 1, 3, "ENTERING NEW LOG NUMBER 2");
  EXPECT_AT(second, 5, 48, "8   CASH DIVIDEND (REINVESTED)");
  EXPECT_AT(second, 11, 10, "AMOUNT OF CASH DIVIDEND RECEIVED:     1222.45");
  EXPECT_EQ(second.cells[10][9].attr, PromptAttr());
  EXPECT_AT(second, 14, 10, "TYPE OF DIVIDEND:                     O");
  EXPECT_AT(second, 19, 2, "┌[DIVIDEND CATEGORIES]");
  EXPECT_AT(waits[complete + 2], 19, 2, "┌[HOW TO ENTER DATA]─");  // under it
  EXPECT_AT(second, 6, 48, "          ");
  const size_t type_row = WaitShowing(20, 15, "You can't change this transaction.", complete);
  EXPECT_EQ(RowOf(waits[type_row]), 5);
  EXPECT_EQ(fake.beeps, 1);
  EXPECT_AT(waits[type_row + 2], 5, 48, "8   CASH DIVIDEND (REINVESTED)");
  EXPECT_AT(waits.back(), 22, 14, " Hit SPACE BAR for another transaction for this stock.");

  const std::vector<LogRecord> logs = Logs();
  ASSERT_EQ(logs.size(), 2u);
  EXPECT_EQ(logs[0].type, store::kBuy);
  EXPECT_EQ(Bits(logs[0].basis), Bits(1222.4499998092651));
  LogRecord dividend;
  dividend.date = D(3, 15, 2021);
  dividend.type = store::kCashDividend;
  dividend.profit_or_dividend = 1222.45;  // the basis as the field showed it
  dividend.category.Set("O");
  EXPECT_EQ(Bytes(logs[1]), Bytes(dividend));
  EXPECT_EQ(StockOnDisk().number_of_logs, 2);
  EXPECT_EQ(StockOnDisk().shares_owned, 100);
}

// Code 9 taken back (another code typed over it) leaves an ordinary
// transaction: no reinvestment mark and no dividend half after it.
TEST_F(TransactionFormTest, ReinvestmentCodeTakenBackIsAnOrdinaryBuy) {
  AddSecurity();
  Push({kKeyEnter});
  Field("03/15/2021");
  Field("9");
  Push({kKeyUp});  // from the shares back to the type
  Replace("1");
  Field("10");
  Field("5");
  Enters(7);  // commission, other costs, proposal, certificate, notes, ALL DONE, confirmation
  Push({Char('x')});
  EnterTransaction(*p, kNewTransaction);
  EXPECT_TRUE(fake.keys.empty());

  EXPECT_AT(waits.back(), 22, 14, " Hit SPACE BAR for another transaction for this stock.");
  EXPECT_AT(waits.back(), 5, 48, "1   BUY" + std::string(25, ' '));
  for (const auto& w : waits) {
    EXPECT_EQ(Row(w, 23).find("complete the associated"), std::string::npos);
  }
  const std::vector<LogRecord> logs = Logs();
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_EQ(logs[0].type, store::kBuy);
  EXPECT_EQ(logs[0].basis, 50);
}

// The dividend half recorded straight from its first field ends at the
// next-transaction prompt; escaped, it leaves the BUY recorded alone.
TEST_F(TransactionFormTest, DividendHalfRecordedOrEscaped) {
  for (const bool escape : {false, true}) {
    SCOPED_TRACE(escape ? "escaped" : "recorded");
    Fresh();
    AddSecurity();
    Push({kKeyEnter});
    Field("03/15/2021");
    Field("9");
    Field("10");
    Field("5");
    Enters(7);
    Push({Char('x')});
    if (escape) {
      Push({kKeyEsc});
    } else {
      Enters(3);  // type of dividend, ALL DONE, confirmation
      Push({Char('x')});
    }
    EnterTransaction(*p, kNewTransaction);
    EXPECT_TRUE(fake.keys.empty());

    const std::vector<LogRecord> logs = Logs();
    ASSERT_EQ(logs.size(), escape ? 1u : 2u);
    EXPECT_EQ(logs[0].type, store::kBuy);
    EXPECT_EQ(logs[0].basis, 50);
    if (!escape) {
      EXPECT_EQ(logs[1].profit_or_dividend, 50);
      EXPECT_AT(waits.back(), 22, 14, " Hit SPACE BAR for another transaction for this stock.");
    }
    EXPECT_EQ(StockOnDisk().number_of_logs, int(logs.size()));
    EXPECT_EQ(p->con.keys.abort, escape);
    EXPECT_FALSE(p->show_main_record);
  }
}

// Selling more than is owned is refused for new transactions of an existing
// security only; the shares owned are shown in modes 2 and 3.
TEST_F(TransactionFormTest, OversellRefusedOnlyInModeTwo) {
  struct Case {
    int mode;
    bool refused;
    bool owned_shown;
  };
  const Case cases[] = {
      {kChangeTransaction, false, false},
      {kNewTransaction, true, true},
      {kNewStockTransaction, false, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE("mode " + std::to_string(k.mode));
    Fresh();
    AddSecurity(100, 1000, 10,
                {Log(1, D(1, 1, 2020), 110, 10, 1100), Log(2, D(2, 1, 2020), 10, 12, 100)});
    if (k.mode == kChangeTransaction) {
      Push({Char('2'), kKeyEnter, Char('x')});  // log 2, the caution screen
      Enters(2);                                // its date and type as they are
      for (int i = 0; i < 15; ++i) Push({kKeyDel});
    } else {
      if (k.mode == kNewTransaction) Push({kKeyEnter});
      Field("03/01/2020");
      Field("2");
    }
    Field("100.00001");
    if (k.refused) Push({Char('x')});
    Push({kKeyEsc});
    EnterTransaction(*p, k.mode);
    EXPECT_TRUE(fake.keys.empty());

    const size_t shares = waits.size() - (k.refused ? 3 : 2);
    EXPECT_EQ(At(waits[shares], 24, 20, 37) == "      100.0000 Shares Currently Owned",
              k.owned_shown);
    const host::ScreenImage& next = waits[shares + 1];
    const std::string advisory = "You reported selling/disposing more shares than you own.";
    EXPECT_EQ(At(next, 21, 12, Cells(advisory)) == advisory, k.refused);
    EXPECT_EQ(RowOf(waits.back()), k.refused ? 6 : 7);
    EXPECT_EQ(Logs().size(), 2u);
  }
}

// A negative number of shares is refused at the shares row for the four
// types that carry shares, in every mode, and the row is typed again.
TEST_F(TransactionFormTest, NegativeSharesRefused) {
  struct Case {
    int mode;
    const char* type;
  };
  const Case cases[] = {
      {kNewStockTransaction, "1"}, {kNewStockTransaction, "2"}, {kNewStockTransaction, "3"},
      {kNewStockTransaction, "4"}, {kNewTransaction, "1"},      {kNewTransaction, "2"},
      {kChangeTransaction, ""},
  };
  const std::string message = "The number of shares cannot be negative.";
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.mode) + " type " + k.type);
    Fresh();
    AddSecurity(100, 1000, 10,
                {Log(1, D(1, 1, 2020), 110, 10, 1100), Log(2, D(2, 1, 2020), 10, 12, 100)});
    if (k.mode == kChangeTransaction) {
      Push({Char('1'), kKeyEnter, Char('x')});  // log 1, a purchase
      Enters(2);
      for (int i = 0; i < 15; ++i) Push({kKeyDel});
    } else {
      if (k.mode == kNewTransaction) Push({kKeyEnter});
      Field("03/01/2020");
      Field(k.type);
    }
    Field("-10");
    Push({Char('x')});  // the key the message waits for
    Replace("5");
    Push({kKeyEsc});
    const size_t before = waits.size();
    EnterTransaction(*p, k.mode);
    EXPECT_TRUE(fake.keys.empty());
    ASSERT_GT(waits.size(), before + 4);
    const size_t shown = WaitShowing(21, 20, message, before);
    EXPECT_EQ(fake.beeps, 1);
    EXPECT_EQ(RowOf(waits[shown + 1]), 6);  // the shares again, message gone
    EXPECT_NE(At(waits[shown + 1], 21, 20, Cells(message)), message);
    EXPECT_EQ(RowOf(waits.back()), 7);  // 5 shares taken: on to the price
    EXPECT_EQ(p->store.work_log_record.shares, 5.0);
    EXPECT_EQ(Logs().size(), 2u);
  }
}

TEST_F(TransactionFormTest, TypeCodesByMode) {
  struct Case {
    int mode;
    char code;
    bool accepted;
    const char* shown;  // row 5 from column 48 once accepted
  };
  const Case cases[] = {
      {kChangeTransaction, '9', false, ""},
      {kChangeTransaction, '0', false, ""},
      {kChangeTransaction, '8', true, "8   CASH DIVIDEND"},
      {kNewTransaction, '9', true, "9   BUY (DIVIDEND REINVESTMENT)"},
      {kNewTransaction, '.', false, ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string("mode ") + std::to_string(k.mode) + " code " + k.code);
    Fresh();
    AddSecurity(10, 100, 10, {Log(1, D(1, 1, 2020), 10, 10, 100)});
    if (k.mode == kChangeTransaction) {
      Push({kKeyEnter, Char('x'), kKeyEnter});  // log 1, the caution screen, its date
    } else {
      Push({kKeyEnter});
      Field("01/02/2020");
    }
    Field(std::string(1, k.code));
    Push({kKeyEsc});
    EnterTransaction(*p, k.mode);

    const host::ScreenImage& after = waits.back();
    EXPECT_EQ(RowOf(after), k.accepted ? (k.code == '8' ? 7 : 6) : 5);
    EXPECT_EQ(fake.beeps, k.accepted ? 0 : 1);
    if (k.accepted)
      EXPECT_EQ(At(after, 5, 48, int(std::string_view(k.shown).size())), k.shown);
    else
      EXPECT_EQ(At(after, 5, 48, 32), std::string(32, ' '));
    EXPECT_EQ(Logs().size(), 1u);
  }
}

TEST_F(TransactionFormTest, ChangingALogsDateMovesIt) {
  AddSecurity(30, 600, 20,
              {Log(1, D(1, 1, 2020), 10, 10, 100), Log(1, D(2, 1, 2020), 10, 20, 200),
               Log(1, D(3, 1, 2020), 10, 30, 300)});
  p->entry.previous_transaction_date = D(6, 1, 2020);
  Push({kKeyEnter, Char('x')});  // log 1, the caution screen
  for (int i = 0; i < 10; ++i) Push({kKeyDel});
  Field("04/01/2020");
  Enters(10);  // type to notes as they are, ALL DONE, confirmation
  Push({Char('x')});
  EnterTransaction(*p, kChangeTransaction);
  EXPECT_TRUE(fake.keys.empty());

  const host::ScreenImage& caution = waits[1];
  EXPECT_AT(caution, 4, 4, "┌[CAUTION ON LOG CHANGES]─");
  EXPECT_AT(caution, 8, 9, "The main stock file will be updated to reflect changes made in");
  EXPECT_AT(caution, 14, 9, "sales.  These recalculations are likely to be in error.");
  EXPECT_AT(caution, 20, 29, "Hit any key to continue.");
  const host::ScreenImage& form = waits[2];
  EXPECT_AT(form, 1, 1, "┌[CHANGING LOG NUMBER 1 OF 3]──");
  EXPECT_EQ(At(form, 4, 48, 32), "01/01/2020" + std::string(22, ' '));  // no shortcut here
  EXPECT_AT(form, 5, 48, "1   BUY ");
  EXPECT_AT(form, 6, 48, "10.0000 ");
  EXPECT_AT(form, 10, 48, "100.00 ");
  EXPECT_AT(waits.back(), 23, 19, "Change accepted.  Hit any key to continue.");

  const std::vector<LogRecord> logs = Logs();
  ASSERT_EQ(logs.size(), 3u);
  EXPECT_EQ(logs[0].date, D(2, 1, 2020));
  EXPECT_EQ(logs[1].date, D(3, 1, 2020));
  EXPECT_EQ(logs[2].date, D(4, 1, 2020));
  EXPECT_EQ(logs[2].price, 10);
  const StockRecord stock = StockOnDisk();
  EXPECT_EQ(stock.shares_owned, 30);
  EXPECT_EQ(stock.total_basis, 600);
  EXPECT_EQ(stock.number_of_logs, 3);
  EXPECT_EQ(stock.latest_price, 10);
  EXPECT_EQ(stock.latest_price_date, D(4, 1, 2020));
  EXPECT_EQ(p->entry.previous_transaction_date, D(6, 1, 2020));
  EXPECT_TRUE(p->store.stock_list_stale);
}

// Passing through every field of a logged transaction changes nothing, even
// for amounts whose picture text would not fit their field.
TEST_F(TransactionFormTest, ChangingWithoutEditsKeepsTheLogBitForBit) {
  LogRecord log = Log(1, D(5, 5, 2005), 100, 12.5, 123456789);
  log.commission = 12345.6f;  // 12345.599609375, "12345.5996" through its picture
  log.other_costs = 0.25f;
  log.notes.Set("NOTE");
  log.certificate_number.Set("C-1");
  AddSecurity(100, 123456789, float(1234567.89), {log});
  const std::vector<uint8_t> before = FileBytes("ACM.LOG");
  Push({kKeyEnter, Char('x')});
  Enters(11);
  Push({Char('x')});
  EnterTransaction(*p, kChangeTransaction);
  EXPECT_TRUE(fake.keys.empty());

  EXPECT_AT(waits[2], 8, 48, "12345.6 ");
  EXPECT_AT(waits[2], 10, 48, "123456789.00 ");
  EXPECT_EQ(FileBytes("ACM.LOG"), before);
  EXPECT_EQ(StockOnDisk().shares_owned, 100);
  EXPECT_EQ(StockOnDisk().total_basis, 123456789);
}

// The date field offers the previous transaction date: "/" first takes it,
// another character withdraws the offer; a bad date is asked for again.
TEST_F(TransactionFormTest, DateShortcutAndBadDate) {
  AddSecurity();
  p->entry.previous_transaction_date = D(3, 15, 2021);
  Push({kKeyEnter, Char('/'), Char('1'), kKeyUp});  // the shortcut, then back to the date
  Replace("04/01/2021");                            // once taken, "/" is a character again
  Push({kKeyEsc});
  EnterTransaction(*p, kNewTransaction);
  EXPECT_AT(waits[1], 4, 59, "Hit / for 03/15/2021");
  EXPECT_EQ(waits[1].cells[3][58].attr, PromptAttr());
  EXPECT_EQ(At(waits[2], 4, 48, 32), "03/15/2021" + std::string(22, ' '));
  EXPECT_EQ(RowOf(waits[2]), 5);
  EXPECT_EQ(At(waits[4], 4, 58, 22), std::string(22, ' '));  // no second offer
  EXPECT_AT(waits.back(), 4, 48, "04/01/2021");
  EXPECT_EQ(RowOf(waits.back()), 5);

  waits.clear();
  Push({kKeyEnter});
  Field("13/01/2020");
  Push({Char('x')});  // the BAD DATE message
  Field("1/2/21");
  Push({kKeyEsc});
  EnterTransaction(*p, kNewTransaction);
  EXPECT_TRUE(fake.keys.empty());
  EXPECT_AT(waits[1], 4, 59, "Hit / for ");
  EXPECT_EQ(At(waits[2], 4, 58, 22), std::string(22, ' '));  // withdrawn by the first digit
  const size_t bad = WaitShowing(4, 68, "BAD DATE");
  EXPECT_AT(waits[bad], 5, 68, "HIT A KEY");
  EXPECT_EQ(RowOf(waits[bad + 1]), 4);
  EXPECT_AT(waits[bad + 1], 4, 48, "          ");
  EXPECT_AT(waits.back(), 4, 48, "01/02/2021");
  EXPECT_EQ(p->entry.previous_transaction_date, D(1, 2, 2021));
  EXPECT_TRUE(Logs().empty());
}

TEST_F(TransactionFormTest, EscapeAtTheConfirmationRecordsNothing) {
  AddSecurity(10, 100, 10, {Log(1, D(1, 1, 2020), 10, 10, 100)});
  const std::vector<uint8_t> logs_before = FileBytes("ACM.LOG");
  const std::vector<uint8_t> stock_before = FileBytes("TAVREL.DAT");

  // New: an ENTER DATA, down from "ALL DONE" to the date and round again,
  // then a re-edit from the confirmation, then ESCAPE there.
  Push({kKeyEnter});
  Field("02/01/2020");
  Field("7");
  Field("25");
  Enters(2);
  Push({kKeyDown});
  Enters(6);
  Push({Char('n'), kKeyEnter, kKeyEsc, Char('x')});
  EnterTransaction(*p, kNewTransaction);
  EXPECT_TRUE(fake.keys.empty());
  size_t all_done = 0;
  while (all_done + 1 < waits.size() && RowOf(waits[all_done]) != 15) ++all_done;
  EXPECT_EQ(RowOf(waits[all_done + 1]), 4);  // the down-arrow from "ALL DONE"
  const size_t confirm = WaitShowing(16, 16, "Hit ENTER to record data.  Hit ESCAPE to ABORT");
  EXPECT_AT(waits[confirm], 17, 16, " Hit any other key to re-edit this transaction.");
  EXPECT_EQ(At(waits[confirm], 20, 3, 20), std::string(20, ' '));
  EXPECT_EQ(RowOf(waits[confirm + 1]), 15);
  EXPECT_AT(waits[confirm + 1], 19, 2, "┌[HOW TO ENTER DATA]─");
  EXPECT_AT(waits.back(), 19, 28, "==> Data NOT recorded <===");
  EXPECT_EQ(waits.back().cells[18][27].attr, PromptAttr());
  EXPECT_EQ(fake.beeps, 1);
  EXPECT_EQ(FileBytes("ACM.LOG"), logs_before);
  EXPECT_EQ(FileBytes("TAVREL.DAT"), stock_before);
  EXPECT_FALSE(p->store.stock_list_stale);

  // Change: ESCAPE at the confirmation leaves the log as it was.
  waits.clear();
  Push({kKeyEnter, Char('x')});
  Enters(10);
  Push({kKeyEsc, Char('x')});
  EnterTransaction(*p, kChangeTransaction);
  EXPECT_TRUE(fake.keys.empty());
  EXPECT_AT(waits.back(), 20, 18, "File NOT changed.  Hit any key to continue.");
  EXPECT_EQ(FileBytes("ACM.LOG"), logs_before);
  EXPECT_EQ(FileBytes("TAVREL.DAT"), stock_before);
}

// Too big an amount, or a proposed basis too wide for its field, ends the
// form with the error box and records nothing.
TEST_F(TransactionFormTest, AmountErrorEndsTheForm) {
  struct Case {
    const char* what;
    const char* shares;
    const char* price;
    int costs;  // commission and other costs passed with ENTER
  };
  const Case cases[] = {
      {"shares above the limit", "10000000000", nullptr, 0},
      {"price above the limit", "1", "10000000000", 0},
      {"proposal of 100,000,000", "1", "100000000", 2},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Fresh();
    AddSecurity();
    Push({kKeyEnter});
    Field("01/02/2020");
    Field("1");
    Field(k.shares);
    if (k.price) Field(k.price);
    Enters(k.costs);
    Push({Char('x')});
    EnterTransaction(*p, kNewTransaction);
    EXPECT_TRUE(fake.keys.empty());
    EXPECT_AT(waits.back(), 22, 13, "This transaction is too big for this program to handle.");
    EXPECT_TRUE(Logs().empty());
    EXPECT_TRUE(p->con.keys.abort);
  }
}

TEST_F(TransactionFormTest, ReceiveAdvisoryOncePerTransaction) {
  AddSecurity(0, 0, 0, {}, 1.5f);
  Push({kKeyEnter});
  Field("01/02/2020");
  Field("3");
  Push({Char('x'), kKeyUp});  // the advisory, then back to the type
  Field("3");
  Push({kKeyEsc});
  EnterTransaction(*p, kNewTransaction);
  EXPECT_TRUE(fake.keys.empty());

  const size_t advisory = WaitShowing(20, 10, "Is this transaction a stock split?");
  EXPECT_AT(waits[advisory], 19, 2, "┌[ADVISORY]─");
  EXPECT_EQ(RowOf(waits[advisory + 1]), 6);
  EXPECT_EQ(RowOf(waits.back()), 6);
  EXPECT_NE(At(waits.back(), 20, 10, 34), "Is this transaction a stock split?");
  EXPECT_EQ(fake.beeps, 1);
}

// Rows 11 and 14 follow the type: the dividend labels for a CASH DIVIDEND,
// the sale's labels otherwise; a dividend must have a known category.
TEST_F(TransactionFormTest, DividendLabelsAndCategory) {
  AddSecurity();
  Push({kKeyEnter});
  Field("01/02/2020");
  Field("8");
  Push({kKeyUp});  // from the price back over the shares to the type
  Field("2");
  Push({kKeyUp});
  Field("8");
  Push({kKeyEnter});
  Field("12.34");
  Push({kKeyEnter});
  Push({kKeyDel});
  Field("x");
  Push({Char('x')});  // the refusal
  Field("t");
  Enters(2);
  Push({Char('x')});
  EnterTransaction(*p, kNewTransaction);
  EXPECT_TRUE(fake.keys.empty());

  const host::ScreenImage& dividend = waits[14];  // the price of the first CASH DIVIDEND
  EXPECT_EQ(RowOf(dividend), 7);
  EXPECT_AT(dividend, 11, 10, "AMOUNT OF CASH DIVIDEND RECEIVED:");
  EXPECT_EQ(dividend.cells[13][9].attr, PromptAttr());
  const host::ScreenImage& sale = waits[17];  // the shares of the SELL
  EXPECT_EQ(RowOf(sale), 6);
  EXPECT_AT(sale, 11, 10, "PROFIT OR LOSS (use minus sign): ");
  EXPECT_AT(sale, 14, 10, "CAPITAL GAINS:   ");
  const size_t refused = WaitShowing(14, 55, "HIT ANY KEY & TRY AGAIN");
  EXPECT_AT(waits[refused + 1], 14, 48, " ");

  const std::vector<LogRecord> logs = Logs();
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_EQ(logs[0].type, store::kCashDividend);
  EXPECT_EQ(logs[0].profit_or_dividend, 12.34);
  EXPECT_EQ(logs[0].category.View(), "T");
}

TEST_F(TransactionFormTest, FullLogFileTakesNoNewTransaction) {
  AddSecurity(0, 0, 0, std::vector<LogRecord>(store::kMaxRecords, Log(7, D(1, 1, 2020), 0, 1)));
  const uint64_t size = FileBytes("ACM.LOG").size();
  Push({kKeyEnter, Char('x')});
  EnterTransaction(*p, kNewTransaction);
  EXPECT_TRUE(fake.keys.empty());
  EXPECT_AT(waits.back(), 11, 12, "The log file holds 32767 transactions and can take no more.");
  EXPECT_EQ(FileBytes("ACM.LOG").size(), size);
  EXPECT_TRUE(p->con.keys.abort);
}

}  // namespace
}  // namespace entry
