// The dividend reports. Every report scans the stock file and each
// security's log file once, taking the cash dividends dated in the range;
// the listing keeps the date and amount of what it selected in memory (the
// files do not change while a report runs), so writing it in date order
// needs no file operation per line.
#include "reports/dividend_reports.h"

#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "console/dates.h"
#include "console/format.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "console/window.h"
#include "dialogs/date_range.h"
#include "host/files.h"
#include "host/parallel.h"
#include "program.h"
#include "reports/expected_dividends.h"
#include "reports/left_out.h"
#include "reports/pager.h"
#include "reports/printer_select.h"
#include "reports/report_menu.h"
#include "reports/report_writer.h"
#include "reports/sections_apart.h"
#include "reports/sort.h"
#include "store/log_reader.h"

namespace reports {

namespace {

using console::Console;

constexpr const char* kAmount = "$$#,###,###.##";
constexpr const char* kCount = "####";

enum Item { kSummary = 1, kListing = 2, kByCompany = 3, kByCategory = 4, kExpected = 5 };

// Whether the encoded log is a cash dividend in the range: its type and
// date bytes are looked at before anything is decoded.
constexpr size_t kRoomForLogsUpTo = size_t(1) << 22;

bool DividendInRange(const ReportSelection& sel, const uint8_t* bytes) {
  return store::LogTypeOf(bytes) == store::kCashDividend &&
         InDateRange(sel, store::LogDateOf(bytes));
}

// Reads security n into the current stock record and opens its log file.
void SelectSecurity(store::StoreState& st, int32_t n) {
  store::SelectStock(st, n);
  store::OpenLogFile(st);
}
// The same in a pass over the securities in order, the records read in
// blocks (the pass writes no stock record).
void SelectSecurity(store::StoreState& st, int32_t n, store::StockBlocks& blocks) {
  store::SelectStock(st, n, blocks);
  store::OpenLogFile(st);
}

// Calls each(s, j, log) for every cash dividend j in the range of every
// security s, in stock-file order and within a security in file order.
template <class Each>
void ScanDividends(Program& p, Each&& each) {
  store::StoreState& st = p.store;
  store::StockBlocks blocks;
  for (int32_t s = 1; s <= st.stock_count; ++s) {
    SelectSecurity(st, s, blocks);
    const int32_t logs = store::LogsToRead(st);
    store::LogBlockReader reader;
    store::StartLogBlocks(reader, st);
    for (int32_t j = 1; j <= logs; ++j) {
      const uint8_t* bytes = store::PeekLogBlocked(reader, j);
      if (bytes != nullptr && !DividendInRange(p.selection, bytes)) continue;
      store::ReadLogBlocked(reader, j, st.current_log_record);
      const store::LogRecord& log = st.current_log_record;
      if (log.type == store::kCashDividend && InDateRange(p.selection, log.date)) each(s, j, log);
    }
  }
}

void StatusWord(Console& c, const char* word) {
  console::PrintIn(c, c.screen.colours.status, 15, 37, word);
  console::SetNormalColours(c);
  console::Present(c);
}

bool EscapeWaiting(Console& c) {
  uint8_t ch = 0;
  return console::KeyLook(c, ch) && ch == console::kEsc;
}

// Item 1: the summary screen.
void ShowDividendSummary(Program& p) {
  Console& c = p.con;
  console::ShowTaskNotice(c, console::kTaskInProcess);
  std::array<double, 5> totals{};
  int64_t dividends = 0;
  int64_t paying = 0;
  int32_t last_paid = 0;
  ScanDividends(p, [&](int32_t s, int32_t, const store::LogRecord& log) {
    totals[size_t(SummaryCategory(log.category.bytes[0]))] += log.profit_or_dividend;
    ++dividends;
    if (last_paid != s) ++paying;
    last_paid = s;
  });

  const console::ColourSettings& col = c.screen.colours;
  console::ClearScreen(c);
  console::DrawWindow(c, 3, 15, 21, 66, 1, console::Growing(col.normal));
  console::CursorOff(c);
  console::SetColours(c, col.prompt);
  console::PrintAt(c, 4, 27, "CASH DIVIDENDS RECEIVED FROM");
  console::PrintAt(c, 5, 29, p.selection.range_start_text + " TO " + p.selection.range_end_text);
  console::SetNormalColours(c);
  console::PrintAt(c, 8, 18, "NUMBER OF SECURITIES:");
  console::PrintAt(c, 8, 58, console::FormatPicture(kCount, p.store.stock_count));
  console::PrintAt(c, 10, 18, "NUMBER PAYING DIVIDENDS");
  console::PrintAt(c, 11, 19, "DURING THIS PERIOD:");
  console::PrintAt(c, 11, 58, console::FormatPicture(kCount, double(paying)));
  console::PrintAt(c, 13, 18, "NUMBER OF DIVIDENDS:");
  console::PrintAt(c, 13, 58, console::FormatPicture(kCount, double(dividends)));
  static constexpr const char* kLabels[] = {
      "ORDINARY DIVIDENDS:",       "LONG TERM CAPITAL GAINS:", "MEDIUM TERM CAPITAL GAINS:",
      "SHORT TERM CAPITAL GAINS:", "TAX FREE DIVIDENDS:",
  };
  double all = 0;
  for (int k = 0; k < 5; ++k) {
    console::PrintAt(c, 15 + k, 20, kLabels[k]);
    console::PrintAt(c, 15 + k, 48, console::FormatPicture(kAmount, totals[size_t(k)]));
    all += totals[size_t(k)];
  }
  console::PrintAt(c, 21, 18, "TOTAL OF ALL DIVIDENDS:");
  console::PrintAt(c, 21, 48, console::FormatPicture(kAmount, all));
  const std::string left_out = LeftOutNote(CountSecuritiesWithoutLogFile(p.store));
  if (!left_out.empty()) console::PrintAt(c, 23, 40 - int(left_out.size()) / 2, left_out);
  console::PrintIn(c, col.prompt, 24, 29, "Hit any key to continue.");
  console::SetNormalColours(c);
  console::WaitKey(c);
}

// The pages of a printed dividend report: the title and an empty line above
// the first page's headings, the usual page break and an empty line above a
// later page's; a page is full after line 58.
constexpr PageLayout kDividendPages = {
    .first_page_lines = 6,
    .page_lines = 6,
    .first_page_limit = 58,
    .page_limit = 58,
    .page_break = PageBreak::kPitchEjectPage,
};

// A dividend found apart: its log's number, date and amount.
struct Found {
  int32_t log = 0;
  store::PackedDate date;
  double amount = 0;
};

// The part of the portfolio one thread looks through, securities first to
// end - 1 (from 0), and what it found there.
struct FoundPart {
  size_t first = 0, end = 0;
  std::vector<Found> found;
  struct Security {
    uint32_t found_end = 0;  // the end of its dividends in found
    bool made = false;       // read apart
    int32_t last_at = -1;    // the last log it read, in lasts; -1: none
  };
  std::vector<Security> securities;  // sized before the part is looked through
  std::vector<store::LogRecord> lasts;
  std::vector<uint8_t> bytes;  // the log file being looked through
};

struct FindWork {
  const std::vector<store::StockRecord>* records = nullptr;
  const ReportSelection* range = nullptr;
  bool read_only = false;
  FoundPart* part = nullptr;
};

// Runs on a helper: nothing here may throw past it. What it records of each
// security has its place already (FoundPart::securities is sized beforehand);
// what may not fit (the dividends, a log file) is caught, and the security
// is then left to the ordinary way.
void FindDividends(const FindWork& w) {
  FoundPart& part = *w.part;
  // Room for every log the part's records count: pages are taken only as
  // they are written, and none twice.
  size_t room = 0;
  for (size_t i = part.first; i < part.end; ++i)
    room += size_t(std::max<int16_t>((*w.records)[i].number_of_logs, 0));
  try {
    if (room <= kRoomForLogsUpTo) part.found.reserve(room);
    part.lasts.reserve(part.end - part.first);
  } catch (...) {  // room is only a saving
  }
  store::LogRecord log;
  for (size_t i = part.first; i < part.end; ++i) {
    const size_t at = i - part.first;
    const store::StockRecord& r = (*w.records)[i];
    const size_t begin = part.found.size();
    FoundPart::Security& security = part.securities[at];
    if (store::SymbolNamesAFile(r.symbol.View())) {
      try {
        const int32_t wanted = std::max<int32_t>(r.number_of_logs, 0);
        uint64_t length = 0;
        if (host::ReadDataFileStart(r.LogFileName(), w.read_only,
                                    size_t(wanted) * store::LogRecord::kSize, length, part.bytes)) {
          const int32_t logs =
              int32_t(std::min<uint64_t>(uint64_t(wanted), length / store::LogRecord::kSize));
          bool any = false;
          for (int32_t j = 1; j <= logs; ++j) {
            const uint8_t* bytes = part.bytes.data() + size_t(j - 1) * store::LogRecord::kSize;
            if (!DividendInRange(*w.range, bytes)) continue;
            store::Decode(bytes, log);
            any = true;  // read, as the ordinary loop reads it
            if (log.type != store::kCashDividend || !InDateRange(*w.range, log.date)) continue;
            part.found.push_back({j, log.date, log.profit_or_dividend});
          }
          if (any) {
            part.lasts.push_back(log);
            security.last_at = int32_t(part.lasts.size() - 1);
          }
          security.made = true;
        }
      } catch (...) {  // no room: the ordinary way, which needs less
        part.found.resize(begin);
        security = FoundPart::Security{};
      }
    }
    security.found_end = uint32_t(part.found.size());
  }
  std::vector<uint8_t>().swap(part.bytes);
}

void* FindDividendsHelper(void* arg) {
  FindDividends(*static_cast<const FindWork*>(arg));
  return nullptr;
}

// The dividends of every security in the range, looked for on a few threads
// at once, each reading whole log files of its part of a long portfolio, for
// a report outside an action: found(s, record, dividend) for each one in the
// order of the ordinary loop, and here(s) on the program's thread, in its
// turn, for a security whose log file is not there to be read as it stands
// (missing, not an ordinary file, a failed read, no room), which the store
// then opens (or makes) as always; here returns true when it read a log.
// The helpers only read. Afterwards the store is as the ordinary loop
// leaves it: the last security current with its log file open, the last
// log read the current log record. False, and nothing done, when the work
// is not worth helpers.
template <class Here, class FoundIt>
bool CollectDividendsApart(Program& p, Here here, FoundIt found) {
  store::StoreState& st = p.store;
  constexpr size_t kSecuritiesPerHelper = 64, kMostHelpers = 7;
  if (store::ActionOpen(st) || host::FileLayerWatched()) return false;
  const size_t count = size_t(std::max(st.stock_count, 0));
  const size_t helpers = host::HelperCount(count, kSecuritiesPerHelper, kMostHelpers);
  if (helpers == 0) return false;
  std::vector<store::StockRecord> records(count);
  store::ReadStocks(st, 1, int32_t(count), records.data());

  // Parts of about equal numbers of logs.
  auto weight = [&](size_t i) {
    return uint64_t(std::max<int16_t>(records[i].number_of_logs, 0)) + 16;
  };
  uint64_t total = 0;
  for (size_t i = 0; i < count; ++i) total += weight(i);
  std::vector<FoundPart> parts(helpers + 1);
  size_t k = 0;
  uint64_t sum = 0;
  for (size_t i = 0; i < count; ++i) {
    sum += weight(i);
    if (k + 1 < parts.size() && sum * parts.size() >= total * (k + 1)) {
      parts[k].end = i + 1;
      parts[++k].first = i + 1;
    }
  }
  parts[k].end = count;
  for (size_t j = k + 1; j < parts.size(); ++j) parts[j].first = parts[j].end = count;

  std::vector<FindWork> work(parts.size());
  for (size_t j = 0; j < parts.size(); ++j) {
    FoundPart& part = parts[j];
    part.securities.resize(part.end - part.first);
    work[j] = FindWork{&records, &p.selection, st.read_only, &part};
  }
  const std::vector<pthread_t> started = host::StartHelpers(
      parts.size() - 1, FindDividendsHelper, [&work](size_t j) { return &work[j + 1]; });
  // Parts no thread could be had for are looked through here.
  for (size_t j = started.size() + 1; j < parts.size(); ++j) FindDividends(work[j]);
  FindDividends(work[0]);
  for (pthread_t helper : started) pthread_join(helper, nullptr);

  bool last_made = false;                       // the last security was read apart
  const store::LogRecord* last_read = nullptr;  // the last log read apart, if read last
  for (FoundPart& part : parts) {
    for (size_t i = part.first; i < part.end; ++i) {
      const int32_t s = int32_t(i) + 1;
      const size_t at = i - part.first;
      const FoundPart::Security& security = part.securities[at];
      last_made = security.made;
      if (!last_made) {
        if (here(s)) last_read = nullptr;
        continue;
      }
      const size_t begin = at == 0 ? 0 : part.securities[at - 1].found_end;
      for (size_t f = begin; f < security.found_end; ++f) found(s, records[i], part.found[f]);
      if (security.last_at >= 0) last_read = &part.lasts[size_t(security.last_at)];
    }
    std::vector<Found>().swap(part.found);  // taken over: its room goes back
  }
  if (last_made) SelectSecurity(st, st.stock_count);
  if (last_read != nullptr) st.current_log_record = *last_read;
  return true;
}

// Item 2: every dividend in the range, in date or company order.
void PrintDividendListing(Program& p, DividendOrder order) {
  Console& c = p.con;
  store::StoreState& st = p.store;
  StatusWord(c, "READING");
  // What the lines need of each listed dividend, dividends[i] beside entry i
  // of the report entry list. Only the listed ones are kept, not a place for
  // every log.
  struct Dividend {
    store::PackedDate date;
    int16_t stock = 0;  // its stock number (a stock file holds at most 32,767)
    double amount = 0;
  };
  std::vector<Dividend> dividends;
  std::vector<store::Text<25>> names(size_t(st.stock_count) + 1);
  std::vector<ReportEntry>& entries = p.selection.entries;
  entries.clear();
  // Room for every log the stock file counts costs nothing until it is used
  // (pages are taken as they are written), and spares the lists' copies as
  // they grow; a count past any real portfolio is left to grow.
  size_t bound = 0;
  store::ForEachStock(st, [&](int32_t, const store::StockRecord& r) {
    bound += size_t(std::max<int16_t>(r.number_of_logs, 0));
  });
  if (bound <= kRoomForLogsUpTo) {
    dividends.reserve(bound);
    entries.reserve(bound);
  }
  store::StockBlocks blocks;
  // A security read by the store itself, its log file opened (or made) as
  // every report opens it; true when it read a log.
  auto collect_here = [&](int32_t s) {
    bool read = false;
    SelectSecurity(st, s, blocks);
    names[size_t(s)] = st.current_stock_record.company_name;
    const int32_t logs = store::LogsToRead(st);
    store::LogBlockReader reader;
    store::StartLogBlocks(reader, st);
    for (int32_t j = 1; j <= logs; ++j) {
      const uint8_t* bytes = store::PeekLogBlocked(reader, j);
      if (bytes != nullptr && !DividendInRange(p.selection, bytes)) continue;
      store::ReadLogBlocked(reader, j, st.current_log_record);
      read = true;
      const store::LogRecord& log = st.current_log_record;
      if (log.type != store::kCashDividend || !InDateRange(p.selection, log.date)) continue;
      dividends.push_back({log.date, int16_t(s), log.profit_or_dividend});
      entries.push_back({s, j, log.date});
    }
    return read;
  };
  const bool apart = CollectDividendsApart(
      p, collect_here, [&](int32_t s, const store::StockRecord& r, const Found& f) {
        names[size_t(s)] = r.company_name;
        dividends.push_back({f.date, int16_t(s), f.amount});
        entries.push_back({s, f.log, f.date});
      });
  if (!apart) {
    for (int32_t s = 1; s <= st.stock_count; ++s) collect_here(s);
  }
  const bool by_date = order == DividendOrder::kDate;
  // In date order the list stays as collected and the lines go through the
  // sort's indices: place t shows entry date_order[t]. Those jump from
  // security to security, a cache miss a line; the dividend a few places on
  // is asked for ahead, so that its fetch overlaps the lines before it.
  std::vector<uint32_t> date_order;
  if (by_date) date_order = ReportEntriesDateOrder(p);
  auto index_at = [&](size_t t) { return by_date ? size_t(date_order[t]) : t; };
  constexpr size_t kAhead = 16;
  StatusWord(c, "WRITING");
  if (EscapeWaiting(c)) return;

  ReportWriter w(p);
  Pager pages(w, kDividendPages, [&] {
    w.EndLine();
    w.Text(8, "COMPANY").Text(32, "DATE").Text(50, "AMOUNT");
    w.Text(by_date ? 66 : 63, by_date ? "CUMULATIVE" : "COMPANY TOTAL").EndLine();
    w.EndLine();
  });
  pages.Begin(p.report.report_title);

  double company_total = 0;
  double cumulative = 0;
  int32_t previous = 0;  // entry 0: no security
  // Whatever the lines stop at, the current records are those of the last
  // dividend listed, as if it had been read from its file.
  auto settle = [&] {
    if (previous == 0) return;
    SelectSecurity(st, previous);
  };
  // A long listing by date on a report file: its lines made apart (a line
  // depends on its dividend and the cumulative total, which is added up here
  // in the order of the lines, for each chunk the total before it) and
  // written here as the loop below writes them.
  struct Chunk : LinesChunk {
    double start = 0;  // the cumulative total before the chunk's first line
    double sum = 0;    // the total after the line last made
  };
  const size_t helpers = by_date ? ListingHelpers(p, w, entries.size()) : 0;
  if (helpers > 0) {
    double running = 0;
    auto line = [&](ReportWriter& to, const Dividend& d, double cumulative_after) {
      to.Text(2, names[size_t(d.stock)].View()).Date(30, d.date);
      to.Number(42, kAmount, d.amount).Number(62, kAmount, cumulative_after);
    };
    const SectionsEnd end = WriteLinesApart<Chunk>(
        p, w, entries.size(), helpers,
        [&](Chunk& chunk) {
          chunk.start = running;
          for (size_t t = chunk.first; t < chunk.end; ++t)
            running += dividends[date_order[t]].amount;
        },
        [&](ReportWriter& cw, size_t t, Chunk& chunk, bool primer) {
          const Dividend& d = dividends[date_order[t]];
          if (primer) {
            line(cw, d, chunk.start);  // the total after it is the one before the chunk
            return;
          }
          chunk.sum = (t == chunk.first ? chunk.start : chunk.sum) + d.amount;
          line(cw, d, chunk.sum);
        },
        [&](size_t t) {
          previous = dividends[date_order[t]].stock;
          if (w.ShouldStop()) return false;
          pages.Fit();
          cumulative += dividends[date_order[t]].amount;
          return true;
        },
        [&](size_t t) { line(w, dividends[date_order[t]], cumulative); },
        [&](size_t) { pages.Count(); });
    if (end == SectionsEnd::kStopped) {
      settle();
      return;
    }
  } else {
    for (size_t t = 0; t < entries.size(); ++t) {
      const size_t i = index_at(t);
      if (by_date && t + kAhead < date_order.size())
        __builtin_prefetch(&dividends[date_order[t + kAhead]]);
      const Dividend& d = dividends[i];
      if (d.stock != previous) {
        if (t != 0 && !by_date) {
          w.Number(62, kAmount, company_total);
          company_total = 0;
          // The empty line after a company's total, unless it would be the
          // page's last.
          if (!pages.Full(1)) w.EndLine().EndLine();
          pages.Count();
        }
        previous = d.stock;
      }
      if (w.ShouldStop()) {
        settle();
        return;
      }
      pages.Fit();
      w.Text(2, names[size_t(d.stock)].View()).Date(30, d.date);
      w.Number(42, kAmount, d.amount);
      pages.Count();
      company_total += d.amount;
      cumulative += d.amount;
      if (by_date) w.Number(62, kAmount, cumulative);
    }
  }
  if (!by_date) w.Number(62, kAmount, company_total);
  // A full page puts the total on the next sheet, without a page header.
  if (pages.Full() && w.ToPrinter()) w.EndLine().PageEject().EndLine();
  w.Repeat(46, '-', 10).Text(15, "TOTAL").Number(42, kAmount, cumulative).EndLine();
  WriteLeftOutLine(w, CountSecuritiesWithoutLogFile(st));
  w.PageEject();
  settle();
  if (!entries.empty()) {
    const ReportEntry& last = entries[index_at(entries.size() - 1)];
    store::ReadLog(st, last.log_number, st.current_log_record);
  }
}

// Item 3: the total of each security that received a dividend in the range.
void PrintTotalsByCompany(Program& p) {
  Console& c = p.con;
  store::StoreState& st = p.store;
  StatusWord(c, "READING");
  std::vector<double> totals(size_t(st.stock_count) + 1, 0.0);
  std::vector<int64_t> counts(size_t(st.stock_count) + 1, 0);
  double grand_total = 0;
  ScanDividends(p, [&](int32_t s, int32_t, const store::LogRecord& log) {
    grand_total += log.profit_or_dividend;
    totals[size_t(s)] += log.profit_or_dividend;
    ++counts[size_t(s)];
  });
  StatusWord(c, "WRITING");
  if (EscapeWaiting(c)) return;

  ReportWriter w(p);
  Pager pages(w, kDividendPages, [&] {
    w.EndLine();
    w.Text(17, "COMPANY").Text(57, "AMOUNT").EndLine();
    w.EndLine();
  });
  pages.Begin(p.report.report_title);
  store::StockBlocks blocks;
  for (int32_t s = 1; s <= st.stock_count; ++s) {
    if (counts[size_t(s)] == 0) continue;
    SelectSecurity(st, s, blocks);
    w.Text(12, st.current_stock_record.company_name.View());
    w.Number(49, kAmount, totals[size_t(s)]).EndLine();
    pages.Count();
    if (pages.Full()) pages.NextPage();
  }
  w.Repeat(53, '-', 10).Text(22, "TOTAL").Number(49, kAmount, grand_total).EndLine();
  WriteLeftOutLine(w, CountSecuritiesWithoutLogFile(st));
  w.PageEject();
}

// Item 4: one wide line per security with its total and five category totals.
void PrintTotalsByCategory(Program& p) {
  Console& c = p.con;
  store::StoreState& st = p.store;
  StatusWord(c, "READING");
  std::vector<std::array<double, 6>> table(size_t(st.stock_count) + 1, std::array<double, 6>{});
  ScanDividends(p, [&](int32_t s, int32_t, const store::LogRecord& log) {
    std::array<double, 6>& row = table[size_t(s)];
    row[0] += log.profit_or_dividend;
    const int column = CategoryColumn(log.category.bytes[0]);
    if (column > 0) row[size_t(column)] += log.profit_or_dividend;
  });
  StatusWord(c, "WRITING");
  if (EscapeWaiting(c)) return;

  static constexpr int kColumns[] = {30, 46, 62, 78, 94, 110};
  ReportWriter w(p);
  Pager pages(w, kDividendPages, [&] {
    w.EndLine();
    if (w.ToPrinter()) w.CompressedPitch().EndLine();
    w.Text(3, "COMPANY").Text(31, "ALL DIVIDENDS").Text(52, "ORDINARY").Text(69, "LONG CG");
    w.Text(83, "MEDIUM CG").Text(100, "SHORT CG").Text(116, "TAX FREE").EndLine();
    w.EndLine();
  });
  pages.Begin(p.report.report_title);
  std::array<double, 6> sums{};
  for (int32_t s = 1; s <= st.stock_count; ++s) {
    const std::array<double, 6>& row = table[size_t(s)];
    for (size_t k = 0; k < 6; ++k) sums[k] += row[k];
    if (row[0] == 0) continue;
    st.current_stock_number = s;
    store::ReadStock(st, s, st.current_stock_record);
    w.Text(3, st.current_stock_record.company_name.View());
    for (size_t k = 0; k < 6; ++k) w.Number(kColumns[k], kAmount, row[k]);
    pages.Count();
    if (pages.Full()) pages.NextPage();
  }
  w.EndLine().EndLine();
  w.Text(5, "TOTALS");
  for (size_t k = 0; k < 6; ++k) w.Number(kColumns[k], kAmount, sums[k]);
  if (w.ToPrinter()) w.NormalPitch().EndLine();
  if (const int32_t left_out = CountSecuritiesWithoutLogFile(st); left_out > 0) {
    if (!w.ToPrinter()) w.EndLine();
    WriteLeftOutLine(w, left_out);
  }
  w.PageEject();
}

}  // namespace

int SummaryCategory(char letter) {
  switch (letter) {
    case 'L':
      return 1;
    case 'M':
      return 2;
    case 'S':
      return 3;
    case 'T':
      return 4;
    default:
      return 0;
  }
}

int CategoryColumn(char letter) {
  switch (letter) {
    case 'O':
    case ' ':
      return 1;
    case 'L':
      return 2;
    case 'M':
      return 3;
    case 'S':
      return 4;
    case 'T':
      return 5;
    default:
      return 0;
  }
}

void DividendReports(Program& p) {
  Console& c = p.con;
  DividendOrder order = DividendOrder::kCompany;
  ShowReportMenu(p, 12);
  if (c.keys.abort) return;
  const int item = p.menu_choice;
  if (item < kSummary || item > kExpected) return;
  if (item != kExpected) {
    c.screen.window_title = std::string("DIVIDEND") + " REPORT DATES";
    dialogs::SelectDateRange(p);
    if (c.keys.abort) return;
  } else {
    c.screen.window_title = "EXPECTED DIVIDEND REPORT OPTION";
    console::ShowFrame(c, console::kFullScreenFrame);
  }
  if (item == kListing || item == kExpected) {
    ShowSortPrompt(p);
    console::WaitKey(c);
    if (c.keys.abort) return;
    if (c.keys.last_key == p.tables.carriage_return) order = DividendOrder::kDate;
  }
  if (item == kExpected) {
    ExpectedDividendReport(p, order);
    return;
  }
  if (item == kSummary) {
    ShowDividendSummary(p);
    return;
  }
  p.report.report_title = "CASH DIVIDENDS RECEIVED FROM " + p.selection.range_start_text + " TO " +
                          p.selection.range_end_text;
  if (EnterReportTitle(p)) return;
  if (item == kListing) PrintDividendListing(p, order);
  if (item == kByCompany) PrintTotalsByCompany(p);
  if (item == kByCategory) PrintTotalsByCategory(p);
}

}  // namespace reports
