// Module WINDOW: framed boxes (DrawWindow, styles 0 to 4, growing from the
// centre for a negative colour), the standard frames of ShowFrame, the title
// banner, the task-in-process notice and the divider line. Invariant: the
// window title is empty after every DrawWindow.
#pragma once

#include "console/screen.h"

namespace console {

// A box drawn in Growing(colour) opens from its centre, one step at a time.
constexpr int Growing(int colour) {
  return -colour;
}

// The rectangle is the interior; the frame lies around it.
void DrawWindow(Console& c, int top, int left, int bottom, int right, int style, int colour);

// The standard frames (the kind is also kept as the screen's frame kind).
inline constexpr int kFullScreenFrame = 1;  // rows 2 to 24, the whole screen inside a line
inline constexpr int kWarningFrame = 2;     // a growing box, the first warning's and most messages'
inline constexpr int kSecondWarningFrame = 3;  // "SECOND WARNING" unless a title is set
inline constexpr int kFinalWarningFrame = 4;   // "FINAL WARNING", in the status colour
void ShowFrame(Console& c, int kind);
void ShowBanner(Console& c);

// The task-in-process notices (the kind is also kept): in a full-screen
// frame, with or without the note that ESCAPE stops the printing; and, for
// any negative kind, "NO DELETION MADE." with a key wait.
inline constexpr int kTaskInProcess = 101;
inline constexpr int kTaskInProcessPrinting = 102;
inline constexpr int kNoDeletionMade = -1;
void ShowTaskNotice(Console& c, int kind);
// "├", 78 x "─", "┤" in code page 437.
std::string MakeDividerLine();

}  // namespace console
