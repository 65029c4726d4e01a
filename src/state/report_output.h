// The report output state, as data: where reports go (the report file, or a
// physical printer on LPT1), its name and control strings, and the report
// channel. Invariant: the channel is in one of three states, none open,
// printer open or report file open; bytes wait in the channel only while a
// report writer is at work, and its print position is that of the line
// being written.
#pragma once

#include <string>

#include "host/files.h"
#include "host/printer.h"

namespace reports {

enum class PrinterKind { kReportFile, kPhysicalPrinter };
enum class ChannelState { kNone, kPrinter, kReportFile };

inline constexpr int kReportLineWidth = 160;
inline constexpr const char* kDefaultReportFile = "REPORT.RPT";

struct ReportChannel {
  ChannelState state = ChannelState::kNone;
  host::File file;               // the report file, written at its end
  std::string file_spec;         // the file specification it was last opened from
  host::Printer printer;         // LPT1: connected when chosen, else at the next report
  int position = 1;              // print position: the column the next character goes to
  std::string pending;           // written by the report, not yet in the file or printer
  int writers = 0;               // report writers at work on the channel
  size_t flush_at = ~size_t(0);  // the size at which pending is handed on
  uint64_t handed = 0;           // bytes handed on since the outermost writer began
  bool failed = false;           // a write failed in the report being written
};

struct ReportOutput {
  PrinterKind printer_kind = PrinterKind::kReportFile;
  std::string printer_name = "DOS FILE";
  std::string page_eject = std::string(80, '_');
  std::string normal_pitch;
  std::string compressed_pitch;
  ReportChannel channel;
  bool report_file_open = false;
  std::string report_file_name;  // also the default text of the file-name entry
  std::string report_title;
  bool report_abort = false;
  std::string expanded_file_spec;  // the last expansion EnterFileName made
  bool documentation_mode = false;
  std::string documentation_file_spec;
};

}  // namespace reports
