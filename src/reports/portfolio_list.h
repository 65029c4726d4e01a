// The portfolio lists: one line per security with its shares, basis per
// share, price, value, profit or loss, yields and share of the portfolio,
// then a totals line; regular (131 columns, any target) or expanded (to
// column 160, report file only), alphabetic or by value, at file prices or at
// the temporary prices of the last temporary-price summary while they are
// valid. Invariant: the stock file is read, never written.
#pragma once

#include <cstdint>
#include <vector>

struct Program;

namespace reports {

enum class ListForm { kRegular, kExpanded };

// One entry of the value table.
struct ValueEntry {
  double value = 0;
  int32_t stock_number = 0;
};

// Largest value first by the list's shell sort: halving gaps, and for each
// j the entries j, j - gap, ... exchanged with the one a gap above whenever
// their value is less or equal, all the way down (no early stop). Equal
// values end in the order this procedure gives, which the list keeps. The
// result is computed in O(n log^2 n) rather than by the quadratic passes.
void SortByValue(std::vector<ValueEntry>& table);

// The same procedure run step by step, exchange by exchange: what a table
// holding a value that is not a number is sorted with.
void SortByValueAsWritten(std::vector<ValueEntry>& table);

// Items 4 and 5 of the portfolio report menu.
void PortfolioList(Program& p, ListForm form);

}  // namespace reports
