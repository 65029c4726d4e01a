// The report selections: the date range of a report and the report entry list
// that the date-ordered reports collect and sort. Invariant: after a range is
// chosen, both bounds are inclusive and their texts, keys and packed values
// describe the same two days; the keys are exact for every day, the packed
// values only for days that 16 bits can hold (see below).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "store/records.h"

namespace reports {

// One entry of the report entry list. Entry n of the list is entries[n - 1];
// a report that compares an entry with its predecessor treats the one before
// the first as all zeros (stock number 0 matches no security).
struct ReportEntry {
  int32_t stock_number = 0;  // record number in the stock file
  int32_t log_number = 0;    // record number in that security's log file
  std::string date_key;      // "YYYYMMDD" as DateKey gives it; sorted as text
};

struct ReportSelection {
  // The range chosen by SelectDateRange, both ends inclusive.
  store::PackedDate range_start;
  store::PackedDate range_end;
  // The same bounds as "MM/DD/YYYY" texts (for titles and summaries) and as
  // "YYYYMMDD" keys (for selecting logs). A range taken from today's date can
  // reach past the last day the date check accepts (11/08/2072, the last a
  // PackedDate holds): its texts and keys keep the true days, and a bound
  // after 11/08/2072 packs to PackedDate::Last() (on or after every packed
  // date), a bound before 01/02/1900 to 0.
  std::string range_start_text;
  std::string range_end_text;
  std::string range_start_key;
  std::string range_end_key;

  std::string date_entry_buffer;     // a typed date (or price) on its way to its check
  std::vector<ReportEntry> entries;  // the report entry list; its size is the entry count
};

}  // namespace reports
