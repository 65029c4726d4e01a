// The program's face for the shell: the options (--help, --version) and the
// commands (check, export, ...) that run without a terminal, beside the
// full-screen program. main() asks here first; only when the arguments are
// neither an option nor a command does the full-screen program start.
// Invariants: a command writes its results to `out` and its messages to
// `err`, never starts the terminal, creates or changes no file unless asked
// to, and ends with 0 (done, nothing wrong), 1 (problems found) or 2 (usage
// error, or it cannot run).
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

inline constexpr int kCommandDone = 0;
inline constexpr int kCommandProblems = 1;
inline constexpr int kCommandCannotRun = 2;

// A command: the words after the command word, and where its results and
// its messages go; returns the exit status.
using CommandFunction = int (*)(const std::vector<std::string>& args, std::FILE* out,
                                std::FILE* err);

// One row of the command table. Adding a command is adding a row.
struct CommandEntry {
  const char* name;      // the command word, as typed (lower case)
  const char* synopsis;  // "check [--quiet]": the usage line after "tavrel "
  const char* summary;   // what it does, for the usage text
  CommandFunction run;
};

// The command table, and the row of a command word (nullptr: none).
const std::vector<CommandEntry>& Commands();
const CommandEntry* FindCommand(std::string_view word);

// Decides what the arguments ask for. True when they are an option or a
// command, which has then run: status is the exit status of the program.
// False when they are for the full-screen program (nothing has been done).
bool RunCommandLine(int argc, char** argv, std::FILE* out, std::FILE* err, int& status);

// The arguments the full-screen program scans for its switches (BW, HP,
// IBM): every argument except the words that are commands or start with
// "-". argv[0] comes first, as in argv.
std::vector<std::string> SwitchArguments(int argc, char** argv);

// The usage text of --help.
void PrintUsage(std::FILE* out);
// The version line of --version.
std::string VersionLine();

// For the commands: a usage error in the command's own words, then the hint
// to --help, on err; returns kCommandCannotRun.
int UsageError(std::FILE* err, const std::string& message);

}  // namespace shell
