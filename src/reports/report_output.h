// The report output state: which printer reports go to (the report file or a
// physical printer on the first parallel port), its name and control strings,
// and the open report channel. Chosen at start-up by the switches HP and IBM.
#pragma once

#include <string>

namespace reports {

enum class PrinterKind { kReportFile, kPhysicalPrinter };

struct ReportOutput {
  PrinterKind printer_kind = PrinterKind::kReportFile;
  std::string printer_name = "DOS FILE";
  std::string page_eject = std::string(80, '_');
  std::string normal_pitch;
  std::string compressed_pitch;
  bool report_file_open = false;
  std::string report_file_name = "REPORT.RPT";
  std::string report_title;
  bool report_abort = false;
  bool documentation_mode = false;
};

}  // namespace reports
