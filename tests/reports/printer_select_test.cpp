// The printer selection screens, the printer check with its WARNING! and
// LAST CHANCE panels, the report title entry and the file-name entry in
// both layouts, with LPT1 a file in the test's directory or a path that
// cannot be opened.
#include "reports/printer_select.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "host/cp437.h"
#include "dialogs/report_output.h"
#include "reports/report_writer.h"
#include "support/program_fixture.h"

namespace reports {
namespace {

namespace fs = std::filesystem;
using testing_support::Char;
using testing_support::kKeyDel;
using testing_support::kKeyEnter;
using testing_support::kKeyEsc;
using testing_support::kKeyUp;

// Runs the printer dialogs on scripted keys. A test queues its keys with Push, Type or Retype
// before calling the dialog, and the dialog takes one key per wait; `waits` holds the screen image
// of each wait, so waits[0] is what stood on the screen before the first key was taken. LPT1 is
// whatever path SetPrinter puts in the environment.
class PrinterSelectTest : public testing_support::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // Taken after the base set-up, so it is the directory the test body starts in. A drive letter
    // is put in front and the slashes are turned: /tmp/t becomes C:\tmp\t, the form in which the
    // program reports a file specification.
    cwd_ = "C:" + fs::current_path().string();
    std::replace(cwd_.begin(), cwd_.end(), '/', '\\');
  }
  void TearDown() override {
    // The channel is closed before the base class tears down. The variable is removed as well,
    // because the environment belongs to the process and would carry over into the next test.
    CloseReportChannel(p->report);
    unsetenv("TAVREL_LPT1");
    ProgramTest::TearDown();
  }
  // The last argument makes setenv replace an earlier value, so a test can move LPT1 between its
  // cases.
  void SetPrinter(const fs::path& path) { setenv("TAVREL_LPT1", path.c_str(), 1); }
  // Empties the field (the editor starts at its first position), then types.
  void Retype(const std::string& text) {
    // Seventy deletes cover the longest text a test here finds in a field, the 50-character report
    // title. Deletes on an empty field make no beep, which the beep count in
    // RefusedFileNamesLeaveTheTargetUnchanged depends on.
    for (int i = 0; i < 70; ++i) Push({kKeyDel});
    Type(text);
    Push({kKeyEnter});
  }
  std::string Text(const std::string& name) {
    const auto bytes = FileBytes(name);
    return std::string(bytes.begin(), bytes.end());
  }
  // The text stands at (row, col) of the screen image.
  static void ExpectAt(const host::ScreenImage& s, int row, int col, const std::string& text) {
    // The byte length of the text serves as the number of screen cells, so this suits ASCII text
    // only. The test with UTF-8 names counts its cells itself.
    EXPECT_EQ(At(s, row, col, int(text.size())), text) << "at row " << row << ", column " << col;
  }

  std::string cwd_;  // the current directory in the program's form
};

TEST_F(PrinterSelectTest, SelectionScreenAndThePhysicalPrinters) {
  struct Case {
    char key;
    const char* name;
    const char* normal_pitch;
  } cases[] = {{'1', "IBM", "\x12"}, {'2', "HP", "\x1B(s10H"}};
  for (const Case& c : cases) {
    // Both rounds share one program. Clearing the waits makes waits[0] this round's screen, and
    // going back to the DOS file makes the "Your Current Printer" line read the same after the
    // first round has chosen IBM.
    waits.clear();
    UsePrinter(p->report, PrinterChoice::kDosFile);
    SetPrinter(dir() / (std::string(c.name) + ".PRN"));
    Push({Char(c.key)});
    SelectPrinter(*p);
    // A single wait: a physical printer is taken at the key itself, with no confirmation after it.
    ASSERT_EQ(waits.size(), 1u);
    const host::ScreenImage& s = waits[0];
    ExpectAt(s, 2, 5, "[PRINTER SELECTION ADVISORY]");
    ExpectAt(s, 4, 10, "By default, all printing is done to a DOS file named REPORT.RPT");
    ExpectAt(s, 9, 10, "You may select any valid printing device through this menu.");
    // Row is compared from the first column, so this also checks the centring: the text has 32
    // characters, and (80 - 32) / 2 leaves 24 spaces before it.
    EXPECT_EQ(Row(s, 13), std::string(24, ' ') + "Your Current Printer is DOS FILE");
    ExpectAt(s, 16, 30, "PLEASE MAKE A SELECTION");
    ExpectAt(s, 20, 24, "3. DISK FILE       (DOS file)");
    ExpectAt(s, 22, 34, "HIT 1 or 2 or 3");
    ExpectAt(s, 25, 32, "Hit ESCAPE to ABORT");

    EXPECT_EQ(p->report.printer_kind, PrinterKind::kPhysicalPrinter) << c.name;
    EXPECT_EQ(p->report.printer_name, c.name);
    EXPECT_EQ(p->report.normal_pitch, c.normal_pitch);
    EXPECT_EQ(p->report.page_eject, "\x0C");
    EXPECT_EQ(p->report.channel.state, ChannelState::kPrinter);
    EXPECT_TRUE(p->report.channel.printer.IsOpen()) << "LPT1 opened at once";
  }
  EXPECT_EQ(fake.beeps, 0);
}

TEST_F(PrinterSelectTest, OtherKeysBeepAndEscapeChangesNothing) {
  Push({Char('7'), Char('x'), kKeyEsc});
  SelectPrinter(*p);
  // Two refused keys and the Escape make three waits; a refused key beeps and the screen waits
  // again.
  EXPECT_EQ(waits.size(), 3u);
  EXPECT_EQ(fake.beeps, 2);
  EXPECT_EQ(p->report.printer_name, "DOS FILE");
  EXPECT_EQ(p->report.channel.state, ChannelState::kNone);
}

TEST_F(PrinterSelectTest, ChoosingAReportFile) {
  // The keys in the order they are used: 3 opens the file-name entry, Retype replaces the default
  // and hits ENTER, and the space answers the confirmation.
  Push({Char('3')});
  Retype("myrep");
  Push({Char(' ')});
  SelectPrinter(*p);

  // Only a lower bound, since the editor waits once for each of its many keys. The images are
  // therefore picked from the ends: waits[1] precedes the first delete and still shows the default
  // name, and the last one is the confirmation.
  ASSERT_GE(waits.size(), 3u);  // selection, the editor's keys, the confirmation
  const host::ScreenImage& editing = waits[1];
  ExpectAt(editing, 2, 5, "[FILE PRINTING ADVISORY]");
  ExpectAt(editing, 5, 10, "examine its validity.  New data will be appended to an existing");
  ExpectAt(editing, 9, 15, "NOTE:  All target files must have the extension .RPT");
  ExpectAt(editing, 13, 18, "Enter a file name (Drive and path optional)");
  ExpectAt(editing, 15, 9, "REPORT.RPT  ");  // the default
  ExpectAt(editing, 24, 32, "Hit ESCAPE to ABORT");
  const host::ScreenImage& confirm = waits.back();
  ExpectAt(confirm, 18, 25, "All printing will now be done to:");
  // The typed "myrep" comes back capitalised, with the current directory in front and .RPT added.
  const std::string spec = cwd_ + "\\MYREP.RPT";
  // Centred text starts at column 41 minus half its length: 20 characters would start at column
  // 31.
  EXPECT_EQ(At(confirm, 20, 41 - int(spec.size()) / 2, int(spec.size())), spec);

  const ReportOutput& r = p->report;
  EXPECT_EQ(r.printer_kind, PrinterKind::kReportFile);
  EXPECT_EQ(r.printer_name, "DOS FILE");
  EXPECT_EQ(r.page_eject, std::string(80, '_'));
  EXPECT_TRUE(r.report_file_open);
  EXPECT_EQ(r.report_file_name, spec);
  EXPECT_EQ(r.channel.state, ChannelState::kReportFile);
  EXPECT_TRUE(fs::exists("MYREP.RPT"));

  // CheckPrinterReady returns true for an abort, so false means that printing may go on.
  ASSERT_FALSE(CheckPrinterReady(*p));  // the chosen file stays the target
  { ReportWriter(*p).Text("IN MYREP").EndLine(); }
  // The channel is still open at this point, so the text must be in the file as soon as the writer
  // is destroyed.
  EXPECT_EQ(Text("MYREP.RPT"), "IN MYREP\r\n");
  EXPECT_FALSE(fs::exists("REPORT.RPT"));
}

TEST_F(PrinterSelectTest, RefusedFileNamesLeaveTheTargetUnchanged) {
  // Its name passes the checks on extension and form, so the refusal comes only when the file is
  // opened, after the confirmation.
  fs::create_directory("ADIR.RPT");  // cannot be opened as a file
  struct Case {
    const char* typed;
    const char* message;
    const char* reason = "";  // on row 19 for a file that cannot be opened
  } cases[] = {
      {"NOTES.TXT", "The file extension must be .RPT"},
      {"MY REPORT.RPT", "Unacceptable file specification"},
      {"Q:R.RPT", "Unacceptable file specification"},  // no such drive
      {"C:", "Unacceptable file specification"},       // a directory: "*.*"
      {"NOSUCHDIR\\R.RPT", "Unacceptable file specification"},
      {"ADIR.RPT", "That file cannot be opened for printing:", "Is a directory"},
  };
  for (const Case& c : cases) {
    waits.clear();
    // The beep counter runs on through all cases, so each case compares with its own starting
    // value.
    const int beeps = fake.beeps;
    // IBM and OLD.RPT differ from the defaults on purpose: the checks below can then tell a kept
    // printer from a reset one, and a cleared file name from one that was empty all along.
    UsePrinter(p->report, PrinterChoice::kIbm);
    p->report.report_file_name = "OLD.RPT";
    Push({Char('3')});
    Retype(c.typed);
    if (*c.reason) Push({Char(' ')});  // confirmed, then refused
    // The space dismisses the refusal message. The selection screen then comes back, and the
    // Escape leaves it.
    Push({Char(' '), kKeyEsc});
    SelectPrinter(*p);

    // The last wait is the selection screen shown again, so the message is the one before it.
    const host::ScreenImage& s = waits[waits.size() - 2];
    SCOPED_TRACE(c.typed);
    ExpectAt(s, 18, 25, c.message);
    if (*c.reason) ExpectAt(s, 19, 41 - int(strlen(c.reason)) / 2, c.reason);
    ExpectAt(s, 20, 24, "Printing target remains UNCHANGED");
    ExpectAt(s, 24, 29, "Hit any key to continue.");
    ExpectAt(waits.back(), 2, 5, "[PRINTER SELECTION ADVISORY]");
    EXPECT_EQ(fake.beeps, beeps + 1) << c.typed;
    EXPECT_EQ(p->report.printer_name, "IBM") << c.typed;
    EXPECT_EQ(p->report.report_file_name, "") << c.typed;
    EXPECT_FALSE(p->report.report_file_open);
  }
}

TEST_F(PrinterSelectTest, EscapeAtTheConfirmationBeepsAndForgetsTheName) {
  // ENTER accepts the proposed REPORT.RPT, and the Escape then falls on the confirmation. That no
  // such file exists afterwards shows that nothing is created before the user confirms.
  Push({Char('3'), kKeyEnter, kKeyEsc});
  SelectPrinter(*p);
  EXPECT_EQ(fake.beeps, 1);
  EXPECT_EQ(p->report.report_file_name, "");
  EXPECT_FALSE(p->report.report_file_open);
  EXPECT_EQ(p->report.channel.state, ChannelState::kNone);
  EXPECT_FALSE(fs::exists("REPORT.RPT"));
}

// The DOS-file default: the first report opens REPORT.RPT, later reports
// append to the same open file.
TEST_F(PrinterSelectTest, FirstReportOpensTheDefaultReportFile) {
  // Old contents, to show that the default file is appended to and not overwritten.
  testing_support::WriteBytes("REPORT.RPT", {'o', 'l', 'd', '\r', '\n'});
  ASSERT_FALSE(CheckPrinterReady(*p));
  EXPECT_TRUE(p->report.report_file_open);
  // The default keeps its bare name, unlike a file chosen on the screen, which is stored with
  // drive and directory.
  EXPECT_EQ(p->report.report_file_name, "REPORT.RPT");
  { ReportWriter(*p).Text("ONE").EndLine(); }
  ASSERT_FALSE(CheckPrinterReady(*p));
  { ReportWriter(*p).Text("TWO").EndLine(); }
  EXPECT_EQ(Text("REPORT.RPT"), "old\r\nONE\r\nTWO\r\n");
  EXPECT_TRUE(waits.empty());
}

TEST_F(PrinterSelectTest, PrinterNotReadyWarnsUntilOverriddenOrAbandoned) {
  // Opening a file for writing does not create a missing directory, so each attempt on this path
  // fails.
  SetPrinter(dir() / "off" / "LPT1");  // a directory that is not there: never ready
  UsePrinter(p->report, PrinterChoice::kIbm);
  struct Case {
    std::vector<host::Key> keys;
    bool abort;
    size_t warnings;  // WARNING! panels shown; a LAST CHANCE follows when X was hit
    bool last_chance;
  } cases[] = {
      {{kKeyEsc}, true, 1, false},
      {{Char('a'), Char('b'), kKeyEsc}, true, 3, false},
      {{Char('x'), kKeyEsc}, true, 1, true},
      {{Char('a'), Char('X'), Char(' ')}, false, 2, true},
  };
  for (const Case& c : cases) {
    waits.clear();
    for (const host::Key& k : c.keys) Push({k});
    EXPECT_EQ(CheckPrinterReady(*p), c.abort);
    EXPECT_EQ(p->report.report_abort, c.abort);
    // The last case traced: "a" tries the printer again and brings a second WARNING!, "X" leads to
    // LAST CHANCE, and the space there prints, which makes 2 + 1 = 3 waits and no abort.
    ASSERT_EQ(waits.size(), c.warnings + (c.last_chance ? 1 : 0));
    for (size_t i = 0; i < c.warnings; ++i) {
      const host::ScreenImage& s = waits[i];
      ExpectAt(s, 4, 5, "[WARNING!]");
      ExpectAt(s, 8, 12, "If you are using printer LPT1, the printer is NOT on!");
      ExpectAt(s, 9, 12, "If you are not using LPT1, you may override this printer");
      ExpectAt(s, 14, 31, "Hit ESCAPE to ABORT.");
      ExpectAt(s, 16, 32, "Hit X to override.");
      ExpectAt(s, 18, 27, " Hit any other key to print.");
    }
    if (c.last_chance) {
      const host::ScreenImage& s = waits.back();
      ExpectAt(s, 4, 5, "[LAST CHANCE]");
      ExpectAt(s, 12, 22, "Are you SURE that the printer is on?");
      ExpectAt(s, 14, 15, "Hit ESCAPE to ABORT.  Hit any other key to print.");
    }
  }
}

// Switching the printer on at the WARNING! panel: any key but X prints,
// without the LAST CHANCE panel.
TEST_F(PrinterSelectTest, PrinterSwitchedOnAtTheWarning) {
  // Starts like the test above, with the directory missing, so the first attempt to open LPT1
  // fails.
  SetPrinter(dir() / "off" / "LPT1");
  UsePrinter(p->report, PrinterChoice::kIbm);
  OpenPrinterChannel(p->report);
  // The original function is copied first and the copy captured by value. The replacement can then
  // pass the wait on to it without calling itself.
  auto wait = p->con.host.wait_key;
  p->con.host.wait_key = [this, wait](const host::ScreenImage& image) {
    // Runs while the panel waits, after the first check has failed and before its key is returned,
    // so the check that follows the key finds the printer.
    fs::create_directory(dir() / "off");
    return wait(image);
  };
  Push({Char(' ')});
  EXPECT_FALSE(CheckPrinterReady(*p));
  EXPECT_EQ(waits.size(), 1u);
  { ReportWriter(*p).Text("PRINTED").EndLine(); }  // LPT1 connected now
  EXPECT_EQ(Text((dir() / "off" / "LPT1").string()), "PRINTED\r\n");
}

TEST_F(PrinterSelectTest, ReadyPrinterIsNotQuestioned) {
  SetPrinter(dir() / "LPT1.PRN");
  UsePrinter(p->report, PrinterChoice::kHp);
  EXPECT_FALSE(CheckPrinterReady(*p));
  EXPECT_TRUE(waits.empty());
}

TEST_F(PrinterSelectTest, ReportTitleIsTrimmedAndCapitalised) {
  p->report.report_title = "PORTFOLIO LIST PRINTED ON 02-15-1999 (FILE PRICES)";
  // Entering the editor again puts it back at the first position, where Retype needs it to start.
  Push({kKeyUp});  // leaves the editor; it is entered again
  Retype("   my portfolio");
  EXPECT_FALSE(EnterReportTitle(*p));
  EXPECT_EQ(p->report.report_title, "MY PORTFOLIO");

  // The image before the first key, so the default title still stands in the field.
  const host::ScreenImage& s = waits[0];
  ExpectAt(s, 3, 3, "[CHOOSE YOUR OWN REPORT TITLE]");
  ExpectAt(s, 5, 17, "To accept the default report title, hit ENTER.");
  ExpectAt(s, 7, 19, "The title will be centered and capitalized.");
  ExpectAt(s, 9, 5, "PORTFOLIO LIST PRINTED ON 02-15-1999 (FILE PRICES)");
  ExpectAt(s, 12, 32, "Hit ESCAPE to ABORT");
  EXPECT_EQ(Row(s, 15), std::string(19, ' ') + "REMINDER:  Your Current Printer is DOS FILE");
  // The printing form of the task-in-process notice is on the screen now.
  ExpectAt(p->con.screen.image, 12, 25, "TASK IN PROCESS.  PLEASE WAIT.");
  ExpectAt(p->con.screen.image, 17, 26, "Hit ESCAPE to ABORT printing.");
  EXPECT_TRUE(p->report.report_file_open);  // the printer check ran
}

TEST_F(PrinterSelectTest, EscapeFromTheTitleOrThePrinterCheck) {
  p->report.report_title = "HISTORY";
  // Escape in the title ends the entry before the printer check, so no report file is opened.
  Push({kKeyEsc});
  EXPECT_TRUE(EnterReportTitle(*p));
  EXPECT_FALSE(p->report.report_file_open);

  SetPrinter(dir() / "off" / "LPT1");
  UsePrinter(p->report, PrinterChoice::kIbm);
  // ENTER accepts the title as it is, and the Escape then answers the WARNING! panel of the
  // printer check.
  Push({kKeyEnter, kKeyEsc});
  EXPECT_TRUE(EnterReportTitle(*p));
  ExpectAt(waits.back(), 4, 5, "[WARNING!]");
}

// The viewer's layout: the report files of the directory under the entry.
TEST_F(PrinterSelectTest, FileNameEntryListsReportFiles) {
  // `row` works in both directions: it gives the screen row of the NOTE line, and it returns the
  // outcome, 0 for an accepted name. After an Escape it keeps its value, so the second call below
  // starts from 7 as well.
  int16_t row = 7;
  p->report.report_file_name = "GONE.RPT";  // not proposed when there is no report file
  Push({kKeyEsc});
  EnterFileName(*p, row);
  EXPECT_TRUE(p->report.report_abort);
  EXPECT_EQ(row, 7);
  const host::ScreenImage& none = waits.back();
  ExpectAt(none, 7, 15, "NOTE:  All target files must have the extension .RPT");
  ExpectAt(none, 10, 32, "Hit ESCAPE to ABORT");
  ExpectAt(none, 18, 10, "[REPORT FILES IN CURRENT DIRECTORY]");
  ExpectAt(none, 19, 12, "<none>");
  EXPECT_EQ(At(none, 15, 9, 12), std::string(12, ' '));

  testing_support::WriteBytes("only.rpt", {});
  Push({kKeyEnter});
  EnterFileName(*p, row);
  ExpectAt(waits.back(), 19, 12, "only.rpt    ");
  ExpectAt(waits.back(), 15, 9, "only.rpt");  // the one file is proposed
  EXPECT_EQ(row, 0);
  // The accepted name is stored capitalised and with its directory, though the file on disk is
  // only.rpt.
  EXPECT_EQ(p->report.report_file_name, cwd_ + "\\ONLY.RPT");

  for (const char* name : {"A.RPT", "B.RPT", "C.RPT", "D.RPT", "E.RPT"})
    testing_support::WriteBytes(name, {});
  p->report.report_file_name = "KEPT.RPT";
  Push({kKeyEsc});
  // The accepted name above left 0 in `row`, so it is set to 7 again; the assignment yields the
  // variable itself, which can still be passed by reference.
  EnterFileName(*p, row = 7);
  // A set, because the order in which a directory lists its files is not fixed. Six files fill row
  // 19 and half of row 20; the two blank places fall together into one entry.
  std::set<std::string> shown;
  for (int r = 19; r <= 20; ++r)
    for (int col : {12, 27, 42, 57}) shown.insert(At(waits.back(), r, col, 12));
  EXPECT_EQ(shown,
            (std::set<std::string>{"A.RPT       ", "B.RPT       ", "C.RPT       ", "D.RPT       ",
                                   "E.RPT       ", "only.rpt    ", std::string(12, ' ')}));
  EXPECT_EQ(p->report.report_file_name, "KEPT.RPT");
}

// Names the system spells in UTF-8 are shown in code page 437 characters,
// "?" where it has none, never as their bytes one by one.
TEST_F(PrinterSelectTest, NamesFromTheSystemInCodePageCharacters) {
  fs::create_directory("D\u00fc\u20ac");  // "Dü€"
  // From here on cwd_ no longer names the current directory, so the expected path is built from
  // the program's own expanded_file_spec.
  fs::current_path("D\u00fc\u20ac");
  testing_support::WriteBytes("\u00fcn\u00ef.rpt", {});  // "ünï.rpt"
  testing_support::WriteBytes("\u20ac.rpt", {});          // "€.rpt"
  int16_t row = 7;
  Push({kKeyEsc});
  EnterFileName(*p, row);
  std::set<std::string> shown;
  for (int col : {12, 27}) shown.insert(At(waits.back(), 19, col, 12));
  // Padding is counted in characters, not bytes: seven characters and five spaces fill the twelve
  // cells of the first name.
  EXPECT_EQ(shown, (std::set<std::string>{"\u00fcn\u00ef.rpt     ", "?.rpt       "}));

  waits.clear();
  Push({Char('3')});
  Retype("myrep");
  Push({Char(' ')});
  SelectPrinter(*p);
  const std::string& spec = p->report.expanded_file_spec;
  ASSERT_NE(spec.find("\u00fc"), std::string::npos) << spec;
  // ü has its own byte; € has none.
  std::string expected = spec;
  // The euro sign takes three bytes in UTF-8 but one cell on the screen, so three bytes give way
  // to a single "?".
  expected.replace(expected.find("\u20ac"), 3, "?");
  const host::ScreenImage& confirm = waits.back();
  ExpectAt(confirm, 18, 25, "All printing will now be done to:");
  // The width comes from the converted text, since the centring goes by cells. The directory name
  // made above has six bytes but three cells.
  const int cells = int(host::Utf8ToCp437(spec).size());
  EXPECT_EQ(At(confirm, 20, 41 - cells / 2, cells), expected);
  EXPECT_TRUE(fs::exists("MYREP.RPT"));
}

TEST_F(PrinterSelectTest, DocumentationMode) {
  fs::create_directory("docs");
  p->report.documentation_mode = true;
  struct Case {
    const char* typed;
    int16_t status;
    std::string doc_spec;
  } cases[] = {
      // The directory is "docs": an existing directory keeps its own spelling.
      {"DOCS\\TAVREL.DOC", 0, cwd_ + "\\docs\\TAVREL.DOC"},
      {"REPORT.DOC", -15, ""},
      {"TAVREL", 0, cwd_ + "\\TAVREL.DOC"},
      {"Q:TAVREL.DOC", 1, ""},
  };
  for (const Case& c : cases) {
    // Emptied for each case, so that an empty value after a refused name cannot be mistaken for
    // the result of an earlier one.
    p->report.documentation_file_spec.clear();
    p->report.report_file_name = "TAVREL.DOC";
    Retype(c.typed);
    int16_t row = 7;
    EnterFileName(*p, row);
    // An accepted name returns 0 and sets the documentation file; the two refused ones return
    // another value and leave it empty. TAVREL without an extension gets .DOC here, where the
    // report entry adds .RPT.
    EXPECT_EQ(row, c.status) << c.typed;
    EXPECT_EQ(p->report.documentation_file_spec, c.doc_spec) << c.typed;
    ExpectAt(waits.back(), 9, 15, "Specify a path if it is not in the current directory.");
  }
}

TEST_F(PrinterSelectTest, StartUpWithAPrinterSwitch) {
  SetPrinter(dir() / "LPT1.PRN");
  // Called first with the DOS file as the printer. That target waits for the first
  // CheckPrinterReady to open it, while a physical printer is opened right at the start.
  OpenStartupPrinter(*p);  // the report file: nothing opened
  EXPECT_EQ(p->report.channel.state, ChannelState::kNone);
  UsePrinter(p->report, PrinterChoice::kHp);
  OpenStartupPrinter(*p);
  EXPECT_EQ(p->report.channel.state, ChannelState::kPrinter);
  EXPECT_TRUE(waits.empty());
}

}  // namespace
}  // namespace reports
