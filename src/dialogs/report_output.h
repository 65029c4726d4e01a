// The report channel: where reports go (the report file, or a physical
// printer on LPT1) chosen, opened, flushed and closed, for every feature
// that writes or reads a report file. The state it works on is in
// state/report_output.h.
#pragma once

#include <string>

#include "state/report_output.h"

namespace reports {

// The three rows of the printer table.
enum class PrinterChoice { kIbm, kHp, kDosFile };
// Printer kind, name and the three control strings of that row.
void UsePrinter(ReportOutput& r, PrinterChoice choice);

// Puts the channel on LPT1 (closing what was open). A device or file is
// connected now when it can be; a "|command" printer, and one that could not
// be connected, is connected when the next report starts.
void OpenPrinterChannel(ReportOutput& r);
// Opens the report file (a program path, "C:\DATA\X.RPT" or "X.RPT") for
// appending, created when missing, and sets the report-file-open flag. When
// it cannot be opened the channel stays as it was and error says why.
bool OpenReportFileChannel(ReportOutput& r, const std::string& spec, std::string& error);
// Closes whatever is open; the report-file-open flag is the caller's.
void CloseReportChannel(ReportOutput& r);
// After the viewer has read a report file: LPT1 again for a printer, the
// report file that was open for the report file (REPORT.RPT when none had
// been), nothing when no report file was open. When the file cannot be
// opened the flag is cleared, so the next report opens REPORT.RPT.
bool ReopenReportChannel(ReportOutput& r, std::string& error);

// For the report writer: makes sure the channel can take output (connects
// the printer); hands the waiting bytes on; ends a printer command's job.
bool ConnectReportChannel(ReportOutput& r, std::string& error);
bool FlushReportChannel(ReportOutput& r, std::string& error);
bool EndPrinterJob(ReportOutput& r, std::string& error);
// "LPT1: (setting)" or the report file's path, to name the target.
std::string ReportTargetText(const ReportOutput& r);

}  // namespace reports
