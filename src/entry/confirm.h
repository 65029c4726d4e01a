// The confirmation that ends the entry forms: the help box cleared, the
// full-screen frame's bottom line drawn again, and the box "Hit ENTER to
// record data.  Hit ESCAPE to ABORT" / " Hit any other key to re-edit this
// ...", answered with one key. Nothing is recorded here; the form does that.
#pragma once

#include <string_view>

struct Program;

namespace entry {

enum class Confirmation { kRecord, kReEdit, kAbandon };

// `what` ends the second line: "stock entry", "transaction".
Confirmation AskToRecord(Program& p, std::string_view what);

}  // namespace entry
