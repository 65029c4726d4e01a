// The capital transaction history. The shares and basis of sales, disposals
// and basis reductions are negated in the copy of the log that is printed,
// never in the file.
#include "reports/history.h"

#include <string>

#include "console/format.h"
#include "console/keyboard.h"
#include "console/picklist.h"
#include "console/window.h"
#include "reports/left_out.h"
#include "reports/pager.h"
#include "reports/printed_files.h"
#include "reports/printer_select.h"
#include "reports/report_menu.h"
#include "reports/report_writer.h"
#include "reports/sections_apart.h"
#include "store/log_reader.h"

namespace reports {
namespace {

constexpr int kHistoryMenu = 17;
// The pages of a printed history: the title, the compressed pitch and the
// headings on the first page; on each later one the page title with its
// number and the compressed pitch only. A page is full after line 58.
constexpr PageLayout kHistoryPages = {
    .first_page_lines = 6,
    .page_lines = 4,
    .first_page_limit = 58,
    .page_limit = 58,
    .page_break = PageBreak::kPitchEjectTitledPage,
};

// The history of r into w, its title (the report title it leaves) in
// title: logs records, record j read by read(j, l).
template <class Read>
void WriteHistory(ReportWriter& w, const store::StockRecord& r, std::string& title, int32_t logs,
                  store::LogRecord& l, Read read) {
  title = "CAPITAL TRANSACTION HISTORY FOR " + std::string(r.company_name.Trimmed());
  bool first_page = true;
  bool suffixed = false;
  Pager pages(w, kHistoryPages, [&] {
    w.CompressedPitch().EndLine();
    if (!first_page) {
      // The title kept for the next report's default reads as printed.
      if (!suffixed) title += kPageTitleSuffix;
      suffixed = true;
      return;
    }
    first_page = false;
    w.Text(3, "TRANS #").Text(16, "DATE").Text(27, "TRANSACTION").Text(51, "PRICE");
    w.Text(65, "SHARES").Text(76, "CUMULATIVE SHARES").Text(104, "BASIS");
    w.Text(114, "CUMULATIVE BASIS").EndLine().EndLine();
  });
  // One column right of the centred place.
  pages.Begin(title, 1);

  double cumulative_shares = 0;
  double cumulative_basis = 0;
  for (int32_t j = 1; j <= logs && !w.Failed(); ++j) {
    read(j, l);
    const int type = l.type;
    if (type == store::kEnterData || type == store::kCashDividend) continue;
    const bool out = type == store::kSell || type == store::kDispose;
    w.Integer(4, j).Text(".").Date(13, l.date);
    w.Text(27, store::TypeName(type));
    if (l.price != 0 || type == store::kSell) w.Number(40, "$$#,###,###.####", l.price);
    if (type >= store::kBuy && type <= store::kDispose) {
      const double shares = out ? -l.shares : l.shares;
      cumulative_shares += shares;
      w.Number(57, "#########.####", shares).Number(77, "#########.####", cumulative_shares);
    }
    if (type >= store::kBuy && type <= store::kReduceBasis) {
      const double basis = out || type == store::kReduceBasis ? -l.basis : l.basis;
      cumulative_basis += basis;
      if (basis != 0)
        w.Number(95, "$$#,###,###.##", basis).Number(114, "$$#,###,###.##", cumulative_basis);
    }
    pages.Count();
    if (pages.Full() && w.ToPrinter()) pages.NextPage();
  }
  w.EndLine().PageEject();
}

// A security's history made apart on a helper thread (PrintSectionsApart).
bool MakeHistory(Program& p, const store::StockRecord& r, SecuritySection& section) {
  if (!ReadSectionLogs(p, r, section)) return false;
  ReportWriter w(p, section.made, ReportWriter::SectionOnly{});
  WriteHistory(w, r, section.title, section.logs, section.last_log,
               [&](int32_t j, store::LogRecord& l) { SectionLog(section, j, l); });
  return true;
}

}  // namespace

void PrintHistory(Program& p) {
  ReportWriter w(p);
  std::string& title = p.report.report_title;
  const store::StockRecord& r = p.store.current_stock_record;
  store::OpenLogFile(p.store);
  store::LogBlockReader reader;
  store::StartLogBlocks(reader, p.store);
  WriteHistory(w, r, title, store::LogsToRead(p.store), p.store.current_log_record,
               [&](int32_t j, store::LogRecord& l) { store::ReadLogBlocked(reader, j, l); });
}

void HistoryReports(Program& p) {
  console::Console& c = p.con;
  ShowReportMenu(p, kHistoryMenu);
  if (c.keys.abort) return;

  if (p.menu_choice == 1) {
    console::PickStock(c, p.store, p.lists, "REPORT");
    if (c.keys.abort) return;
    store::SelectStock(p.store, p.store.current_stock_number);
    if (!store::CurrentLogFileNamed(p.store)) {
      console::ShowNoLogFile(c, p.store.current_stock_record);
      return;
    }
    if (CheckPrinterReady(p)) return;
    console::ShowTaskNotice(c, console::kTaskInProcess);
    PrintHistory(p);
    return;
  }

  if (CheckPrinterReady(p)) return;
  console::ShowTaskNotice(c, console::kTaskInProcessPrinting);
  const int32_t count = p.store.stock_count;
  ShowPrintingCounter(p, count);
  ReportWriter w(p);  // one print job for the whole portfolio
  // On a report file each security's history is made apart.
  const SectionsOfAll how{[&p](const store::StockRecord& r, SecuritySection& section) {
                            return MakeHistory(p, r, section);
                          },
                          [&p] { PrintHistory(p); }};
  if (PrintSectionsApart(p, w, how) != SectionsEnd::kNotApart) return;
  int32_t left_out = 0;
  store::StockBlocks blocks;
  for (int32_t k = 1; k <= count; ++k) {
    ShowPrintingNumber(p, k);
    if (w.ShouldStop()) return;
    store::SelectStock(p.store, k, blocks);
    if (!store::CurrentLogFileNamed(p.store)) {
      ++left_out;
      continue;
    }
    PrintHistory(p);
  }
  if (left_out > 0 && !w.Failed()) {
    WriteLeftOutLine(w, left_out);
    w.PageEject();
  }
}

}  // namespace reports
