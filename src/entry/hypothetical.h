// The hypothetical desk: what a purchase or sale would do to one holding,
// before and after, with its share of the whole portfolio, without recording
// anything. Invariant: it reads the stock file and writes no file at all;
// what is typed lives in the work log record and is lost on return.
#pragma once

struct Program;

namespace entry {

// One security's evaluations: the stock pick list, then buys or sells of
// that security for as long as the user presses the space bar. Returns with
// the abort flag set when the user escaped (the menu stops calling it), clear
// when the user asked for another security (the menu calls it again).
void HypotheticalTransaction(Program& p);

}  // namespace entry
