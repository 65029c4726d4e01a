/*
 * Draws the two-line question, waits for one key and turns it into a Confirmation. The question
 * box stays on the screen, so the caller has to clear it.
 */
#include "entry/confirm.h"

#include <string>

#include "console/keyboard.h"
#include "console/screen.h"
#include "console/window.h"
#include "program.h"

namespace entry {

Confirmation AskToRecord(Program& p, std::string_view what) {
  console::Console& c = p.con;
  const console::ColourSettings& col = c.screen.colours;
  // The help box goes, and the full-screen frame gets its bottom line back.
  console::DrawWindow(c, 20, 3, 24, 78, 0, col.normal);
  // 78 line characters from column 2 reach column 79, leaving the frame's corners in columns 1 and
  // 80 alone.
  console::WriteAt(c, 25, 2, std::string(78, '\xC4'),
                   console::Attribute(col.normal, col.background));
  console::DrawWindow(c, 16, 10, 17, 71, 1, col.normal);
  console::SetColours(c, col.prompt, col.background);
  console::PrintAt(c, 16, 16, "Hit ENTER to record data.  ");
  console::WriteText(c, "Hit ESCAPE to ABORT");
  console::PrintAt(c, 17, 16, " Hit any other key to ");
  console::WriteText(c, "re-edit this " + std::string(what) + ".");
  console::SetNormalColours(c);
  console::WaitKey(c);
  // The abort flag is tested first; a key that neither sets it nor is the carriage return means
  // re-edit.
  if (c.keys.abort) return Confirmation::kAbandon;
  if (c.keys.last_key == p.tables.carriage_return) return Confirmation::kRecord;
  return Confirmation::kReEdit;
}

}  // namespace entry
