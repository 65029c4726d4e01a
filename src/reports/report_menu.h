// The steps every report family shares before it writes besides the date
// range: its report menu (a highlighted-bar menu) and the date/company sort
// prompt. The menu leaves its result in the shared state: the menu choice, or
// the abort flag set on ESCAPE.
#pragma once

struct Program;

namespace reports {

// The report menu whose first item is first_item: 1 (portfolio), 7
// (transaction), 12 (dividend) or 17 (history). ENTER leaves the item's
// number within the menu in p.menu_choice and clears the screen; ESCAPE sets
// the abort flag and leaves the screen as it is. Any other first item is no
// menu: the abort flag is set and nothing is drawn.
void ShowReportMenu(Program& p, int first_item);

// Draws the prompt that offers date or company order and returns at once;
// the caller waits for the key (ENTER: date order).
void ShowSortPrompt(Program& p);

}  // namespace reports
