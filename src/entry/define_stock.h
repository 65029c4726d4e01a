// The stock definition form: creating a security or changing the descriptive
// part of its main record (name, symbol, CUSIP, exchange, dividend data and
// notes). Invariants: nothing is written before the user confirms; the stock
// file stays in company-name order (byte-wise, equal names in order of
// entry); a symbol names at most one security and at most one log file.
#pragma once

struct Program;

namespace entry {

inline constexpr int kChangeStock = 1;  // change the current security
inline constexpr int kCreateStock = 2;  // create a security

// Runs the form in the mode given. Change mode expects the current stock
// number and record to identify the security. On a recorded change or
// creation the current stock number and record identify the security at its
// new place and the abort flag is clear; leaving without recording sets it.
void DefineStock(Program& p, int mode);

}  // namespace entry
