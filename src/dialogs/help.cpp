// The help topics. Each topic is a straight sequence of texts at fixed
// places in three colours: the prompt colour (hl), the normal text colour (n)
// and the status colour (w); a colour stays until the next one is named.
#include "dialogs/help.h"

#include <array>
#include <string>

#include "console/format.h"
#include "console/screen.h"
#include "console/text.h"
#include "console/window.h"
#include "program.h"

namespace dialogs {

namespace {

constexpr std::array<std::string_view, 17> kTitles = {
    "",
    "TRANSACTION CODES",
    "DECIMAL EQUIVALENTS",
    "BASIS NOTES",
    "BASIS CALCULATION",
    "BASIS CALCULATION",
    "PROFIT/LOSS CALCULATION",
    "ADVISORY",
    "ADVISORY",
    "HOW TO ENTER DATA",
    "HOW TO DEFINE A STOCK SYMBOL",
    "",  // topic 11 has no title of its own
    "ERROR ERROR ERROR",
    "SHORT/MEDIUM/LONG TERM CAPITAL GAIN/LOSS",
    "DIVIDEND CATEGORIES",
    "",  // topic 15 is shown without a title
    "DATE FORMATS",
};

// Writes the texts of one topic in the box: At() places a text, Then()
// continues where the last text ended; both take the colour last named.
class BoxWriter {
 public:
  explicit BoxWriter(console::Console& c) : c_(c) {}

  BoxWriter& Colour(int colour) {
    console::SetColours(c_, colour, c_.screen.colours.background);
    return *this;
  }
  BoxWriter& At(int row, int col, std::string_view text) {
    console::PrintAt(c_, row, col, text);
    return *this;
  }
  BoxWriter& Then(std::string_view text) {
    console::WriteText(c_, text);
    return *this;
  }

 private:
  console::Console& c_;
};

void DrawTopicText(Program& p, int topic) {
  console::Console& c = p.con;
  const console::ColourSettings& col = c.screen.colours;
  const int hl = col.prompt, n = col.normal, w = col.status;
  const store::StockRecord& stock = p.store.current_stock_record;
  const store::LogRecord& log = p.store.work_log_record;
  BoxWriter b(c);
  using console::FormatNumber;
  using console::FormatPicture;

  switch (topic) {
    case 1: {
      struct Code {
        int row;
        const char* left_code;
        const char* left_text;
        const char* right_code;
        const char* right_text;
      };
      static constexpr Code kCodes[] = {
          {20, "(1)", " BUY SHARES", "(2)", " SELL SHARES"},
          {21, "(3)", " RECEIPT OF SHARES (e.g., split)", "(4)",
           " DISPOSAL OF SHARES (e.g., donation)"},
          {22, "(5)", " INCREASE BASIS (new costs)", "(6)", " REDUCE BASIS (return of capital)"},
          {23, "(7)", " ENTER PRICE", "(8)", " CASH DIVIDEND"},
      };
      for (const Code& k : kCodes) {
        b.Colour(hl).At(k.row, 4, k.left_code).Colour(n).Then(k.left_text);
        b.Colour(hl).At(k.row, 40, k.right_code).Colour(n).Then(k.right_text);
      }
      b.Colour(hl).At(24, 4, "(9)").Colour(n).Then(" DIVIDEND REINVESTMENT");
      b.Then(" (2 transactions: BUY SHARES and CASH DIVIDEND)");
      break;
    }
    case 2: {
      struct Line {
        const char* fractions;
        const char* last;
      };
      static constexpr Line kLines[] = {
          {"1/8  = .125       3/8   = .375       5/8   = .625", "7/8   = .875"},
          {"1/16 = .0625      3/16  = .1875      5/16  = .3125", "7/16  = .4375"},
          {"9/16 = .5625      11/16 = .6875      13/16 = .8125", "15/16 = .9375"},
          {"1/32 = .03125     3/32  = .09375     5/32  = .15625", "7/32  = .21875"},
          {"9/32 = .28125     11/32 = .34375     13/32 = .40625", "15/32 = .46875"},
      };
      for (int i = 0; i < 5; ++i) {
        b.Colour(i % 2 == 0 ? n : hl);
        b.At(20 + i, 6, kLines[i].fractions).At(20 + i, 62, kLines[i].last);
      }
      break;
    }
    case 3:
      b.Colour(n).At(20, 4, "    The basis for a stock dividend or split should be zero.");
      b.At(22, 8, "Here is some relevant basis information:");
      b.At(23, 12, "Average basis per share:");
      b.At(23, 60, FormatPicture("$$#,###,###.####", stock.basis_per_share));
      b.At(24, 12, "Total basis for all shares:");
      b.At(24, 60, FormatPicture("$$#,###,###.####", stock.total_basis));
      break;
    case 4: {
      const double cost = double(log.commission) + double(log.other_costs) + log.price * log.shares;
      b.Colour(n).At(20, 4, "   Share costs, commission costs, and other costs total ");
      b.Colour(hl).At(20, 63, FormatPicture("$$#,###,###.##", cost));
      b.At(22, 15, "Hit ENTER to accept. ").Then(" Hit any other key to ").Then("change.");
      b.Colour(hl).At(24, 7, "WARNING");
      b.Colour(n).Then(": Watch for rounding errors with fractional shares.");
      break;
    }
    case 5:
      b.Colour(n).At(20, 4, "  For a sale, the basis is the cost of the shares sold.");
      b.At(21, 6, "You own ")
          .Then(FormatNumber("#########.####", stock.shares_owned))
          .Then(" shares with a basis per share of");
      b.At(21, 63, FormatPicture("$$#,###,###.##", stock.basis_per_share));
      b.At(22, 6, "Total basis for all shares is ");
      b.At(22, 63, FormatPicture("$$#,###,###.####", stock.total_basis));
      b.At(23, 6, "The basis shown above ASSUMES all shares had an equal cost.");
      b.Colour(hl).At(24, 9, "Hit ENTER to accept calculation. ");
      b.Then(" Hit any other key to ").Then("change.");
      break;
    case 6: {
      const double proceeds =
          log.shares * log.price - double(log.commission) - double(log.other_costs);
      b.Colour(n).At(20, 4, "Net proceeds from this sale");
      b.At(20, 63, FormatPicture("$$#,###,###.##", proceeds));
      b.At(21, 6, "(Shares * Price) - (Commission + Other Costs)");
      b.At(22, 4, "Basis for the shares sold is");
      b.At(22, 63, FormatPicture("$$#,###,###.##", log.basis));
      b.At(23, 4, "Calculated profit/loss on the transaction is");
      b.Colour(hl).At(23, 63, FormatPicture("$$#,###,###.##", proceeds - log.basis));
      b.At(24, 9, "Hit ENTER to accept calculation. ");
      b.Then(" Hit any other key to ").Then("change.");
      break;
    }
    case 7:
      b.Colour(hl).At(20, 10, "Is this transaction a stock split?  If so, you may need to");
      b.At(21, 10, "adjust the dividend.  To change the dividend ").Then("rate, select");
      b.At(22, 10, "CHANGE A MAIN STOCK FILE ").Then("from the main menu.");
      b.Colour(w).At(24, 29, "Hit any key to continue.");
      break;
    case 8:
      b.Colour(hl).At(21, 12, "You reported selling/disposing more shares than you own.");
      b.Colour(w).At(23, 17, "This is not permitted.  ").Then("Hit any key to continue.");
      break;
    case 9:
      b.Colour(hl).At(20, 4, "Type valid data in highlighted fields.  Hit ENTER or ");
      b.Then("\x18 \x19").Then(" to ").Then("move between");
      b.At(21, 4, "fields.  When finished,")
          .Then(" highlight ALL DONE and hit ENTER.  Not all fields");
      b.At(22, 4, "are used for all entries.  ").Then("Hit ESCAPE to ABORT").Then(" at any time.");
      break;
    case 10:
      b.Colour(n).At(20, 4, "Each stock is identified internally by a unique name contain");
      b.Then("ing up to eight");
      b.At(21, 4, "letters or numbers.  ");
      b.Then("This name is used as a DOS file name.  The program");
      b.At(22, 4, "will reject symbols with spaces or")
          .Then(" odd characters, duplicate symbols, and");
      b.At(23, 4, "symbols that are unacceptable to DOS as file names.");
      b.Colour(hl).At(24, 13,
                      console::Chevrons("You must enter a valid symbol in order to proceed."));
      break;
    case 11:
      break;  // the box alone
    case 12:
      console::Beep(c);
      b.Colour(hl).At(22, 13, "This transaction is too big for this program to handle.");
      break;
    case 13:
      b.Colour(hl).At(21, 18, "Enter S for short term, M for medium term, or");
      b.At(22, 18, "L for long term.  Leave blank if you like.");
      b.Colour(n)
          .At(24, 9, "The designation is used only to produce a ")
          .Then("capital gains report.");
      break;
    case 14:
      b.Colour(n).At(20, 16, "The program recognizes 5 categories of dividends.");
      b.At(21, 11, "Enter O, S, M, L or T only.  You cannot").Then(" leave the field blank.");
      b.Colour(hl).At(23, 12, "O").Colour(n).Then("rdinary (default)");
      b.Colour(hl).At(23, 45, "T").Colour(n).Then("ax Free");
      b.Colour(n).At(24, 12, "Capital Gains:  ");
      b.Colour(hl).At(24, 45, "L").Colour(n).Then("ong or ");
      b.Colour(hl).Then("M").Colour(n).Then("edium or ");
      b.Colour(hl).Then("S").Colour(n).Then("hort.");
      break;
    case 15:
      b.Colour(n).At(20, 15, "You can't change this transaction.  You can ").Then("cancel");
      b.At(21, 15, "it by hitting ESCAPE.  The BUY transaction just");
      b.At(22, 15, "entered is already part of the permanent file.");
      break;
    case 16:
      b.Colour(hl).At(20, 9, "You may enter a date as MM/DD/YY or as MM/DD/YYYY.");
      b.Colour(n).At(21, 14, "Acceptable dates are from 1/2/1900 to 12/31/2027.");
      b.At(22, 14, "Two digit years from 00-27 will be 21st century.");
      b.At(23, 14, "Two digit years from 28-99 will be 20th century.");
      b.Colour(hl).At(24, 6,
                      console::Chevrons(std::string(" You must enter a valid date ") +
                                        "and transaction in order to proceed. "));
      break;
    default:
      break;
  }
}

}  // namespace

std::string_view HelpTopicTitle(int topic) {
  if (topic == 11) return kTitles[2];
  if (topic < 1 || topic > 16) return {};
  return kTitles[size_t(topic)];
}

void ShowHelpTopic(Program& p, int topic) {
  if (topic < 1 || topic > 16) return;
  console::Console& c = p.con;
  const int row = c.screen.image.cursor_row, col = c.screen.image.cursor_col;
  console::MoveCursor(c, 20, 4);
  c.screen.window_title = std::string(HelpTopicTitle(topic));
  console::DrawWindow(c, 20, 3, 24, 78, 1, c.screen.colours.normal);
  DrawTopicText(p, topic);
  console::SetNormalColours(c);
  console::MoveCursor(c, row, col);
}

}  // namespace dialogs
