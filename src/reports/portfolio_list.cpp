// The portfolio lists: the choices (order, price source, title), a values
// pass over the stock file that gives the total value (and the value table
// to sort), then the writing pass with its page breaks on a printer.
#include "reports/portfolio_list.h"

#include <algorithm>
#include <string>
#include <vector>

#include "console/format.h"
#include "console/keyboard.h"
#include "console/window.h"
#include "program.h"
#include "reports/pager.h"
#include "reports/place_counts.h"
#include "reports/printer_select.h"
#include "reports/report_writer.h"
#include "store/store.h"

namespace reports {

namespace {

// The shell sort's passes of one gap, step by step. It counts its entries
// from 1: entry k is table[k - 1].
void RunPasses(std::vector<ValueEntry>& table, int64_t gap) {
  const int64_t count = int64_t(table.size());
  for (int64_t j = 1; j <= count - gap; ++j) {
    for (int64_t i = j; i >= 1; i -= gap) {
      ValueEntry& a = table[size_t(i - 1)];
      ValueEntry& b = table[size_t(i - 1 + gap)];
      if (a.value <= b.value) std::swap(a, b);
    }
  }
}

}  // namespace

void SortByValueAsWritten(std::vector<ValueEntry>& table) {
  int64_t gap = int64_t(table.size());
  while (gap > 1) {
    gap /= 2;
    RunPasses(table, gap);
  }
}

// The procedure's passes, computed instead of run. The exchanges of one gap
// stay inside the chain of entries a gap apart, so each chain is sorted on
// its own; and for one chain the passes are insertions. Before the pass of
// its entry k the entries before k are in order, largest first (by
// induction; a value that is not a number breaks this, and a table holding
// one is sorted as written). The pass carries entry k down over every entry
// of no greater value, so it lands in front of the run of its equal values;
// then the pass goes on over the larger values above, where it exchanges
// only equal neighbours: the last entry of each run of equal values above is
// carried to the front of its run. So each insertion of value x turns every
// run of greater values present by one place, and nothing else moves.
//
// A run is followed as a ring with a front index: a turn moves the front
// back by one, an insertion goes in at the front and becomes it. The turns
// are counted, not made: those of run v between two of its insertions are
// the insertions of smaller values meanwhile (a count over value ranks).
// Each insertion notes its index in the ring; placing them from the last to
// the first in the free places of the final ring gives the ring, read from
// its front. O(m log m) for a chain of m entries, O(n log^2 n) for the sort.
namespace {

// The work arrays of SortChain, kept from one chain to the next.
struct ChainWork {
  std::vector<ValueEntry> chain, sorted, ring;
  std::vector<uint32_t> by_value, rank, at, run_start, run_fill, members;
  std::vector<uint32_t> size, front, seen;  // per run: ring size, front, smaller insertions seen
  PlaceCounts smaller, free_places;
};

// A chain this short takes the passes themselves: fewer steps than the
// counting below sets up.
constexpr size_t kPassesRunUpTo = 32;

// The passes of one gap over one chain (w.chain), in place.
void SortChain(ChainWork& w) {
  std::vector<ValueEntry>& chain = w.chain;
  const size_t m = chain.size();
  if (m < 2) return;
  if (m <= kPassesRunUpTo) {
    RunPasses(chain, 1);  // a chain's entries are one apart
    return;
  }
  // Ranks of the values, smallest first; equal values share a rank.
  w.by_value.resize(m);
  for (size_t k = 0; k < m; ++k) w.by_value[k] = uint32_t(k);
  std::sort(w.by_value.begin(), w.by_value.end(),
            [&](uint32_t a, uint32_t b) { return chain[a].value < chain[b].value; });
  w.rank.resize(m);
  w.run_start.clear();
  for (size_t k = 0; k < m; ++k) {
    if (k == 0 || chain[w.by_value[k - 1]].value < chain[w.by_value[k]].value)
      w.run_start.push_back(uint32_t(k));
    w.rank[w.by_value[k]] = uint32_t(w.run_start.size() - 1);
  }
  const size_t runs = w.run_start.size();
  if (runs == m) {  // no two values equal: the passes are a plain sort
    w.sorted.resize(m);
    for (size_t k = 0; k < m; ++k) w.sorted[k] = chain[w.by_value[m - 1 - k]];
    chain.swap(w.sorted);
    return;
  }
  w.run_start.push_back(uint32_t(m));

  // The insertions in order: each one's index in its run's ring.
  w.size.assign(runs, 0);
  w.front.assign(runs, 0);
  w.seen.assign(runs, 0);
  w.at.resize(m);
  w.smaller.Reset(runs, 0);
  for (size_t k = 0; k < m; ++k) {
    const uint32_t r = w.rank[k];
    const uint32_t below = w.smaller.Prefix(r);
    if (w.size[r] > 0) {
      const uint32_t turns = (below - w.seen[r]) % w.size[r];
      w.front[r] = (w.front[r] + w.size[r] - turns) % w.size[r];
    }
    w.seen[r] = below;
    w.at[k] = w.front[r];
    ++w.size[r];
    w.smaller.Add(r, 1);
  }

  // Each run's members in the order they were inserted.
  w.members.resize(m);
  w.run_fill.assign(w.run_start.begin(), w.run_start.end() - 1);
  for (size_t k = 0; k < m; ++k) w.members[w.run_fill[w.rank[k]]++] = uint32_t(k);

  // The rings, largest value first, each read from its front.
  w.ring.resize(m);
  w.sorted.resize(m);
  size_t out = 0;
  for (size_t r = runs; r-- > 0;) {
    const uint32_t first = w.run_start[r], c = w.run_start[r + 1] - first;
    const uint32_t turns = (w.smaller.Prefix(r) - w.seen[r]) % c;
    const uint32_t front = (w.front[r] + c - turns) % c;
    w.free_places.Reset(c, 1);
    for (uint32_t j = c; j-- > 0;) {
      const uint32_t k = w.members[first + j];
      const size_t place = w.free_places.Find(w.at[k] + 1);
      w.free_places.Add(place, -1);
      w.ring[place] = chain[k];
    }
    for (uint32_t j = 0; j < c; ++j) w.sorted[out++] = w.ring[(front + j) % c];
  }
  chain.swap(w.sorted);
}

}  // namespace

void SortByValue(std::vector<ValueEntry>& table) {
  for (const ValueEntry& e : table) {
    if (e.value != e.value) {  // not a number: no order to compute the passes from
      SortByValueAsWritten(table);
      return;
    }
  }
  // No two values equal: the passes end in the one order there is, the
  // largest first, so a plain sort gives it.
  std::vector<ValueEntry> sorted(table);
  std::sort(sorted.begin(), sorted.end(),
            [](const ValueEntry& a, const ValueEntry& b) { return a.value > b.value; });
  if (std::adjacent_find(sorted.begin(), sorted.end(),
                         [](const ValueEntry& a, const ValueEntry& b) {
                           return a.value == b.value;
                         }) == sorted.end()) {
    table.swap(sorted);
    return;
  }
  const size_t count = table.size();
  ChainWork w;
  size_t gap = count;
  while (gap > 1) {
    gap /= 2;
    for (size_t c = 0; c < gap; ++c) {
      w.chain.clear();
      for (size_t i = c; i < count; i += gap) w.chain.push_back(table[i]);
      SortChain(w);
      for (size_t i = c, k = 0; i < count; i += gap, ++k) table[i] = w.chain[k];
    }
  }
}

namespace {

using console::Console;

constexpr console::Picture kShares = "#########.####";
constexpr console::Picture kPrice = "$$#,###,###.####";
constexpr console::Picture kMoney = "$$#,###,###.##";
constexpr console::Picture kYield = "####.##_%";
constexpr console::Picture kPercent = "######.##_%";

// The expanded form with a printer: it does not fit a printed page.
void Sorry(Console& c) {
  const console::ColourSettings& col = c.screen.colours;
  c.screen.window_title = "SORRY";
  console::ShowFrame(c, console::kWarningFrame);
  console::PrintIn(c, col.prompt, 5, 30, "EXPANDED PORTFOLIO LIST");
  console::SetNormalColours(c);
  console::PrintAt(c, 8, 14, "This report can only be printed to a DOS file because");
  console::PrintAt(c, 9, 14, "it is too wide for a printed page.");
  console::PrintAt(c, 11, 14, "Your current printer selection is a physical printer.");
  console::PrintAt(c, 13, 14,
                   std::string("Change the printer to a DOS file ") + "if you want this report.");
  console::PrintAt(c, 15, 14, "The regular portfolio list can be printed anywhere.");
  console::PrintIn(c, col.prompt, 19, 29, "Hit any key to continue.");
  console::Beep(c);
  console::WaitKey(c);
}

struct ListRun {
  ListForm form = ListForm::kRegular;
  bool by_value = false;
  bool temporary = false;
  std::vector<ValueEntry> table;
  std::vector<store::StockRecord> records;  // the stock file, read once
  double total_value = 0, total_profit_loss = 0, total_basis = 0, annual_dividends = 0;
};

// The line number and ".", ending before column `before` (so the next item
// keeps its column): with the blank in front while it fits, else without,
// else one column further left.
void LineNumber(ReportWriter& w, int column, int before, int32_t i) {
  std::string text = " " + std::to_string(i) + ".";
  if (column + int(text.size()) > before) text.erase(0, 1);
  if (column + int(text.size()) > before) column = before - int(text.size());
  w.Text(column, text);
}

void Fitted(ReportWriter& w, int column, const console::Picture& picture, double x, int room) {
  w.Fitted(column, picture, x, size_t(room));
}

void Headings(ReportWriter& w, ListForm form) {
  const bool expanded = form == ListForm::kExpanded;
  w.CompressedPitch().EndLine();
  w.Text(57, "BASIS").Text(74, "LATEST").Text(90, "TOTAL").Text(105, "PROFIT");
  w.Text(114, "CURRENT").Text(123, "PORTFOLIO");
  if (expanded) w.Text(135, "COST").Text(143, "PROFIT/LOSS");
  w.Text(7, "COMPANY NAME").Text(41, "SHARES").Text(55, "PER SHARE").Text(75, "PRICE");
  w.Text(90, "VALUE").Text(106, "LOSS").Text(115, "YIELD").Text(124, "PERCENT");
  if (expanded) w.Text(135, "YIELD").Text(145, "PERCENT");
  w.EndLine();
  w.EmptyLine();
}

// The price of the security in the current stock record: its latest price,
// or with temporary prices the one entered for its stock number (set in the
// in-memory record only).
double PriceOf(Program& p, const ListRun& run, int32_t n) {
  store::StockRecord& stock = p.store.current_stock_record;
  const std::vector<double>& table = p.portfolio.temporary_prices;
  if (run.temporary && n >= 1 && size_t(n) < table.size()) stock.latest_price = table[size_t(n)];
  return stock.latest_price;
}

// The choices before the title; false on ESCAPE.
bool Choose(Program& p, ListRun& run) {
  Console& c = p.con;
  const console::ColourSettings& col = c.screen.colours;
  c.screen.window_title = "PRINTED PORTFOLIO LIST";
  console::DrawWindow(c, 4, 8, 10, 73, 1, col.normal);
  console::PrintIn(c, col.prompt, 6, 18, "Stocks can be listed alphabetically OR by value.");
  console::SetNormalColours(c);
  console::PrintAt(c, 8, 14,
                   std::string("Hit ENTER for ALPHABETIC.  ") + "Hit any other key for VALUE.");
  console::PrintAt(c, 23, 32, "Hit ESCAPE to ABORT");
  console::WaitKey(c);
  if (c.keys.abort) return false;
  run.by_value = c.keys.last_key != '\r';
  if (run.by_value) run.table.assign(size_t(p.store.stock_count), ValueEntry{});

  std::string label = "(FILE PRICES)";
  if (p.store.temporary_prices_valid) {
    c.screen.window_title = "WHICH PRICE TO USE?";
    console::DrawWindow(c, 14, 8, 20, 73, 1, col.normal);
    console::SetNormalColours(c);
    console::PrintAt(c, 15, 12, "You have the option to use the latest, permanent prices");
    console::PrintAt(c, 17, 12, "in the file OR the temporary prices entered earlier.  Hit");
    console::PrintAt(c, 19, 12, "ENTER for TEMPORARY.  Hit any other key for FILE price.");
    console::WaitKey(c);
    if (c.keys.abort) return false;
    if (c.keys.last_key == '\r') {
      run.temporary = true;
      label = "(TEMPORARY PRICES)";
    }
  }
  p.report.report_title = "PORTFOLIO LIST PRINTED ON " + p.tables.today + " " + label;
  return !EnterReportTitle(p);
}

void Values(Program& p, ListRun& run) {
  store::StoreState& s = p.store;
  run.records.reserve(size_t(std::max(s.stock_count, 0)));
  store::ForEachCurrentStock(s, [&](int32_t i) {
    run.records.push_back(s.current_stock_record);
    const double v = PriceOf(p, run, i) * s.current_stock_record.shares_owned;
    run.total_value += v;
    if (run.by_value) run.table[size_t(i - 1)] = ValueEntry{v, i};
  });
}

// The figures of one entry line.
struct Entry {
  double shares = 0, basis_per_share = 0, price = 0, value = 0, profit_loss = 0;
  double current_yield = 0, percent = 0, cost_yield = 0, profit_loss_percent = 0;
};

// Takes the security of line i (by value: of entry i of the value table),
// computes its figures and adds them to the totals.
Entry ComputeEntry(Program& p, ListRun& run, int32_t i) {
  store::StoreState& s = p.store;
  Entry e;
  if (run.by_value) {
    const ValueEntry& entry = run.table[size_t(i - 1)];
    s.current_stock_record = run.records[size_t(entry.stock_number - 1)];
    PriceOf(p, run, entry.stock_number);
    e.value = entry.value;
  } else {
    s.current_stock_record = run.records[size_t(i - 1)];
    e.value = PriceOf(p, run, i) * s.current_stock_record.shares_owned;
  }
  const store::StockRecord& stock = s.current_stock_record;
  const double basis = stock.total_basis;
  const float rate = stock.dividend_rate, cost = stock.basis_per_share;
  e.shares = stock.shares_owned;
  e.basis_per_share = cost;
  e.price = stock.latest_price;
  e.profit_loss = e.value - basis;
  e.current_yield = e.price != 0 ? 100 * double(rate) / e.price : 0;
  e.percent = run.total_value != 0 ? 100 * e.value / run.total_value : 0;
  e.cost_yield = cost != 0 ? float(100 * rate / cost) : 0.0f;  // single precision
  e.profit_loss_percent = basis != 0 ? 100 * (e.value - basis) / basis : 0;
  run.total_basis += basis;
  run.total_profit_loss += e.profit_loss;
  run.annual_dividends += double(rate) * e.shares;
  return e;
}

// The entry line of line i, left open.
void WriteEntry(ReportWriter& w, const ListRun& run, int32_t i, const store::StockRecord& stock,
                const Entry& e) {
  LineNumber(w, 2, 7, i);
  w.Text(7, stock.company_name.View());
  Fitted(w, 33, kShares, e.shares, 15);
  Fitted(w, 48, kPrice, e.basis_per_share, 17);
  Fitted(w, 65, kPrice, e.price, 17);
  Fitted(w, 82, kMoney, e.value, 16);
  Fitted(w, 98, kMoney, e.profit_loss, 15);
  Fitted(w, 113, kYield, e.current_yield, 9);
  Fitted(w, 122, kYield, e.percent, 10);
  if (run.form == ListForm::kRegular) return;
  Fitted(w, 132, kYield, e.cost_yield, 10);
  Fitted(w, 142, kPercent, e.profit_loss_percent, 13);
  LineNumber(w, 155, 161, i);
}

void Totals(ReportWriter& w, const ListRun& run) {
  const bool expanded = run.form == ListForm::kExpanded;
  w.EndLine();
  w.Repeat(84, '-', 12).Repeat(100, '-', 12).Repeat(116, '-', 5).Repeat(123, '-', 7);
  if (expanded) w.Repeat(134, '-', 6).Repeat(144, '-', 8);
  w.Text(7, "TOTALS");
  Fitted(w, 82, kMoney, run.total_value, 16);
  Fitted(w, 98, kMoney, run.total_profit_loss, 15);
  Fitted(w, 113, kYield, run.total_value != 0 ? 100 * run.annual_dividends / run.total_value : 0,
         10);
  w.Text(123, "100.00%");
  if (expanded) {
    const bool has_basis = run.total_basis != 0;
    Fitted(w, 132, kYield, has_basis ? 100 * run.annual_dividends / run.total_basis : 0, 12);
    Fitted(w, 144, kYield, has_basis ? 100 * run.total_profit_loss / run.total_basis : 0, 17);
  }
}

// The pages of a printed list count its entries, not its lines: 53 on the
// first page, 55 on each later one, which begins with the eject and
// "PAGE n" above the headings.
constexpr PageLayout kListPages = {
    .first_page_lines = 0,
    .page_lines = 0,
    .first_page_limit = 52,
    .page_limit = 54,
    .page_break = PageBreak::kEjectPitchPage,
};

void WriteList(Program& p, ListRun& run) {
  ReportWriter w(p);
  if (w.ShouldStop()) return;
  Pager pages(w, kListPages, [&] { Headings(w, run.form); });
  pages.Begin(p.report.report_title);
  for (int32_t i = 1; i <= p.store.stock_count; ++i) {
    if (w.ShouldStop()) return;  // no totals, no page eject
    const Entry e = ComputeEntry(p, run, i);
    pages.Fit();
    pages.Count();
    WriteEntry(w, run, i, p.store.current_stock_record, e);
  }
  Totals(w, run);
  w.NormalPitch().EndLine();
  w.PageEject();
}

}  // namespace

void PortfolioList(Program& p, ListForm form) {
  Console& c = p.con;
  if (form == ListForm::kExpanded && p.report.printer_kind == PrinterKind::kPhysicalPrinter) {
    Sorry(c);
    return;
  }
  ListRun run;
  run.form = form;
  if (!Choose(p, run)) return;
  Values(p, run);
  if (run.by_value) SortByValue(run.table);
  WriteList(p, run);
}

}  // namespace reports
