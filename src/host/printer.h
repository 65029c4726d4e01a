// The printer "LPT1:", where TAVREL_LPT1 says: a device or file written at its
// end, or "|command" whose input the output is piped into (the command is the
// setting's; nothing written to the printer reaches a shell). Without it, the
// parallel port /dev/lp0 where that exists. A failing printer comes back as
// false with a reason, never as a signal.
#pragma once

#include <string>
#include <string_view>

#include "host/host.h"

namespace host {

// TAVREL_LPT1 when set and not empty, else "/dev/lp0" where it exists, else
// empty (no printer).
std::string PrinterSetting();

// One connection to the printer: a descriptor written with no buffering of
// its own, and for a command the process that reads it.
struct Printer {
  int fd = -1;
  int pid = -1;
  std::string setting;  // the setting the connection was made from
  bool IsOpen() const { return fd >= 0; }
};

// Connects to the printer of the setting (closing pr first). A command is
// started at once, its output and errors sent to /dev/null so it cannot
// disturb the screen.
bool PrinterOpen(Printer& pr, std::string& error);
bool PrinterWrite(Printer& pr, std::string_view bytes, std::string& error);
// Ends the connection; for a command its input ends and it is waited for.
// False when the command failed (it may have lost the output).
bool PrinterClose(Printer& pr, std::string& error);

// Port 1 is ready when the printer can be opened for writing (a parallel
// port must also report itself selected, with paper and without error; a
// command, that its program is found). Ports 2 and 3, and any other, are
// never ready.
bool ReadPrinterStatus(int port);

// The print-screen service: the 25 text rows of the screen, 80 code page 437
// characters each, with CR LF after each.
std::string PrintScreenText(const ScreenImage& image);
bool PrintScreen(Printer& pr, const ScreenImage& image, std::string& error);

}  // namespace host
