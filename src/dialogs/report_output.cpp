// The report channel over the host's file and printer layers.
#include "dialogs/report_output.h"

#include <cerrno>
#include <cstring>

#include "host/directory.h"

namespace reports {

// Changes only the description of the printer; the channel keeps its present target until one of
// the open functions is called.
void UsePrinter(ReportOutput& r, PrinterChoice choice) {
  switch (choice) {
    case PrinterChoice::kIbm:
      r.printer_kind = PrinterKind::kPhysicalPrinter;
      r.printer_name = "IBM";
      r.page_eject = "\x0C";
      r.normal_pitch = "\x12";
      r.compressed_pitch = "\x0F";
      break;
    case PrinterChoice::kHp:
      r.printer_kind = PrinterKind::kPhysicalPrinter;
      r.printer_name = "HP";
      r.page_eject = "\x0C";
      r.normal_pitch = "\x1B(s10H";
      r.compressed_pitch = "\x1B(s16.6H";
      break;
    case PrinterChoice::kDosFile:
      r.printer_kind = PrinterKind::kReportFile;
      r.printer_name = "DOS FILE";
      // In a report file a row of 80 underscores marks the page break, and the empty pitch strings
      // below keep printer control codes out of the text.
      r.page_eject = std::string(80, '_');
      r.normal_pitch.clear();
      r.compressed_pitch.clear();
      break;
  }
}

void OpenPrinterChannel(ReportOutput& r) {
  CloseReportChannel(r);
  // Set before the connection is tried and kept if that fails, because ConnectReportChannel opens
  // the printer later only in this state.
  r.channel.state = ChannelState::kPrinter;
  const std::string setting = host::PrinterSetting();
  if (!setting.empty() && setting[0] != '|') {
    std::string ignored;  // tried again, and reported, when a report starts
    host::PrinterOpen(r.channel.printer, ignored);
  }
}

bool OpenReportFileChannel(ReportOutput& r, const std::string& spec, std::string& error) {
  std::string path;
  if (!host::HostPath(spec, path)) {
    error = "the drive is not available";
    return false;
  }
  // Opened into a local first, so that a failure returns before CloseReportChannel has touched the
  // channel in use.
  host::File file;
  if (!host::FileOpen(file, path, host::OpenMode::kAppend)) {
    error = host::FileErrorText(errno);
    return false;
  }
  CloseReportChannel(r);
  // These fields are filled after the close, which would otherwise reset the state to kNone.
  r.channel.file = file;
  r.channel.file_spec = spec;
  r.channel.state = ChannelState::kReportFile;
  r.report_file_open = true;
  return true;
}

// Waiting bytes are dropped unwritten, so a caller that wants them calls FlushReportChannel first.
// The file_spec is kept, since ReopenReportChannel takes the path from it.
void CloseReportChannel(ReportOutput& r) {
  ReportChannel& ch = r.channel;
  host::FileClose(ch.file);
  std::string ignored;
  host::PrinterClose(ch.printer, ignored);
  ch.state = ChannelState::kNone;
  ch.position = 1;
  ch.pending.clear();
}

bool ReopenReportChannel(ReportOutput& r, std::string& error) {
  if (r.printer_kind == PrinterKind::kPhysicalPrinter) {
    OpenPrinterChannel(r);
    return true;
  }
  if (!r.report_file_open) return true;
  std::string spec = r.channel.file_spec;
  // The path last opened comes first, then the configured report file name, then the default name.
  if (spec.empty()) spec = r.report_file_name.empty() ? kDefaultReportFile : r.report_file_name;
  if (OpenReportFileChannel(r, spec, error)) return true;
  r.report_file_open = false;
  return false;
}

bool ConnectReportChannel(ReportOutput& r, std::string& error) {
  ReportChannel& ch = r.channel;
  switch (ch.state) {
    case ChannelState::kPrinter:
      // An open printer is used as it is; otherwise this is where a connection put off or failed
      // in OpenPrinterChannel is made, and its error reported.
      return ch.printer.IsOpen() || host::PrinterOpen(ch.printer, error);
    case ChannelState::kReportFile:
      if (ch.file.IsOpen()) return true;
      error = "the report file is not open";
      return false;
    case ChannelState::kNone:
      break;
  }
  error = "no report file or printer is open";
  return false;
}

bool FlushReportChannel(ReportOutput& r, std::string& error) {
  ReportChannel& ch = r.channel;
  // With nothing waiting the channel is not connected, so an empty flush neither starts a printer
  // nor fails for want of one.
  if (ch.pending.empty()) return true;
  bool ok = ConnectReportChannel(r, error);
  if (ok && ch.state == ChannelState::kReportFile) {
    ok = host::FileAppend(ch.file, ch.pending.data(), ch.pending.size());
    if (!ok) error = host::FileErrorText(errno);
  } else if (ok) {
    ok = host::PrinterWrite(ch.printer, ch.pending, error);
  }
  // Emptied after a failure too: the error is returned once and the next flush does not send these
  // bytes again.
  ch.pending.clear();
  return ok;
}

bool EndPrinterJob(ReportOutput& r, std::string& error) {
  ReportChannel& ch = r.channel;
  // Only a printer with a process id has a job to end; a device or file stays open. The state
  // remains kPrinter, so the next flush can connect again.
  if (ch.state != ChannelState::kPrinter || ch.printer.pid <= 0) return true;
  return host::PrinterClose(ch.printer, error);
}

std::string ReportTargetText(const ReportOutput& r) {
  if (r.channel.state == ChannelState::kReportFile) return r.channel.file_spec;
  // The setting the channel holds goes before the host's present one. With no channel open the
  // text still names LPT1.
  const std::string setting =
      r.channel.printer.setting.empty() ? host::PrinterSetting() : r.channel.printer.setting;
  return setting.empty() ? "LPT1:" : "LPT1: (" + setting + ")";
}

}  // namespace reports
