// The stock definition form driven by keys: the screens, the symbol and date
// checks, the up-arrow rule, and what reaches the stock file and the log
// files (name order, the log-file rename, nothing before the confirmation).
#include "entry/define_stock.h"

#include <gtest/gtest.h>

#include <cctype>
#include <iterator>
#include <string>
#include <vector>

#include "host/files.h"
#include "store/store.h"
#include "support/program_fixture.h"

namespace entry {
namespace {

using testing_support::Char;
using testing_support::kKeyDel;
using testing_support::kKeyDown;
using testing_support::kKeyEnter;
using testing_support::kKeyEsc;
using testing_support::kKeyUp;
using testing_support::ProgramTest;
using testing_support::Repeat;

class DefineStockTest : public ProgramTest {
 protected:
  // Types text into the field being edited and ends it with ENTER.
  void Field(std::string_view text) {
    Type(text);
    Push({kKeyEnter});
  }
  // Empties the field being edited, types text and ends it with ENTER.
  void Replace(std::string_view text) {
    for (int i = 0; i < 30; ++i) Push({kKeyDel});
    Field(text);
  }
  // ENTER through n fields as they stand.
  void Keep(int n) {
    for (int i = 0; i < n; ++i) Push({kKeyEnter});
  }
  // ALL DONE, the confirmation and the key after the closing message.
  void Confirm() { Push({kKeyEnter, kKeyEnter, Char(' ')}); }

  void Create(std::string_view name, std::string_view symbol) {
    Field(name);
    Field(symbol);
    Keep(6);
    Confirm();
    DefineStock(*p, kCreateStock);
    EXPECT_FALSE(p->con.keys.abort);
    EXPECT_TRUE(fake.keys.empty());
  }
  // Makes record n the current security, as the stock pick list leaves it.
  void Select(int32_t n) {
    p->store.current_stock_number = n;
    store::ReadStock(p->store, n, p->store.current_stock_record);
  }
  store::StockRecord Record(int32_t n) {
    store::StockRecord r;
    store::ReadStock(p->store, n, r);
    return r;
  }
  // "NAME/SYMBOL" of every record of the stock file, trailing spaces removed.
  std::vector<std::string> Order() {
    std::vector<std::string> out;
    for (int32_t i = 1; i <= p->store.stock_count; ++i) {
      const store::StockRecord r = Record(i);
      out.push_back(std::string(r.company_name.Trimmed()) + "/" + std::string(r.symbol.Trimmed()));
    }
    return out;
  }
  static std::vector<uint8_t> Bytes(const std::vector<store::StockRecord>& records) {
    std::vector<uint8_t> out(records.size() * store::StockRecord::kSize);
    for (size_t i = 0; i < records.size(); ++i)
      store::Encode(records[i], out.data() + i * store::StockRecord::kSize);
    return out;
  }
  // The index of the first key wait whose screen shows text at (row, col).
  size_t WaitShowing(int row, int col, std::string_view text, size_t from = 0) {
    for (size_t i = from; i < waits.size(); ++i)
      if (At(waits[i], row, col, int(text.size())) == text) return i;
    ADD_FAILURE() << "no key wait showed \"" << text << "\" at (" << row << "," << col << ")";
    return waits.size() - 1;
  }
};

TEST_F(DefineStockTest, CreationScreens) {
  Field("ACME");
  Field("acm");
  Keep(6);
  Push({kKeyEnter, Char('N')});  // ALL DONE, then back to the form
  Confirm();
  DefineStock(*p, kCreateStock);

  const host::ScreenImage& form = waits[0];
  EXPECT_EQ(At(form, 1, 1, 29), "┌[CREATING A NEW STOCK FILE]─");
  EXPECT_EQ(At(form, 3, 21, 39), "Only the first two items are mandatory.");
  EXPECT_EQ(form.cells[2][20].attr, 0x1E);
  const char* labels[] = {"NAME OF COMPANY:",
                          "STOCK SYMBOL:",
                          "CUSIP NUMBER:",
                          "STOCK EXCHANGE:",
                          "ANNUAL DIVIDEND RATE PER SHARE:",
                          "NUMBER OF DIVIDENDS PER YEAR:",
                          "DATE WHEN DIVIDEND IS PAID (MM/DD):",
                          "NOTES:"};
  for (int i = 0; i < 8; ++i) {
    const std::string label = labels[i];
    EXPECT_EQ(At(form, 7 + i, 1, 41), "│   " + label + std::string(37 - label.size(), ' '));
  }
  EXPECT_EQ(At(form, 16, 34, 12), "┌──────────┐");
  EXPECT_EQ(At(form, 17, 34, 12), "│ ALL DONE │");
  EXPECT_EQ(At(form, 19, 1, 22), "│┌[HOW TO ENTER DATA]─");
  EXPECT_EQ(At(form, 20, 4, 72),
            "Type valid data in highlighted fields.  Hit ENTER or ↑ ↓ to move between");
  EXPECT_EQ(At(form, 24, 13, 52), "»»You must enter a stock name in order to proceed.««");
  EXPECT_EQ(form.cursor_row, 7);
  EXPECT_EQ(form.cursor_col, 42);

  // The symbol field has its own help; the name left behind is plain again.
  const host::ScreenImage& symbol = waits[5];
  EXPECT_EQ(At(symbol, 19, 1, 33), "│┌[HOW TO DEFINE A STOCK SYMBOL]─");
  EXPECT_EQ(At(symbol, 24, 13, 54), "»»You must enter a valid symbol in order to proceed.««");
  EXPECT_EQ(symbol.cells[6][41].attr, 0x1F);

  // The CUSIP hint lives while its field is edited.
  const host::ScreenImage& cusip = waits[9];
  EXPECT_EQ(At(cusip, 8, 42, 8), "ACM     ");
  EXPECT_EQ(At(cusip, 24, 14, 52), "CUSIP is a unique identifying number for a security.");
  EXPECT_EQ(At(cusip, 19, 1, 22), "│┌[HOW TO ENTER DATA]─");
  EXPECT_EQ(At(waits[10], 24, 12, 59), std::string(59, ' '));

  const host::ScreenImage& all_done = waits[15];
  EXPECT_FALSE(all_done.cursor_visible);
  EXPECT_EQ(all_done.cells[16][35].attr, 0x71);
  EXPECT_EQ(all_done.cells[16][42].attr, 0x71);

  const host::ScreenImage& confirm = waits[16];
  EXPECT_EQ(At(confirm, 16, 16, 46), "Hit ENTER to record data.  Hit ESCAPE to ABORT");
  EXPECT_EQ(At(confirm, 17, 16, 47), " Hit any other key to re-edit this stock entry.");
  EXPECT_EQ(Row(confirm, 22), "│" + std::string(78, ' ') + "│");
  EXPECT_EQ(Row(confirm, 25), "└" + Repeat("─", 78) + "┘");

  // Any other key than ENTER or ESCAPE: the form again, on ALL DONE.
  const host::ScreenImage& again = waits[17];
  EXPECT_EQ(At(again, 17, 34, 12), "│ ALL DONE │");
  EXPECT_EQ(again.cells[16][35].attr, 0x71);
  EXPECT_EQ(At(again, 19, 1, 22), "│┌[HOW TO ENTER DATA]─");
  EXPECT_EQ(At(again, 16, 16, 9), "         ");

  const host::ScreenImage& done = waits.back();
  EXPECT_EQ(At(done, 21, 24, 32), "New stock successfully recorded.");
  EXPECT_EQ(At(done, 22, 21, 38), "Hit any key to enter transaction data.");
  EXPECT_TRUE(fake.keys.empty());
  EXPECT_FALSE(p->con.keys.abort);
}

// The stock file stays in byte-wise name order: upper case before lower
// case, a name that sorts earlier moves the records after it, an equal name
// goes after the names already there.
TEST_F(DefineStockTest, CreationsKeepTheStockFileInNameOrder) {
  struct Step {
    const char* name;
    const char* symbol;
    int32_t place;
  } steps[] = {
      {"MICROSOFT", "msft", 1},  // the first of an empty file
      {"apple", "APL", 2},
      {"APPLE", "AAPL", 1},
      {"MICROSOFT", "MSFT2", 3},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    p->store.stock_list_stale = false;
    p->store.temporary_prices_valid = true;
    Create(s.name, s.symbol);
    EXPECT_EQ(p->store.current_stock_number, s.place);
    EXPECT_EQ(p->store.current_stock_record.company_name.Trimmed(), s.name);
    EXPECT_TRUE(p->store.stock_list_stale);
    EXPECT_FALSE(p->store.temporary_prices_valid);
  }
  EXPECT_EQ(p->store.stock_count, 4);
  EXPECT_EQ(FileBytes("TAVREL.DAT"), Bytes({Stock("APPLE", "AAPL"), Stock("MICROSOFT", "MSFT"),
                                            Stock("MICROSOFT", "MSFT2"), Stock("apple", "APL")}));
}

TEST_F(DefineStockTest, SymbolChecks) {
  AddStock(Stock("INTL BUSINESS MACHINES", "IBM"));
  testing_support::WriteBytes("OLD.LOG", {});  // left by a deletion cut short
  const std::vector<uint8_t> file = FileBytes("TAVREL.DAT");
  struct Case {
    const char* typed;
    const char* refusal;  // nullptr: accepted
  } cases[] = {
      {"ibm", " ALREADY IN USE"},
      {"OLD", " ALREADY IN USE"},
      // A device name is refused only as the whole symbol.
      {"CON", "UNACCEPTABLE NAME"},
      {"LPT2", "UNACCEPTABLE NAME"},
      {"LPT3", "UNACCEPTABLE NAME"},
      {"COM4", "UNACCEPTABLE NAME"},
      {"NUL", "UNACCEPTABLE NAME"},
      {"aux", "UNACCEPTABLE NAME"},
      {"prn", "UNACCEPTABLE NAME"},
      {"CONE", nullptr},
      {"CONED", nullptr},
      {"COM1X", nullptr},
      {"LPT2B", nullptr},
      {"COM5", nullptr},
      {"NULX", nullptr},
      {"AUXI", nullptr},
      {"ABC123", nullptr},
      {"A-B", "ILLEGAL CHARACTER"},
      {"A B", "ILLEGAL CHARACTER"},
      {"X.Y", "ILLEGAL CHARACTER"},
      {"", "ILLEGAL CHARACTER"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("symbol \"") + c.typed + "\"");
    waits.clear();
    Field("NEW CO");
    Field(c.typed);
    if (c.refusal != nullptr) Push({Char(' ')});
    Push({kKeyEsc});
    DefineStock(*p, kCreateStock);
    EXPECT_TRUE(p->con.keys.abort);
    EXPECT_TRUE(fake.keys.empty());

    const size_t after = 8 + std::string(c.typed).size();  // the wait after the symbol
    ASSERT_LT(after, waits.size());
    const host::ScreenImage& shown = waits[after];
    if (c.refusal == nullptr) {
      std::string upper = c.typed;
      for (char& ch : upper) ch = char(std::toupper(ch));
      EXPECT_EQ(At(shown, 8, 42, 8), upper + std::string(8 - upper.size(), ' '));
      EXPECT_EQ(shown.cursor_row, 9);
    } else {
      const std::string message = std::string(c.refusal) + ".  HIT A KEY.";
      EXPECT_EQ(At(shown, 8, 49, int(message.size())), message);
      EXPECT_FALSE(shown.cursor_visible);
      // After the key the message is gone and the field is empty again.
      const host::ScreenImage& again = waits[after + 1];
      EXPECT_EQ(At(again, 8, 42, 38), std::string(38, ' '));
      EXPECT_EQ(again.cursor_row, 8);
      EXPECT_EQ(again.cursor_col, 42);
    }
  }
  EXPECT_EQ(FileBytes("TAVREL.DAT"), file);
}

// In change mode the security's own symbol passes although the stock file
// holds it; another security's symbol and a leftover log file do not. The
// derived figures and the place of the record stay.
TEST_F(DefineStockTest, ChangeKeepsOwnSymbolAndRefusesOthers) {
  AddStock(Stock("ALPHA", "AAA"));
  store::StockRecord beta = Stock("BETA", "BBB");
  beta.shares_owned = 10;
  beta.total_basis = 100;
  beta.basis_per_share = 10;
  beta.latest_price = 12.5;
  beta.latest_price_date = store::PackedDate::Pack(1999, 3, 5);
  beta.number_of_logs = 3;
  AddStock(beta);
  AddStock(Stock("GAMMA", "GGG"));
  testing_support::WriteBytes("STRAY.LOG", {});
  Select(2);
  p->store.stock_list_stale = false;

  Keep(1);
  Replace("AAA");
  Push({Char(' ')});
  Field("STRAY");
  Push({Char(' ')});
  Field("BBB");
  Keep(5);
  Replace("NEW NOTE");
  Confirm();
  DefineStock(*p, kChangeStock);

  EXPECT_FALSE(p->con.keys.abort);
  const size_t first = WaitShowing(8, 49, " ALREADY IN USE.  HIT A KEY.");
  WaitShowing(8, 49, " ALREADY IN USE.  HIT A KEY.", first + 1);
  EXPECT_EQ(At(waits.back(), 23, 19, 42), "Change accepted.  Hit any key to continue.");
  beta.notes.Set("NEW NOTE");
  EXPECT_EQ(FileBytes("TAVREL.DAT"), Bytes({Stock("ALPHA", "AAA"), beta, Stock("GAMMA", "GGG")}));
  EXPECT_EQ(p->store.current_stock_number, 2);
  EXPECT_TRUE(p->store.stock_list_stale);
  EXPECT_TRUE(host::FileExists("STRAY.LOG"));
  EXPECT_FALSE(host::FileExists("BBB.LOG"));
}

TEST_F(DefineStockTest, ChangedNameMovesTheRecord) {
  for (const char* name : {"ALPHA", "BETA", "DELTA", "GAMMA"})
    AddStock(Stock(name, std::string(1, name[0]) + "1"));
  struct Step {
    int32_t which;
    const char* new_name;
    std::vector<std::string> order;
    int32_t place;
  } steps[] = {
      {4, "AARDVARK", {"AARDVARK/G1", "ALPHA/A1", "BETA/B1", "DELTA/D1"}, 1},
      {2, "EPSILON", {"AARDVARK/G1", "BETA/B1", "DELTA/D1", "EPSILON/A1"}, 4},
      {2, "DELTA", {"AARDVARK/G1", "DELTA/D1", "DELTA/B1", "EPSILON/A1"}, 3},
      {1, "aardvark", {"DELTA/D1", "DELTA/B1", "EPSILON/A1", "aardvark/G1"}, 4},
      {2, "DELTA", {"DELTA/D1", "DELTA/B1", "EPSILON/A1", "aardvark/G1"}, 2},  // unchanged
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.new_name);
    Select(s.which);
    p->store.temporary_prices_valid = true;
    Replace(s.new_name);
    Keep(7);
    Confirm();
    DefineStock(*p, kChangeStock);
    EXPECT_EQ(Order(), s.order);
    EXPECT_EQ(p->store.current_stock_number, s.place);
    EXPECT_EQ(p->store.current_stock_record.company_name.Trimmed(), s.new_name);
    EXPECT_EQ(p->store.stock_count, 4);
  }
  // Only a move changes record numbers, the key of temporary prices.
  EXPECT_TRUE(p->store.temporary_prices_valid);
  Select(1);
  Replace("ZULU");
  Keep(7);
  Confirm();
  DefineStock(*p, kChangeStock);
  EXPECT_FALSE(p->store.temporary_prices_valid);
}

TEST_F(DefineStockTest, ChangedSymbolRenamesTheLogFile) {
  AddStock(Stock("ACME", "OLDSYM"));
  AddStock(Stock("BETA", "NOLOG"));
  WriteLogs("OLDSYM", {Log(store::kBuy, store::PackedDate::Pack(1999, 3, 5), 10, 5, 50),
                       Log(store::kEnterData, store::PackedDate::Pack(2000, 1, 2), 0, 6)});
  const std::vector<uint8_t> logs = FileBytes("OLDSYM.LOG");
  Select(1);
  p->store.cached_log_list_key = "OLDSYM";

  Keep(1);
  Replace("newsym");
  Keep(6);
  Confirm();
  DefineStock(*p, kChangeStock);
  EXPECT_FALSE(host::FileExists("OLDSYM.LOG"));
  EXPECT_EQ(FileBytes("NEWSYM.LOG"), logs);
  EXPECT_EQ(Record(1).symbol.View(), "NEWSYM  ");
  EXPECT_TRUE(store::LogFileOpen(p->store));
  EXPECT_EQ(p->store.log_count, 2);
  EXPECT_EQ(p->store.cached_log_list_key, "");

  // Without a log file there is nothing to rename, and none is made.
  Select(2);
  Keep(1);
  Replace("NOLOG2");
  Keep(6);
  Confirm();
  DefineStock(*p, kChangeStock);
  EXPECT_EQ(Record(2).symbol.View(), "NOLOG2  ");
  EXPECT_FALSE(host::FileExists("NOLOG.LOG"));
  EXPECT_FALSE(host::FileExists("NOLOG2.LOG"));
}

TEST_F(DefineStockTest, DividendDateIsAMonthAndDay) {
  struct Case {
    const char* typed;
    const char* stored;  // nullptr: refused
  } cases[] = {
      {"13/01", nullptr}, {"", "     "},     {"02/29", "02/29"}, {"02/28", "02/28"},
      {"2/30", nullptr},  {"4/31", nullptr}, {"12/31", "12/31"}, {"1/5", "1/5  "},
      {"0/5", nullptr},   {"12", nullptr},   {"1/1/", nullptr},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("date \"") + c.typed + "\"");
    waits.clear();
    Field("DIV CO");
    Field("D" + std::to_string(++n));
    Keep(4);
    Field(c.typed);
    if (c.stored == nullptr) {
      Push({Char(' '), kKeyEsc});
      DefineStock(*p, kCreateStock);
      const size_t shown = WaitShowing(13, 50, "BAD DATE.  HIT A KEY.");
      EXPECT_FALSE(waits[shown].cursor_visible);
      ASSERT_LT(shown + 1, waits.size());
      EXPECT_EQ(At(waits[shown + 1], 13, 42, 38), std::string(38, ' '));
      EXPECT_TRUE(p->con.keys.abort);
    } else {
      Keep(1);
      Confirm();
      DefineStock(*p, kCreateStock);
      EXPECT_FALSE(p->con.keys.abort);
      EXPECT_EQ(Record(p->store.current_stock_number).dividend_date.View(), c.stored);
    }
    EXPECT_TRUE(fake.keys.empty());
  }
}

// A zero rate and a zero number of dividends show as empty fields; typed
// values are read as numbers, the number of dividends rounded.
TEST_F(DefineStockTest, RateAndNumberOfDividends) {
  struct Case {
    float rate;
    int16_t number;
    const char* shown_rate;
    const char* shown_number;
    const char* typed_rate;  // nullptr: kept
    const char* typed_number;
    float stored_rate;
    int16_t stored_number;
  } cases[] = {
      {1.5f, 4, "1.5000   ", "4 ", nullptr, nullptr, 1.5f, 4},
      {0, 0, "         ", "  ", "2.25", "12", 2.25f, 12},
      {0, 0, "         ", "  ", ".5", ".6", 0.5f, 1},
      {0.75f, 2, "0.7500   ", "2 ", "-", "", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("rate ") + std::to_string(c.rate));
    store::StockRecord r = Stock("RATE CO", "R" + std::to_string(p->store.stock_count + 1));
    r.dividend_rate = c.rate;
    r.dividends_per_year = c.number;
    Select(AddStock(r));
    waits.clear();
    Keep(4);
    if (c.typed_rate != nullptr) {
      Replace(c.typed_rate);
      Replace(c.typed_number);
    } else {
      Keep(2);
    }
    Keep(2);
    Confirm();
    DefineStock(*p, kChangeStock);
    EXPECT_EQ(At(waits[0], 11, 42, 9), c.shown_rate);
    EXPECT_EQ(At(waits[0], 12, 42, 2), c.shown_number);
    const store::StockRecord stored = Record(p->store.current_stock_number);
    EXPECT_EQ(stored.dividend_rate, c.stored_rate);
    EXPECT_EQ(stored.dividends_per_year, c.stored_number);
  }
}

// Up-arrow goes back a field and stays on the company name; ENTER and
// down-arrow go on; up-arrow on ALL DONE returns to the company name. An
// empty name cannot be left.
TEST_F(DefineStockTest, MovingBetweenFields) {
  Push({kKeyEnter, Char('A'), kKeyUp, kKeyEnter});
  Push({Char('A'), Char('B'), kKeyUp, kKeyEnter, kKeyEnter});
  Push({kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyDown});
  Push({kKeyUp, kKeyEsc});
  DefineStock(*p, kCreateStock);
  const int rows[] = {7, 7, 7, 7, 8, 8, 8, 7, 8, 9, 10, 11, 12, 13, 14, 0, 7};
  ASSERT_EQ(waits.size(), std::size(rows));
  for (size_t i = 0; i < waits.size(); ++i) {
    if (rows[i] == 0) continue;  // ALL DONE: the cursor is off
    EXPECT_EQ(waits[i].cursor_row, rows[i]) << "key wait " << i;
  }
  EXPECT_FALSE(waits[15].cursor_visible);
  EXPECT_EQ(fake.beeps, 1);  // the empty name
  EXPECT_TRUE(p->con.keys.abort);
  EXPECT_EQ(p->store.stock_count, 0);
}

// ESCAPE at the confirmation or at ALL DONE records nothing: no record, no
// renamed log file.
TEST_F(DefineStockTest, EscapeWritesNothing) {
  AddStock(Stock("ACME", "OLD"));
  WriteLogs("OLD", {Log(store::kBuy, store::PackedDate::Pack(1999, 3, 5), 10, 5, 50)});
  const std::vector<uint8_t> file = FileBytes("TAVREL.DAT");

  Field("NEW CO");
  Field("NEW");
  Keep(6);
  Push({kKeyEnter, kKeyEsc, Char(' ')});
  DefineStock(*p, kCreateStock);
  EXPECT_TRUE(p->con.keys.abort);
  EXPECT_EQ(At(waits.back(), 20, 31, 17), "Data NOT recorded");
  EXPECT_EQ(At(waits.back(), 23, 29, 24), "Hit any key to continue.");
  EXPECT_EQ(p->store.stock_count, 1);

  Select(1);
  Replace("ZED CO");
  Replace("NEW");
  Keep(6);
  Push({kKeyEnter, kKeyEsc, Char(' ')});
  DefineStock(*p, kChangeStock);
  EXPECT_TRUE(p->con.keys.abort);

  Select(1);
  Replace("ZED CO");
  Replace("NEW");
  Keep(6);
  Push({kKeyEsc});  // at ALL DONE
  DefineStock(*p, kChangeStock);
  EXPECT_TRUE(p->con.keys.abort);

  EXPECT_TRUE(fake.keys.empty());
  EXPECT_EQ(FileBytes("TAVREL.DAT"), file);
  EXPECT_TRUE(host::FileExists("OLD.LOG"));
  EXPECT_FALSE(host::FileExists("NEW.LOG"));
}

// A stock file holding as many securities as record numbers reach takes no
// new one: the user is told before typing anything.
TEST_F(DefineStockTest, FullStockFileRefusesANewStock) {
  p->store.stock_count = store::kMaxRecords;
  Push({Char(' ')});
  DefineStock(*p, kCreateStock);
  EXPECT_TRUE(p->con.keys.abort);
  ASSERT_EQ(waits.size(), 1u);
  EXPECT_EQ(At(waits[0], 11, 14, 55), "The stock file holds 32767 stocks and can take no more.");
  EXPECT_EQ(fake.beeps, 1);
  EXPECT_EQ(p->store.stock_count, store::kMaxRecords);
  EXPECT_TRUE(FileBytes("TAVREL.DAT").empty());
}

}  // namespace
}  // namespace entry
