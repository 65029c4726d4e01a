// The main stock file screen: the current stock record on one full screen,
// its identifying and dividend data above the divider, the holding with its
// value, profit or loss and yields below. It only draws; the caller reads the
// key that follows and has read the record at the current stock number.
#pragma once

#include "program.h"

namespace display {

void ShowStockScreen(Program& p);

}  // namespace display
