/*
 * Lets the user pick a directory and erases the report files in it, together or after a question
 * for each. EraseReportFiles repeats the path window until CheckErasePath returns 0, asks for the
 * scope, and only then has ReportFilesToErase list the candidates. The expanded path goes from the
 * check to the search, and the directory the search reports goes with each chosen name to
 * EraseOne. ESCAPE before the list is built leaves with no file erased.
 */
#include "maintenance/erase_reports.h"

#include <string>
#include <vector>

#include "console/edit.h"
#include "console/keyboard.h"
#include "console/text.h"
#include "console/window.h"
#include "dialogs/extfspec.h"
#include "dialogs/path_field.h"
#include "dialogs/report_output.h"
#include "host/cp437.h"
#include "host/directory.h"
#include "program.h"

namespace maintenance {
namespace {

// Sixty columns from column 11 end at column 70, just inside the path window's right edge at 71.
constexpr int kSpecWidth = 60;

// The one file operation of an erase: the named file of the directory,
// only when it is an ordinary file there.
bool EraseOne(const std::string& directory, const std::string& name) {
  return host::DeleteOrdinaryFile(directory, name);
}

}  // namespace

// The ending of the typed text is judged whatever ExpandFileSpec answered, so "C:\OLD" gives
// kPathNotRpt even if the expansion was refused too. Upper-casing first lets "*.rpt" through this
// test.
int16_t CheckErasePath(const std::string& spec, std::string& expanded) {
  int16_t status = dialogs::kSpecAccepted;
  dialogs::ExpandFileSpec(spec, "RPT", expanded, status);
  // The text must end in the wildcard, and so must its expansion, right
  // after a directory: "X*.RPT" would search one set of files and delete
  // another, and "*.RPTX" is not what the user meant.
  if (!console::EndsWith(console::UpperCased(spec), "*.RPT"))
    status = kPathNotRpt;
  else if (status == dialogs::kSpecAccepted && !console::EndsWith(expanded, "\\*.RPT"))
    status = kPattern;
  return status;
}

// The list is complete before the caller deletes a file, so erasing cannot disturb the search.
// When the search finds nothing, both the list and the directory come back empty.
std::vector<std::string> ReportFilesToErase(const std::string& expanded, std::string& directory) {
  host::DirectorySearch search;
  std::vector<std::string> names;
  directory.clear();
  if (!host::FindFirst(search, expanded)) return names;
  directory = search.directory;
  for (const std::string& name : search.names) {
    if (host::MatchesWildcard("*.RPT", name) &&
        host::KindOfEntry(directory + "/" + name) == host::EntryKind::kOrdinaryFile)
      names.push_back(name);
  }
  return names;
}

void EraseReportFiles(Program& p) {
  console::Console& c = p.con;
  const console::ColourSettings& colours = c.screen.colours;
  reports::ReportOutput& r = p.report;

  // The report file may be among those erased; the next report opens the
  // default report file again.
  if (r.printer_kind == reports::PrinterKind::kReportFile) {
    reports::CloseReportChannel(r);
    r.report_file_open = false;
  }

  console::SetNormalColours(c);
  console::ClearScreen(c);
  c.screen.window_title = "You may erase old report files (.RPT) here";
  console::ShowFrame(c, console::kFullScreenFrame);
  console::PrintIn(c, colours.prompt, 24, 32, "Hit ESCAPE to ABORT");

  std::string expanded;
  for (;;) {
    c.screen.window_title = "First, select a directory";
    console::DrawWindow(c, 5, 10, 9, 71, 1, colours.prompt);
    console::SetNormalColours(c);
    console::PrintAt(c, 5, 22, "The current directory is displayed.");
    console::PrintAt(c, 9, 21, "Hit ENTER to accept or edit as needed.");
    // Worked out afresh on each pass, so a refused text is dropped and the field starts again from
    // the default; the status of this call is overwritten by the check below.
    std::string default_spec;
    int16_t status = 0;
    dialogs::ExpandFileSpec("*", "RPT", default_spec, status);
    std::string spec = default_spec;
    c.editor.field_row = 7;
    c.editor.field_col = 11;
    dialogs::EditPath(c, spec, kSpecWidth);
    if (c.keys.abort) return;
    status = CheckErasePath(spec, expanded);
    if (status == 0) break;
    console::Beep(c);
    console::CursorOff(c);
    console::SetNormalColours(c);
    const char* why = status == kPathNotRpt ? "Path must end in *.RPT."
                      : status == kPattern  ? "Only *.RPT can be erased."
                                            : "Unacceptable Path.";
    console::PrintAt(c, 15, 17, std::string(why) + "  Hit any key and try again.");
    console::WaitKey(c);
    // Wipes the refusal from row 15, which the window redrawn on rows 5 to 9 would not cover.
    console::MoveCursor(c, 15, 17);
    console::BlankColumns(c, 17, 79);
  }
  for (int row : {5, 9}) {
    console::MoveCursor(c, row, 15);
    console::BlankColumns(c, 15, 65);
  }

  c.screen.window_title = "Some or All?";
  console::DrawWindow(c, 13, 10, 17, 71, 1, colours.prompt);
  console::SetNormalColours(c);
  console::PrintAt(c, 14, 13, "You can erase some or all .RPT files in this directory.");
  console::PrintAt(c, 16, 13, "Hit ENTER for all.  Hit any other key to select files.");
  console::WaitKey(c);
  if (c.keys.abort) return;
  // Kept now because a later WaitKey replaces last_key.
  const bool all = c.keys.last_key == p.tables.carriage_return;

  std::string directory;
  const std::vector<std::string> names = ReportFilesToErase(expanded, directory);
  c.screen.window_title = "Results";
  console::DrawWindow(c, 21, 10, 21, 71, 1, colours.prompt);
  console::SetNormalColours(c);
  if (names.empty()) {
    console::MoveCursor(c, 21, 32);
    console::Beep(c);
    console::WriteText(c, "No .RPT files found");
  } else if (all) {
    console::SetColours(c, colours.status);
    for (const std::string& name : names) EraseOne(directory, name);
    console::PrintAt(c, 21, 26, ".RPT file(s) found and erased.");
  } else {
    int counter = 0;
    for (const std::string& name : names) {
      ++counter;
      console::SetColours(c, counter % 2 == 1 ? colours.normal : colours.prompt);
      // Converted before it is cut, so that the 12 counts screen characters and no multi-byte
      // character is split. "A.RPT" gets 7 blanks, which cover what is left of a longer name shown
      // before it; EraseOne still gets the full name.
      std::string field = host::Utf8ToCp437(name).substr(0, 12);
      field.resize(12, ' ');
      console::PrintAt(c, 21, 12, "Hit Y to erase  " + field);
      console::PrintAt(c, 21, 41, "  Hit any other key to keep it.");
      console::WaitKey(c);
      // Stops the questions but not the closing notice; files already erased stay erased.
      if (c.keys.abort) break;
      if (c.keys.last_key == 'Y') EraseOne(directory, name);
    }
  }
  console::SetNormalColours(c);
  console::PrintAt(c, 24, 25, std::string("DONE.  ") + "Hit any key to continue.");
  console::WaitKey(c);
}

}  // namespace maintenance
