/*
 * Decides from the arguments whether a command or an option runs or the full-screen program
 * starts. RunCommandLine tries the first word as a command, then as a misspelt one, and only then
 * looks through the words for an option. One table feeds the lookup, the usage text and the
 * filtering of words for the full-screen program. A return of false tells the caller to go on, and
 * SwitchArguments then drops command words standing later in the line.
 */
#include "shell/command_line.h"

#include "shell/check_command.h"
#include "shell/export_command.h"
#include "shell/report_commands.h"
#include "shell/startup.h"

namespace shell {
namespace {

// A first word in lower-case letters is meant as a command ("tavrel chek"),
// unless it selects a switch of the full-screen program as it always has
// ("bw", "hp", "ibm", "/bw" in any case, or any word holding their letters).
bool LooksLikeACommand(std::string_view word) {
  // A single letter is left to the full-screen program, as is a word with a capital, a digit or a
  // sign in it.
  if (word.size() < 2) return false;
  for (char ch : word) {
    if (ch < 'a' || ch > 'z') return false;
  }
  std::string upper(word);
  // The loop above has let only a to z through, so the subtraction lands on A to Z. "chek" selects
  // no switch and counts as a command; "ibm" becomes "IBM" and does not.
  for (char& ch : upper) ch = char(ch - 'a' + 'A');
  const Switches s = ParseSwitches(upper);
  return !s.bw && !s.hp && !s.ibm;
}

int RunHelp(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
  if (!args.empty()) return UsageError(err, "help takes no arguments");
  PrintUsage(out);
  return kCommandDone;
}

}  // namespace

// Built on the first call and then shared, so pointers from FindCommand stay valid. A word with
// several forms has several rows, which must name the same function because the lookup stops at
// the first.
const std::vector<CommandEntry>& Commands() {
  static const std::vector<CommandEntry> table = {
      {"check", "check [--quiet]", "check every data file; write nothing", RunCheck},
      {"export", "export csv", "every log as CSV, on stdout", RunExport},
      {"export", "export holdings", "one CSV row per security, on stdout", RunExport},
      {"export", "export ledger", "a journal for ledger or hledger, on stdout", RunExport},
      {"help", "help", "print this text", RunHelp},
      {"report", "report tax YEAR [--csv]", "the year-end tax worksheet", RunReportCommand},
      {"report", "report tax --from D --to D [--csv]", "the same over dates MM/DD/YYYY",
       RunReportCommand},
      {"report", "report dividends YEAR [--csv]", "dividends expected against received",
       RunReportCommand},
  };
  return table;
}

const CommandEntry* FindCommand(std::string_view word) {
  for (const CommandEntry& c : Commands()) {
    if (word == c.name) return &c;
  }
  return nullptr;
}

std::string VersionLine() {
  return std::string("tavrel (TAVREL) ") + kReleaseLine;
}

void PrintUsage(std::FILE* out) {
  std::fputs(
      "Usage: tavrel [BW] [HP] [IBM]\n"
      "       tavrel COMMAND [ARGUMENTS]\n"
      "       tavrel --help | --version\n"
      "\n"
      "Without a command TAVREL starts full-screen (80x25) on the portfolio of the\n"
      "current directory (TAVREL.DAT and one SYMBOL.LOG per security). Switches of\n"
      "the full-screen program, in any case, with or without a slash:\n"
      "  BW    monochrome colours on a colour terminal\n"
      "  HP    reports go to an HP LaserJet-compatible printer\n"
      "  IBM   reports go to an IBM Proprinter-compatible printer\n"
      "        (neither: reports go to a report file)\n"
      "\n"
      "Commands (they need no terminal and read the current directory):\n",
      out);
  for (const CommandEntry& c : Commands()) {
    // The longest synopsis, "report tax --from D --to D [--csv]", is exactly 34 characters; a
    // longer one would push its summary out of the column.
    std::fprintf(out, "  %-34s %s\n", c.synopsis, c.summary);
  }
  std::fputs(
      "\n"
      "Options:\n"
      "  --help      print this text and exit\n"
      "  --version   print the version and exit\n"
      "\n"
      "Settings (environment):\n"
      "  TAVREL_KEYS=FILE       take the keys from a keystroke script\n"
      "  TAVREL_SCREEN=FILE     write the last screen to FILE at the end\n"
      "  TAVREL_LPT1=PATH       the printer: a device or file, or '|COMMAND'\n"
      "  TAVREL_DRIVES=D=DIR;.. drive letters besides C: for report files\n"
      "  TAVREL_TODAY=MM-DD-YYYY  today's date instead of the clock\n"
      "  NO_COLOR=1             monochrome colours\n"
      "\n"
      "Exit status of a command: 0 done, 1 problems found, 2 usage error or\n"
      "cannot run. See tavrel(1) and the manual TAVREL.DOC.\n",
      out);
}

int UsageError(std::FILE* err, const std::string& message) {
  std::fprintf(err, "tavrel: %s (see tavrel --help)\n", message.c_str());
  return kCommandCannotRun;
}

bool RunCommandLine(int argc, char** argv, std::FILE* out, std::FILE* err, int& status) {
  status = kCommandDone;
  if (argc < 2) return false;
  // Only the first word can run as a command. "BW check" passes through to the full-screen
  // program.
  if (const CommandEntry* c = FindCommand(argv[1])) {
    std::vector<std::string> args(argv + 2, argv + argc);
    status = c->run(args, out, err);
    return true;
  }
  if (LooksLikeACommand(argv[1])) {
    status = UsageError(err, "unknown command \"" + std::string(argv[1]) + "\"");
    return true;
  }
  // The options may stand anywhere among the switches of the full-screen
  // program; the first one decides.
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    if (word.empty() || word[0] != '-') continue;
    if (word == "--help" || word == "-h") {
      PrintUsage(out);
    } else if (word == "--version" || word == "-V") {
      std::fprintf(out, "%s\n", VersionLine().c_str());
    } else {
      status = UsageError(err, "unknown option \"" + std::string(word) + "\"");
    }
    // Ends at the first word with a dash: "BW --help --version" prints the usage text alone.
    return true;
  }
  return false;
}

std::vector<std::string> SwitchArguments(int argc, char** argv) {
  std::vector<std::string> kept;
  for (int i = 0; i < argc; ++i) {
    const std::string_view word = argv[i];
    // The test of i keeps the program name even if it is itself a command word or starts with a
    // dash.
    if (i > 0 && ((!word.empty() && word[0] == '-') || FindCommand(word))) continue;
    kept.emplace_back(word);
  }
  return kept;
}

}  // namespace shell
