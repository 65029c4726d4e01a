// The one way out after a failure the program cannot go on from (a data file
// that cannot be opened, read, written, flushed or renamed). It runs the
// registered clean-up steps (restoring the terminal, for one), says what
// failed on stderr and ends the program with a non-zero status.
#pragma once

#include <string>

namespace host {

constexpr int kFatalExitStatus = 1;

// Registers a step to run before the message is written; steps run once, the
// last registered first.
void AtFatal(void (*step)());

// "TAVREL: cannot <operation> <file>: <system's reason>", then exit.
[[noreturn]] void FatalFileError(const std::string& file, const char* operation, int err);
[[noreturn]] void Fatal(const std::string& message);

}  // namespace host
