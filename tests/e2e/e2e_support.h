// Running the built program as a user does: with a keystroke script
// (TAVREL_KEYS) and a screen dump, or in a real terminal under tmux.
#pragma once

#include <string>
#include <vector>

namespace e2e {

struct RunResult {
  int status = -1;  // exit status, or -1 when it did not exit normally
  std::string stderr_text;
  std::string screen;  // the TAVREL_SCREEN dump, 25 lines
};

// Runs the program in dir with the script text as its keys.
RunResult RunScripted(const std::string& dir, const std::string& script,
                      const std::vector<std::string>& args = {});

// A tmux session of 80 x 25 running the program in dir; after the program
// ends the pane shows "EXIT=<status>" and stays open.
class Tmux {
 public:
  Tmux(const std::string& dir, const std::string& args = "", const std::string& env = "");
  // The program started from an interactive shell with job control (bash),
  // so that Ctrl-Z stops it and "fg" continues it; the shell's prompt
  // follows when it ends.
  struct FromShell {};
  Tmux(const std::string& dir, FromShell);
  ~Tmux();
  // Gives the window a new size, as a user resizing the terminal does.
  void Resize(int columns, int rows);
  static bool Available();
  // send-keys arguments, e.g. "Escape" or "-l abc". Keys named after an
  // "Escape" are sent once it has been taken, so they do not make an Alt chord.
  void Keys(const std::string& tmux_keys);
  std::string Capture(bool with_colours = false);
  // Waits up to `seconds` until the pane shows text; the last capture is kept.
  bool WaitFor(const std::string& text, double seconds = 15);
  std::string Query(const std::string& format);  // display-message -p
  const std::string& last() const { return last_; }

 private:
  std::string Run(const std::string& tmux_args);
  std::string socket_;
  std::string last_;
};

}  // namespace e2e
