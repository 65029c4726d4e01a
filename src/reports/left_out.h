// The securities a report over all securities leaves out: those whose symbol
// names no log file (a damaged stock record), whose logs cannot be read.
// Such a report lists nothing of them and says so in one line, the same
// wording in every report; a portfolio without them gets no line at all.
#pragma once

#include <cstdint>
#include <string>

#include "reports/report_writer.h"
#include "store/store.h"

namespace reports {

// How many securities of the stock file have a symbol that names no log
// file. Reads every stock record; the current records stay as they are.
int32_t CountSecuritiesWithoutLogFile(store::StoreState& s);

// "1 security left out: its symbol names no log file." (or the plural);
// empty for 0.
std::string LeftOutNote(int32_t count);

// The note as a line of its own at column 1; nothing for 0.
void WriteLeftOutLine(ReportWriter& w, int32_t count);

}  // namespace reports
