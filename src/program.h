// The program-wide state, as data: one instance lives in main(), and every
// test builds its own. Each part is a plain struct: the store's and the
// console's are declared in their own folders (store/store_state.h,
// console/*_state.h), the rest in state/. This header sits on the floor of
// state/, below every folder whose procedures take a Program&, and includes
// data headers only (the store's record layouts come with their codecs in
// store/records.h).
#pragma once

#include <cstdint>
#include <string>

#include "console/console_state.h"
#include "console/picklist_state.h"
#include "state/entry_state.h"
#include "state/menu_state.h"
#include "state/portfolio_state.h"
#include "state/report_output.h"
#include "state/selection.h"
#include "state/tables.h"
#include "store/store_state.h"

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
