// Pick lists: the full-screen lists from which the user chooses a security
// (PickStock) or one of its transactions (PickLog), scrolled by ScrollList.
// The lines of both lists are built once and kept (PickListState) until the
// store's freshness flags say the files have changed, so moving through a
// list never recomputes a line and never reads a record.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/picklist_state.h"
#include "console/screen.h"
#include "store/store.h"

namespace console {

enum class ListKind { kStocks, kLogs };

// Shows every security (rebuilding the lines first when the stock list is
// stale) and lets the user choose one. ESCAPE sets the abort flag; otherwise
// the current stock number is the chosen security. Needs a stock count >= 1.
void PickStock(Console& c, store::StoreState& s, PickListState& lists, std::string_view verb);

// Opens the log file of the current stock record and lets the user choose one
// of its logs (the lines rebuilt when the cached log-list key is not this
// security's symbol). ESCAPE sets the abort flag, and so does the space bar
// unless the verb is "DISPLAY"; otherwise the current log number is the chosen
// log, or 0 for no log (the space bar with "DISPLAY", a security without logs).
// A security whose symbol names no file shows ShowNoLogFile and sets the
// abort flag, with log number 0.
void PickLog(Console& c, store::StoreState& s, PickListState& lists, std::string_view verb);

// The panel of a security whose symbol names no log file (a damaged stock
// record): its main record's name, symbol and holding, and that its log file
// cannot be opened; waits for a key. Nothing is read or written for it.
void ShowNoLogFile(Console& c, const store::StockRecord& r);

// Shows 16 lines of the kind's list in rows 5 to 20 and handles the keys:
// cursor up and down, Page Up and Down, Home, End, a typed number of up to
// four digits taken by ENTER, ESCAPE, and the space bar for the log list.
void ScrollList(Console& c, store::StoreState& s, PickListState& lists, ListKind kind);

}  // namespace console
