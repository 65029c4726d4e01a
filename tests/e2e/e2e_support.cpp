/*
 * Drives the built program through shell commands in two ways. RunScripted runs it once to its
 * end, with keys from a file, and collects exit status, stderr and screen dump. Tmux keeps it
 * alive in a detached terminal, where a test alternates between sending keys and polling the pane
 * for text. Each tmux command goes through Run to the object's own server, and the newest capture
 * stays in last_ for failure messages.
 */
#include "e2e/e2e_support.h"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

namespace e2e {
namespace {

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Makes one shell word of any text: a single quote closes the quoting, is added escaped, and opens
// it again, so it's becomes 'it'\''s'. Text that passes through two shells is quoted twice.
std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char ch : s) q += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
  return q + "'";
}

// Returns the command's standard output after waiting for it to end. If popen fails, the result is
// empty and status is left untouched.
std::string Shell(const std::string& command, int* status = nullptr) {
  std::string out;
  FILE* f = ::popen(command.c_str(), "r");
  if (!f) return out;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = std::fread(buf.data(), 1, buf.size(), f)) > 0) out.append(buf.data(), n);
  int st = ::pclose(f);
  if (status) *status = st;
  return out;
}

}  // namespace

RunResult RunScripted(const std::string& dir, const std::string& script,
                      const std::vector<std::string>& args) {
  // The helper files go beside dir, not in it, so they do not mix with the program's own files.
  // The paths are used after the cd, so dir must be absolute.
  const std::string keys = dir + "/../keys-" + std::to_string(::getpid()) + ".txt";
  const std::string screen = dir + "/../screen-" + std::to_string(::getpid()) + ".txt";
  const std::string err = dir + "/../stderr-" + std::to_string(::getpid()) + ".txt";
  std::ofstream(keys, std::ios::binary) << script;
  // Without this, a run that writes no dump could return the screen of an earlier one.
  std::remove(screen.c_str());
  std::string command = "cd " + Quote(dir) + " && TAVREL_KEYS=" + Quote(keys) +
                        " TAVREL_SCREEN=" + Quote(screen) + " " + Quote(TAVREL_BINARY);
  for (const auto& a : args) command += " " + Quote(a);
  command += " </dev/null >/dev/null 2>" + Quote(err);
  RunResult r;
  int st = std::system(command.c_str());
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  r.stderr_text = ReadFile(err);
  r.screen = ReadFile(screen);
  std::remove(keys.c_str());
  std::remove(screen.c_str());
  std::remove(err.c_str());
  return r;
}

namespace {

// A server of its own for every terminal: kill-server returns before the old
// server has gone, so a terminal made right after another on the same socket
// could be taken down with it.
std::string NewSocketName() {
  static int made = 0;
  return "tavrel-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(++made);
}

}  // namespace

Tmux::Tmux(const std::string& dir, const std::string& args, const std::string& env) {
  socket_ = NewSocketName();
  // The echo runs whatever the exit status, and the sleep keeps the pane open for reading it. args
  // and env go in unquoted so that they can hold several words; a value with blanks needs its own
  // quotes.
  std::string inner = "cd " + Quote(dir) + " && env " + env + " " + Quote(TAVREL_BINARY) + " " +
                      args + "; echo EXIT=$?; sleep 600";
  Run("new-session -d -s t -x 80 -y 25 " + Quote(inner));
}

Tmux::Tmux(const std::string& dir, FromShell) {
  socket_ = NewSocketName();
  Run("new-session -d -s t -x 80 -y 25 " + Quote("bash --norc --noprofile -i"));
  // The program alone on its line: a list would go on to its next command
  // when the program stops.
  Run("send-keys -t t -l " + Quote("PS1='$ '; cd " + Quote(dir)));
  Run("send-keys -t t Enter");
  const std::string line = Quote(TAVREL_BINARY);
  // One layer of quotes is used up by the shell that runs tmux, the other is typed into bash.
  Run("send-keys -t t -l " + Quote(line));
  Run("send-keys -t t Enter");
}

void Tmux::Resize(int columns, int rows) {
  Run("resize-window -t t -x " + std::to_string(columns) + " -y " + std::to_string(rows));
}

Tmux::~Tmux() {
  Run("kill-server");
}

bool Tmux::Available() {
  return Shell("command -v tmux").find("tmux") != std::string::npos;
}

// Errors are dropped, so a failed command looks like one with no output; tests notice it when
// WaitFor times out.
std::string Tmux::Run(const std::string& tmux_args) {
  return Shell("tmux -L " + socket_ + " " + tmux_args + " 2>/dev/null");
}

void Tmux::Keys(const std::string& tmux_keys) {
  // ESC with another key right behind it is an Alt chord, as a terminal
  // sends one. A user's ESCAPE stands alone: the keys named after "Escape"
  // go once the screen shows that the ESCAPE was taken (or after 3 s).
  if (!tmux_keys.empty() && tmux_keys[0] != '-') {
    const std::string name = "Escape";
    size_t at = 0;
    while ((at = tmux_keys.find(name, at)) != std::string::npos) {
      const size_t end = at + name.size();
      // Only a separate word counts: in "M-Escape" the name follows a hyphen and is passed over.
      const bool whole = (at == 0 || tmux_keys[at - 1] == ' ') &&
                         (end == tmux_keys.size() || tmux_keys[end] == ' ');
      const size_t rest = tmux_keys.find_first_not_of(' ', end);
      if (whole && rest != std::string::npos) {
        // Taken before the key is sent; a later capture might already show the change and the loop
        // would wait the full 3 s.
        const std::string before = Capture();
        Run("send-keys -t t " + tmux_keys.substr(0, end));
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (Capture() == before && std::chrono::steady_clock::now() < until) {
          std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // The rest may hold another Escape: "Escape Escape x" goes out in three steps.
        Keys(tmux_keys.substr(rest));
        return;
      }
      at = end;
    }
  }
  Run("send-keys -t t " + tmux_keys);
}

std::string Tmux::Capture(bool with_colours) {
  last_ = Run(std::string("capture-pane -p ") + (with_colours ? "-e " : "") + "-t t");
  return last_;
}

// Looks at least once, even with a time of zero.
bool Tmux::WaitFor(const std::string& text, double seconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  do {
    if (Capture().find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  } while (std::chrono::steady_clock::now() < end);
  return false;
}

std::string Tmux::Query(const std::string& format) {
  // Unquoted, a format starting with # would be a comment to the shell.
  return Run("display-message -p -t t " + Quote(format));
}

}  // namespace e2e
