// The report writer: text is gathered in the channel with its print
// position and handed to the file or printer 64 KiB at a time.
#include "reports/report_writer.h"

#include <algorithm>
#include <charconv>

#include "console/format.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "console/window.h"
#include "dialogs/report_output.h"

namespace reports {
ReportWriter::ReportWriter(Program& p) : p_(p), ch_(p.report.channel) {
  const bool outermost = ch_.writers == 0;
  ++ch_.writers;
  if (outermost) {
    ch_.failed = false;
    std::string error;
    if (!ConnectReportChannel(p_.report, error)) Fail(error);
  }
  if (outermost) {
    ch_.flush_at = ch_.state == ChannelState::kReportFile ? kFirstFileFlushSize : kPrinterFlushSize;
    ch_.handed = 0;
    // Room for what waits up to a flush, taken once: grown step by step, the
    // text would be copied twice over and fill twice the memory.
    ch_.pending.reserve(ch_.flush_at + ch_.flush_at / 16);
  }
}

ReportWriter::ReportWriter(Program& p, ReportChannel& section, SectionOnly)
    : p_(p), ch_(section), section_(true) {
  ch_.flush_at = ~size_t(0);
}

ReportWriter::~ReportWriter() {
  Finish();
}

bool ReportWriter::Finish() {
  if (finished_) return !ch_.failed;
  finished_ = true;
  if (section_) return true;
  // A writer that joined another leaves what waits to the outermost (every
  // write hands on what has grown large): a loop over the portfolio writes
  // its report a megabyte a write, not one write a security.
  if (--ch_.writers > 0) return !ch_.failed;
  std::string error;
  if (!ch_.failed && !FlushReportChannel(p_.report, error)) Fail(error);
  if (!ch_.failed && !EndPrinterJob(p_.report, error)) Fail(error);
  return !ch_.failed;
}

bool ReportWriter::Failed() const {
  return ch_.failed;
}

bool ReportWriter::ShouldStop() {
  uint8_t ch = 0;
  return ch_.failed || (console::KeyLook(p_.con, ch) && ch == console::kEsc);
}

bool ReportWriter::ToPrinter() const {
  return p_.report.printer_kind == PrinterKind::kPhysicalPrinter;
}

int ReportWriter::Column() const {
  return ch_.position;
}

void ReportWriter::EmitLong(std::string_view text) {
  if (ch_.failed) return;
  while (!text.empty()) {
    if (ch_.position > kReportLineWidth) {  // the line goes on on the next
      ch_.pending += "\r\n";
      ch_.position = 1;
    }
    const size_t room = size_t(kReportLineWidth + 1 - ch_.position);
    const size_t take = std::min(room, text.size());
    ch_.pending.append(text.substr(0, take));
    ch_.position += int(take);
    text.remove_prefix(take);
  }
  FlushIfLarge();
}

// The number is formatted at the end of the waiting output; one that would
// run past the line's end is taken back and placed as any other text.
void ReportWriter::EmitNumber(const console::Picture& picture, double x, bool trimmed,
                              size_t room) {
  if (ch_.failed) return;
  std::string& out = ch_.pending;
  const size_t start = out.size();
  if (room == kAnyRoom) {
    console::AppendPicture(out, picture, x, trimmed);
  } else {
    console::AppendFitted(out, picture, x, room, trimmed);
  }
  Placed(start);
}

// What was appended to the waiting output from start on takes its columns;
// text that would run past the line's end is taken back and placed as any
// other text.
void ReportWriter::Placed(size_t start) {
  std::string& out = ch_.pending;
  const size_t n = out.size() - start;
  if (size_t(ch_.position) + n <= size_t(kReportLineWidth) + 1) {
    ch_.position += int(n);
    FlushIfLarge();
    return;
  }
  const std::string text = out.substr(start);
  out.resize(start);
  Emit(text);
}

void ReportWriter::Raw(std::string_view bytes) {
  if (ch_.failed) return;
  ch_.pending.append(bytes);
  FlushIfLarge();
}

void ReportWriter::FlushIfLarge() {
  if (ch_.pending.size() < ch_.flush_at) return;
  ch_.handed += ch_.pending.size();
  std::string error;
  if (!FlushReportChannel(p_.report, error)) Fail(error);
  if (ch_.state == ChannelState::kReportFile && ch_.flush_at < kFileFlushSize &&
      ch_.handed >= kFirstFileFlushesUpTo) {
    ch_.flush_at = kFileFlushSize;
    ch_.pending.reserve(ch_.flush_at + ch_.flush_at / 16);
  }
}

ReportWriter& ReportWriter::Number(const console::Picture& picture, double x) {
  EmitNumber(picture, x, false);
  return *this;
}

ReportWriter& ReportWriter::FormatNumber(const console::Picture& picture, double x) {
  EmitNumber(picture, x, true);
  return *this;
}

// A date that fits the line is written in place at the end of the waiting
// output.
ReportWriter& ReportWriter::Date(store::PackedDate d) {
  constexpr size_t kLength = 10;
  if (Fits(kLength)) {
    std::string& out = ch_.pending;
    const size_t start = out.size();
    out.resize(start + kLength);
    console::FormatDateTo(d, out.data() + start);
    ch_.position += int(kLength);
    return *this;
  }
  char text[kLength];
  console::FormatDateTo(d, text);
  EmitLong(std::string_view(text, kLength));
  return *this;
}

// An integer is written in place at the end of the waiting output, as a
// number is.
ReportWriter& ReportWriter::Integer(long long n) {
  if (ch_.failed) return *this;
  constexpr size_t kLongest = 21;  // the blank, a minus and 19 digits
  std::string& out = ch_.pending;
  const size_t start = out.size();
  out.resize(start + kLongest);
  char* const text = out.data() + start;
  text[0] = ' ';
  const size_t len = size_t(std::to_chars(text + 1, text + kLongest, n).ptr - text);
  out.resize(start + len);
  Placed(start);
  return *this;
}

ReportWriter& ReportWriter::Repeat(int column, char ch, int count) {
  At(column);
  if (count > 0) EmitRepeated(ch, size_t(count));
  return *this;
}

ReportWriter& ReportWriter::Blanks(int count) {
  if (count > 0) EmitRepeated(' ', size_t(count));
  return *this;
}

ReportWriter& ReportWriter::Centred(std::string_view title) {
  return Text(40 - int(title.size()) / 2, title);
}

ReportWriter& ReportWriter::EmptyLine() {
  if (ch_.position > 1) EndLine();
  return EndLine();
}

ReportWriter& ReportWriter::NormalPitch() {
  Raw(p_.report.normal_pitch);
  return *this;
}

ReportWriter& ReportWriter::CompressedPitch() {
  Raw(p_.report.compressed_pitch);
  return *this;
}

ReportWriter& ReportWriter::PageEject() {
  if (ToPrinter()) {
    Raw(p_.report.page_eject);
  } else {
    // In a report file the separator is a line of its own, never the end
    // of the line before it.
    if (ch_.position > 1) EndLine();
    Emit(p_.report.page_eject);
  }
  return *this;
}

ReportWriter& ReportWriter::Section(std::string_view bytes, int position) {
  if (ch_.failed) return *this;
  ch_.pending.append(bytes);
  ch_.position = position;
  FlushIfLarge();
  return *this;
}

ReportWriter& ReportWriter::PrintScreen(const host::ScreenImage& image) {
  if (ch_.failed) return *this;
  std::string error;
  if (ch_.state == ChannelState::kPrinter) {
    // The service prints straight to the printer, after what waits before it.
    if (!FlushReportChannel(p_.report, error) || !host::PrintScreen(ch_.printer, image, error)) {
      Fail(error);
      return *this;
    }
  } else {
    Raw(host::PrintScreenText(image));
  }
  ch_.position = 1;
  return *this;
}

// The report ends here: the user is told what failed and why; the data
// files were never part of the output, so they are as they were.
void ReportWriter::Fail(const std::string& reason) {
  if (ch_.failed) return;
  ch_.failed = true;
  ch_.pending.clear();
  ch_.position = 1;
  p_.report.report_abort = true;
  const bool printer = ch_.state == ChannelState::kPrinter;
  const std::string target = ReportTargetText(p_.report);
  if (printer) {
    std::string ignored;  // connected again when the next report starts
    host::PrinterClose(ch_.printer, ignored);
  }

  console::Console& c = p_.con;
  std::string why = reason.empty() ? "the output was refused" : reason;
  if (why[0] >= 'a' && why[0] <= 'z') why[0] = char(why[0] - 'a' + 'A');
  c.screen.window_title = "PRINTING STOPPED";
  console::ShowFrame(c, console::kWarningFrame);
  console::SetNormalColours(c);
  console::PrintAt(c, 8, 10,
                   printer ? "The report could not be written to the printer:"
                           : "The report could not be written to the report file:");
  console::PrintAt(c, 9, 12, target.substr(0, 64));
  console::PrintAt(c, 11, 10, why.substr(0, 66));
  console::PrintAt(c, 13, 10, "The report stops here.  The stock and log files are not affected.");
  console::SetColours(c, c.screen.colours.prompt);
  console::PrintAt(c, 18, 29, "Hit any key to continue.");
  console::SetNormalColours(c);
  console::Beep(c);
  console::WaitKey(c);
}

}  // namespace reports
