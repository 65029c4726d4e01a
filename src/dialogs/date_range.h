// The choice of a date range (four presets, a January/July fiscal-year
// toggle, free entry), asked the same way by the reports and the multiple
// delete. It leaves its result in the shared state: the range of the report
// selection, or the abort flag set on ESCAPE.
#pragma once

struct Program;

namespace dialogs {

// The date-range screen, titled with the window title the caller has set.
// Leaves the chosen inclusive range in p.selection (packed bounds, texts and
// keys), or sets the abort flag on ESCAPE.
void SelectDateRange(Program& p);

}  // namespace dialogs
