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
  store::PackedDate date;    // the log's date; sorted by its OrderKey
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
  // The same bounds in the order of PackedDate::OrderKey, one step wider at
  // each end: -1 lies before every packed date and 65536 after every one (a
  // bound outside the days 16 bits hold). A date is in the range when its
  // key lies between them; the scans compare these numbers, not the texts.
  // Before a range is chosen nothing is in it, as with the empty key texts.
  int32_t range_start_order = 0;
  int32_t range_end_order = -1;

  std::string date_entry_buffer;     // a typed date (or price) on its way to its check
  std::vector<ReportEntry> entries;  // the report entry list; its size is the entry count
};

// Whether d lies in the chosen range, both ends included.
inline bool InDateRange(const ReportSelection& s, store::PackedDate d) {
  const int32_t key = d.OrderKey();
  return key >= s.range_start_order && key <= s.range_end_order;
}

}  // namespace reports
