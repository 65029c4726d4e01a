/*
 * Ends the process in a fixed order: the registered steps, then the message on descriptor 2, then
 * the exit. Fatal and FatalFileError only build text and pass it raw to Shutdown, which escapes it
 * once. An installed handler takes over before any step runs.
 */
#include "host/fatal.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "host/files.h"

namespace host {
namespace {

// Built on the first call, so AtShutdown works even from another file's static initializer.
std::vector<void (*)()>& Steps() {
  static std::vector<void (*)()> steps;
  return steps;
}

ShutdownHandler g_shutdown_handler = nullptr;

}  // namespace

void SetShutdownHandler(ShutdownHandler handler) {
  g_shutdown_handler = handler;
}

void AtShutdown(void (*step)()) {
  Steps().push_back(step);
}

std::string VisibleText(std::string_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    // Where char is signed, a byte from 0x80 up would be negative and index kHex out of range;
    // 0x1B gives the digits 1 and B.
    const auto b = static_cast<unsigned char>(ch);
    if (b == '\\') {
      out += "\\\\";
    } else if (b >= 0x20 && b < 0x7F) {
      out += ch;
    } else {
      out += "\\x";
      out += kHex[b >> 4];
      out += kHex[b & 15];
    }
  }
  return out;
}

void Shutdown(int status, const std::string& message) {
  if (g_shutdown_handler != nullptr) {
    g_shutdown_handler(status, VisibleText(message));
    std::abort();  // a handler that returns breaks its promise
  }
  // Take the steps out first, so that a failure inside one cannot loop.
  std::vector<void (*)()> steps;
  steps.swap(Steps());
  for (auto it = steps.rbegin(); it != steps.rend(); ++it) (*it)();
  if (!message.empty()) {
    std::string line = "TAVREL: " + VisibleText(message) + "\n";
    ssize_t ignored = ::write(2, line.data(), line.size());
    (void)ignored;
  }
  // Runs no static destructors or atexit functions, so clean-up has to be a registered step.
  std::_Exit(status);
}

void Fatal(const std::string& message) {
  Shutdown(kFatalExitStatus, message + ". The program has stopped.");
}

void FatalFileError(const std::string& file, const char* operation, int err) {
  Fatal(std::string("cannot ") + operation + " " + file + ": " + FileErrorText(err));
}

}  // namespace host
