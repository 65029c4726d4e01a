// The transaction reports: the selection (report menu, date range, sort
// prompt, title), the two collection passes (count, then fill the exactly
// sized report entry list), the sort for date order, the listing with its
// totals and, after the listings by date or company, the summary screen.
//
// The collection pass keeps what a listing line shows of each listed log, so
// the writing pass reads no file again: in date order the securities change
// from one entry to the next, and reading them again would cost a file open
// and two reads a line for the same figures. The sort for date order gives
// the entries' indices in that order and moves nothing: the line of place k
// reads the kept figures at order[k], with no search.
#include "reports/transaction_reports.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/format.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "console/window.h"
#include "dialogs/date_range.h"
#include "program.h"
#include "reports/left_out.h"
#include "reports/pager.h"
#include "reports/printer_select.h"
#include "reports/report_menu.h"
#include "reports/report_writer.h"
#include "reports/sections_apart.h"
#include "reports/sort.h"
#include "store/log_reader.h"
#include "store/store.h"

namespace reports {
namespace {

using console::Console;

constexpr std::string_view kAmount = "$$#,###,###.##";
constexpr std::string_view kQuantity = "#########.####";

enum Item {
  kSummary = 1,
  kTransactionsByDateOrCompany = 2,
  kSalesByDateOrCompany = 3,
  kSalesByProfitAndLoss = 4,
  kCapitalGains = 5,
};

// What a listing line shows of one log.
struct ListedLog {
  double shares = 0;
  double price = 0;
  double basis = 0;
  double profit = 0;
  float commission = 0;
  float other_costs = 0;
  store::PackedDate date;
  int16_t type = 0;
  int16_t stock = 0;  // its stock number (a stock file holds at most 32,767)
  char category = ' ';
};

// The figures of one run, all starting at zero.
struct Totals {
  std::array<double, 7> count{};  // [type 1..6]: number of logs
  std::array<double, 7> basis{};  // [type 1..6]: sum of their basis
  double proceeds = 0;            // of the sales
  double profit = 0;              // of the sales
  float commission = 0;
  float other_costs = 0;
};

struct Run {
  int item = 0;
  bool date_order = false;
  Totals totals;
  std::vector<store::Text<25>> names;  // [stock number]: the company name, all 25 characters
  // The listed logs in collection order, listed[i] beside entry i of the
  // report entry list (which stays in that order), and for date order the
  // entries' indices place by place (empty: collection order).
  std::vector<ListedLog> listed;
  std::vector<uint32_t> order;
  int32_t left_out = 0;  // securities whose symbol names no log file
};

// A sale in the sense of the listings: a SELL, the one type with proceeds
// and a profit or loss.
bool IsSale(int type) {
  return type == store::kSell;
}

double Proceeds(const ListedLog& l) {
  return l.shares * l.price - double(l.commission) - double(l.other_costs);
}

void Status(Program& p, std::string_view word) {
  Console& c = p.con;
  console::PrintIn(c, c.screen.colours.status, 15, 37, word);
  console::Present(c);
}

// Opens the log file of the current stock record; the logs to read are its
// number of logs, but never more than the file holds (a damaged record may
// claim more).
int32_t OpenLogs(store::StoreState& s) {
  store::OpenLogFile(s);
  return store::LogsToRead(s);
}

constexpr size_t kOnePassLimit = size_t(1) << 22;

// Collect: size the report entry list for the listed logs, then fill it and
// add up the totals.
void Collect(Program& p, Run& run) {
  Status(p, "READING");
  store::StoreState& s = p.store;
  const ReportSelection& range = p.selection;
  const bool only_sales = run.item != kTransactionsByDateOrCompany;
  // Both are decided on the type and date alone, before a log is decoded.
  auto counts = [&](int16_t type, store::PackedDate date) {
    return type >= store::kBuy && type <= store::kReduceBasis && InDateRange(range, date);
  };
  auto listed = [&](int16_t type) { return run.item != kSummary && (!only_sales || IsSale(type)); };

  // Room for every log the stock file says there is costs nothing until it
  // is used (pages are taken as they are written), so up to kOnePassLimit
  // logs are read once into lists with that room; beyond it the listed logs
  // are counted first, and the lists take only what they hold.
  size_t bound = 0;
  if (run.item != kSummary) {
    store::ForEachCurrentStock(s, [&](int32_t) {
      bound += size_t(std::max<int16_t>(s.current_stock_record.number_of_logs, 0));
    });
  }
  const bool one_pass = bound <= kOnePassLimit;
  size_t count = bound;
  if (run.item != kSummary && !one_pass) {
    count = 0;
    for (int32_t n = 1; n <= s.stock_count; ++n) {
      store::ReadStock(s, n, s.current_stock_record);
      const int32_t logs = OpenLogs(s);
      store::LogBlockReader reader;
      store::StartLogBlocks(reader, s);
      for (int32_t k = 1; k <= logs; ++k) {
        const uint8_t* bytes = store::PeekLogBlocked(reader, k);
        if (bytes != nullptr) {
          const int16_t type = store::LogTypeOf(bytes);
          if (counts(type, store::LogDateOf(bytes)) && listed(type)) ++count;
          continue;
        }
        store::ReadLogBlocked(reader, k, s.current_log_record);
        const store::LogRecord& l = s.current_log_record;
        if (counts(l.type, l.date) && listed(l.type)) ++count;
      }
    }
  }
  std::vector<ReportEntry>& entries = p.selection.entries;
  entries.clear();
  entries.shrink_to_fit();
  entries.reserve(count);
  run.listed.reserve(count);
  run.names.assign(size_t(s.stock_count) + 1, store::Text<25>());

  run.left_out = CountSecuritiesWithoutLogFile(s);
  Totals& t = run.totals;
  store::ForEachCurrentStock(s, [&](int32_t n) {
    run.names[size_t(n)] = s.current_stock_record.company_name;
    const int32_t logs = OpenLogs(s);
    store::LogBlockReader reader;
    store::StartLogBlocks(reader, s);
    for (int32_t k = 1; k <= logs; ++k) {
      const uint8_t* bytes = store::PeekLogBlocked(reader, k);
      if (bytes != nullptr && !counts(store::LogTypeOf(bytes), store::LogDateOf(bytes))) continue;
      store::ReadLogBlocked(reader, k, s.current_log_record);
      const store::LogRecord& l = s.current_log_record;
      if (!counts(l.type, l.date)) continue;
      t.count[size_t(l.type)] += 1;
      t.basis[size_t(l.type)] += l.basis;
      ListedLog line{l.shares,      l.price, l.basis, l.profit_or_dividend, l.commission,
                     l.other_costs, l.date,  l.type,  int16_t(n),           l.category.bytes[0]};
      if (IsSale(l.type)) {
        t.proceeds += Proceeds(line);
        t.profit += l.profit_or_dividend;
      }
      t.commission += l.commission;
      t.other_costs += l.other_costs;
      if (!listed(l.type)) continue;
      entries.push_back({n, k, l.date});
      run.listed.push_back(line);
    }
  });
}

// The pages of a printed listing: the title above the first page's headings,
// the usual page break above a later page's. A page is full after line 59
// for an entry or the grand total; a totals block needs one line more.
constexpr PageLayout kListingPages = {
    .first_page_lines = 6,
    .page_lines = 6,
    .first_page_limit = 59,
    .page_limit = 59,
    .page_break = PageBreak::kPitchEjectPage,
};
constexpr int kTotalsBlockMore = 1;

// The listing of the report entry list: page model, entries, totals blocks.
class Listing {
 public:
  Listing(Program& p, Run& run, ReportWriter& w)
      : p_(p), run_(run), w_(w), pages_(w, kListingPages, [this] { Headings(); }) {}

  // The title and the first page's headings.
  void Begin() { pages_.Begin(p_.report.report_title); }

  Pager& Pages() { return pages_; }

  // The listed log at place i of the listing. In date order the places
  // jump from security to security through the kept figures, a cache miss
  // a line; the figures some places on (both cache lines they may span) are
  // asked for ahead, so that their fetch overlaps the writing of the lines
  // before them.
  const ListedLog& LogOf(size_t i) const {
    if (!run_.order.empty()) {
      constexpr size_t kAhead = 40;
      if (i + kAhead < run_.order.size()) {
        const char* ahead = reinterpret_cast<const char*>(&run_.listed[run_.order[i + kAhead]]);
        __builtin_prefetch(ahead);
        __builtin_prefetch(ahead + sizeof(ListedLog) - 1);
      }
      return run_.listed[run_.order[i]];
    }
    return run_.listed[i];
  }

  void Entry(const ListedLog& l) {
    pages_.Fit();
    EntryText(w_, l);
    pages_.Count();
  }
  // The line of an entry, into w (the listing's writer, or a writer of its
  // lines made apart); the page model is not told.
  void EntryText(ReportWriter& w, const ListedLog& l) const {
    w.Text(2, run_.names[size_t(l.stock)].View());
    if (run_.item == kTransactionsByDateOrCompany)
      w.Text(29, p_.tables.type_names[size_t(l.type)]);
    else
      w.Text(29, store::SaleTermWord(l.category)).Text(" TERM");
    w.Date(44, l.date);
    if (l.shares != 0) w.Number(55, kQuantity, l.shares);
    if (l.price > 0 || (l.price == 0 && IsSale(l.type))) w.Number(69, kQuantity, l.price);
    if (l.basis != 0) w.Number(85, kAmount, l.basis);
    if (IsSale(l.type)) w.Number(101, kAmount, Proceeds(l)).Number(117, kAmount, l.profit);
  }

  void TotalsBlock(std::string_view label, double proceeds, double profit) {
    w_.EndLine();
    w_.Repeat(103, '-', 12).Repeat(119, '-', 12);
    w_.Text(29, label).Number(101, kAmount, proceeds).Number(117, kAmount, profit);
  }

  void End() { w_.NormalPitch().EndLine().PageEject(); }

 private:
  void Headings() {
    w_.CompressedPitch().EndLine();
    w_.Text(7, "COMPANY");
    w_.Text(29, run_.item == kTransactionsByDateOrCompany ? "TRANSACTION" : "TERM");
    w_.Text(47, "DATE").Text(62, "SHARES").Text(77, "PRICE").Text(93, "BASIS");
    w_.Text(107, "PROCEEDS").Text(120, "PROFIT/LOSS").EndLine();
    w_.EndLine();
  }

  Program& p_;
  Run& run_;
  ReportWriter& w_;
  Pager pages_;
};

// The entries of WriteListing on a report file made apart, a chunk at a
// time (a line depends on its entry alone), and written with ESCAPE looked
// for before each one and the page model counting each, as WriteListing
// writes them. kNotApart (nothing done) on a printer or for a short listing.
SectionsEnd WriteEntriesApart(Program& p, Listing& listing, ReportWriter& w, size_t count) {
  const size_t helpers = ListingHelpers(p, w, count);
  if (helpers == 0) return SectionsEnd::kNotApart;
  Pager& pages = listing.Pages();
  return WriteLinesApart<LinesChunk>(
      p, w, count, helpers, [](LinesChunk&) {},
      [&](ReportWriter& cw, size_t i, LinesChunk&, bool) {
        listing.EntryText(cw, listing.LogOf(i));
      },
      [&](size_t) {
        if (w.ShouldStop()) return false;
        pages.Fit();
        return true;
      },
      [&](size_t i) { listing.EntryText(w, listing.LogOf(i)); }, [&](size_t) { pages.Count(); });
}

// Items 2 and 3: every entry, then the totals. False when the report was
// stopped (ESCAPE waiting, or the output failed).
bool WriteListing(Program& p, Listing& listing, ReportWriter& w, const Run& run, size_t count) {
  const SectionsEnd apart = WriteEntriesApart(p, listing, w, count);
  if (apart == SectionsEnd::kStopped) return false;
  for (size_t i = 0; i < count && apart == SectionsEnd::kNotApart; ++i) {
    const ListedLog& l = listing.LogOf(i);
    if (w.ShouldStop()) return false;
    listing.Entry(l);
  }
  Pager& pages = listing.Pages();
  pages.Fit(kTotalsBlockMore);
  listing.TotalsBlock("TOTALS", run.totals.proceeds, run.totals.profit);
  if (run.left_out > 0) WriteLeftOutLine(w.EndLine(), run.left_out);
  listing.End();
  return !w.Failed();
}

// Items 4 and 5: the sales in sections (profits and losses, or the holding
// terms), each with its totals, then the grand total.
bool WriteSections(Listing& listing, ReportWriter& w, const Run& run, size_t count) {
  const bool terms = run.item == kCapitalGains;
  const std::vector<std::string_view> words =
      terms ? std::vector<std::string_view>{"SHORT", "MEDIUM", "LONG", "?????"}
            : std::vector<std::string_view>{"PROFITS", "LOSSES"};
  Pager& pages = listing.Pages();
  double section_proceeds = 0, section_profit = 0;
  double earlier_proceeds = 0, earlier_profit = 0;
  bool unclassified = false;
  for (size_t pass = 1; pass <= words.size(); ++pass) {
    if (pass > 1) {
      earlier_proceeds += section_proceeds;
      earlier_profit += section_profit;
    }
    section_proceeds = 0;
    section_profit = 0;
    for (size_t i = 0; i < count; ++i) {
      const ListedLog& l = listing.LogOf(i);
      if (w.ShouldStop()) return false;
      bool belongs;
      if (!terms) {
        // A profit or loss that is not a number (a damaged record) counts
        // as a loss, so that every sale is listed once.
        belongs = (l.profit >= 0) == (pass == 1);
      } else if (pass <= 3) {
        belongs = l.category == "SML"[pass - 1];
      } else {
        belongs = l.category != 'S' && l.category != 'M' && l.category != 'L';
        unclassified = unclassified || belongs;
      }
      if (!belongs) continue;
      section_proceeds += Proceeds(l);
      section_profit += l.profit;
      listing.Entry(l);
    }

    pages.Fit(kTotalsBlockMore);
    const bool block = !(terms && pass == 4 && !unclassified);
    if (block) {
      const std::string label =
          terms ? std::string(words[pass - 1]) + " TERM TOTAL" : std::string(words[pass - 1]);
      listing.TotalsBlock(label, section_proceeds, section_profit);
      pages.Count(2);
    }
    if (pages.Full(kTotalsBlockMore)) {
      pages.NextPage();
    } else if (block) {
      w.EndLine().EndLine();
      pages.Count();
    }
    if (pass < words.size()) {
      w.EndLine();
      pages.Count();
    }
  }
  if (terms && unclassified) w.EndLine();
  pages.Fit();
  w.Text(terms ? 29 : 5, "GRAND TOTAL");
  w.Number(101, kAmount, section_proceeds + earlier_proceeds);
  w.Number(117, kAmount, section_profit + earlier_profit);
  if (run.left_out > 0) WriteLeftOutLine(w.EndLine(), run.left_out);
  listing.End();
  return !w.Failed();
}

void SummaryScreen(Program& p, const Run& run) {
  Console& c = p.con;
  const Totals& t = run.totals;
  console::FlushKeys(c);
  console::SetNormalColours(c);
  console::ClearScreen(c);
  console::PrintAt(c, 2, 13,
                   "SUMMARY OF TRANSACTIONS FROM " + p.selection.range_start_text + " TO " +
                       p.selection.range_end_text);
  console::PrintAt(c, 5, 3, "TRANSACTION");
  console::PrintAt(c, 5, 21, "NUMBER");
  console::PrintAt(c, 5, 36, "BASIS");
  console::PrintAt(c, 5, 52, "PROCEEDS");
  console::PrintAt(c, 5, 66, "PROFIT/LOSS");
  for (int type = store::kBuy; type <= store::kReduceBasis; ++type) {
    const int row = type + 6;
    console::PrintAt(c, row, 5, p.tables.type_names[size_t(type)]);
    console::WriteInRow(c, row, 21, console::FormatPicture("####", t.count[size_t(type)]));
    console::WriteInRow(c, row, 30, console::FormatPicture(kAmount, t.basis[size_t(type)]));
    if (IsSale(type)) {
      console::WriteInRow(c, row, 47, console::FormatPicture(kAmount, t.proceeds));
      console::WriteInRow(c, row, 63, console::FormatPicture(kAmount, t.profit));
    }
  }
  console::PrintAt(c, 15, 5, "TOTAL COMMISSIONS");
  console::WriteInRow(c, 15, 30, console::FormatPicture(kAmount, t.commission));
  console::PrintAt(c, 16, 5, "TOTAL OTHER COSTS");
  console::WriteInRow(c, 16, 30, console::FormatPicture(kAmount, t.other_costs));
  const std::string left_out = LeftOutNote(run.left_out);
  if (!left_out.empty()) console::PrintAt(c, 18, 40 - int(left_out.size()) / 2, left_out);

  if (p.report.printer_kind == PrinterKind::kReportFile) {
    console::PrintIn(c, c.screen.colours.prompt, 20, 29, "Hit any key to continue.");
    console::WaitKey(c);
    return;
  }
  console::PrintIn(c, c.screen.colours.prompt, 20, 20, "For a printed copy of this chart, hit Y.");
  console::PrintIn(c, c.screen.colours.prompt, 22, 24, " Hit any other key to continue.");
  console::WaitKey(c);
  if (c.keys.last_key != 'Y') return;
  const console::SavedRect chart = console::SaveRect(c, 2, 2, 16, 79);
  if (CheckPrinterReady(p)) return;
  ReportWriter w(p);
  w.NormalPitch();
  console::ClearScreen(c);
  console::RestoreRect(c, chart);
  w.PrintScreen(c.screen.image);
  w.PageEject();
}

std::string DefaultTitle(Program& p, const Run& run) {
  const auto& words = p.tables.subject_words;
  std::string subject, listed_by;
  switch (run.item) {
    case kTransactionsByDateOrCompany:
      subject = words[1];
      listed_by = run.date_order ? words[4] : words[3];
      break;
    case kSalesByDateOrCompany:
      subject = words[2];
      listed_by = run.date_order ? words[4] : words[3];
      break;
    case kSalesByProfitAndLoss:
      subject = words[2];
      listed_by = words[5];
      break;
    default:
      subject = words[6];
      listed_by = words[4];
      break;
  }
  return subject + " FROM " + p.selection.range_start_text + " TO " + p.selection.range_end_text +
         " LISTED BY " + listed_by;
}

}  // namespace

void TransactionReports(Program& p) {
  Console& c = p.con;
  ShowReportMenu(p, 7);
  if (c.keys.abort) return;
  Run run;
  run.item = p.menu_choice;
  if (run.item < kSummary || run.item > kCapitalGains) return;

  c.screen.window_title = "TRANSACTION";
  c.screen.window_title += " REPORT DATES";
  dialogs::SelectDateRange(p);
  if (c.keys.abort) return;

  if (run.item == kSummary) {
    console::ShowTaskNotice(c, console::kTaskInProcess);
    Collect(p, run);
    SummaryScreen(p, run);
    return;
  }
  if (run.item == kTransactionsByDateOrCompany || run.item == kSalesByDateOrCompany) {
    ShowSortPrompt(p);
    console::WaitKey(c);
    if (c.keys.abort) return;
    run.date_order = c.keys.last_key == p.tables.carriage_return;
  } else {
    run.date_order = true;
  }
  p.report.report_title = DefaultTitle(p, run);
  if (EnterReportTitle(p)) return;

  Collect(p, run);
  if (run.date_order) run.order = ReportEntriesDateOrder(p);
  Status(p, "WRITING");
  uint8_t waiting = 0;
  if (console::KeyLook(c, waiting) && waiting == console::kEsc) return;

  const size_t count = p.selection.entries.size();
  bool complete;
  {
    ReportWriter w(p);
    Listing listing(p, run, w);
    listing.Begin();
    complete = run.item <= kSalesByDateOrCompany ? WriteListing(p, listing, w, run, count)
                                                 : WriteSections(listing, w, run, count);
    complete = w.Finish() && complete;
  }
  if (complete && run.item <= kSalesByDateOrCompany) SummaryScreen(p, run);
}

}  // namespace reports
