// The sort of the report entry list by date (the OrderKey of its PackedDate), in the order of the
// exchange sort: passes from the first entry, each exchanging neighbours
// whose keys are greater or equal (so equal keys move too) and each ending at
// the previous pass's last exchange. Invariant: the result is exactly that
// order for every list, ties included (keys A, A, A come out 3, 2, 1),
// found in O(n log n) without running the passes.
#pragma once

#include <cstdint>
#include <vector>

#include "state/selection.h"

struct Program;

namespace reports {

// The order of the exchange sort above: for each place from the first, the
// index of the entry the sort puts there. The entries stay where they are.
std::vector<uint32_t> DateOrder(const std::vector<ReportEntry>& entries);

// Sorts entries in place into the order of the exchange sort above.
void SortByDateKey(std::vector<ReportEntry>& entries);

// Shows "SORTING" (row 15, column 37, status colour) and sorts the report
// entry list by date.
void SortReportEntries(Program& p);

// Shows "SORTING" as SortReportEntries does and returns the DateOrder of the
// report entry list, which stays in the order it was collected: a listing
// that keeps its lines' figures beside the list, in the same order, reads
// both through the returned indices.
std::vector<uint32_t> ReportEntriesDateOrder(Program& p);

}  // namespace reports
