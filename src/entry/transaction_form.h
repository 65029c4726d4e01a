// The transaction form: entering the new transactions of a security and
// changing one logged transaction, field by field in the order its type asks
// for, with the basis and profit/loss proposals. Invariants: nothing is
// written before the user confirms with ENTER; each confirmed log is written
// and applied to the main record at once, the log file kept in date order.
#pragma once

struct Program;

namespace entry {

inline constexpr int kChangeTransaction = 1;    // change one log of the current security
inline constexpr int kNewTransaction = 2;       // pick a security, then enter its new logs
inline constexpr int kNewStockTransaction = 3;  // the new logs of the just-created security

// Runs the form in the mode given. The change mode expects the current stock
// record to hold the security (the caller read it) and shows its log pick
// list; the second mode shows the stock pick list; the third uses the current
// stock record as it stands. The abort flag is set when the user escaped from
// a field or a list, or the form ended on an amount it cannot handle or on a
// log file that can take no more; show_main_record is set when the user left
// the next-transaction prompt with ESCAPE; the stock-list-stale flag is set
// when a log was recorded.
void EnterTransaction(Program& p, int mode);

}  // namespace entry
