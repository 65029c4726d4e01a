// The transaction log screen: the current log record of the current security
// on one full screen, with only the fields its transaction type uses, and the
// net proceeds of a sale. It only draws; the caller reads the key that
// follows and has read the log at the current log number.
#pragma once

#include "program.h"

namespace display {

void ShowLogScreen(Program& p);

}  // namespace display
