// The sort of the report entry list by date (the OrderKey of its PackedDate), in the order of the
// exchange sort: passes from the first entry, each exchanging neighbours
// whose keys are greater or equal (so equal keys move too) and each ending at
// the previous pass's last exchange. Invariant: the result is exactly that
// order for every list, ties included (keys A, A, A come out 3, 2, 1),
// found in O(n log n) without running the passes.
#pragma once

#include <vector>

#include "state/selection.h"

struct Program;

namespace reports {

// Sorts entries in place into the order of the exchange sort above.
void SortByDateKey(std::vector<ReportEntry>& entries);

// Shows "SORTING" (row 15, column 37, status colour) and sorts the report
// entry list by date.
void SortReportEntries(Program& p);

}  // namespace reports
