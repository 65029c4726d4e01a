// The main menu: a bar of seven menus with pull-down lists. MainMenu returns
// the choice code 10 x menu index + item number; it never returns without a
// choice (ESCAPE only opens "Quit"). The menu last shown is opened again on
// the next call.
#pragma once

#include <string>

#include "program.h"

namespace shell {

inline constexpr int kMenuCount = 7;

struct MenuBar {
  const char* title;
  int title_width;
  int box_width;
  int items;
};
extern const MenuBar kMenus[kMenuCount];
inline constexpr const char* kMenuInitials = "DEOPCDQ";

// The column of the title of menu k in the bar, and the left column of the
// text of its pull-down list.
int TitleColumn(int k);
int BoxColumn(int k);
// The text of item i (1-based) of menu k; item 34 names the current printer.
std::string ItemText(const Program& p, int k, int i);

// The choice codes of MainMenu: 10 x menu (from 0, Display) + item.
enum MenuChoice : int16_t {
  kDisplayMainFile = 1,
  kDisplayTransactions = 2,
  kDisplayReportFile = 3,
  kDisplayDocumentation = 4,
  kEnterTransaction = 11,
  kEnterNewStock = 12,
  kEnterPermanentPrices = 13,
  kEnterHypothetical = 14,
  kPortfolioReports = 21,
  kTransactionReports = 22,
  kDividendReports = 23,
  kHistoryReports = 24,
  kPrintCompleteFiles = 31,
  kPrintMainFiles = 32,
  kPrintOneFile = 33,
  kSelectPrinter = 34,
  kChangeTransaction = 41,
  kChangeMainFile = 42,
  kDeleteTransaction = 51,
  kDeleteStock = 52,
  kMultipleDelete = 53,
  kEraseReportFiles = 54,
  kExitProgram = 61,
};

int16_t MainMenu(Program& p);

}  // namespace shell
