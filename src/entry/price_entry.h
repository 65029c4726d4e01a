// Permanent price entry: one date and one note for a whole pass, then a price
// for each security in stock-file order. Each price above 0 becomes an ENTER
// DATA log, appended and moved to its date place at once, with no undo.
// Invariant: ESCAPE anywhere ends the pass; what was recorded before stays.
#pragma once

#include <cstdint>

struct Program;

namespace entry {

// The whole pass (menu choice 13). Sets the abort flag when the user escapes.
// Leaves the last security offered in the current stock record with its log
// file open; the current stock number is that of the last security priced.
void EnterPermanentPrices(Program& p);

// Records one price: the pending log record (already filled with the pass's
// date, type and note) gets the price, is appended to the open log file of
// the current stock record (security number n) and applied to its main
// record. One user action: nothing is written before or after it.
void RecordPermanentPrice(Program& p, int32_t n, double price);

}  // namespace entry
