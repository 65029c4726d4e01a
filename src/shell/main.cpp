// TAVREL's entry point: chooses where the keys come from (the terminal or a
// keystroke script), keeps a second TAVREL out of the directory, and runs
// start-up, the main loop and the exit sequence.
#include <malloc.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "console/keyboard.h"
#include "host/directory.h"
#include "host/fatal.h"
#include "host/files.h"
#include "host/script.h"
#include "host/signals.h"
#include "host/system.h"
#include "host/terminal.h"
#include "program.h"
#include "shell/command_line.h"
#include "shell/main_loop.h"
#include "shell/startup.h"
#include "store/store.h"

namespace {

Program* g_program = nullptr;

void CloseDataFiles() {
  if (g_program) store::CloseAll(g_program->store);
}

// Control bytes of the message (a script's, a file name's) are shown as
// \xHH, as the fatal messages show them.
int Fail(int status, const std::string& message) {
  std::fprintf(stderr, "TAVREL: %s\n", host::VisibleText(message).c_str());
  return status;
}

bool ReadScript(const char* path, std::string& text) {
  std::FILE* f = std::fopen(path, "rb");
  if (f == nullptr) return false;
  char block[8192];
  size_t n;
  while ((n = std::fread(block, 1, sizeof block, f)) > 0) text.append(block, n);
  const bool read = std::ferror(f) == 0;
  std::fclose(f);
  return read;
}

}  // namespace

int main(int argc, char** argv) {
  // Memory a run has not touched yet costs more to fill (about 2 µs a page
  // here) than most of a short report: blocks under a megabyte come from the
  // heap and what is freed stays there for the next ones, instead of each
  // large block being mapped afresh and given back.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
  // Options and commands run without a terminal and end here.
  if (int status = 0; shell::RunCommandLine(argc, argv, stdout, stderr, status)) {
    if (std::fflush(stdout) != 0 && status == shell::kCommandDone) {
      std::fprintf(stderr, "tavrel: cannot write the output\n");
      status = shell::kCommandCannotRun;
    }
    return status;
  }
  if (const std::string bad_today = host::TodaySettingError(); !bad_today.empty()) {
    return Fail(2, bad_today);
  }
  // The search for a first report file named in another case reads the
  // names kept here instead of a directory of thousands of log files; they
  // are read on a helper from the start, to be there by the first report.
  if (!host::FileExists(reports::kDefaultReportFile)) host::WatchCurrentDirectoryNames();
  host::InstallSignalHandlers();
  auto program = std::make_unique<Program>();
  Program& p = *program;
  g_program = &p;

  const char* script = std::getenv("TAVREL_KEYS");
  if (script && *script) {
    // Read with the C library: a file stream sets up its locale first, a
    // tenth of a millisecond of a short run.
    std::string text;
    if (!ReadScript(script, text)) {
      return Fail(2, std::string("cannot read the keystroke script ") + script);
    }
    std::vector<host::Key> keys;
    std::string error;
    if (!host::ParseKeyScript(text, keys, error)) {
      return Fail(2, std::string("keystroke script ") + script + ": " + error);
    }
    host::StartScript(p.con.host, std::move(keys));
  } else if (!host::HaveTerminal()) {
    return Fail(2,
                "TAVREL needs a terminal: start it in one, or give a keystroke script in "
                "TAVREL_KEYS.");
  }

  std::string error;
  // Every data file is reached through this one opening of the directory.
  if (!host::OpenDataDirectory()) {
    return Fail(1, std::string("cannot open the current directory: ") + std::strerror(errno));
  }
  // Records the user cannot change (a backup, another user's directory, a
  // file system mounted read-only) are opened for reading, and such a run
  // shares the directory with other readers.
  if (!host::CanWrite(".")) {
    p.store.read_only = true;
    p.store.read_only_reason = "this directory cannot be written";
  } else if (host::FileExists(store::kStockFileName) && !host::CanWrite(store::kStockFileName)) {
    p.store.read_only = true;
    p.store.read_only_reason = "TAVREL.DAT cannot be written";
  }
  if (!host::LockDataDirectory(
          error, p.store.read_only ? host::LockMode::kShared : host::LockMode::kExclusive)) {
    return Fail(1, error);
  }

  host::AtShutdown(CloseDataFiles);
  if (!script || !*script) {
    if (!host::StartTerminal(p.con.host, error)) return Fail(2, error);
  }
  // NO_COLOR (set and not empty) chooses the monochrome set for a script too.
  if (host::NoColourRequested()) p.con.host.colour = false;
  if (const char* dump = std::getenv("TAVREL_SCREEN"); dump && *dump) {
    host::EnableScreenDump(p.con.host, dump);
  }

  // Words that are commands or options are not scanned for the switches.
  std::vector<std::string> switch_words = shell::SwitchArguments(argc, argv);
  std::vector<char*> switch_argv;
  for (std::string& word : switch_words) switch_argv.push_back(word.data());
  p.command_line = shell::NormaliseCommandLine(int(switch_argv.size()), switch_argv.data());
  if (shell::StartUp(p)) {
    shell::RunMainLoop(p);
    shell::ExitProgram(p);
  }
  console::Present(p.con);
  host::Shutdown(0, "");
}
