// Signals: SIGTERM, SIGHUP, SIGINT and SIGQUIT (the last two also typed at
// the keyboard as Ctrl-C and Ctrl-\) are only recorded by their handler, so
// that no sequence of writes is cut in half; the key waits look at the
// record and end the program cleanly (files closed, terminal restored).
// SIGTSTP (Ctrl-Z) is recorded the same way: the key wait gives the terminal
// back, stops, and takes it again when the program is continued. SIGPIPE and
// SIGXFSZ are ignored so that a failing write comes back as an error.
#pragma once

namespace host {

void InstallSignalHandlers();
// The signal received and not yet acted on, 0 when none.
int PendingSignal();
// Ends the program cleanly when an ending signal is pending (status 128 +
// signal); stops it when a stop is pending, and returns once it continues.
void ActOnPendingSignal();

// What a stop does to the terminal: leave gives it back to the shell before
// the program stops, resume takes it again (and repaints) when it continues.
// Either may be null (no terminal: a keystroke script).
void SetStopSteps(void (*leave)(), void (*resume)());

}  // namespace host
