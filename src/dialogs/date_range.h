// The steps every report family shares before it writes: its report menu (a
// highlighted-bar menu), the choice of a date range (four presets, a
// January/July fiscal-year toggle, free entry) and the date/company sort
// prompt. Each leaves its result in the shared state: the menu choice, the
// range of the report selection, or the abort flag set on ESCAPE.
#pragma once

struct Program;

namespace reports {

// The report menu whose first item is first_item: 1 (portfolio), 7
// (transaction), 12 (dividend) or 17 (history). ENTER leaves the item's
// number within the menu in p.menu_choice and clears the screen; ESCAPE sets
// the abort flag and leaves the screen as it is. Any other first item is no
// menu: the abort flag is set and nothing is drawn.
void ShowReportMenu(Program& p, int first_item);

// The date-range screen, titled with the window title the caller has set.
// Leaves the chosen inclusive range in p.selection (packed bounds, texts and
// keys), or sets the abort flag on ESCAPE.
void SelectDateRange(Program& p);

// Draws the prompt that offers date or company order and returns at once;
// the caller waits for the key (ENTER: date order).
void ShowSortPrompt(Program& p);

}  // namespace reports
