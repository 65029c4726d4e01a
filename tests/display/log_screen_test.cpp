// The transaction log screen: the rows each transaction type shows, the
// proceeds of a sale, the sale term and dividend category, and where the
// notes go.
#include "display/log_screen.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "console/screen.h"
#include "support/program_fixture.h"

namespace display {
namespace {

using store::PackedDate;
using testing_support::Repeat;

// Draws transaction logs through ShowLogScreen and compares the resulting screen cells with
// expected text. Show puts a stock record, a log record and its number into the program's store
// before drawing, because the screen reads its data from there. FrameRow builds the expected row
// that At is compared with. The tests check whole screens for three transaction types, then the
// words chosen by the category letter, then whether absurd amounts leave the frame and labels
// intact.
class LogScreenTest : public testing_support::ProgramTest {
 protected:
  // A row inside the full-screen frame: "│" at columns 1 and 80, texts from
  // the given columns.
  static std::string FrameRow(const std::vector<std::pair<int, std::string>>& parts) {
    std::string line(80, ' ');
    // A one-byte '|' stands in for the frame while texts are placed, so that column n is byte n -
    // 1. Only afterwards does it become the three-byte "│". A '|' inside a text would be turned
    // into a frame character too.
    line[0] = line[79] = '|';
    for (const auto& [col, text] : parts) line.replace(size_t(col - 1), text.size(), text);
    std::string utf8;
    for (char ch : line) utf8 += ch == '|' ? std::string("│") : std::string(1, ch);
    return utf8;
  }
  void Show(const store::LogRecord& r, int number, int number_of_logs) {
    p->store.current_stock_record = Stock("ACME CORP", "ACME");
    p->store.current_stock_record.number_of_logs = int16_t(number_of_logs);
    p->store.current_log_record = r;
    p->store.current_log_number = number;
    ShowLogScreen(*p);
  }
};

using Parts = std::vector<std::pair<int, std::string>>;

TEST_F(LogScreenTest, RowsByTransactionType) {
  // The figures agree with each other: 100 x 12.5 less 20 and 5 gives proceeds of 1,225, and
  // taking off the basis of 1,000 leaves the stored profit of 225. A change to one of them needs
  // the others changed as well.
  store::LogRecord sale = Log(store::kSell, PackedDate::Pack(2024, 6, 15), 100, 12.5, 1000);
  sale.commission = 20;
  sale.other_costs = 5;
  sale.profit_or_dividend = 225;
  sale.category.Set("L");
  sale.certificate_number.Set("C-1234");
  sale.notes.Set(std::string(32, 'n'));

  store::LogRecord price = Log(store::kEnterData, PackedDate::Pack(2024, 7, 1), 0, 13.25);
  price.certificate_number.Set("C-9");
  // 33 characters from column 45 end at column 77. The dividend's 40 characters would run past the
  // frame from there, so its notes are expected from column 38, where they also end at 77. The
  // closing capital D shows that the last character is not cut off.
  price.notes.Set(std::string(33, 'p'));

  store::LogRecord dividend = Log(store::kCashDividend, PackedDate::Pack(2024, 8, 1));
  dividend.profit_or_dividend = 42.5;
  // The text says what is expected: row 16 of a dividend is blank even though the record holds a
  // certificate number.
  dividend.certificate_number.Set("NOT SHOWN");
  dividend.notes.Set(std::string(39, 'd') + "D");

  struct Case {
    const char* what;
    store::LogRecord log;
    int number, count;
    std::string title;
    Parts rows[19];  // rows 3 to 21; an empty row is just the frame
  };
  // The order matters, as the screen is not cleared between cases. The price entry follows the
  // sale, so its blank rows 10 to 14 also prove that the sale's commission, costs, basis, profit
  // and term do not linger.
  const Case cases[] = {
      {"a sale",
       sale,
       3,
       12,
       "[LOG NUMBER 3 OF 12]",
       {{{32, "LOG FOR ACME CORP"}},
        {},
        {{14, "DATE OF TRANSACTION:"}, {45, "06/15/2024"}},
        {{14, "TYPE OF TRANSACTION:"}, {45, "SELL"}},
        {{14, "NUMBER OF SHARES:"}, {45, "100.0000"}},
        {},
        {{14, "PRICE PER SHARE:"}, {49, "$12.5000"}},
        {{14, "COMMISSION:"}, {49, "$20.00"}},
        {{14, "OTHER TRANSACTION COSTS:"}, {50, "$5.00"}},
        {{14, "BASIS FOR TRANSACTION:"}, {46, "$1,000.00"}},
        {{14, "PROFIT OR LOSS:"}, {48, "$225.00"}},
        {{14, "LONG/SHORT TERM:"}, {46, "LONG TERM"}},
        {},
        {{14, "CERTIFICATE NUMBER:"}, {45, "C-1234"}},
        {{14, "NOTES:"}, {45, std::string(32, 'n')}},
        {},
        {{14, "Proceeds from this sale:"}, {46, "$1,225.00"}},
        {},
        {}}},
      {"a price entry",
       price,
       1,
       1,
       "[LOG NUMBER 1 OF 1]",
       {{{32, "LOG FOR ACME CORP"}},
        {},
        {{14, "DATE OF TRANSACTION:"}, {45, "07/01/2024"}},
        {{14, "TYPE OF TRANSACTION:"}, {45, "ENTER DATA"}},
        {{14, "NUMBER OF SHARES:"}, {45, "0.0000"}},
        {},
        {{14, "PRICE PER SHARE:"}, {49, "$13.2500"}},
        {},
        {},
        {},
        {},
        {},
        {},
        {{14, "CERTIFICATE NUMBER:"}, {45, "C-9"}},
        {{14, "NOTES:"}, {45, std::string(33, 'p')}},  // 33 characters end at 77
        {},
        {},
        {},
        {}}},
      {"a dividend",
       dividend,
       2,
       2,
       "[LOG NUMBER 2 OF 2]",
       {{{32, "LOG FOR ACME CORP"}},
        {},
        {{14, "DATE OF TRANSACTION:"}, {45, "08/01/2024"}},
        {{14, "TYPE OF TRANSACTION:"}, {45, "CASH DIVIDEND"}},
        {{14, "NUMBER OF SHARES:"}, {45, "0.0000"}},
        {},
        {{14, "PRICE PER SHARE:"}, {50, "$0.0000"}},
        {},
        {},
        {},
        {{14, "AMOUNT OF DIVIDEND"}, {49, "$42.50"}, {65, "ORDINARY"}},
        {},
        {},
        {},
        {{14, "NOTES:"}, {38, std::string(39, 'd') + "D"}},
        {},
        {},
        {},
        {}}},
  };
  const std::string divider = "├" + Repeat("─", 78) + "┤";
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Show(k.log, k.number, k.count);
    // The title is plain ASCII, so its byte length is its width, and title and line together fill
    // the 78 columns between the corners.
    EXPECT_EQ(At(1, 1, 80), "┌" + k.title + Repeat("─", 78 - int(k.title.size())) + "┐");
    EXPECT_EQ(At(2, 1, 80), FrameRow({}));
    for (int row = 3; row <= 21; ++row)
      EXPECT_EQ(At(row, 1, 80), FrameRow(k.rows[row - 3])) << "row " << row;
    EXPECT_EQ(At(22, 1, 80), divider);
    EXPECT_EQ(At(23, 1, 80),
              FrameRow({{8, " Hit +/- for next/previous log.  Hit ESCAPE to see the main file."}}));
    EXPECT_EQ(At(24, 1, 80), FrameRow({{21, " Hit any other key to return to the menu."}}));
    // An attribute holds the background in its high four bits and the foreground in its low four:
    // 0x71 is blue on white for the key hints, 0x1F bright white on blue for the notes.
    EXPECT_EQ(Attr(23, 8), 0x71);
    EXPECT_EQ(Attr(17, 45), 0x1F);
  }
}

TEST_F(LogScreenTest, SaleTermsAndDividendCategories) {
  struct Case {
    int type;
    char letter;
    int row, col;
    const char* shown;
  };
  // The same letter is shown in different places: a sale's term on row 14 at column 46, a
  // dividend's category on row 13 at column 65. A sale with a blank letter shows dashes.
  const Case cases[] = {
      {store::kSell, ' ', 14, 46, "---------"},
      {store::kSell, 'M', 14, 46, "MEDIUM TERM"},
      {store::kSell, 'S', 14, 46, "SHORT TERM"},
      {store::kCashDividend, 'O', 13, 65, "ORDINARY"},
      {store::kCashDividend, 'S', 13, 65, "SHORT TERM"},
      {store::kCashDividend, 'M', 13, 65, "MEDIUM TERM"},
      {store::kCashDividend, 'L', 13, 65, "LONG TERM"},
      {store::kCashDividend, 'T', 13, 65, "TAX FREE"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.type) + " '" + k.letter + "'");
    store::LogRecord r = Log(k.type, PackedDate::Pack(2024, 1, 2), 1, 1);
    r.category.bytes[0] = k.letter;
    Show(r, 1, 1);
    const std::string shown = k.shown;
    // One cell more than the word is read, and it must be blank. SHORT TERM is drawn after MEDIUM
    // TERM, which is one letter longer, so a leftover final M would fail here.
    EXPECT_EQ(At(k.row, k.col, int(shown.size()) + 1), shown + " ");
  }
}

// Amounts of a damaged log (huge, infinite, NaN) are fitted to the room up
// to the frame, and a dividend's kind keeps its column.
TEST_F(LogScreenTest, DamagedAmountsStayInsideTheFrame) {
  // 1e40 fits in a double but lies beyond the range of a float, about 3.4e38, so it strains the
  // single-precision commission differently from the double fields.
  const double kDamaged[] = {1e300, -1e300, 1e40, std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN()};
  // 0 and 99 are tried as bare numbers beside the named types. The casts give the list one element
  // type, which the loop needs.
  for (int type : {int(store::kBuy), int(store::kSell), int(store::kCashDividend), 0, 99}) {
    for (double x : kDamaged) {
      SCOPED_TRACE(std::to_string(type) + " " + std::to_string(x));
      // The date is given as raw bits instead of going through Pack, and the price has the
      // opposite sign to the shares and the basis.
      store::LogRecord r = Log(type, PackedDate{0xFFFF}, x, -x, x);
      r.commission = float(x);
      r.other_costs = -3e38f;
      r.profit_or_dividend = x;
      r.category.Set("T");
      // Clearing first keeps a frame drawn for the previous amount from hiding damage done by this
      // one.
      console::ClearScreen(p->con);
      Show(r, 1, -32768);
      for (int row = 2; row <= 24; ++row) {
        const std::string text = Row(row);
        // "│" and "┤" each take three bytes in UTF-8, so the last three bytes are the frame's
        // right edge. Row 22 is the divider; rows 1 and 25 have corners and are left out.
        EXPECT_EQ(text.substr(text.size() - 3), row == 22 ? "┤" : "│") << text;
      }
      EXPECT_EQ(At(7, 14, 17), "NUMBER OF SHARES:");
      if (type == store::kCashDividend) {
        EXPECT_EQ(At(13, 65, 8), "TAX FREE");
      }
    }
  }
}

}  // namespace
}  // namespace display
