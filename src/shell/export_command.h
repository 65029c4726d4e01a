// `tavrel export csv|holdings|ledger`: the records of the current directory
// written to stdout in a form other programs read: every log as a CSV row,
// one CSV row per security, or a plain-text journal for ledger and hledger.
// One way only: nothing is read back. Invariants: nothing is written to the
// directory; securities come in stock-file order and logs in file order;
// text is converted from code page 437 to UTF-8; numbers are plain decimals
// as exact as the stored value needs.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

// Exit 0 when everything was written, 1 when some records could not be
// (each named on err), 2 on a usage error or when the directory cannot be
// read.
int RunExport(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);

// The shortest plain decimal (no exponent, no thousands separator) that reads
// back as exactly x; empty for a value that is not a number or infinite.
std::string PlainDecimal(double x);
std::string PlainDecimal(float x);

}  // namespace shell
