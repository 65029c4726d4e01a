// The print loops. One report writer spans a whole loop over the portfolio,
// so a printer command takes it as one job and a failed write stops the loop
// at the next security.
#include "shell/print_loops.h"

#include "console/picklist.h"
#include "console/window.h"
#include "reports/left_out.h"
#include "reports/printed_files.h"
#include "reports/printer_select.h"
#include "reports/report_writer.h"
#include "reports/sections_apart.h"
#include "store/store.h"

namespace shell {
namespace {

constexpr int kBlocksPerPage = 5;  // main records on one printer page

}  // namespace

void PrintAllStocks(Program& p, bool with_logs) {
  if (reports::CheckPrinterReady(p)) return;
  console::ShowTaskNotice(p.con, console::kTaskInProcessPrinting);
  const int32_t count = p.store.stock_count;
  if (with_logs) reports::ShowPrintingCounter(p, count);

  reports::ReportWriter w(p);
  const bool printer = w.ToPrinter();
  if (with_logs) {
    // On a report file each security's complete file is made apart.
    const reports::SectionsOfAll how{
        [&p](const store::StockRecord& r, reports::SecuritySection& section) {
          return reports::MakeCompleteFile(p, r, section);
        },
        [&p] {
          reports::PrintStockMainPage(p);
          reports::PrintStockLogs(p);
        }};
    if (reports::PrintSectionsApart(p, w, how) != reports::SectionsEnd::kNotApart) return;
  }
  bool stopped = false;
  int32_t left_out = 0;
  store::StockBlocks blocks;
  for (int32_t k = 1; k <= count; ++k) {
    if (with_logs) reports::ShowPrintingNumber(p, k);
    if (w.ShouldStop()) {
      stopped = true;
      break;
    }
    store::SelectStock(p.store, k, blocks);
    // A security whose logs cannot be read is left out of the printout of
    // the logs, and the printout says so at its end.
    if (with_logs && !store::CurrentLogFileNamed(p.store)) {
      ++left_out;
      continue;
    }
    reports::PrintStockMainPage(p);
    if (with_logs) {
      reports::PrintStockLogs(p);
      continue;
    }
    if (k % kBlocksPerPage == 0 && printer) {
      w.PageEject();
    } else {
      w.EndLine();
      if (!printer) w.EndLine();
    }
  }
  if (with_logs && left_out > 0 && !stopped && !w.Failed()) {
    reports::WriteLeftOutLine(w, left_out);
    w.PageEject();
  }
  if (with_logs || w.Failed()) return;
  if (!(printer && count % kBlocksPerPage == 0 && !stopped)) w.PageEject();
}

void PrintOneStockAtATime(Program& p) {
  for (;;) {
    console::PickStock(p.con, p.store, p.lists, "PRINT");
    if (p.con.keys.abort) return;
    if (reports::CheckPrinterReady(p)) return;
    console::ShowTaskNotice(p.con, console::kTaskInProcess);
    store::SelectStock(p.store, p.store.current_stock_number);
    reports::ReportWriter w(p);  // one job for each security
    reports::PrintStockMainPage(p);
    reports::PrintStockLogs(p);
    if (!w.Finish()) return;
  }
}

}  // namespace shell
