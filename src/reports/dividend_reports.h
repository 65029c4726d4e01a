// The dividend reports (menu choice 23): the summary screen of the cash
// dividends received in a date range, the listing by date or company, the
// totals by company, the totals by company and category, and the way to the
// expected-dividend report. Invariant: nothing here writes the data files,
// and a scan reads no more logs of a security than its main record claims
// and its log file holds.
#pragma once

#include <cstdint>

struct Program;

namespace reports {

// Where a cash dividend's category letter is counted: the summary's five
// totals (0 ordinary, 1 long, 2 medium, 3 short term, 4 tax free; any letter
// but L, M, S and T is ordinary) and the category report's columns (1 to 5
// for O or blank, L, M, S, T; 0 for any other letter, which is counted in
// the all-dividends column only).
int SummaryCategory(char letter);
int CategoryColumn(char letter);

// Menu choice 23: the dividend report menu and the report chosen there.
void DividendReports(Program& p);

}  // namespace reports
