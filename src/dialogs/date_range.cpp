// The date-range screen. Today's date
// drives the year-to-date and previous-year presets; the presets are built as
// texts from it, so they read right for any today, also one past the last
// year the data files can hold, and only their conversion to packed dates has
// to care about that limit (PresetBound).
#include "dialogs/date_range.h"

#include <string>
#include <string_view>

#include "console/dates.h"
#include "console/edit.h"
#include "console/keyboard.h"
#include "console/window.h"
#include "program.h"

namespace dialogs {

namespace {

using console::Console;

// The value of the leading digits of a text (0 when it starts otherwise).
int LeadingValue(std::string_view s) {
  int v = 0;
  for (char ch : s) {
    if (ch < '0' || ch > '9' || v > 99999) break;
    v = v * 10 + (ch - '0');
  }
  return v;
}

std::string_view Slice(std::string_view s, size_t pos, size_t len) {
  return pos < s.size() ? s.substr(pos, len) : std::string_view();
}

// The year-to-date and previous-year presets of one form, as date texts.
struct Presets {
  std::string to_date_start, to_date_end, previous_start, previous_end;
};

// Calendar years start in January; fiscal years on July 1, so from July to
// December the fiscal year to date starts in the current year and from
// January to June in the one before.
Presets MakePresets(std::string_view today, bool calendar) {
  const std::string year(Slice(today, 6, 4));  // "MM-DD-YYYY"
  const int y = LeadingValue(year);
  const int month = LeadingValue(Slice(today, 0, 2));
  std::string t(today);  // today as MM/DD/YYYY
  for (char& ch : t) {
    if (ch == '-') ch = '/';
  }
  if (calendar) {
    const std::string previous = std::to_string(y - 1);
    return {"01/01/" + year, t, "01/01/" + previous, "12/31/" + previous};
  }
  const int fiscal = month >= 7 ? y : y - 1;
  return {"07/01/" + std::to_string(fiscal), t, "07/01/" + std::to_string(fiscal - 1),
          "06/30/" + std::to_string(fiscal)};
}

void WritePresets(Console& c, const Presets& s) {
  console::SetNormalColours(c);
  console::PrintAt(c, 4, 21, s.to_date_start + " to " + s.to_date_end + " (year to date)");
  console::PrintAt(c, 5, 21, s.previous_start + " to " + s.previous_end + " (previous year)");
}

struct Bound {
  store::PackedDate packed;
  std::string text;
  std::string key;
  int32_t order;  // see ReportSelection::range_start_order
};

Bound CheckedBound(const console::DateCheck& d) {
  return {d.packed, d.normalized, console::DateKey(d.normalized), d.packed.OrderKey()};
}

// A range bound from a preset's date text. A preset that follows today's date
// can name a day the date check refuses, past 11/08/2072 (or, for a today set
// by hand, before 01/02/1900). Such a bound is no typing error and gets no
// message: it keeps its true text and key, so a report selects exactly the
// days asked for (none of them can be in the files), and its packed value is
// the last packed date after 11/08/2072 and 0 before 1900.
Bound PresetBound(std::string& buffer, std::string_view text) {
  buffer = text;
  const console::DateCheck d = console::CheckDate(buffer);
  if (d.valid) return CheckedBound(d);
  return {d.after_last_date ? store::PackedDate::Last() : store::PackedDate{}, buffer,
          console::DateKey(buffer), d.after_last_date ? 65536 : -1};
}

void SetRange(reports::ReportSelection& s, const Bound& start, const Bound& end) {
  s.range_start = start.packed;
  s.range_start_text = start.text;
  s.range_start_key = start.key;
  s.range_start_order = start.order;
  s.range_end = end.packed;
  s.range_end_text = end.text;
  s.range_end_key = end.key;
  s.range_end_order = end.order;
}

// One date typed into the date-entry buffer at (row, 54) under its label,
// and checked with the message at row 13, column 68. False on ESCAPE.
bool EnterDate(Program& p, int row, std::string_view label, console::DateCheck& result) {
  Console& c = p.con;
  std::string& buffer = p.selection.date_entry_buffer;
  for (;;) {
    buffer.clear();
    console::SetNormalColours(c);
    console::PrintAt(c, row, 20, label);
    console::WriteText(c, "(MM/DD/YYYY):");
    c.editor.field_row = row;
    c.editor.field_col = 54;
    c.editor.tab_exit = false;
    console::EditField(c, buffer, 10, console::kEditDate);
    if (c.keys.abort) return false;
    c.editor.field_row = 13;
    c.editor.field_col = 68;
    result = console::CheckDate(c, buffer);
    if (result.valid) return true;
  }
}

// Any other period: a starting and an ending date typed in, the end on or
// after the start.
void EnterPeriod(Program& p) {
  Console& c = p.con;
  const console::ColourSettings& col = c.screen.colours;
  console::DrawWindow(c, 12, 17, 14, 64, 1, col.normal);
  console::SetColours(c, col.prompt);
  console::PrintAt(c, 10, 24, "Select starting and ending dates");

  console::DateCheck start, end;
  if (!EnterDate(p, 12, "ENTER Starting Date ", start)) return;
  // The range is set only once both dates stand, so an ESCAPE in the end
  // field leaves the last range whole.
  const Bound first = CheckedBound(start);
  for (;;) {
    if (!EnterDate(p, 14, "ENTER Ending Date   ", end)) return;
    if (console::DateKey(end.normalized) >= first.key) break;
    // An end before the start is refused like a bad date.
    p.selection.date_entry_buffer.clear();
    console::CheckDate(c, p.selection.date_entry_buffer);
  }
  console::MoveCursor(c, 10, 20);
  console::BlankColumns(c, 20, 60);
  SetRange(p.selection, first, CheckedBound(end));
}

}  // namespace

void SelectDateRange(Program& p) {
  Console& c = p.con;
  const console::ColourSettings& col = c.screen.colours;
  c.keys.abort = false;
  console::ShowFrame(c, console::kFullScreenFrame);  // titled with the caller's window title
  const Presets calendar_presets = MakePresets(p.tables.today, true);
  const Presets fiscal_presets = MakePresets(p.tables.today, false);

  console::SetColours(c, col.prompt);
  console::PrintAt(c, 2, 24, "Select starting and ending dates");
  console::DrawWindow(c, 4, 20, 7, 61, 1, col.normal);
  bool calendar = true;  // which presets rows 4 and 5 show
  WritePresets(c, calendar_presets);
  console::PrintAt(c, 6, 21, "01/02/1900 to 11/08/2072 (entire file)");
  console::PrintAt(c, 7, 25, "Any other period of your choice");
  console::SetColours(c, col.prompt);
  console::PrintAt(c, 9, 24, "Highlight selection and hit ENTER");
  console::SetNormalColours(c);
  console::PrintAt(c, 10, 19, "Hit TAB to toggle January/July fiscal year.");
  console::SetColours(c, col.prompt);
  console::PrintAt(c, 24, 32, "Hit ESCAPE to ABORT");
  console::SetNormalColours(c);

  int item = 1;  // rows 4 to 7
  for (;;) {
    const int row = item + 3;
    console::Paint(c, row, 20, row, 61, col.highlight);
    const int16_t code = console::KeyCode(console::KeyWait(c));
    if (code == 9) {  // TAB
      calendar = !calendar;
      WritePresets(c, calendar ? calendar_presets : fiscal_presets);
    } else if (code == console::kEnter) {
      break;
    } else if (code == console::kEsc) {
      c.keys.abort = true;
      return;
    } else if (code == -host::kScanUp) {
      item = item == 1 ? 4 : item - 1;
    } else if (code == -host::kScanDown) {
      item = item == 4 ? 1 : item + 1;
    }
    console::Paint(c, row, 20, row, 61, col.plain);
  }

  console::MoveCursor(c, 2, 20);
  console::BlankColumns(c, 20, 60);
  console::MoveCursor(c, 9, 20);
  console::BlankColumns(c, 20, 60);
  console::MoveCursor(c, 10, 10);
  console::BlankColumns(c, 10, 70);

  const Presets& shown = calendar ? calendar_presets : fiscal_presets;
  std::string& buffer = p.selection.date_entry_buffer;
  switch (item) {
    case 1: {
      const Bound start = PresetBound(buffer, shown.to_date_start);
      SetRange(p.selection, start, PresetBound(buffer, shown.to_date_end));
      break;
    }
    case 2: {
      const Bound start = PresetBound(buffer, shown.previous_start);
      SetRange(p.selection, start, PresetBound(buffer, shown.previous_end));
      break;
    }
    case 3: {
      const Bound start = PresetBound(buffer, "01/02/1900");
      SetRange(p.selection, start, PresetBound(buffer, console::kLastDateText));
      break;
    }
    default:
      EnterPeriod(p);
      break;
  }
}

}  // namespace dialogs
