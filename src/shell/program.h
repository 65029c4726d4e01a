// The program-wide state: one instance lives in main(), and every test builds
// its own. Each part is a plain struct declared by its own subsystem; this
// header includes only those state headers, never their procedures, so the
// subsystems above the console (display, entry, reports, maintenance) take
// a Program& while the store and the console work on their own parts.
#pragma once

#include <cstdint>
#include <string>

#include "console/picklist.h"
#include "console/screen.h"
#include "entry/entry_state.h"
#include "reports/report_output.h"
#include "reports/selection.h"
#include "shell/menu_state.h"
#include "shell/tables.h"
#include "store/store.h"

struct Program {
  store::StoreState store;
  console::Console con;
  console::PickListState lists;
  entry::EntryState entry;
  reports::ReportOutput report;
  reports::ReportSelection selection;
  shell::Tables tables;
  shell::MenuState menu;
  std::string command_line;  // leading blanks removed, a-z turned to upper case
  int16_t menu_choice = 0;
  bool show_main_record = false;  // the transaction form's request to show the main file
};
