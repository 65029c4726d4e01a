// The printer selection screens, the printer check, the report title entry
// and the file-name entry.
#include "reports/printer_select.h"

#include <algorithm>
#include <string>
#include <vector>

#include "console/edit.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "console/text.h"
#include "console/window.h"
#include "dialogs/extfspec.h"
#include "dialogs/path_field.h"
#include "dialogs/report_output.h"
#include "host/cp437.h"
#include "host/directory.h"
#include "host/printer.h"

namespace reports {
namespace {

using namespace console;

// Goes back to the normal colours after printing, so a caller that was writing in another colour
// has to set it again afterwards.
void Prompt(Console& c, int row, int col, const std::string& text) {
  SetColours(c, c.screen.colours.prompt);
  PrintAt(c, row, col, text);
  SetNormalColours(c);
}

// The report file of the DOS-file target cannot be opened: said on the
// screen; the report that wanted it is not written.
void ShowReportFileFailure(Program& p, const std::string& spec, const std::string& reason) {
  Console& c = p.con;
  c.screen.window_title = "REPORT FILE";
  ShowFrame(c, console::kWarningFrame);
  SetNormalColours(c);
  PrintAt(c, 8, 10, "The report file cannot be opened:");
  // A path from column 12 at a width of 64 and the reason from column 10 at a width of 66 both end
  // at column 75.
  PrintAt(c, 9, 12, dialogs::ShownPath(spec, 64));
  PrintAt(c, 11, 10, dialogs::ShownPath(reason, 66));
  PrintAt(c, 13, 10, "Nothing is printed.  Another file can be chosen with Select Printer.");
  Prompt(c, 18, 29, "Hit any key to continue.");
  Beep(c);
  WaitKey(c);
}

// Draws only. SelectPrinter calls it again on every pass of its loop, because a wrong key or a
// failed file choice leaves the screen in another state.
void ShowSelectionScreen(Program& p) {
  Console& c = p.con;
  const ColourSettings& col = c.screen.colours;
  SetNormalColours(c);
  ClearScreen(c);
  c.screen.window_title = "PRINTER SELECTION ADVISORY";
  DrawWindow(c, 3, 5, 10, 76, 1, col.normal);
  SetColours(c, col.emphasis);
  PrintAt(c, 4, 10, "By default, all printing is done to a DOS file named REPORT.RPT");
  PrintAt(c, 5, 10, "in the current directory.  In addition, two physical printers");
  PrintAt(c, 6, 10, "are supported:  IBM Proprinter and HP LaserJet.  Use IBM for");
  PrintAt(c, 7, 10, "any dot matrix printer.  Use HP for any laser printer.");
  PrintAt(c, 8, 10, "Either printer can be selected using a command line switch.");
  PrintAt(c, 9, 10, "You may select any valid printing device through this menu.");
  const std::string& name = p.report.printer_name;
  // Keeps the line centred whatever the name's length. "DOS FILE" has 8 characters, so the start
  // is 28 - (8 - 2) / 2 = 25, and the 24 fixed characters plus the name fill columns 25 to 56. The
  // cast to int matters: a name shorter than 2 would wrap around in unsigned arithmetic.
  PrintAt(c, 13, 28 - (int(name.size()) - 2) / 2, "Your Current Printer is " + name);
  DrawWindow(c, 16, 21, 22, 59, 1, col.normal);
  Prompt(c, 16, 30, "PLEASE MAKE A SELECTION");
  PrintAt(c, 18, 24, "1. IBM PROPRINTER  (dot matrix)");
  PrintAt(c, 19, 24, "2. HP LASERJET     (laser printer)");
  PrintAt(c, 20, 24, "3. DISK FILE       (DOS file)");
  Prompt(c, 22, 34, "HIT 1 or 2 or 3");
  Prompt(c, 25, 32, "Hit ESCAPE to ABORT");
}

// Choice 3: the report file. True when the selection is over (a file was
// chosen, or the user escaped); false to show the selection screen again.
bool ChooseReportFile(Program& p) {
  Console& c = p.con;
  ReportOutput& r = p.report;
  SetNormalColours(c);
  ClearScreen(c);
  // The entry field starts from this name, so an empty one is replaced by the default before the
  // user edits it.
  if (r.report_file_name.empty()) r.report_file_name = kDefaultReportFile;
  c.screen.window_title = "FILE PRINTING ADVISORY";
  DrawWindow(c, 3, 5, 10, 76, 1, c.screen.colours.prompt);
  SetColours(c, c.screen.colours.prompt);
  PrintAt(c, 4, 10, "If you specify a new file name or drive path, the program will");
  PrintAt(c, 5, 10, "examine its validity.  New data will be appended to an existing");
  PrintAt(c, 6, 10, "file, or a new file will be made.  A target drive that is not");
  PrintAt(c, 7, 10, "ready, is full or is otherwise unavailable cannot take the output.");
  SetNormalColours(c);

  // This variable has two uses: it goes in as 9, the row for the extension note, and comes back as
  // the status of the entry.
  int16_t status = 9;
  EnterFileName(p, status);
  // Must come before any look at status: after ESCAPE it still holds the 9 that went in, which
  // would be reported below as an unacceptable file specification.
  if (r.report_abort) return true;

  // Places the first message of either branch, since both begin with WriteText, which takes no
  // position.
  MoveCursor(c, 18, 25);
  if (status == dialogs::kSpecAccepted) {
    SetColours(c, c.screen.colours.prompt);
    WriteText(c, "All printing will now be done to:");
    SetNormalColours(c);
    const std::string& spec = r.expanded_file_spec;
    const std::string shown = dialogs::ShownPath(spec, 78);
    // Centred on the 80 columns: 20 characters start at 41 - 10 = 31, and 78 start at 41 - 39 = 2,
    // the leftmost column allowed.
    PrintAt(c, 20, std::max(2, 41 - int(shown.size()) / 2), shown);
    WaitKey(c);
    // The last way out before anything changes: the channel has not been opened for the new file
    // and the printer choice has not been switched.
    if (c.keys.abort) {
      Beep(c);
      r.report_file_name.clear();
      return true;
    }
    std::string error;
    // The file is opened first and the printer choice switched only on success, so the failure
    // path never reaches UsePrinter.
    if (OpenReportFileChannel(r, spec, error)) {
      UsePrinter(r, PrinterChoice::kDosFile);
      r.report_file_name = spec;
      return true;
    }
    // The file cannot be opened (a directory without write permission, a
    // read-only file): the target stays what it was.
    for (int row = 18; row <= 20; ++row) {
      MoveCursor(c, row, 1);
      BlankColumns(c, 2, 79);
    }
    PrintAt(c, 18, 25, "That file cannot be opened for printing:");
    error = dialogs::ShownPath(error, 76);
    PrintAt(c, 19, 41 - int(error.size()) / 2, error);
  } else {
    WriteText(
        c, status == -10 ? "The file extension must be .RPT" : "Unacceptable file specification");
  }
  PrintAt(c, 20, 24, "Printing target remains UNCHANGED");
  Prompt(c, 24, 29, "Hit any key to continue.");
  Beep(c);
  // With the name emptied, the next visit to this screen offers the default again instead of the
  // rejected entry.
  r.report_file_name.clear();
  WaitKey(c);
  return false;
}

// The viewer's list of the report files of the current directory.
void ListReportFiles(Program& p) {
  Console& c = p.con;
  const std::vector<std::string> names = host::FindFiles("*.RPT");
  c.screen.window_title = "REPORT FILES IN CURRENT DIRECTORY";
  DrawWindow(c, 19, 10, 24, 71, 1, c.screen.colours.prompt);
  SetNormalColours(c);
  if (names.empty()) {
    PrintAt(c, 19, 12, "<none>");
    // Nothing can be offered, so the entry field that follows starts blank.
    p.report.report_file_name.clear();
    return;
  }
  // The window has room for 24 names, 6 rows of 4; further files are not listed but can still be
  // typed.
  const size_t shown = std::min<size_t>(names.size(), 24);
  for (size_t i = 0; i < shown; ++i) {
    std::string field = dialogs::ShownPath(names[i], 12);
    field.resize(12, ' ');
    // Names run across before they run down: index 5 goes to row 19 + 1 = 20, column 12 + 15 = 27.
    // The fields are 12 wide and 15 apart, so the last column of names ends at 68, inside the
    // window.
    PrintAt(c, 19 + int(i / 4), 12 + 15 * int(i % 4), field);
  }
  // A single file is offered as the entry, but a name already present is kept.
  if (names.size() == 1 && p.report.report_file_name.empty()) p.report.report_file_name = names[0];
}

}  // namespace

// Loops until a printer is chosen, ChooseReportFile says the selection is over, or ESCAPE is hit.
// ESCAPE on this screen returns before anything in the report state is touched.
void SelectPrinter(Program& p) {
  Console& c = p.con;
  for (;;) {
    ShowSelectionScreen(p);
    WaitKey(c);
    if (c.keys.abort) return;
    const char key = c.keys.last_key;
    if (key == '1' || key == '2') {
      UsePrinter(p.report, key == '1' ? PrinterChoice::kIbm : PrinterChoice::kHp);
      OpenPrinterChannel(p.report);
      return;
    }
    if (key != '3') {
      Beep(c);
      continue;
    }
    if (ChooseReportFile(p)) return;
  }
}

// True means do not print. The report file needs only an open channel; a printer is tested on
// LPT1, and the user may overrule that test.
bool CheckPrinterReady(Program& p) {
  Console& c = p.con;
  ReportOutput& r = p.report;
  r.report_abort = false;

  if (r.printer_kind == PrinterKind::kReportFile) {
    // A file already open, such as one chosen in SelectPrinter, is used as it is. Otherwise the
    // default is opened here, and its name is recorded only once that has worked.
    if (!r.report_file_open) {
      std::string error;
      if (!OpenReportFileChannel(r, kDefaultReportFile, error)) {
        ShowReportFileFailure(p, kDefaultReportFile, error);
        r.report_abort = true;
        return true;
      }
      r.report_file_name = kDefaultReportFile;
    }
    return false;
  }

  for (;;) {
    // Done on every pass, before the status is read, so that keys typed ahead do not answer the
    // warning unseen.
    FlushKeys(c);
    if (host::ReadPrinterStatus(1)) return false;
    c.screen.window_title = "WARNING!";
    ShowFrame(c, console::kWarningFrame);
    SetNormalColours(c);
    PrintAt(c, 8, 12, "If you are using printer LPT1, the printer is NOT on!");
    PrintAt(c, 9, 12, "If you are not using LPT1, you may override this printer");
    PrintAt(c, 10, 12, "check (a network printer or a file, for example).  Use the");
    PrintAt(c, 11, 12, "override with care: a report sent to no printer is lost.");
    Beep(c);
    Prompt(c, 14, 31, "Hit ESCAPE to ABORT.");
    Prompt(c, 16, 32, "Hit X to override.");
    Prompt(c, 18, 27, " Hit any other key to print.");
    WaitKey(c);
    if (c.keys.abort) {
      r.report_abort = true;
      return true;
    }
    // Leaves the loop without another status test, which is what lets a network printer through.
    // Any other key goes round and tests again.
    if (c.keys.last_key == 'X') break;
  }

  c.screen.window_title = "LAST CHANCE";
  ShowFrame(c, console::kWarningFrame);
  SetNormalColours(c);
  PrintAt(c, 12, 22, "Are you SURE that the printer is on?");
  Prompt(c, 14, 15, "Hit ESCAPE to ABORT.  Hit any other key to print.");
  WaitKey(c);
  if (c.keys.abort) r.report_abort = true;
  return r.report_abort;
}

bool EnterReportTitle(Program& p) {
  Console& c = p.con;
  ReportOutput& r = p.report;
  SetNormalColours(c);
  ClearScreen(c);
  c.screen.window_title = "CHOOSE YOUR OWN REPORT TITLE";
  DrawWindow(c, 4, 3, 10, 78, 1, c.screen.colours.prompt);
  r.report_abort = false;
  PrintAt(c, 5, 17, "To accept the default report title, hit ENTER.");
  PrintAt(c, 6, 18, "To change the title, edit it and hit ENTER.");
  PrintAt(c, 7, 19, "The title will be centered and capitalized.");
  Prompt(c, 12, 32, "Hit ESCAPE to ABORT");
  SetColours(c, c.screen.colours.status);
  // The reminder and the text after it are centred as one line: for "DOS FILE" it starts at 23 - 3
  // = 20, and 11 + 24 + 8 characters end at column 62.
  PrintAt(c, 15, 23 - (int(r.printer_name.size()) - 2) / 2, "REMINDER:  ");
  SetNormalColours(c);
  WriteText(c, "Your Current Printer is " + r.printer_name);

  c.editor.field_row = 9;
  c.editor.field_col = 5;
  // The editor can also return on keys other than ENTER; the field is then opened again with the
  // text edited so far.
  do {
    EditField(c, r.report_title, 70, kEditText);
    if (c.keys.abort) {
      r.report_abort = true;
      return true;
    }
  } while (c.keys.last_key_code != kEnter);

  console::TrimLeading(r.report_title);
  console::UpperCase(r.report_title);

  // CheckPrinterReady has already set the abort flag when it returns true, so the flag and this
  // result agree.
  if (CheckPrinterReady(p)) return true;
  ShowTaskNotice(c, console::kTaskInProcessPrinting);
  return false;
}

void EnterFileName(Program& p, int16_t& note_row) {
  Console& c = p.con;
  ReportOutput& r = p.report;
  MoveCursor(c, 9, 15);
  SetNormalColours(c);
  r.report_abort = false;

  std::string extension;
  if (r.documentation_mode) {
    extension = "DOC";
    PrintAt(c, 9, 15, "Specify a path if it is not in the current directory.");
    Prompt(c, 24, 32, "Hit ESCAPE to ABORT");
  } else {
    extension = "RPT";
    PrintAt(c, note_row, 15, "NOTE:  All target files must have the extension .RPT");
    // In the viewer's layout the list window covers rows 19 to 24, so the ESCAPE prompt moves up
    // from row 24 to row 10.
    Prompt(c, note_row == 7 ? 10 : 24, 32, "Hit ESCAPE to ABORT");
    PrintAt(c, 13, 18, "Enter a file name (Drive and path optional)");
    // Has to run before the edit below, because it may fill in or clear the name that the field
    // starts with.
    if (note_row == 7) ListReportFiles(p);
  }

  c.editor.field_row = 15;
  c.editor.field_col = 9;
  dialogs::EditPath(c, r.report_file_name, 64);
  if (c.keys.abort) {
    r.report_abort = true;
    return;
  }

  CursorOff(c);
  int16_t status = dialogs::kSpecAccepted;
  dialogs::ExpandFileSpec(r.report_file_name, extension, r.expanded_file_spec, status);
  const std::string& expanded = r.expanded_file_spec;
  // Wildcards are refused whatever the expansion reported, as the result must name one file.
  if (expanded.find_first_of("*?") != std::string::npos) status = dialogs::kSpecUnacceptable;
  if (r.documentation_mode) {
    // In documentation mode a wrong name replaces any earlier status, so a missing directory is
    // reported as 2 only if the name itself matches. In report mode the extension is tested only
    // on an accepted path, so an earlier error is kept.
    if (!EndsWith(expanded, "TAVREL.DOC")) status = -15;
    if (status == dialogs::kSpecAccepted) r.documentation_file_spec = expanded;
  } else {
    if (status == dialogs::kSpecAccepted && !EndsWith(expanded, ".RPT")) status = -10;
    // The full path replaces the typed name only on acceptance; a refused entry stays as the user
    // typed it.
    if (status == dialogs::kSpecAccepted) r.report_file_name = expanded;
  }
  note_row = status;
}

void OpenStartupPrinter(Program& p) {
  // With the report file as target nothing is opened at start-up; CheckPrinterReady opens the
  // default when the first report needs it.
  if (p.report.printer_kind == PrinterKind::kPhysicalPrinter) OpenPrinterChannel(p.report);
}

}  // namespace reports
