// Deleting one transaction of the current security: three warnings when
// asked from the menu, none in silent mode, then the log file rebuilt without
// the record and the main record brought up to date. Invariant: the log file
// is replaced whole (TEMP.XXX renamed over it), so at every moment it holds
// either all its old records or exactly the survivors, never a mixture.
#pragma once

struct Program;

namespace maintenance {

// The modes of DeleteTransaction: from the menu, with its warnings and its
// closing notice, or without a word for a caller that deletes on its own
// account (the multiple delete).
inline constexpr int kDeleteAskingFirst = 0;
inline constexpr int kDeleteSilently = -1;

// Deletes record current log number of the open log file. Mode kDeleteAskingFirst asks three
// times (the user goes on with "Y" in either case; any other key shows the
// no-deletion notice and changes nothing), reads the log into the pending log
// record itself and ends with "Log successfully deleted." and the stock-list
// stale flag set. Any other mode (kDeleteSilently) deletes without a word and expects the
// caller to have put the log being deleted in the pending log record; the
// caller then sets the stale flag. A current log number outside the file
// deletes nothing.
void DeleteTransaction(Program& p, int mode);

}  // namespace maintenance
