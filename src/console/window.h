// Module WINDOW: framed boxes (DrawWindow, styles 0 to 4, growing from the
// centre for a negative colour), the standard frames of ShowFrame, the title
// banner, the task-in-process notice and the divider line. Invariant: the
// window title is empty after every DrawWindow.
#pragma once

#include "console/screen.h"

namespace console {

// The rectangle is the interior; the frame lies around it.
void DrawWindow(Console& c, int top, int left, int bottom, int right, int style, int colour);
// Frame kinds 1 to 4 (the kind is also kept as the screen's frame kind).
void ShowFrame(Console& c, int kind);
void ShowBanner(Console& c);
// Task-in-process notice 101, 102 or negative (the kind is also kept).
void ShowTaskNotice(Console& c, int kind);
// "├", 78 x "─", "┤" in code page 437.
std::string MakeDividerLine();

}  // namespace console
