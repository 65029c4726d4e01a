// The printed stock file: the paper copy of a security, its main record
// block and, for a complete file, the list of all its logs, written to the
// report channel. The print loops of the main menu call these; neither tests
// for ESCAPE, so a security that has begun is always printed to its end.
// Invariant: nothing here writes a data file, and a damaged record (a count
// past the file's end, an unknown type, NaN amounts) prints what exists with
// "?" where a number cannot be shown.
#pragma once

#include <cstdint>

#include "program.h"
#include "reports/sections_apart.h"

namespace reports {

// The main record block of the current stock record: today's date, the
// company and symbol, then eight lines of two items each.
void PrintStockMainPage(Program& p);

// Opens the current security's log file and prints every log under
// "TRANSACTION LOGS", with a page header on a printer, and the closing page
// eject. The caller has run the printer check and the main record block.
void PrintStockLogs(Program& p);

// A security's complete file (main record block and log list, as the two
// above print them to a report file) made apart on a helper thread, for
// PrintSectionsApart (reports/sections_apart.h).
bool MakeCompleteFile(Program& p, const store::StockRecord& r, SecuritySection& section);

// The counter of the loops over all securities, on the printing form of the
// task-in-process notice: "PRINTING" at row 15, column 31 in the status
// colour, "OF" and the total at column 45; then each number at column 40.
void ShowPrintingCounter(Program& p, int32_t total);
void ShowPrintingNumber(Program& p, int32_t k);

}  // namespace reports
