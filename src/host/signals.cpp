#include "host/signals.h"

#include <csignal>
#include <string>

#include "host/fatal.h"

namespace host {
namespace {

// The first ending signal received; later ones change nothing, the program
// is already on its way out.
volatile std::sig_atomic_t pending_signal = 0;

extern "C" void RecordSignal(int sig) {
  if (pending_signal == 0) pending_signal = sig;
}

std::string SignalName(int sig) {
  switch (sig) {
    case SIGTERM:
      return "SIGTERM";
    case SIGHUP:
      return "SIGHUP";
    case SIGINT:
      return "SIGINT";
    default:
      return std::to_string(sig);
  }
}

}  // namespace

void InstallSignalHandlers() {
  // No SA_RESTART: a blocking read comes back early, so the key wait sees
  // the signal at once.
  struct sigaction record {};
  record.sa_handler = RecordSignal;
  sigemptyset(&record.sa_mask);
  record.sa_flags = 0;
  for (int sig : {SIGTERM, SIGHUP, SIGINT}) sigaction(sig, &record, nullptr);

  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  for (int sig : {SIGPIPE, SIGXFSZ}) sigaction(sig, &ignore, nullptr);
}

int PendingSignal() {
  return pending_signal;
}

void ActOnPendingSignal() {
  int sig = pending_signal;
  if (sig == 0) return;
  Shutdown(128 + sig, "ended by signal " + SignalName(sig) + "; files closed.");
}

}  // namespace host
