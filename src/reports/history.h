// The capital transaction history: for one security (picked from the stock
// list) or for every security in turn, its buys, sells, receipts, disposals
// and basis changes in file order with the running shares and basis.
// Invariant: a history that has started is always finished; between the
// securities of the whole portfolio a waiting ESCAPE stops before the next.
#pragma once

#include "program.h"

namespace reports {

// Main menu choice 24: the history report menu, then one or all histories.
void HistoryReports(Program& p);

// The history of the current stock record, to the report channel: its own
// title, the headings, one line per capital transaction, page breaks on a
// printer, and the closing page eject.
void PrintHistory(Program& p);

}  // namespace reports
