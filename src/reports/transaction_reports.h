// The transaction reports of menu choice 22: a summary of the transactions of
// a date range on the screen, and printed listings of all transactions or of
// the sales (by date or company, by profit and loss, by holding term).
// Invariant: only logs of types 1 to 6 take part; nothing here writes a data
// file, and an ESCAPE before any output leaves the report channel untouched.
#pragma once

struct Program;

namespace reports {

// The transaction report menu and the report chosen there.
void TransactionReports(Program& p);

}  // namespace reports
