// The portfolio summaries and the comparison chart. A summary adds every
// security of the stock file, also those with no shares left, at its
// valuation price, then shows its figures; ESCAPE there keeps the three key
// figures as one row of the chart.
#include "reports/portfolio_summary.h"

#include <algorithm>
#include <string>

#include "book/calc.h"
#include "console/dates.h"
#include "console/edit.h"
#include "console/format.h"
#include "console/keyboard.h"
#include "console/text.h"
#include "console/window.h"
#include "dialogs/help.h"
#include "program.h"
#include "reports/left_out.h"
#include "reports/portfolio_list.h"
#include "reports/report_menu.h"
#include "store/log_reader.h"

namespace reports {

// Values the current holdings at one of three sets of prices, shows the totals and can keep them
// as a row of a comparison chart. PortfolioReports runs the menu and hands an empty Summary to
// FilePrices, TemporaryPrices or AnyDate, which build its totals through AddSecurity. ShowSummary
// then derives the percentages with Figures and, on ESCAPE, passes both to StoreInChart. The
// pricing steps share the store's current stock record, so a security must be priced and added
// before the next one is read into it.
void AddSecurity(PortfolioTotals& t, const store::StockRecord& stock, double price) {
  const double value = price * stock.shares_owned;
  t.total_value += value;
  t.paper_profit_loss += value - stock.total_basis;
  t.total_basis += stock.total_basis;
  t.annual_dividends += double(stock.dividend_rate) * stock.shares_owned;
}

// Works on the finished sums, not on averages of the securities' own percentages. With a basis of
// 1000, a value of 1200 and dividends of 60, the profit is 200: 20% profit, 6% yield on cost and
// 5% on value. A zero divisor leaves the defaults of SummaryFigures standing.
SummaryFigures Figures(const PortfolioTotals& t) {
  SummaryFigures f;
  if (t.total_basis != 0) {
    f.profit_loss_percent = 100 * t.paper_profit_loss / t.total_basis;
    f.has_cost_yield = true;
    f.cost_yield = 100 * t.annual_dividends / t.total_basis;
  }
  if (t.total_value != 0) {
    f.has_value_yield = true;
    f.value_yield = 100 * t.annual_dividends / t.total_value;
    f.chart_yield = f.value_yield;
  }
  return f;
}

// Walks the logs from the last to the first and overwrites price on the way, so the last
// assignment wins. For logs priced 10, 0 and 12 on days 5, 30 and 60, and day 20 asked for, it
// takes 12, skips the 0 and stops at day 5, giving 12. Stopping at the first earlier log relies on
// the logs being in date order.
double PriceOnDate(Program& p, store::PackedDate date) {
  const uint16_t key = date.OrderKey();
  store::StoreState& s = p.store;
  const store::StockRecord& stock = s.current_stock_record;
  double price = stock.latest_price;
  // Without shares the price is multiplied by 0 in AddSecurity, so the log file need not be opened
  // for it.
  if (stock.latest_price_date.OrderKey() <= key || stock.shares_owned == 0) {
    return price;
  }
  store::OpenLogFile(s);
  const int32_t last = store::LogsToRead(s);
  store::LogRecord& log = s.current_log_record;
  store::LogBlockReader reader;
  store::StartLogBlocks(reader, s);
  for (int32_t n = last; n >= 1; --n) {
    // The peek tests the date on the raw bytes, so the log that ends the walk is normally not
    // unpacked. When the peek gives null, the full read and the second date test below decide
    // instead. Both tests use a strict less-than, so a log dated on the day itself still counts.
    const uint8_t* bytes = store::PeekLogBlocked(reader, n);
    if (bytes != nullptr && store::LogDateOf(bytes).OrderKey() < key) break;
    store::ReadLogBlocked(reader, n, log);
    if (log.date.OrderKey() < key) break;
    // A log without a positive price leaves the price found so far, which is the latest file price
    // if no later log had one.
    if (log.price > 0) price = log.price;
  }
  return price;
}

namespace {

using console::Console;

constexpr const char* kMoney = "$$#,###,###.##";
constexpr const char* kPrice = "$$#,###,###.####";
constexpr const char* kYield = "####.##_%";

// Tells StoreInChart which description to propose. The values equal menu choices 1 to 3, but
// PortfolioReports maps them case by case.
enum class Item { kFilePrices = 1, kTemporaryPrices = 2, kAnyDate = 3 };

// One valuation in progress: a pricing function fills it, then ShowSummary and StoreInChart only
// read it.
struct Summary {
  Item item = Item::kFilePrices;
  std::string label;
  std::string date_text;  // item 3: the valuation date as MM/DD/YYYY
  PortfolioTotals totals;
  int32_t left_out = 0;  // item 3: securities whose logs cannot be read
};

// The callback ignores the number it is given, because the security being visited is in the
// current stock record.
void FilePrices(Program& p, Summary& sum) {
  store::StoreState& s = p.store;
  store::ForEachCurrentStock(s, [&](int32_t) {
    AddSecurity(sum.totals, s.current_stock_record, s.current_stock_record.latest_price);
  });
  sum.label = "   LATEST FILE PRICES";
}

// False when the user escapes (the temporary prices are then not valid).
bool TemporaryPrices(Program& p, Summary& sum) {
  Console& c = p.con;
  store::StoreState& s = p.store;
  const console::ColourSettings& col = c.screen.colours;
  c.screen.window_title = "TEMPORARY PRICE ENTRY";
  console::ShowFrame(c, console::kWarningFrame);
  console::SetNormalColours(c);
  static constexpr const char* kAdvisory[] = {
      "You've requested a portfolio summary using temporary prices.",
      "You will be asked to enter a price for each stock.  These",
      "prices are temporary and will NOT be added to the permanent",
      "files.  To save prices permanently, use the ENTER submenu.",
      "",
      "Temporary prices will be available during this session if you",
      "want a printed portfolio summary with the temporary prices",
      "PROVIDED THAT no data has been added or changed.",
  };
  // The 8 must match the number of advisory lines. They fill rows 7 to 14, and the empty string
  // leaves row 11 blank.
  for (int i = 0; i < 8; ++i) console::PrintAt(c, 7 + i, 10, kAdvisory[i]);
  console::PrintAt(c, 18, 31, "Hit ESCAPE to ABORT");
  console::PrintAt(c, 19, 29, "Hit any key to continue.");
  console::WaitKey(c);
  if (c.keys.abort) return false;

  std::vector<double>& table = p.portfolio.temporary_prices;
  // The table is indexed by stock number, which starts at 1, so it has one extra entry and entry 0
  // stays unused.
  table.assign(size_t(s.stock_count) + 1, 0.0);
  // The flag is raised before any price is typed, so leaving the entry loop early must lower it
  // again.
  s.temporary_prices_valid = true;

  console::SetColours(c, col.emphasis);
  console::ClearScreen(c);
  console::PrintAt(c, 2, 29, "TEMPORARY PRICE ENTRY");
  console::DrawWindow(c, 16, 30, 16, 51, 1, col.normal);
  console::SetNormalColours(c);
  console::PrintAt(c, 16, 32, "Hit ESCAPE to ABORT");
  dialogs::ShowHelpTopic(p, 2);
  console::DrawWindow(c, 4, 10, 12, 71, 1, col.normal);
  console::PrintIn(c, col.prompt, 11, 25, "Hit ENTER to use latest file price.");

  for (int32_t n = 1; n <= s.stock_count; ++n) {
    // Each pass overwrites the record that stock refers to, so the table entry and the totals for
    // n are completed before the next read.
    store::ReadStock(s, n, s.current_stock_record);
    const store::StockRecord& stock = s.current_stock_record;
    double price = stock.latest_price;
    console::SetNormalColours(c);
    console::CursorOff(c);
    console::MoveCursor(c, 5, 20);
    console::BlankColumns(c, 20, 60);
    // Centres on the trimmed length, so trailing blanks do not shift the name: 20 characters start
    // at column 30.
    console::PrintAt(c, 5, 40 - int(stock.company_name.Trimmed().size()) / 2,
                     stock.company_name.View());
    console::MoveCursor(c, 7, 50);
    console::BlankColumns(c, 50, 70);
    console::PrintAt(c, 7, 25, "Latest file price is ");
    console::WriteInRow(c, 7, 46, console::FitPicture(kPrice, price, 25, true));
    console::PrintAt(c, 9, 25, "Enter temporary price");
    std::string& text = p.selection.date_entry_buffer;
    // AnyDate types its date into this same buffer, so it is emptied before each entry.
    text.clear();
    c.editor.field_row = 9;
    c.editor.field_col = 48;
    console::EditField(c, text, 15, console::kEditNumber);
    if (c.keys.abort) {
      // Without this, a table with prices for only the first securities would pass as complete.
      s.temporary_prices_valid = false;
      return false;
    }
    std::string typed = text;
    console::TrimTrailing(typed);
    // Only a blank field keeps the latest file price. A typed 0 is taken as a price of 0, and a
    // negative number is raised to 0.
    if (!typed.empty()) price = std::max(book::ValueOfText(typed), 0.0);
    table[size_t(n)] = price;
    AddSecurity(sum.totals, stock, price);
  }
  sum.label = "   TEMPORARY PRICES";
  return true;
}

// False when the user escapes.
bool AnyDate(Program& p, Summary& sum) {
  Console& c = p.con;
  store::StoreState& s = p.store;
  const console::ColourSettings& col = c.screen.colours;
  c.screen.window_title = "PORTFOLIO SUMMARY:  ANY DATE";
  console::ShowFrame(c, console::kWarningFrame);
  console::SetNormalColours(c);
  console::PrintAt(c, 7, 10, "Calculate the value of the CURRENT portfolio using past file");
  console::PrintAt(c, 8, 10, "prices.  The calculation uses the latest price ON OR AFTER a");
  console::PrintAt(c, 9, 10, "specified date ($0.00 ignored).  If there is no such price,");
  console::PrintAt(c, 10, 10, "then the most RECENT file price is used.  Changes in the");
  console::PrintAt(c, 11, 10, "portfolio are NOT considered during this valuation.");
  console::PrintAt(c, 20, 32, "Hit ESCAPE to ABORT");

  console::DateCheck check;
  // Asks again from an empty field until CheckDate accepts the entry. The check outlives the loop
  // because its packed form drives the pricing and its normalized form the labels.
  do {
    std::string& text = p.selection.date_entry_buffer;
    text.clear();
    console::PrintIn(c, col.prompt, 14, 15, std::string("ENTER a date ") + "(MM/DD/YYYY):" + "  ");
    c.editor.field_row = 14;
    c.editor.field_col = 51;
    c.editor.date_shortcut = 0;
    console::EditField(c, text, 10, console::kEditDate);
    if (c.keys.abort) return false;
    // Column 61 is the first one past the 10-character field that starts at 51.
    c.editor.field_col = 61;
    check = console::CheckDate(c, text);
  } while (!check.valid);
  console::ShowTaskNotice(c, console::kTaskInProcess);
  store::ForEachCurrentStock(s, [&](int32_t) {
    // Its price on the date is in its logs: without a log file it is left
    // out rather than valued at a price of another day.
    if (!store::CurrentLogFileNamed(s)) {
      // A security left out adds nothing to value, basis or dividends, so the percentages describe
      // the remaining ones alone.
      ++sum.left_out;
      return;
    }
    // Today's shares and basis are combined with the past price: 100 shares held now at a price of
    // 12 on the date count as 1200, whatever was held then.
    AddSecurity(sum.totals, s.current_stock_record, PriceOnDate(p, check.packed));
  });
  sum.date_text = check.normalized;
  sum.label = "VALUATION FOR " + check.normalized;
  return true;
}

// Chart row i is drawn on screen row 2i + 3, so row 1 is on row 5, below the headings on row 3.
// StoreInChart places its edit field by the same formula, so the two must change together.
void WriteChartRow(Console& c, int i, const ChartRow& r) {
  const int row = 2 * i + 3;
  console::PrintAt(c, row, 2, console::IntegerText(i) + ".");
  console::PrintAt(c, row, 6, store::Text<20>(r.description).View());
  console::WriteInRow(c, row, 30, console::FitPicture(kMoney, r.total_value, 19));
  console::WriteInRow(c, row, 49, console::FitPicture(kMoney, r.profit_loss, 20));
  console::WriteInRow(c, row, 69, console::FitPicture(kYield, r.current_yield, 11));
}

// ESCAPE on the summary: its figures become the chart row at the chart
// position, whose description the user then edits.
void StoreInChart(Program& p, const Summary& sum, const SummaryFigures& f) {
  Console& c = p.con;
  const console::ColourSettings& col = c.screen.colours;
  PortfolioState& ps = p.portfolio;
  // The position counts from 1 and the array from 0. The clamp keeps the index inside the chart
  // whatever the position holds.
  const int i = std::clamp<int>(ps.chart_position, 1, kChartRows);
  ChartRow& row = ps.chart[size_t(i - 1)];
  row.total_value = sum.totals.total_value;
  row.profit_loss = sum.totals.paper_profit_loss;
  row.current_yield = f.chart_yield;
  // Drawn after the figures are stored, so the new row is already visible while its description is
  // edited.
  DrawChart(p);
  console::PrintIn(c, col.prompt, 22, 19, "Enter/change the description.  Hit ENTER.");

  std::string text;
  switch (sum.item) {
    case Item::kFilePrices:
      text = std::string("Latest File") + " Prices";
      break;
    case Item::kTemporaryPrices:
      text = std::string("Temporary") + " Prices";
      break;
    case Item::kAnyDate:
      // The date text has 10 characters and the suffix 7, so the proposal fits the 20-character
      // field.
      text = sum.date_text + " Prices";
      break;
  }
  c.editor.field_row = 2 * i + 3;
  c.editor.field_col = 6;
  console::EditField(c, text, 20, console::kEditText);
  // Also after ESCAPE: the text in the field is the description.
  console::TrimTrailing(text);
  row.description = text.substr(0, 20);
  console::Paint(c, 2 * i + 3, 6, 2 * i + 3, 25, col.plain);

  console::CursorOff(c);
  console::SetNormalColours(c);
  console::PrintAt(c, 22, 17, "This chart is erased when you exit the program.");
  console::PrintIn(c, col.prompt, 24, 29, "Hit any key to continue.");
  // After the last row the position returns to 1, so the next summary stored replaces the first
  // row.
  ps.chart_position = int16_t(i >= kChartRows ? 1 : i + 1);
  console::WaitKey(c);
}

void ShowSummary(Program& p, const Summary& sum) {
  Console& c = p.con;
  const console::ColourSettings& col = c.screen.colours;
  const PortfolioTotals& t = sum.totals;
  const SummaryFigures f = Figures(t);

  console::SetNormalColours(c);
  console::ClearScreen(c);
  console::DrawWindow(c, 4, 9, 19, 72, 2, col.normal);
  console::DrawWindow(c, 5, 11, 18, 70, 1, console::Growing(col.normal));
  console::SetNormalColours(c);
  console::CursorOff(c);
  console::PrintAt(c, 5, 20, "PORTFOLIO SUMMARY:  " + sum.label);

  console::PrintAt(c, 8, 15, "NUMBER OF SECURITIES:");
  // This is the count of the stock file, so it includes securities without shares and those left
  // out; the note on row 21 accounts for the latter.
  console::PrintAt(c, 8, 55, console::IntegerText(p.store.stock_count));
  console::PrintAt(c, 10, 15, "TOTAL VALUE:");
  console::WriteInRow(c, 10, 44, console::FitPicture(kMoney, t.total_value, 27));
  console::PrintAt(c, 12, 15, "PAPER PROFIT/LOSS:");
  console::WriteInRow(c, 12, 44, console::FitPicture(kMoney, t.paper_profit_loss, 16));
  const std::string percent = console::FitPicture("######.##_%", f.profit_loss_percent, 9, true);
  console::WriteInRow(c, 12, 60, "(" + percent + ")");
  console::PrintAt(c, 14, 15, "ANNUAL CASH DIVIDENDS:");
  console::WriteInRow(c, 14, 44, console::FitPicture(kMoney, t.annual_dividends, 27));
  console::PrintAt(c, 16, 15, "YIELD BASED ON TOTAL VALUE:");
  console::WriteInRow(
      c, 16, 51,
      f.has_value_yield ? console::FitPicture(kYield, f.value_yield, 20) : std::string("-------"));
  console::PrintAt(c, 18, 15, "YIELD BASED ON COST:");
  if (f.has_cost_yield)
    console::WriteInRow(c, 18, 51, console::FitPicture(kYield, f.cost_yield, 20));
  const std::string left_out = LeftOutNote(sum.left_out);
  if (!left_out.empty()) console::PrintAt(c, 21, 40 - int(left_out.size()) / 2, left_out);

  console::PrintIn(c, col.prompt, 22, 15, "Hit ESCAPE for temporary portfolio comparison chart.");
  console::PrintIn(c, col.prompt, 24, 18,
                   std::string(" Hit any other key to ") + "return to the main menu.");
  console::WaitKey(c);
  // Passes on the figures computed for this screen, so the chart row agrees with what was just
  // shown.
  if (c.keys.abort) StoreInChart(p, sum, f);
}

// Only displays the chart: no row is stored and the position does not advance.
void ShowChartItem(Program& p) {
  Console& c = p.con;
  DrawChart(p);
  console::SetNormalColours(c);
  console::PrintAt(c, 22, 14, "To enter data, use DISPLAY PORTFOLIO SUMMARY option.");
  console::PrintIn(c, c.screen.colours.prompt, 24, 29, "Hit any key to continue.");
  console::WaitKey(c);
}

}  // namespace

// Waits for no key and leaves the bottom rows to its callers, since ShowChartItem and StoreInChart
// each add their own prompts there.
void DrawChart(Program& p) {
  Console& c = p.con;
  c.screen.window_title = "PORTFOLIO COMPARISON CHART";
  console::ShowFrame(c, console::kFullScreenFrame);
  console::SetNormalColours(c);
  console::PrintAt(c, 3, 9, "DESCRIPTION");
  console::PrintAt(c, 3, 33, "TOTAL VALUE");
  console::PrintAt(c, 3, 52, "PROFIT/LOSS");
  console::PrintAt(c, 3, 68, " CUR. YIELD");
  for (int i = 1; i <= kChartRows; ++i) WriteChartRow(c, i, p.portfolio.chart[size_t(i - 1)]);
}

void PortfolioReports(Program& p) {
  PortfolioState& ps = p.portfolio;
  // A position of 0 means that no row has been chosen yet, so storing begins at the first.
  if (ps.chart_position == 0) ps.chart_position = 1;
  ShowReportMenu(p, 1);
  if (p.con.keys.abort) return;
  Summary sum;
  // Choices 1 to 3 break out to ShowSummary once their totals are complete; an escape returns and
  // drops the partial sums. The lists and the chart do their own display, so they return directly.
  switch (p.menu_choice) {
    case 1:
      sum.item = Item::kFilePrices;
      FilePrices(p, sum);
      break;
    case 2:
      sum.item = Item::kTemporaryPrices;
      if (!TemporaryPrices(p, sum)) return;
      break;
    case 3:
      sum.item = Item::kAnyDate;
      if (!AnyDate(p, sum)) return;
      break;
    case 4:
      PortfolioList(p, ListForm::kRegular);
      return;
    case 5:
      PortfolioList(p, ListForm::kExpanded);
      return;
    case 6:
      ShowChartItem(p);
      return;
    default:
      return;
  }
  ShowSummary(p, sum);
}

}  // namespace reports
