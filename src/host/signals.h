// Signals: SIGTERM, SIGHUP and SIGINT are only recorded by their handler, so
// that no sequence of writes is cut in half; the key waits look at the record
// and end the program cleanly (files closed, terminal restored). SIGPIPE and
// SIGXFSZ are ignored so that a failing write comes back as an error.
#pragma once

namespace host {

void InstallSignalHandlers();
// The signal received and not yet acted on, 0 when none.
int PendingSignal();
// Ends the program cleanly when a signal is pending (status 128 + signal).
void ActOnPendingSignal();

}  // namespace host
