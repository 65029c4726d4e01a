// The ways out of the program. Shutdown runs the registered clean-up steps
// (closing the data files, restoring the terminal, writing the screen dump),
// says why on stderr when there is something to say, and ends the program
// with the status given. Fatal is the one path for a failure the program
// cannot go on from (a data file that cannot be opened, read, written,
// flushed or renamed).
#pragma once

#include <string>
#include <string_view>

namespace host {

inline constexpr int kFatalExitStatus = 1;

// Registers a clean-up step; steps run once, the last registered first.
void AtShutdown(void (*step)());

// For test drivers that run many inputs in one process (the fuzz targets):
// when set, Shutdown calls the handler with the status and the visible
// message instead of running the steps and ending the process. The handler
// must not return (it throws). Null, the default, restores the normal path.
using ShutdownHandler = void (*)(int status, const std::string& visible_message);
void SetShutdownHandler(ShutdownHandler handler);

// The text with every byte that is not printable ASCII written as \xHH (and
// a backslash as \\), so that bytes read from a damaged file (ESC, BEL, a
// line end) reach the terminal as characters to read, never as controls.
std::string VisibleText(std::string_view text);

// Runs the steps, writes "TAVREL: <message>" on stderr unless the message
// is empty (shown through VisibleText), and exits with status.
[[noreturn]] void Shutdown(int status, const std::string& message);

// "TAVREL: cannot <operation> <file>: <system's reason>", then exit.
[[noreturn]] void FatalFileError(const std::string& file, const char* operation, int err);
[[noreturn]] void Fatal(const std::string& message);

}  // namespace host
