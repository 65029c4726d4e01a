// Deleting many logs at once: every CASH DIVIDEND or every ENTER DATA log of
// one security or of all, dated within a range, after three warnings answered
// once. Invariant: the result is exactly what deleting the matching logs one
// at a time would leave (the same log file bytes, the same main record), but
// each log file is rebuilt once, through TEMP.XXX renamed over it, and each
// main record written once; so a log file is always one complete version, and
// its main record follows it as soon as it has been replaced.
#pragma once

#include <cstdint>
#include <string>

#include "store/records.h"

struct Program;

namespace maintenance {

// Menu choice 53: the kind, the scope, the security (one), the dates, the
// three warnings and the deletion, with the count of logs deleted.
void MultipleDelete(Program& p);

// Whether a log is of the kind and its date key lies between the two keys
// ("YYYYMMDD", both inclusive).
bool LogMatches(const store::LogRecord& log, int16_t kind, const std::string& start_key,
                const std::string& end_key);

// The deletion for the current security, whose record is the current stock
// record and whose log file is open: every matching log removed with one
// rebuild of the log file and one write of the main record (its number of
// logs lowered by the count, its latest price taken from the survivors), and
// nothing written when nothing matches. Returns the number deleted.
int32_t DeleteMatchingLogs(Program& p, int16_t kind, const std::string& start_key,
                           const std::string& end_key);

}  // namespace maintenance
