// What the transaction form shows of its figures outside the form itself:
// the amount error, and the summary of the holding after a new transaction
// was recorded. Invariant: both draw over rows 16 to 25 and leave the normal
// text colour set.
#pragma once

#include "store/records.h"

struct Program;

namespace entry {

// The amount error: the help box "ERROR ERROR ERROR" with "This transaction
// is too big for this program to handle." (a beep first), then a key wait.
// The caller ends the form without recording.
void ShowAmountError(Program& p);

// Draws the figures after a new transaction was recorded and the main record
// updated: shares owned, current value, the proceeds of a sale or the latest
// price, and the profit or loss of the holding.
void RecordedSummary(Program& p, const store::LogRecord& recorded);

}  // namespace entry
