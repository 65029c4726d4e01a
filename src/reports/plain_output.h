// The text forms of the reports of the command line: figures, dates and names
// as they go into an 80-column listing or a CSV file (RFC 4180: commas,
// quotes where needed, CR LF). Invariant: an amount comes out rounded to
// cents exactly as the printed reports round it (console/format.h), and text
// from the data files leaves as UTF-8.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "store/records.h"

namespace reports {

// An amount in plain decimal with two decimals and no separators ("-12.50").
std::string CentsText(double x);
// A number of shares as exact as the stored value needs ("100", "33.3333").
std::string SharesText(double x);
// "YYYY-MM-DD" of a date as FormatDate shows it.
std::string IsoDate(store::PackedDate d);
// A code page 437 text field from the files, trailing blanks removed, as UTF-8.
std::string Utf8Field(std::string_view cp437);
// The first `width` characters of a code page 437 field, padded with blanks to
// that width, as UTF-8 (so that it takes `width` columns on a terminal).
std::string Utf8Column(std::string_view cp437, size_t width);

// One CSV field: quoted when it holds a comma, a quote, CR or LF.
std::string CsvField(std::string_view text);
// A CSV row of the fields, ended by CR LF.
std::string CsvRow(std::initializer_list<std::string_view> fields);

// A line being laid out in columns: Put writes text starting at a 1-based
// column (padding with blanks; a line already past it gets one blank first).
struct PlainLine {
  std::string text;
  size_t width = 0;  // columns taken (UTF-8 text counts one a character)
  PlainLine& Put(size_t column, std::string_view s);
  // s right-aligned so that it ends at column `last`.
  PlainLine& Right(size_t last, std::string_view s);
  // The line without trailing blanks, and its line end.
  std::string Done() const;
};

}  // namespace reports
