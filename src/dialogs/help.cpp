// The help topics, as a table of their pieces of text: each at a fixed place
// or where the piece before it ended, in the prompt, normal text or status
// colour; a colour stays until the next one is named.
#include "dialogs/help.h"

#include <array>
#include <string>

#include "console/dates.h"
#include "console/format.h"
#include "console/screen.h"
#include "console/window.h"
#include "program.h"

namespace dialogs {

namespace {

// Indexed by the topic number itself, so entry 0 is only a filler and an empty entry must stay in
// its place: removing one would give every later topic its neighbour's title. The array size is
// fixed at 17; with fewer entries the last ones would silently be empty.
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

// The colour of a piece of topic text: the prompt colour, the normal text
// colour or the status colour, or the one last named.
enum class Ink { kSame, kPrompt, kNormal, kStatus };

// A live figure of the current security or of the transaction being entered,
// computed when the box is drawn.
enum class Figure {
  // The default of a piece: its own text is written and no figure is computed.
  kNone,
  kBasisPerShare,       // "$$#,###,###.####"
  kBasisPerShareCents,  // "$$#,###,###.##"
  kTotalBasis,          // "$$#,###,###.####"
  kSharesOwned,         // the number without its leading blanks
  kPurchaseCost,        // commission + other costs + price x shares
  kSaleProceeds,        // shares x price - commission - other costs
  // Taken as it stands in the work log record, not worked out from the stock's basis per share.
  // Topic 6 subtracts it from the proceeds, so the record must hold the sale's basis before that
  // topic is shown.
  kLogBasis,
  kSaleProfit,  // the proceeds less the log's basis
  // Which century a two-digit year falls in, from the window CheckDate
  // reads them by (it moves with today's year): one or two lines.
  kTwoDigitYearsFirst,
  // Empty when one sentence covers all two-digit years; row 23 of topic 16 then stays blank.
  kTwoDigitYearsSecond,
};

// One piece of a topic: its text (or figure) at row and column, or, with
// column 0, where the piece before it ended. A figure that is empty is not
// written.
struct Piece {
  // Pieces are picked by this number and drawn in table order. The order within a topic therefore
  // matters to kThen and kSame, which both depend on the piece before.
  int topic;
  // The first piece of a topic must name a colour. With kSame there, it would come out in whatever
  // colour was current before the topic was drawn.
  Ink ink;
  // Rows 20 to 24 are the interior of the help box. The row is not read when the column is kThen;
  // it then only shows which line the piece belongs to.
  int row;
  // Nothing here wraps or clips, so column plus length must stay within column 78, the last one
  // inside the frame. A picture of 16 places at column 63 just fits: it fills columns 63 to 78.
  int col;
  // Ignored when a figure is named; such rows carry an empty text just to reach the next field.
  std::string_view text;
  Figure figure = Figure::kNone;
};

// Can't be mistaken for a real position, since the placed pieces all start at column 4 or further
// right. It is needed after text of varying width: in topic 5 " shares with a basis per share of"
// has to follow the number of shares, however long that is.
constexpr int kThen = 0;

// The sixteen topics, in order; topic 11 is the box alone. Chevrons (code
// page 437 "\xAF\xAF" and "\xAE\xAE") point in at the text they mark.
constexpr Piece kPieces[] = {
    {1, Ink::kPrompt, 20, 4, "(1)"},
    {1, Ink::kNormal, 20, kThen, " BUY SHARES"},
    {1, Ink::kPrompt, 20, 40, "(2)"},
    {1, Ink::kNormal, 20, kThen, " SELL SHARES"},
    {1, Ink::kPrompt, 21, 4, "(3)"},
    {1, Ink::kNormal, 21, kThen, " RECEIPT OF SHARES (e.g., split)"},
    {1, Ink::kPrompt, 21, 40, "(4)"},
    {1, Ink::kNormal, 21, kThen, " DISPOSAL OF SHARES (e.g., donation)"},
    {1, Ink::kPrompt, 22, 4, "(5)"},
    {1, Ink::kNormal, 22, kThen, " INCREASE BASIS (new costs)"},
    {1, Ink::kPrompt, 22, 40, "(6)"},
    {1, Ink::kNormal, 22, kThen, " REDUCE BASIS (return of capital)"},
    {1, Ink::kPrompt, 23, 4, "(7)"},
    {1, Ink::kNormal, 23, kThen, " ENTER PRICE"},
    {1, Ink::kPrompt, 23, 40, "(8)"},
    {1, Ink::kNormal, 23, kThen, " CASH DIVIDEND"},
    {1, Ink::kPrompt, 24, 4, "(9)"},
    {1, Ink::kNormal, 24, kThen, " DIVIDEND REINVESTMENT"},
    {1, Ink::kSame, 24, kThen, " (2 transactions: BUY SHARES and CASH DIVIDEND)"},

    {2, Ink::kNormal, 20, 6, "1/8  = .125       3/8   = .375       5/8   = .625"},
    {2, Ink::kSame, 20, 62, "7/8   = .875"},
    {2, Ink::kPrompt, 21, 6, "1/16 = .0625      3/16  = .1875      5/16  = .3125"},
    {2, Ink::kSame, 21, 62, "7/16  = .4375"},
    {2, Ink::kNormal, 22, 6, "9/16 = .5625      11/16 = .6875      13/16 = .8125"},
    {2, Ink::kSame, 22, 62, "15/16 = .9375"},
    {2, Ink::kPrompt, 23, 6, "1/32 = .03125     3/32  = .09375     5/32  = .15625"},
    {2, Ink::kSame, 23, 62, "7/32  = .21875"},
    {2, Ink::kNormal, 24, 6, "9/32 = .28125     11/32 = .34375     13/32 = .40625"},
    {2, Ink::kSame, 24, 62, "15/32 = .46875"},

    {3, Ink::kNormal, 20, 4, "    The basis for a stock dividend or split should be zero."},
    {3, Ink::kSame, 22, 8, "Here is some relevant basis information:"},
    {3, Ink::kSame, 23, 12, "Average basis per share:"},
    {3, Ink::kSame, 23, 60, "", Figure::kBasisPerShare},
    {3, Ink::kSame, 24, 12, "Total basis for all shares:"},
    {3, Ink::kSame, 24, 60, "", Figure::kTotalBasis},

    {4, Ink::kNormal, 20, 4, "   Share costs, commission costs, and other costs total "},
    {4, Ink::kPrompt, 20, 63, "", Figure::kPurchaseCost},
    {4, Ink::kSame, 22, 15, "Hit ENTER to accept. "},
    {4, Ink::kSame, 22, kThen, " Hit any other key to "},
    {4, Ink::kSame, 22, kThen, "change."},
    {4, Ink::kPrompt, 24, 7, "WARNING"},
    {4, Ink::kNormal, 24, kThen, ": Watch for rounding errors with fractional shares."},

    {5, Ink::kNormal, 20, 4, "  For a sale, the basis is the cost of the shares sold."},
    {5, Ink::kSame, 21, 6, "You own "},
    {5, Ink::kSame, 21, kThen, "", Figure::kSharesOwned},
    {5, Ink::kSame, 21, kThen, " shares with a basis per share of"},
    {5, Ink::kSame, 21, 63, "", Figure::kBasisPerShareCents},
    {5, Ink::kSame, 22, 6, "Total basis for all shares is "},
    {5, Ink::kSame, 22, 63, "", Figure::kTotalBasis},
    {5, Ink::kSame, 23, 6, "The basis shown above ASSUMES all shares had an equal cost."},
    {5, Ink::kPrompt, 24, 9, "Hit ENTER to accept calculation. "},
    {5, Ink::kSame, 24, kThen, " Hit any other key to "},
    {5, Ink::kSame, 24, kThen, "change."},

    {6, Ink::kNormal, 20, 4, "Net proceeds from this sale"},
    {6, Ink::kSame, 20, 63, "", Figure::kSaleProceeds},
    {6, Ink::kSame, 21, 6, "(Shares * Price) - (Commission + Other Costs)"},
    {6, Ink::kSame, 22, 4, "Basis for the shares sold is"},
    {6, Ink::kSame, 22, 63, "", Figure::kLogBasis},
    {6, Ink::kSame, 23, 4, "Calculated profit/loss on the transaction is"},
    {6, Ink::kPrompt, 23, 63, "", Figure::kSaleProfit},
    {6, Ink::kSame, 24, 9, "Hit ENTER to accept calculation. "},
    {6, Ink::kSame, 24, kThen, " Hit any other key to "},
    {6, Ink::kSame, 24, kThen, "change."},

    {7, Ink::kPrompt, 20, 10, "Is this transaction a stock split?  If so, you may need to"},
    {7, Ink::kSame, 21, 10, "adjust the dividend.  To change the dividend "},
    {7, Ink::kSame, 21, kThen, "rate, select"},
    {7, Ink::kSame, 22, 10, "CHANGE A MAIN STOCK FILE "},
    {7, Ink::kSame, 22, kThen, "from the main menu."},
    {7, Ink::kStatus, 24, 29, "Hit any key to continue."},

    {8, Ink::kPrompt, 21, 12, "You reported selling/disposing more shares than you own."},
    {8, Ink::kStatus, 23, 17, "This is not permitted.  "},
    {8, Ink::kSame, 23, kThen, "Hit any key to continue."},

    {9, Ink::kPrompt, 20, 4, "Type valid data in highlighted fields.  Hit ENTER or "},
    {9, Ink::kSame, 20, kThen, "\x18 \x19"},
    {9, Ink::kSame, 20, kThen, " to "},
    {9, Ink::kSame, 20, kThen, "move between"},
    {9, Ink::kSame, 21, 4, "fields.  When finished,"},
    {9, Ink::kSame, 21, kThen, " highlight ALL DONE and hit ENTER.  Not all fields"},
    {9, Ink::kSame, 22, 4, "are used for all entries.  "},
    {9, Ink::kSame, 22, kThen, "Hit ESCAPE to ABORT"},
    {9, Ink::kSame, 22, kThen, " at any time."},

    {10, Ink::kNormal, 20, 4, "Each stock is identified internally by a unique name contain"},
    {10, Ink::kSame, 20, kThen, "ing up to eight"},
    {10, Ink::kSame, 21, 4, "letters or numbers.  "},
    {10, Ink::kSame, 21, kThen, "This name is used as a DOS file name.  The program"},
    {10, Ink::kSame, 22, 4, "will reject symbols with spaces or"},
    {10, Ink::kSame, 22, kThen, " odd characters, duplicate symbols, and"},
    {10, Ink::kSame, 23, 4, "symbols that are unacceptable to DOS as file names."},
    {10, Ink::kPrompt, 24, 13,
     "\xAF\xAF"
     "You must enter a valid symbol in order to proceed."
     "\xAE\xAE"},

    {12, Ink::kPrompt, 22, 13, "This transaction is too big for this program to handle."},

    {13, Ink::kPrompt, 21, 18, "Enter S for short term, M for medium term, or"},
    {13, Ink::kSame, 22, 18, "L for long term.  Leave blank if you like."},
    {13, Ink::kNormal, 24, 9, "The designation is used only to produce a "},
    {13, Ink::kSame, 24, kThen, "capital gains report."},

    {14, Ink::kNormal, 20, 16, "The program recognizes 5 categories of dividends."},
    {14, Ink::kSame, 21, 11, "Enter O, S, M, L or T only.  You cannot"},
    {14, Ink::kSame, 21, kThen, " leave the field blank."},
    {14, Ink::kPrompt, 23, 12, "O"},
    {14, Ink::kNormal, 23, kThen, "rdinary (default)"},
    {14, Ink::kPrompt, 23, 45, "T"},
    {14, Ink::kNormal, 23, kThen, "ax Free"},
    {14, Ink::kNormal, 24, 12, "Capital Gains:  "},
    {14, Ink::kPrompt, 24, 45, "L"},
    {14, Ink::kNormal, 24, kThen, "ong or "},
    {14, Ink::kPrompt, 24, kThen, "M"},
    {14, Ink::kNormal, 24, kThen, "edium or "},
    {14, Ink::kPrompt, 24, kThen, "S"},
    {14, Ink::kNormal, 24, kThen, "hort."},

    {15, Ink::kNormal, 20, 15, "You can't change this transaction.  You can "},
    {15, Ink::kSame, 20, kThen, "cancel"},
    {15, Ink::kSame, 21, 15, "it by hitting ESCAPE.  The BUY transaction just"},
    {15, Ink::kSame, 22, 15, "entered is already part of the permanent file."},

    {16, Ink::kPrompt, 20, 9, "You may enter a date as MM/DD/YY or as MM/DD/YYYY."},
    {16, Ink::kNormal, 21, 14, "Acceptable dates are from 1/2/1900 to 11/08/2072."},
    {16, Ink::kSame, 22, 14, "", Figure::kTwoDigitYearsFirst},
    {16, Ink::kSame, 23, 14, "", Figure::kTwoDigitYearsSecond},
    {16, Ink::kPrompt, 24, 6,
     "\xAF\xAF"
     " You must enter a valid date and transaction in order to proceed. "
     "\xAE\xAE"},
};

// Takes 0 to 99 and keeps the leading zero, so 7 gives "07". A value of 100 would make the first
// character ':', the one after '9'; the caller's range test keeps that out.
std::string TwoDigits(int n) {
  return {char('0' + n / 10), char('0' + n % 10)};
}

// Computes a figure afresh from the current stock record, the work log record or the editor's
// year, and changes none of them. An empty result tells DrawTopicText to leave the piece out.
std::string FigureText(const Program& p, Figure figure) {
  const store::StockRecord& stock = p.store.current_stock_record;
  const store::LogRecord& log = p.store.work_log_record;
  // Worked out once for both sale figures. With 100 shares at 12.50, commission 20 and other costs
  // 5, the proceeds are 1250 - 25 = 1225; the same numbers as a purchase cost 1275, because there
  // the charges are added. With a log basis of 1000 the sale's profit is 225.
  const double proceeds = log.shares * log.price - double(log.commission) - double(log.other_costs);
  switch (figure) {
    case Figure::kNone:
      break;
    case Figure::kBasisPerShare:
      return console::FormatPicture("$$#,###,###.####", stock.basis_per_share);
    case Figure::kBasisPerShareCents:
      return console::FormatPicture("$$#,###,###.##", stock.basis_per_share);
    case Figure::kTotalBasis:
      return console::FormatPicture("$$#,###,###.####", stock.total_basis);
    // The number stands in the middle of a sentence, between "You own " and " shares", so it can't
    // be padded to a fixed width like the amounts in the right-hand column.
    case Figure::kSharesOwned:
      return console::FormatNumber("#########.####", stock.shares_owned);
    case Figure::kPurchaseCost:
      return console::FormatPicture(
          "$$#,###,###.##",
          double(log.commission) + double(log.other_costs) + log.price * log.shares);
    case Figure::kSaleProceeds:
      return console::FormatPicture("$$#,###,###.##", proceeds);
    case Figure::kLogBasis:
      return console::FormatPicture("$$#,###,###.##", log.basis);
    // Subtracts before formatting, so the result comes from the full values and not from the two
    // rounded amounts shown above it. A loss makes it negative.
    case Figure::kSaleProfit:
      return console::FormatPicture("$$#,###,###.##", proceeds - log.basis);
    case Figure::kTwoDigitYearsFirst:
    case Figure::kTwoDigitYearsSecond: {
      const int last = console::LastTwoDigitYear(p.con.editor.today_year);
      const bool first = figure == Figure::kTwoDigitYearsFirst;
      // Two sentences are right only when the hundred years ending at last lie in both centuries.
      // For 2045 they read 00-45 and 46-99. The year 2099 is left out because 00-99 would then all
      // be 21st century and the second range would start at 100.
      if (last >= 2000 && last < 2099) {
        return first ? "Two digit years from 00-" + TwoDigits(last % 100) + " will be 21st century."
                     : "Two digit years from " + TwoDigits(last % 100 + 1) +
                           "-99 will be 20th century.";
      }
      // The window lies within one century or ends outside 2000 to 2098, so the last year is given
      // in full and the second line is empty.
      return first ? "Two digit years are the 100 years up to " + std::to_string(last) + "."
                   : std::string();
    }
  }
  // Reached for kNone, which breaks out of the switch; the other figures return from their own
  // case.
  return {};
}

// Draws the pieces of one topic over a box that is already on the screen. It walks the whole
// table, so a topic without pieces, such as 11, simply adds nothing. It leaves the cursor and the
// colours where the last piece put them; ShowHelpTopic sets both afterwards.
void DrawTopicText(Program& p, int topic) {
  console::Console& c = p.con;
  const console::ColourSettings& col = c.screen.colours;
  if (topic == 12) console::Beep(c);  // the amount error
  for (const Piece& piece : kPieces) {
    if (piece.topic != topic) continue;
    // The colour is set before the test for an empty figure. A skipped piece therefore still
    // changes the colour for the kSame pieces that follow it.
    switch (piece.ink) {
      case Ink::kSame:
        break;
      case Ink::kPrompt:
        console::SetColours(c, col.prompt, col.background);
        break;
      case Ink::kNormal:
        console::SetColours(c, col.normal, col.background);
        break;
      case Ink::kStatus:
        console::SetColours(c, col.status, col.background);
        break;
    }
    // Must be a named string: the view chosen below points into it and is used until the end of
    // this pass. A view of the temporary result would dangle.
    const std::string figure = FigureText(p, piece.figure);
    // Skipping leaves the cursor alone, so a following kThen piece would join on to the last piece
    // that was written.
    if (piece.figure != Figure::kNone && figure.empty()) continue;
    const std::string_view text = piece.figure == Figure::kNone ? piece.text : figure;
    if (piece.col == kThen)
      console::WriteText(c, text);
    else
      console::PrintAt(c, piece.row, piece.col, text);
  }
}

}  // namespace

std::string_view HelpTopicTitle(int topic) {
  // The box of topic 11 has no text but still bears a heading, borrowed from topic 2: "DECIMAL
  // EQUIVALENTS".
  if (topic == 11) return kTitles[2];
  // Keeps the index below inside the table, also for negative numbers, which the cast to size_t
  // would turn into huge ones. The returned views point at string literals and stay valid for the
  // whole run.
  if (topic < 1 || topic > 16) return {};
  return kTitles[size_t(topic)];
}

// Shows a topic in the bottom rows of the screen and returns at once, without waiting for a key,
// even where the text asks for one; that wait is up to the caller. The cursor goes back to where
// it was, but the colours end as the normal ones, not as the caller had them.
void ShowHelpTopic(Program& p, int topic) {
  // An unknown number leaves the screen, the cursor and any pending window title untouched.
  if (topic < 1 || topic > 16) return;
  console::Console& c = p.con;
  // Read before anything is drawn, because placing the text moves the cursor.
  const int row = c.screen.image.cursor_row, col = c.screen.image.cursor_col;
  console::MoveCursor(c, 20, 4);
  // Set even when it is empty, as for topic 15, so that a title still pending from elsewhere can't
  // appear on this box. DrawWindow clears it again after use.
  c.screen.window_title = std::string(HelpTopicTitle(topic));
  // Has to come before the text: drawing the box fills its interior with blanks, which wipes the
  // previous topic and would wipe this one too. The frame lies outside the given rectangle, on
  // rows 19 and 25 and columns 2 and 79. The plain colour, not Growing, draws it in one step.
  console::DrawWindow(c, 20, 3, 24, 78, 1, c.screen.colours.normal);
  DrawTopicText(p, topic);
  console::SetNormalColours(c);
  console::MoveCursor(c, row, col);
}

}  // namespace dialogs
