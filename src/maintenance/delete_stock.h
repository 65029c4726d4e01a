// Deleting a whole security: its main record and its log file, after three
// warnings. Invariant: the stock file is replaced whole (TAVREL.XXX renamed
// over it) before the log file is removed, so at every moment TAVREL.DAT is
// either the old file or the new one, and a log file is either all there or
// gone; an interruption between the two leaves at worst a log file whose
// security no longer exists, never a security without its logs.
#pragma once

#include <cstdint>
#include <string>

struct Program;

namespace maintenance {

// Deletes the security at the current stock number, whose record is the
// current stock record (menu choice 52, after the stock pick list). A log
// file that is there but is not an ordinary file is refused with a notice
// and nothing changes; a missing one is said on the second warning and the
// security is deleted all the same. Afterwards no log file is open, the
// stock count is that of the rebuilt file, the temporary prices are no
// longer valid and the stock list is stale; the current stock number is
// left as it was.
void DeleteStock(Program& p);

// The file work of one stock deletion, without a word on the screen: the
// stock file rebuilt without record n, reopened and counted, then the log
// file removed (an empty name: a security without one, only its record).
void RemoveStockAndLog(Program& p, int32_t n, const std::string& log_file_name);

}  // namespace maintenance
