// The program-wide state: one instance lives in main(), and every test builds
// its own. Each part is a plain struct declared by its own subsystem (the
// shell's tables and menu memory live in state/); this header includes only
// those state headers, never their procedures, and sits below every subsystem
// that takes a Program&, so no include runs upwards into shell/.
#pragma once

#include <cstdint>
#include <string>

#include "console/picklist.h"
#include "console/screen.h"
#include "state/entry_state.h"
#include "state/portfolio_state.h"
#include "dialogs/report_output.h"
#include "state/selection.h"
#include "state/menu_state.h"
#include "state/tables.h"
#include "store/store.h"

struct Program {
  store::StoreState store;
  console::Console con;
  console::PickListState lists;
  entry::EntryState entry;
  reports::ReportOutput report;
  reports::ReportSelection selection;
  reports::PortfolioState portfolio;
  state::Tables tables;
  state::MenuState menu;
  std::string command_line;  // leading blanks removed, a-z turned to upper case
  int16_t menu_choice = 0;
  bool show_main_record = false;  // the transaction form's request to show the main file
};
