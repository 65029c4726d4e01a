// The help box of the entry forms: sixteen numbered topics drawn in a framed
// box over rows 19 to 25, some with live figures of the current security or
// of the transaction being entered, computed when the box is drawn.
// Invariant: drawing a topic leaves the cursor position where it was and the
// normal text colour set; it saves nothing of what it covers.
#pragma once

#include <string_view>

struct Program;

namespace dialogs {

// The title of a topic as the box shows it: topic 11 carries the title of
// topic 2, topic 15 has none; empty for a number outside 1 to 16.
std::string_view HelpTopicTitle(int topic);

// Draws topic 1 to 16; any other number draws nothing.
void ShowHelpTopic(Program& p, int topic);

}  // namespace dialogs
