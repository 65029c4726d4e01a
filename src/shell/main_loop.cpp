/*
 * Drives the program from the main menu: each pass takes a choice code, puts it through two gates,
 * and hands it to the procedure that does the work, until the exit code returns to the caller. The
 * helpers share their state through Program: a pick list runs, the record under the current stock
 * or log number is read into the store, and the next procedure works on that. The keys.abort flag
 * left by a pick decides whether the work goes on. The display screens form a small state machine
 * in which each screen's function returns the screen to show next.
 */
#include "shell/main_loop.h"

#include "console/keyboard.h"
#include "console/picklist.h"
#include "console/window.h"
#include "display/log_screen.h"
#include "display/stock_screen.h"
#include "entry/define_stock.h"
#include "entry/hypothetical.h"
#include "entry/price_entry.h"
#include "entry/transaction_form.h"
#include "maintenance/delete_stock.h"
#include "maintenance/delete_transaction.h"
#include "maintenance/erase_reports.h"
#include "maintenance/multiple_delete.h"
#include "reports/dividend_reports.h"
#include "reports/history.h"
#include "reports/portfolio_summary.h"
#include "reports/printer_select.h"
#include "reports/transaction_reports.h"
#include "shell/menu.h"
#include "shell/print_loops.h"
#include "shell/view_file.h"

namespace shell {
namespace {

void CantDoThatYet(Program& p) {
  auto& c = p.con;
  DrawWindow(c, 14, 15, 15, 66, 2, console::Growing(c.screen.colours.normal));
  SetNormalColours(c);
  PrintAt(c, 14, 16, "YOU CAN'T DO THAT YET.  YOU CAN ENTER A NEW STOCK,");
  PrintAt(c, 15, 16, "READ THE DOCUMENTATION, SELECT A PRINTER, OR QUIT.");
  PrintAt(c, 20, 29, "Hit any key to continue.");
  Beep(c);
  WaitKey(c);
}

// The choices that change the records: refused at once in a run that can
// only look at them.
bool ChangesTheRecords(int choice) {
  // The labels are the numeric values of MenuChoice, so a code renumbered in menu.h has to be
  // changed here too. Code 14, the hypothetical transaction, is not listed and passes this gate.
  switch (choice) {
    case 11:
    case 12:
    case 13:
    case 41:
    case 42:
    case 51:
    case 52:
    case 53:
    case 54:
      return true;
    default:
      return false;
  }
}

void ChangesRefused(Program& p) {
  auto& c = p.con;
  DrawWindow(c, 13, 12, 16, 69, 2, -c.screen.colours.normal);
  SetNormalColours(c);
  PrintAt(c, 13, 14, "THESE RECORDS CAN ONLY BE LOOKED AT IN THIS RUN:");
  // The reason is cut to 54 characters; with the full stop it reaches from column 14 to column 68
  // at most, one short of the window's right column 69.
  PrintAt(c, 14, 14, std::string(p.store.read_only_reason).substr(0, 54) + ".");
  PrintAt(c, 16, 14, "Displays, summaries and reports work; changes do not.");
  PrintAt(c, 20, 29, "Hit any key to continue.");
  Beep(c);
  WaitKey(c);
}

void PickStock(Program& p, std::string_view verb) {
  console::PickStock(p.con, p.store, p.lists, verb);
}
void PickLog(Program& p, std::string_view verb) {
  console::PickLog(p.con, p.store, p.lists, verb);
}
// Changing current_stock_number does not load the record, so this has to run after a pick or a
// page step and before anything uses current_stock_record.
void ReadCurrentStock(Program& p) {
  store::ReadStock(p.store, p.store.current_stock_number, p.store.current_stock_record);
}

// The two screens of one security: ESCAPE switches between its main record
// and its logs for as long as the user likes; + and - page through the
// securities or the logs; any other key goes back to the menu.
enum class Screen { kStock, kLogs, kMenu };

Screen StockScreenLoop(Program& p) {
  auto& s = p.store;
  for (;;) {
    // Read again on each pass, because + and - below change just the number.
    ReadCurrentStock(p);
    display::ShowStockScreen(p);
    WaitKey(p.con);
    const char key = p.con.keys.last_key;
    if (p.con.keys.abort) return Screen::kLogs;
    if (key == '+') {
      // Paging wraps around: with 5 securities, + on number 5 gives 1 and - on number 1 gives 5.
      // Comparing with >= and <= also brings a number beyond either end back into range.
      s.current_stock_number =
          s.current_stock_number >= s.stock_count ? 1 : s.current_stock_number + 1;
    } else if (key == '-') {
      s.current_stock_number =
          s.current_stock_number <= 1 ? s.stock_count : s.current_stock_number - 1;
    } else {
      return Screen::kMenu;
    }
  }
}

Screen LogDisplay(Program& p) {
  auto& s = p.store;
  ReadCurrentStock(p);
  PickLog(p, "DISPLAY");
  // Without a log file its panel was shown: back to its main record.
  if (!store::CurrentLogFileNamed(s))
    return p.con.keys.last_key == console::kEsc ? Screen::kMenu : Screen::kStock;
  const bool has_logs = s.current_stock_record.number_of_logs >= 1;
  // This test comes before the one for number 0, so that ESCAPE in a list with logs leads back to
  // the main record and not to the menu. With no logs, or none picked, there is nothing to page
  // through and the menu follows.
  if (has_logs && p.con.keys.abort) return Screen::kStock;
  if (!has_logs || s.current_log_number == 0) return Screen::kMenu;
  for (;;) {
    store::ReadLog(s, s.current_log_number, s.current_log_record);
    display::ShowLogScreen(p);
    WaitKey(p.con);
    const char key = p.con.keys.last_key;
    if (p.con.keys.abort) return Screen::kStock;
    if (key == '+') {
      // Wraps like the stock screen, but over log_count; the record itself is read at the top of
      // the next pass.
      s.current_log_number = s.current_log_number >= s.log_count ? 1 : s.current_log_number + 1;
    } else if (key == '-') {
      s.current_log_number = s.current_log_number <= 1 ? s.log_count : s.current_log_number - 1;
    } else {
      return Screen::kMenu;
    }
  }
}

void ShowScreens(Program& p, Screen first) {
  // Each call returns the next state. For example: main record, ESCAPE, pick a log, ESCAPE, main
  // record again, then ENTER ends the loop with kMenu. Each change to kLogs runs the pick list
  // anew.
  Screen next = first;
  while (next != Screen::kMenu) next = next == Screen::kStock ? StockScreenLoop(p) : LogDisplay(p);
}

void DeleteOneTransaction(Program& p) {
  PickStock(p, "DELETE");
  if (p.con.keys.abort) return;
  ReadCurrentStock(p);
  PickLog(p, "DELETE");
  if (p.con.keys.abort || p.store.current_log_number == 0) return;
  // The picked log is loaded first, so that the current log record matches the current log number
  // when the deletion starts.
  store::ReadLog(p.store, p.store.current_log_number, p.store.current_log_record);
  maintenance::DeleteTransaction(p, maintenance::kDeleteAskingFirst);
}

// Choices 11 and 12: new transactions for a security (12 defines it first);
// ESCAPE at the form's next-transaction prompt asks for its main record.
void EnterTransactions(Program& p, int choice) {
  if (choice == kEnterNewStock) {
    entry::DefineStock(p, entry::kCreateStock);
    // Giving up the definition of the new stock also skips the transaction form.
    if (p.con.keys.abort) return;
  }
  // Cleared before the form runs; a request left by an earlier entry would otherwise open the main
  // record after this one.
  p.show_main_record = false;
  entry::EnterTransaction(
      p, choice == kEnterTransaction ? entry::kNewTransaction : entry::kNewStockTransaction);
  if (!p.con.keys.abort && p.show_main_record) ShowScreens(p, Screen::kStock);
}

}  // namespace

bool WorksWithoutStocks(int choice) {
  return choice == kEnterNewStock || choice == kExitProgram || choice == kSelectPrinter ||
         choice == kDisplayDocumentation;
}

void RunMainLoop(Program& p) {
  for (;;) {
    // Drops keys typed ahead during the last procedure, which the menu would otherwise take as a
    // choice.
    FlushKeys(p.con);
    const int choice = MainMenu(p);
    p.con.editor.date_shortcut = 0;
    // Tested before the rule for an empty file: code 12 works without stocks, yet in a run that
    // allows no changes it is refused here.
    if (!store::ChangesAllowed(p.store) && ChangesTheRecords(choice)) {
      ChangesRefused(p);
      continue;
    }
    if (p.store.stock_count == 0 && !WorksWithoutStocks(choice)) {
      CantDoThatYet(p);
      continue;
    }
    switch (choice) {
      case kDisplayMainFile:
      case kDisplayTransactions:
        PickStock(p, "DISPLAY");
        if (!p.con.keys.abort)
          ShowScreens(p, choice == kDisplayMainFile ? Screen::kStock : Screen::kLogs);
        break;
      case kDisplayReportFile:
      case kDisplayDocumentation:
        ViewFile(p, choice == kDisplayDocumentation);
        break;
      case kEnterTransaction:
      case kEnterNewStock:
        EnterTransactions(p, choice);
        break;
      case kEnterPermanentPrices:
        entry::EnterPermanentPrices(p);
        break;
      case kEnterHypothetical:
        // One hypothetical transaction follows another until ESCAPE is the last word of a round.
        do {
          entry::HypotheticalTransaction(p);
        } while (!p.con.keys.abort);
        break;
      case kPortfolioReports:
        reports::PortfolioReports(p);
        break;
      case kTransactionReports:
        reports::TransactionReports(p);
        break;
      case kDividendReports:
        reports::DividendReports(p);
        break;
      case kHistoryReports:
        reports::HistoryReports(p);
        break;
      case kPrintCompleteFiles:
      case kPrintMainFiles:
        PrintAllStocks(p, choice == kPrintCompleteFiles);
        break;
      case kPrintOneFile:
        PrintOneStockAtATime(p);
        break;
      case kSelectPrinter:
        reports::SelectPrinter(p);
        break;
      case kChangeTransaction:
        PickStock(p, "CHANGE");
        // This break leaves the switch, so an abandoned pick goes straight back to the menu.
        if (p.con.keys.abort) break;
        ReadCurrentStock(p);
        entry::EnterTransaction(p, entry::kChangeTransaction);
        break;
      case kChangeMainFile:
        for (;;) {
          PickStock(p, "CHANGE");
          // This break leaves just the inner loop; the one after it ends the case. The abort flag
          // is looked at after the pick alone, so leaving DefineStock brings the list of stocks
          // back.
          if (p.con.keys.abort) break;
          ReadCurrentStock(p);
          entry::DefineStock(p, entry::kChangeStock);
        }
        break;
      case kDeleteTransaction:
        DeleteOneTransaction(p);
        break;
      case kDeleteStock:
        PickStock(p, "DELETE");
        if (p.con.keys.abort) break;
        ReadCurrentStock(p);
        maintenance::DeleteStock(p);
        break;
      case kMultipleDelete:
        maintenance::MultipleDelete(p);
        break;
      case kEraseReportFiles:
        maintenance::EraseReportFiles(p);
        break;
      case kExitProgram:
        return;
      default:  // the menu gives no other choice
        break;
    }
  }
}

}  // namespace shell
