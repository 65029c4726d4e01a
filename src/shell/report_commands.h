// The reports of the command line: "report tax" (the year-end tax worksheet
// of a year or of a range of dates) and "report dividends" (the dividend
// check of a year), as 80-column text or, with --csv, as CSV on stdout.
// Invariants: they only read (the directory lock is shared with other
// readers, nothing is created or written, a read-only directory works); a
// year or a date the data files cannot hold, or a range that ends before it
// starts, is a usage error (status 2) and nothing is read.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace shell {

// "tavrel report tax YEAR | --from MM/DD/YYYY --to MM/DD/YYYY [--csv]" and
// "tavrel report dividends YEAR [--csv]": args are the words after "report".
int RunReportCommand(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);

}  // namespace shell
