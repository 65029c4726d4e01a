#include "host/fatal.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace host {
namespace {

std::vector<void (*)()>& Steps() {
  static std::vector<void (*)()> steps;
  return steps;
}

}  // namespace

void AtShutdown(void (*step)()) {
  Steps().push_back(step);
}

void Shutdown(int status, const std::string& message) {
  // Take the steps out first, so that a failure inside one cannot loop.
  std::vector<void (*)()> steps;
  steps.swap(Steps());
  for (auto it = steps.rbegin(); it != steps.rend(); ++it) (*it)();
  if (!message.empty()) {
    std::string line = "TAVREL: " + message + "\n";
    ssize_t ignored = ::write(2, line.data(), line.size());
    (void)ignored;
  }
  std::_Exit(status);
}

void Fatal(const std::string& message) {
  Shutdown(kFatalExitStatus, message + ". The program has stopped.");
}

void FatalFileError(const std::string& file, const char* operation, int err) {
  Fatal(std::string("cannot ") + operation + " " + file + ": " + std::strerror(err));
}

}  // namespace host
