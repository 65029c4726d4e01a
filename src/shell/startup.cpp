#include "shell/startup.h"

#include <string>
#include <vector>

#include "console/dates.h"
#include "console/keyboard.h"
#include "console/text.h"
#include "console/window.h"
#include "dialogs/report_output.h"
#include "host/files.h"
#include "reports/printer_select.h"
#include "store/store.h"

namespace shell {

std::string NormaliseCommandLine(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += argv[i];
  }
  console::TrimLeading(line);
  console::UpperCase(line);
  return line;
}

// A switch counts when every one of its letters stands somewhere in the
// command line, in any order: "HELP" holds H and P, so it selects HP.
static bool HasLetters(std::string_view line, std::string_view letters) {
  for (char ch : letters) {
    if (line.find(ch) == std::string_view::npos) return false;
  }
  return true;
}

Switches ParseSwitches(std::string_view command_line) {
  Switches s;
  s.bw = HasLetters(command_line, "BW");
  s.hp = HasLetters(command_line, "HP");
  s.ibm = !s.hp && HasLetters(command_line, "IBM");
  return s;
}

bool TodayIsAfterTheLastDate(std::string_view today) {
  // "MM-DD-YYYY" as a YYYYMMDD key, compared as text like every date key.
  return console::DateKey(today) > console::DateKey(console::kLastDateText);
}

namespace {

void ChooseReportOutput(Program& p, const Switches& sw) {
  reports::UsePrinter(p.report, sw.hp    ? reports::PrinterChoice::kHp
                                : sw.ibm ? reports::PrinterChoice::kIbm
                                         : reports::PrinterChoice::kDosFile);
  // The printer is opened without a readiness test; each printed report
  // tests it first.
  reports::OpenStartupPrinter(p);
}

void FirstTitleScreen(Program& p) {
  auto& c = p.con;
  const auto& col = c.screen.colours;
  SetColours(c, col.emphasis, col.background);
  ShowBanner(c);
  SetColours(c, col.emphasis);
  PrintAt(c, 1, 27, "ORLENBY SOFTWARE PRESENTS");
  FlushKeys(c);
  PrintAt(c, 17, 24, kReleaseLine);
  DrawWindow(c, 20, 8, 22, 73, 1, col.emphasis);
  SetColours(c, col.status);
  PrintAt(c, 20, 12, "WARNING:  This version incompatable with earlier versions.");
  SetColours(c, col.prompt);
  PrintAt(c, 21, 10, "Older data files MUST be converted or all data could be RUINED.");
  SetColours(c, col.normal);
  PrintAt(c, 22, 10, "Read TAVREL.DOC to learn how to convert older data files.");
  SetColours(c, col.prompt);
  PrintAt(c, 25, 15, "Hit ESCAPE to abort.  Hit any other key to begin.");
}

// After 11/08/2072 no new date can be stored (the last day a packed date
// holds). The second title screen says so, once a run; everything else goes
// on working.
void LastDateNotice(Program& p) {
  auto& c = p.con;
  const auto& col = c.screen.colours;
  auto centred = [&](int row, std::string_view text) {
    PrintAt(c, row, 40 - int(text.size()) / 2, text);
  };
  SetColours(c, col.status);
  centred(10, "The data files hold dates up to 11/08/2072, and today is later.");
  SetNormalColours(c);
  centred(12, "No transaction or price can be recorded past 11/08/2072;");
  centred(13, "displays, reports and deletions work as before.");
}

void SecondTitleScreen(Program& p, const std::string& recovery_line) {
  auto& c = p.con;
  const auto& col = c.screen.colours;
  ShowFrame(c, console::kFullScreenFrame);
  SetColours(c, col.prompt, col.background);
  PrintAt(c, 2, 25, "TAVREL");
  // What the recovery of an interrupted run did, said once.
  if (!recovery_line.empty()) {
    PrintIn(c, col.status, 17, 40 - int(recovery_line.size()) / 2, recovery_line);
  }
  SetColours(c, col.normal);
  PrintAt(c, 20, 5, "Command Line Switches:");
  SetColours(c, 7, 0);
  PrintAt(c, 20, 29, "To suppress color, use /BW");
  SetNormalColours(c);
  PrintAt(c, 21, 29, "To select HP LaserJet, use /HP");
  PrintAt(c, 22, 29, "To select IBM Proprinter (dot matrix), use /IBM");
  PrintAt(c, 24, 29, "Hit any key to continue.");
  if (TodayIsAfterTheLastDate(p.tables.today)) LastDateNotice(p);
}

// The warning when TAVREL.DAT is missing; false when the user leaves.
bool MissingStockFileWarning(Program& p) {
  auto& c = p.con;
  const auto& col = c.screen.colours;
  c.screen.window_title = "Welcome!/Warning!";
  ShowFrame(c, console::kSecondWarningFrame);
  SetNormalColours(c);
  PrintAt(c, 10, 15, "The main stock file (TAVREL.DAT) is not in the current");
  PrintAt(c, 11, 15, "directory.  If you are running the program for the");
  PrintAt(c, 12, 15, "first time, this is NORMAL.  But if you previously");
  PrintAt(c, 13, 15, "entered data, then you may be in the wrong directory.");
  SetColours(c, col.prompt);
  PrintAt(c, 16, 17, "Hit ESCAPE to exit.   Hit any other key to begin.");
  SetNormalColours(c);
  WaitKey(c);
  return !c.keys.abort;
}

// The window of the start-up check of the data files, and its end: the
// closing word in the prompt colour on row 17, then a key.
void OpenCheckWindow(console::Console& c) {
  ClearScreen(c);
  c.screen.window_title = "CHECK OF THE DATA FILES";
  ShowFrame(c, console::kWarningFrame);
  SetNormalColours(c);
}

void CloseCheckWindow(console::Console& c, int col, const std::string& closing) {
  SetColours(c, c.screen.colours.prompt);
  PrintAt(c, 17, col, closing);
  SetNormalColours(c);
  PrintAt(c, 19, 27, "Hit any key to continue.");
  WaitKey(c);
}

// Securities whose main record counts other logs than their log file holds:
// a damage the journal cannot explain (files copied from elsewhere, say).
// Named once; nothing is changed.
void ShowLogCountMismatches(Program& p, const std::vector<std::string>& names) {
  auto& c = p.con;
  OpenCheckWindow(c);
  PrintAt(c, 7, 8, "The main record's number of logs disagrees with its log file for:");
  constexpr int kWidth = 66;
  constexpr int kFirstRow = 9;
  constexpr int kLastRow = 15;
  int row = kFirstRow;
  std::string line;
  size_t shown = 0;
  for (; shown < names.size(); ++shown) {
    std::string item = names[shown] + (shown + 1 < names.size() ? "," : ".");
    if (!line.empty() && line.size() + 1 + item.size() > kWidth) {
      if (row == kLastRow) break;
      PrintAt(c, row++, 8, line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + item;
  }
  if (shown < names.size()) line += " and " + std::to_string(names.size() - shown) + " more.";
  PrintAt(c, row, 8, line.substr(0, kWidth + 12));
  CloseCheckWindow(c, 8, "Nothing was changed.  Compare these files with a backup copy.");
}

// Names that are not what the program keeps under them (a directory named
// TAVREL.JNL, a log file that is a link or a pipe, a symbol that names no
// file): one line each, said once. None of them is opened, written or
// removed.
void ShowDataFileNotes(Program& p, const std::vector<std::string>& notes) {
  auto& c = p.con;
  OpenCheckWindow(c);
  PrintAt(c, 5, 6, "These are left out: nothing is read from them or written to them.");
  constexpr int kFirstRow = 7;
  constexpr int kLastRow = 15;
  constexpr size_t kWidth = 70;
  int row = kFirstRow;
  for (size_t i = 0; i < notes.size(); ++i) {
    if (row == kLastRow && i + 1 < notes.size()) {
      PrintAt(c, row, 6, "... and " + std::to_string(notes.size() - i) + " more.");
      break;
    }
    PrintAt(c, row++, 6, notes[i].substr(0, kWidth));
  }
  CloseCheckWindow(c, 6, "A change that needs one of them is refused.");
}

// Leaving at a start-up screen with ESCAPE: every file closed (the printer
// may be open already), the cursor to the start of the next line.
void LeaveStartUp(Program& p) {
  store::CloseAll(p.store);
  reports::CloseReportChannel(p.report);
  MoveCursor(p.con, p.con.screen.image.cursor_row + 1, 1);
}

}  // namespace

bool StartUp(Program& p) {
  auto& c = p.con;
  const Switches sw = ParseSwitches(p.command_line);

  // Before anything reads the data files: what an interrupted run left
  // (the journal of an unfinished change, the copies of a rebuild) is
  // resolved, so that every file is as before or as after that change. A
  // run that cannot write leaves it for a run that can, and says so.
  std::string recovery_line;
  std::vector<std::string> notes;
  if (!p.store.read_only) {
    const store::Recovery recovery = store::RecoverInterruptedAction();
    recovery_line = recovery.Line();
    for (const std::string& name : recovery.left_alone) notes.push_back(name + ": left alone.");
    if (recovery.journal_unusable) {
      p.store.read_only = true;
      p.store.read_only_reason = std::string(store::kJournalName) + " is not an ordinary file";
    }
  } else if (host::FileExists(store::kJournalName)) {
    recovery_line = "An interrupted change is not undone here: these files cannot be written.";
  }

  p.store.stock_list_stale = true;
  state::FillTables(p.tables);
  c.editor.today_year = console::YearOfToday(p.tables.today);
  c.screen.colours =
      !sw.bw && console::IsColourScreen(c) ? console::ColourSet() : console::MonochromeSet();
  // Both sets share these two.
  c.screen.colours.status = 31;
  c.screen.colours.emphasis = 15;

  FirstTitleScreen(p);
  WaitKey(c);
  if (c.keys.abort) {
    LeaveStartUp(p);
    return false;
  }

  ChooseReportOutput(p, sw);
  c.screen.divider_line = console::MakeDividerLine();
  SecondTitleScreen(p, recovery_line);
  WaitKey(c);

  const bool stock_file_exists = host::FileExists(store::kStockFileName);
  ClearScreen(c);
  if (!stock_file_exists && !MissingStockFileWarning(p)) {
    LeaveStartUp(p);
    return false;
  }

  store::OpenStockFile(p.store);
  p.store.current_stock_number = 0;
  p.store.current_log_number = 0;
  p.store.log_count = 0;
  const store::DataFileCheck check = store::CheckDataFiles(p.store);
  if (!check.count_mismatches.empty()) ShowLogCountMismatches(p, check.count_mismatches);
  notes.insert(notes.end(), check.unusable_logs.begin(), check.unusable_logs.end());
  if (!notes.empty()) ShowDataFileNotes(p, notes);
  return true;
}

void ExitProgram(Program& p) {
  auto& c = p.con;
  ShowBanner(c);
  SetColours(c, c.screen.colours.status);
  PrintAt(c, 24, 30, "HIT ANY KEY TO QUIT");
  SetNormalColours(c);
  for (const char* name : {kStockListFile, kLogListFile}) {
    if (host::FileExists(name)) host::FileRemove(name);
  }
  store::CloseAll(p.store);
  reports::CloseReportChannel(p.report);
  FlushKeys(c);
  WaitKey(c);
  MoveCursor(c, 24, 30);
  BlankColumns(c, 30, 50);
}

}  // namespace shell
