#include "host/signals.h"

#include <csignal>
#include <string>

#include "host/fatal.h"

namespace host {
namespace {

// The first ending signal received; later ones change nothing, the program
// is already on its way out.
volatile std::sig_atomic_t pending_signal = 0;
// A stop asked for (SIGTSTP) and not yet carried out.
volatile std::sig_atomic_t stop_pending = 0;

void (*leave_step)() = nullptr;
void (*resume_step)() = nullptr;

extern "C" void RecordSignal(int sig) {
  if (pending_signal == 0) pending_signal = sig;
}

extern "C" void RecordStop(int) {
  stop_pending = 1;
}

std::string SignalName(int sig) {
  switch (sig) {
    case SIGTERM:
      return "SIGTERM";
    case SIGHUP:
      return "SIGHUP";
    case SIGINT:
      return "SIGINT";
    case SIGQUIT:
      return "SIGQUIT";
    default:
      return std::to_string(sig);
  }
}

void Install(int sig, void (*handler)(int)) {
  // No SA_RESTART: a blocking read comes back early, so the key wait sees
  // the signal at once.
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  sigaction(sig, &action, nullptr);
}

// The stop itself: the default action of SIGTSTP, taken here where no write
// is under way. Returns when the program is continued (fg).
void StopNow() {
  stop_pending = 0;
  if (leave_step) leave_step();
  Install(SIGTSTP, SIG_DFL);
  sigset_t tstp, before;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &tstp, &before);
  raise(SIGTSTP);
  sigprocmask(SIG_SETMASK, &before, nullptr);
  Install(SIGTSTP, RecordStop);
  if (resume_step) resume_step();
}

}  // namespace

void InstallSignalHandlers() {
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) Install(sig, RecordSignal);
  // A shell without job control starts the program with SIGTSTP ignored:
  // then Ctrl-Z stays without effect, as it would for any program.
  struct sigaction tstp {};
  if (sigaction(SIGTSTP, nullptr, &tstp) == 0 && tstp.sa_handler != SIG_IGN) {
    Install(SIGTSTP, RecordStop);
  }

  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  for (int sig : {SIGPIPE, SIGXFSZ}) sigaction(sig, &ignore, nullptr);
}

int PendingSignal() {
  return pending_signal;
}

void SetStopSteps(void (*leave)(), void (*resume)()) {
  leave_step = leave;
  resume_step = resume;
}

void ActOnPendingSignal() {
  int sig = pending_signal;
  if (sig == 0 && stop_pending) {
    StopNow();
    sig = pending_signal;  // one that came while the program was stopped
  }
  if (sig == 0) return;
  Shutdown(128 + sig, "ended by signal " + SignalName(sig) + "; files closed.");
}

}  // namespace host
