// The print loops of the main menu: the complete files of every security
// (choice 31), the main records only (32, five to a printer page) and the
// complete file of one security picked at a time (33). Each looks for a
// waiting ESCAPE before a security, never inside one.
#pragma once

#include "program.h"

namespace shell {

// Choices 31 (with the logs) and 32 (main records only).
void PrintAllStocks(Program& p, bool with_logs);

// Choice 33: pick, print, pick again until ESCAPE or a refused printer check.
void PrintOneStockAtATime(Program& p);

}  // namespace shell
