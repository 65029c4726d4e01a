// The stock and log pick lists: scrolling, typed numbers, the lines and their
// columns, the titles and hints, the notice for a security without logs, and
// the freshness of the kept lines.
#include "console/picklist.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "console/keyboard.h"
#include "host/files.h"
#include "support/program_fixture.h"

namespace console {
namespace {

using store::PackedDate;
using testing_support::Char;
using testing_support::kKeyDown;
using testing_support::kKeyEnd;
using testing_support::kKeyEnter;
using testing_support::kKeyEsc;
using testing_support::kKeyHome;
using testing_support::kKeyPgDn;
using testing_support::kKeyPgUp;
using testing_support::kKeyUp;
using testing_support::Repeat;

class PickListTest : public testing_support::ProgramTest {
 protected:
  // Securities "COMPANY 01" ... with symbols S1 ...
  void AddStocks(int count) {
    for (int i = 1; i <= count; ++i) {
      const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
      AddStock(Stock("COMPANY " + n, "S" + std::to_string(i)));
    }
  }
  void PushAll(const std::vector<host::Key>& keys) {
    fake.keys.insert(fake.keys.end(), keys.begin(), keys.end());
  }
  // The list line number shown at a row of an image (0 for an empty row).
  static int LineAt(const host::ScreenImage& image, int row) {
    const std::string text = At(image, row, 4, 5);
    return text[0] == ' ' ? 0 : std::stoi(text);
  }
  // The rows of an image that carry the highlight attribute on columns 3-78.
  static std::vector<int> HighlightedRows(const host::ScreenImage& image) {
    std::vector<int> rows;
    for (int row = 1; row <= 25; ++row) {
      bool all = true;
      for (int col = 3; col <= 78; ++col) all = all && image.cells[row - 1][col - 1].attr == 0x71;
      if (all) rows.push_back(row);
    }
    return rows;
  }
  // A fresh program in a fresh directory, for one case of a table.
  void Fresh() {
    TearDown();
    fake = testing_support::FakeHost{};
    waits.clear();
    SetUp();
  }
  // An 80-character line with texts from the given columns.
  static std::string Line(std::initializer_list<std::pair<int, std::string>> parts) {
    std::string line(80, ' ');
    for (const auto& [col, text] : parts) line.replace(size_t(col - 1), text.size(), text);
    return line;
  }
  void OpenStock(int n) {
    p->store.current_stock_number = n;
    store::ReadStock(p->store, n, p->store.current_stock_record);
  }
  static store::LogRecord Dated(int type, int day, double shares, double price, double basis) {
    return Log(type, PackedDate::Pack(2024, 3, day), shares, price, basis);
  }
};

TEST_F(PickListTest, ScrollKeysAndTypedNumbers) {
  struct Case {
    int securities;
    std::vector<host::Key> keys;  // ENTER follows
    int chosen;
    int first_shown, last_shown;  // list lines in rows 5 and 20 (or the last row used)
    int highlighted_row;
  };
  const Case cases[] = {
      {3, {kKeyDown, kKeyDown, kKeyDown}, 3, 1, 3, 7},  // stays on the last line
      {3, {kKeyPgDn}, 3, 1, 3, 7},
      {3, {kKeyUp}, 1, 1, 3, 5},  // stays on the first line
      {3, {kKeyPgUp}, 1, 1, 3, 5},
      {3, {kKeyEnd}, 3, 1, 3, 7},
      {3, {kKeyEnd, kKeyHome}, 1, 1, 3, 5},
      {3, {Char(' '), kKeyDown}, 2, 1, 3, 6},  // the space bar means nothing here
      {40, {kKeyPgDn}, 16, 1, 16, 20},
      {40, {kKeyPgDn, kKeyPgDn}, 31, 16, 31, 20},
      {40, {kKeyEnd}, 40, 25, 40, 20},
      {40, {kKeyEnd, kKeyDown}, 40, 25, 40, 20},
      {40, {kKeyEnd, kKeyPgUp}, 25, 25, 40, 5},
      {40, {kKeyEnd, kKeyPgUp, kKeyPgUp}, 10, 10, 25, 5},
      {40, {kKeyEnd, kKeyPgDn, kKeyPgDn}, 40, 25, 40, 20},
      {40, {kKeyEnd, kKeyHome}, 1, 1, 16, 5},
      {40, {kKeyPgDn, kKeyDown}, 17, 2, 17, 20},
      {40, {kKeyPgDn, kKeyPgDn, kKeyPgUp, kKeyUp}, 15, 15, 30, 5},
      {40, {kKeyPgDn, kKeyPgDn, kKeyPgUp, kKeyPgUp}, 1, 1, 16, 5},
      {40, {kKeyDown, Char('1'), Char('2')}, 12, 1, 16, 6},           // wherever the highlight is
      {40, {kKeyDown, kKeyDown, Char('9'), Char('9')}, 3, 1, 16, 7},  // out of range
      {40, {Char('1'), Char('2'), Char('3'), Char('4'), Char('5'), Char('7')}, 7, 1, 16, 5},
      {40, {Char('1'), Char('2'), kKeyDown}, 2, 1, 16, 6},  // a move empties the number
      {40, {Char('1'), Char('2'), Char('x'), Char('5')}, 5, 1, 16, 5},
      // Keys without a character (F1, Alt-D, Ctrl-Left, Insert) empty it too.
      {40, {Char('1'), Char('2'), host::Key{0, 59}, Char('5')}, 5, 1, 16, 5},
      {40, {Char('1'), host::Key{0, 32}, Char('3')}, 3, 1, 16, 5},
      {40, {Char('1'), Char('2'), host::Key{0, 115}}, 1, 1, 16, 5},
      {40, {Char('2'), host::Key{0, host::kScanIns}, Char('7')}, 7, 1, 16, 5},
      {40, {Char('0'), Char('4'), Char('0')}, 40, 1, 16, 5},
      {3, {Char('0')}, 1, 1, 3, 5},
  };
  for (const Case& k : cases) {
    Fresh();
    AddStocks(k.securities);
    PushAll(k.keys);
    Push({kKeyEnter});
    std::string keys;
    for (const host::Key& key : k.keys) keys += std::to_string(KeyCode(key)) + " ";
    SCOPED_TRACE(std::to_string(k.securities) + " securities, keys " + keys);

    PickStock(p->con, p->store, p->lists, "DISPLAY");
    EXPECT_FALSE(p->con.keys.abort);
    EXPECT_EQ(p->store.current_stock_number, k.chosen);
    ASSERT_FALSE(waits.empty());
    const host::ScreenImage& last = waits.back();  // the screen that took ENTER
    EXPECT_EQ(LineAt(last, 5), k.first_shown);
    const int last_row = 4 + std::min(k.securities, 16);
    EXPECT_EQ(LineAt(last, last_row), k.last_shown);
    EXPECT_EQ(HighlightedRows(last), std::vector<int>{k.highlighted_row});
  }
}

TEST_F(PickListTest, StockListScreen) {
  store::StockRecord r = Stock("ACME CORP", "ACME");
  r.shares_owned = 100;
  r.latest_price = 12.5;
  AddStock(r);
  r = Stock("ZENITH WIDGETS", "ZEN");
  r.shares_owned = 2.5;
  r.latest_price = 0;
  AddStock(r);
  Push({kKeyEsc});
  PickStock(p->con, p->store, p->lists, "CHANGE");

  EXPECT_TRUE(p->con.keys.abort);
  EXPECT_EQ(p->store.current_stock_number, 0);
  const std::string title = "THERE ARE 2 STOCK FILES.  SELECT A FILE TO CHANGE.";  // 50: column 15
  EXPECT_EQ(Row(1), std::string(14, ' ') + title);
  EXPECT_EQ(Attr(1, 15), 0x1E);
  EXPECT_EQ(Row(3), "   ##    Stock" + std::string(31, ' ') + "Shares" + std::string(15, ' ') +
                        "Total Value");
  EXPECT_EQ(Row(4), "  " + Repeat("─", 76));
  EXPECT_EQ(Row(21), "  " + Repeat("─", 76));
  // Number from column 4, name in 10-34, shares ending at 52, value ending at 77.
  EXPECT_EQ(At(5, 1, 80),
            Line({{4, "1."}, {10, "ACME CORP"}, {45, "100.0000"}, {69, "$1,250.00"}}));
  EXPECT_EQ(At(6, 1, 80), Line({{4, "2."}, {10, "ZENITH WIDGETS"}, {47, "2.5000"}, {73, "$0.00"}}));
  EXPECT_EQ(Row(22), std::string(17, ' ') + "┌" + Repeat("─", 42) + "┐");
  EXPECT_EQ(Row(23), std::string(17, ' ') + "│  Use ↑↓  PgUp PgDn  to highlight stock.  │");
  EXPECT_EQ(Row(24), std::string(17, ' ') + "│  Hit ENTER to select.  ESCAPE for menu.  │");
  // The highlight covers columns 3 to 78 of the first line only.
  EXPECT_EQ(Attr(5, 2), 0x1F);
  EXPECT_EQ(Attr(5, 3), 0x71);
  EXPECT_EQ(Attr(5, 78), 0x71);
  EXPECT_EQ(Attr(5, 79), 0x1F);
  EXPECT_EQ(Attr(6, 3), 0x1F);
}

TEST_F(PickListTest, MovingPaintsThePlainAttributeBack) {
  AddStocks(3);
  p->con.screen.colours = MonochromeSet();
  SetNormalColours(p->con);
  Push({kKeyDown, kKeyEnter});
  PickStock(p->con, p->store, p->lists, "DISPLAY");
  EXPECT_EQ(Attr(5, 10), 0x07);
  EXPECT_EQ(Attr(6, 10), 0x70);
}

TEST_F(PickListTest, StockLinesRebuiltOnlyWhenStale) {
  AddStocks(40);
  Push({kKeyEsc});
  PickStock(p->con, p->store, p->lists, "DISPLAY");
  EXPECT_FALSE(p->store.stock_list_stale);

  // A change the flag does not announce is not seen, and showing and
  // scrolling the kept list touches no file.
  store::StockRecord r = Stock("RENAMED", "S1");
  store::WriteStock(p->store, 1, r);
  Push({kKeyPgDn, kKeyPgDn, kKeyEnd, kKeyPgUp, kKeyPgUp, kKeyHome, kKeyDown, kKeyEnter});
  const long before = host::OperationCount();
  PickStock(p->con, p->store, p->lists, "DISPLAY");
  EXPECT_EQ(host::OperationCount(), before);
  EXPECT_EQ(p->store.current_stock_number, 2);
  EXPECT_EQ(At(5, 10, 10), "COMPANY 01");

  p->store.stock_list_stale = true;
  Push({kKeyEsc});
  PickStock(p->con, p->store, p->lists, "DISPLAY");
  EXPECT_EQ(At(5, 10, 10), "RENAMED   ");
  EXPECT_FALSE(p->store.stock_list_stale);
}

TEST_F(PickListTest, LogLineColumns) {
  store::StockRecord r = Stock("ACME CORP", "ACME");
  r.number_of_logs = 4;
  AddStock(r);
  store::LogRecord dividend = Dated(store::kCashDividend, 5, 0, 0, 0);
  dividend.profit_or_dividend = 42.5;
  WriteLogs("ACME", {Dated(store::kBuy, 4, 100, 12.5, 1270), dividend,
                     Dated(store::kSell, 6, 10, 0, 300), Dated(store::kEnterData, 7, 0, 13.25, 0)});
  OpenStock(1);
  Push({kKeyEnter});
  PickLog(p->con, p->store, p->lists, "DISPLAY");

  // Number from 4, date 10-19, type digit at 24, shares ending at 38, price
  // ending at 56, basis (or a dividend's amount) ending at 74.
  EXPECT_EQ(At(5, 1, 80), Line({{4, "1."},
                                {10, "03/04/2024"},
                                {24, "1"},
                                {31, "100.0000"},
                                {51, "$12.50"},
                                {66, "$1,270.00"}}));
  // A dividend at price 0: no price, the dividend in the last column.
  EXPECT_EQ(At(6, 1, 80), Line({{4, "2."}, {10, "03/05/2024"}, {24, "8"}, {69, "$42.50"}}));
  // A sale at price 0 still shows its price.
  EXPECT_EQ(At(7, 1, 80), Line({{4, "3."},
                                {10, "03/06/2024"},
                                {24, "2"},
                                {32, "10.0000"},
                                {52, "$0.00"},
                                {68, "$300.00"}}));
  EXPECT_EQ(At(8, 1, 80), Line({{4, "4."}, {10, "03/07/2024"}, {24, "7"}, {51, "$13.25"}}));
  EXPECT_EQ(p->store.current_log_number, 1);
}

TEST_F(PickListTest, LogListScreenAndTheSpaceBar) {
  const std::string display_hint =
      std::string(9, ' ') + " Hit ENTER to DISPLAY.  Hit ESCAPE for this stock's main file.";
  const std::string delete_hint =
      std::string(18, ' ') + " Hit ENTER to DELETE.  Hit ESCAPE to ABORT.";
  struct Case {
    const char* verb;
    const char* name;
    host::Key key;
    int log_number;  // -1: left as it was
    bool abort;
    int title_col;     // 40 - half the title's length, rounded half to even
    std::string hint;  // row 22
  };
  const Case cases[] = {
      {"DISPLAY", "ACME CORP", Char(' '), 0, false, 16, display_hint},  // 49: 24.5 -> 24
      {"DISPLAY", "ACME CORP I", kKeyEsc, -1, true, 14, display_hint},  // 51: 25.5 -> 26
      {"DELETE", "ACME CORP I", Char(' '), -1, true, 15, delete_hint},  // 50
      {"DELETE", "ACME CORP", kKeyEnd, 20, false, 16, delete_hint},     // 48
  };
  for (const Case& k : cases) {
    Fresh();
    SCOPED_TRACE(std::string(k.verb) + " " + k.name + ", key " + std::to_string(KeyCode(k.key)));
    store::StockRecord r = Stock(k.name, "ACME");
    r.number_of_logs = 20;
    AddStock(r);
    std::vector<store::LogRecord> logs;
    for (int i = 1; i <= 20; ++i) logs.push_back(Dated(store::kBuy, i, i, 1, i));
    WriteLogs("ACME", logs);
    OpenStock(1);
    p->store.current_log_number = 7;
    Push({k.key});
    if (k.key == kKeyEnd) Push({kKeyEnter});
    PickLog(p->con, p->store, p->lists, k.verb);

    EXPECT_EQ(p->store.current_log_number, k.log_number < 0 ? 7 : k.log_number);
    EXPECT_EQ(p->con.keys.abort, k.abort);
    const host::ScreenImage& shown = waits.back();
    const std::string title =
        std::string(" 20 LOGS FOR ") + k.name + ".  SELECT A LOG TO " + k.verb + ".";
    EXPECT_EQ(Row(shown, 1), std::string(size_t(k.title_col - 1), ' ') + title);
    EXPECT_EQ(shown.cells[0][k.title_col].attr, 0x1E);  // prompt colour
    EXPECT_EQ(Row(shown, 3),
              "  Log #     Date    Trans  Number of Shares  Price Per Share  Basis or Dividend");
    EXPECT_EQ(Row(shown, 4), "  " + Repeat("─", 76));
    EXPECT_EQ(Row(shown, 21), "  " + Repeat("─", 76));
    EXPECT_EQ(Row(shown, 22), k.hint);
    EXPECT_EQ(Row(shown, 23), std::string(21, ' ') + " Hit the SPACE BAR for the main menu.");
    EXPECT_EQ(Row(shown, 24),
              std::string(13, ' ') + " To highlight, use cursor keys, HOME, END, PgUp PgDn.");
    EXPECT_EQ(Row(shown, 25), "  " + Repeat("─", 76));
    EXPECT_EQ(shown.cells[21][k.hint.find('H')].attr, 0x71);  // reverse: blue on white
    EXPECT_EQ(shown.cells[24][2].attr, 0x1F);
  }
}

TEST_F(PickListTest, NoLogsNoticeIsCentredHalvesToEven) {
  struct Case {
    const char* name;
    host::Key key;
    int col;  // 40 - (length + 12) / 2, rounded half to even
  };
  const Case cases[] = {
      {"ACME CORP", Char('x'), 30},   // 10.5 -> 10
      {"ACME CORPS", Char('x'), 29},  // 11
      {"ACME CORP I", kKeyEsc, 28},   // 11.5 -> 12
      {"A", Char('x'), 34},           // 6.5 -> 6
  };
  for (const Case& k : cases) {
    Fresh();
    SCOPED_TRACE(k.name);
    AddStock(Stock(k.name, "ACME"));
    OpenStock(1);
    p->store.current_log_number = 3;
    Push({k.key});
    PickLog(p->con, p->store, p->lists, "DISPLAY");

    EXPECT_EQ(p->store.current_log_number, 0);
    EXPECT_EQ(p->con.keys.abort, k.key == kKeyEsc);
    ASSERT_EQ(waits.size(), 1u);
    const std::string text = "NO LOGS FOR " + std::string(k.name);
    EXPECT_EQ(At(waits[0], 12, k.col - 1, int(text.size()) + 1), " " + text);
    EXPECT_EQ(At(waits[0], 14, 29, 24), "Hit any key to continue.");
    EXPECT_EQ(At(waits[0], 4, 4, 3), "┌──");    // the frame of kind 2
    EXPECT_TRUE(host::FileExists("ACME.LOG"));  // opened, created empty
  }
}

TEST_F(PickListTest, LogLinesBuiltOnceUntilTheKeyIsCleared) {
  store::StockRecord r = Stock("ACME CORP", "ACME");
  r.number_of_logs = 300;
  AddStock(r);
  std::vector<store::LogRecord> logs;
  for (int i = 1; i <= 300; ++i) logs.push_back(Dated(store::kBuy, 1 + i % 28, i, 2, 2 * i));
  WriteLogs("ACME", logs);
  OpenStock(1);

  fake.record_presents = true;
  Push({kKeyEsc});
  PickLog(p->con, p->store, p->lists, "DISPLAY");
  EXPECT_EQ(p->store.cached_log_list_key, "ACME    ");
  // The counter while the lines are built: "n OF count" under the notice.
  bool counter_seen = false;
  for (const host::ScreenImage& image : fake.presented) {
    counter_seen = counter_seen || (At(image, 12, 25, 30) == "TASK IN PROCESS.  PLEASE WAIT." &&
                                    At(image, 15, 34, 12) == " 256  OF 300");
  }
  EXPECT_TRUE(counter_seen);
  EXPECT_EQ(At(5, 4, 4), "1.  ");

  // The same security again: only its log file is opened, no log is read,
  // and a change on disk is not seen.
  logs[0].shares = 7;
  WriteLogs("ACME", logs);
  long before = host::OperationCount();
  store::OpenLogFile(p->store);
  const long open_alone = host::OperationCount() - before;
  fake.presented.clear();
  Push({kKeyDown, kKeyPgDn, kKeyEsc});
  before = host::OperationCount();
  PickLog(p->con, p->store, p->lists, "DISPLAY");
  EXPECT_EQ(host::OperationCount() - before, open_alone);
  EXPECT_EQ(At(5, 31, 8), "  1.0000");

  // After a change to the log file the key is cleared and the lines rebuilt.
  p->store.cached_log_list_key.clear();
  Push({kKeyEsc});
  PickLog(p->con, p->store, p->lists, "DISPLAY");
  EXPECT_EQ(At(5, 31, 8), "  7.0000");
  EXPECT_EQ(p->store.cached_log_list_key, "ACME    ");
}

// Figures of damaged records are fitted to the room up to a blank after the
// item before them: the number, the name, the date and the type stay
// readable, and a figure too wide shows "%".
TEST_F(PickListTest, DamagedFiguresStayInTheirColumns) {
  store::StockRecord r = Stock("ACME CORP", "ACME");
  r.shares_owned = 1e300;
  r.latest_price = 1e300;  // the value is infinite: "?"
  r.number_of_logs = 3;
  AddStock(r);
  store::LogRecord huge = Dated(store::kBuy, 4, 1e300, -1e300, 1e300);
  store::LogRecord odd = Dated(-32768, 5, 123456789012.0, 1e20,
                               std::numeric_limits<double>::infinity());
  store::LogRecord nan = Dated(store::kSell, 6, std::numeric_limits<double>::quiet_NaN(), 0, 0);
  WriteLogs("ACME", {huge, odd, nan});
  Push({kKeyEnter});
  PickStock(p->con, p->store, p->lists, "DISPLAY");
  EXPECT_EQ(At(waits.back(), 5, 1, 80),
            Line({{4, "1."}, {10, "ACME CORP"}, {36, std::string(17, '%')}, {77, "?"}}));

  OpenStock(1);
  Push({kKeyEnter});
  PickLog(p->con, p->store, p->lists, "DISPLAY");
  const host::ScreenImage& list = waits.back();
  EXPECT_EQ(At(list, 5, 1, 80), Line({{4, "1."}, {10, "03/04/2024"}, {24, "1"},
                                      {26, std::string(13, '%')}, {40, std::string(17, '%')},
                                      {58, std::string(17, '%')}}));
  EXPECT_EQ(At(list, 6, 1, 80), Line({{4, "2."}, {10, "03/05/2024"}, {23, "-32768"},
                                      {30, std::string(9, '%')}, {40, std::string(17, '%')},
                                      {74, "?"}}));
  EXPECT_EQ(At(list, 7, 1, 80), Line({{4, "3."}, {10, "03/06/2024"}, {24, "2"}, {38, "?"},
                                      {52, "$0.00"}}));
}

}  // namespace
}  // namespace console
