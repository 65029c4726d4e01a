// The report selections: the date range of a report (inclusive packed-date
// bounds) and the report entry list that the date-ordered reports collect
// and sort.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "store/records.h"

namespace reports {

struct ReportEntry {
  int32_t stock_number = 0;
  int32_t log_number = 0;
  std::string date_key;  // "YYYYMMDD"
};

struct ReportSelection {
  store::PackedDate range_start;
  store::PackedDate range_end;
  std::vector<ReportEntry> entries;  // the report entry list; its size is the entry count
};

}  // namespace reports
