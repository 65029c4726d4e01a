// ReportWriter: the report line model on the report channel (the page model
// is the Pager's, reports/pager.h).
// Items are placed at 1-based columns of a line (padded with blanks, or on
// the next line when the print position is already past the column); a line
// longer than 160 characters goes on on the next; lines end with CR LF.
// Invariant: once a write has failed the writer writes nothing more, the
// report-abort flag is set and the user has been told on the screen.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

#include "console/format.h"
#include "host/host.h"
#include "program.h"
#include "store/records.h"

namespace reports {

// One report's (or one printed copy's) output. Every call returns the writer,
// so a report reads as its description:
//
//   ReportWriter w(p);
//   w.NormalPitch().EndLine();
//   w.Centred(p.report.report_title).EndLine();
//   w.Text(2, name).Number(33, "#########.####", shares).EndLine();
//
// What is written waits in the channel and reaches the file or printer in
// large pieces and at the end. A failed write (disk full, printer gone, a
// printer command that stopped or failed) ends the report: the message is
// shown at once, Failed() and ShouldStop() say so, and every later call does
// nothing, so a report that goes on computing writes nothing more. A writer
// made while another is at work on the channel joins it; a "|command"
// printer takes the output of the outermost writer as one print job.
class ReportWriter {
 public:
  // The waiting output is handed on when it reaches this size: a report
  // file takes its first megabytes 128 KB a write, so that a short report
  // reuses a few pages of memory (memory the program has not touched yet
  // costs more to fill than the writes), then a megabyte a write (each write
  // of a file also updates its times, which the file system journals, so
  // the writes of a long report are made few); a printer, which may take its
  // time, 64 KB a write, so that ESCAPE is looked at between them.
  static constexpr size_t kFirstFileFlushSize = 128 * 1024;
  static constexpr uint64_t kFirstFileFlushesUpTo = 4 * 1024 * 1024;
  static constexpr size_t kFileFlushSize = 1024 * 1024;
  static constexpr size_t kPrinterFlushSize = 64 * 1024;

  explicit ReportWriter(Program& p);
  // A writer of one section of a report made apart, on a helper thread: its
  // output gathers in `section` alone, the line model starting at column 1,
  // and is never handed on: nothing is flushed, nothing can fail, no key is
  // looked at, and of the program only the report's control strings and
  // printer kind are read. The report's own writer takes it with Section.
  struct SectionOnly {};
  ReportWriter(Program& p, ReportChannel& section, SectionOnly);
  ~ReportWriter();  // Finish()
  ReportWriter(const ReportWriter&) = delete;
  ReportWriter& operator=(const ReportWriter&) = delete;

  // The line model. A column is 1 to 160.
  ReportWriter& At(int column) {
    column = std::clamp(column, 1, kReportLineWidth);
    if (ch_.position > column) EndLine();
    if (ch_.position < column) EmitRepeated(' ', size_t(column - ch_.position));
    return *this;
  }
  ReportWriter& Text(std::string_view text) {
    Emit(text);
    return *this;
  }
  ReportWriter& Text(int column, std::string_view text) { return At(column).Text(text); }
  // A number in its picture at the picture's full width, right-aligned. The
  // picture is compiled where it is written (console::Picture) and the text
  // is formatted straight into the channel.
  ReportWriter& Number(const console::Picture& picture, double x);
  ReportWriter& Number(int column, const console::Picture& picture, double x) {
    return At(column).Number(picture, x);
  }
  // A number through FormatNumber: its picture without the leading blanks.
  ReportWriter& FormatNumber(const console::Picture& picture, double x);
  ReportWriter& FormatNumber(int column, const console::Picture& picture, double x) {
    return At(column).FormatNumber(picture, x);
  }
  // A date as "MM/DD/YYYY" (console::FormatDate).
  // A number made to fit `room` characters (console::FitNumber).
  ReportWriter& Fitted(int column, const console::Picture& picture, double x, size_t room) {
    At(column).EmitNumber(picture, x, false, room);
    return *this;
  }
  ReportWriter& Date(store::PackedDate d);
  ReportWriter& Date(int column, store::PackedDate d) { return At(column).Date(d); }
  // An integer without a picture: one blank, then its digits.
  ReportWriter& Integer(long long n);
  ReportWriter& Integer(int column, long long n) { return At(column).Integer(n); }
  ReportWriter& Repeat(int column, char ch, int count);  // "twelve - at column 84"
  ReportWriter& Blanks(int count);
  // At column 40 - (length div 2), as a report title is centred on 80 columns.
  ReportWriter& Centred(std::string_view title);
  ReportWriter& EndLine() {  // CR LF, also when the line is empty
    if (ch_.failed) return *this;
    ch_.pending += "\r\n";
    ch_.position = 1;
    FlushIfLarge();
    return *this;
  }
  // An empty line: the open line (if any) is ended, then one more line end.
  ReportWriter& EmptyLine();
  // The control strings of the printer. The pitch strings take no column; a
  // printer's form feed takes none either, the report file's line of 80
  // underscores takes 80.
  ReportWriter& NormalPitch();
  ReportWriter& CompressedPitch();
  ReportWriter& PageEject();
  // What a section writer gathered, written here as it stands; the print
  // position is where the section left it. Or a part of it: its bytes and
  // the print position after them.
  ReportWriter& Section(const ReportChannel& section) {
    return Section(section.pending, section.position);
  }
  ReportWriter& Section(std::string_view bytes, int position);
  // The print-screen service: the screen's 25 text rows, CR LF after each.
  ReportWriter& PrintScreen(const host::ScreenImage& image);
  int Column() const;  // the print position

  bool ToPrinter() const;  // the target is a physical printer

  bool Failed() const;
  // Failed, or ESCAPE waiting in the keyboard (looked at, not taken).
  bool ShouldStop();
  // The outermost writer hands everything on to the file or printer and
  // ends a printer command's job; one that joined it leaves that to the
  // outermost. True when the whole report got through so far.
  // Called by the destructor; later calls only repeat the answer.
  bool Finish();

 private:
  // Characters that take columns. Text that stays within the line and
  // leaves the waiting output under the flush size is appended here; the
  // rest (a line end to make, a flush to do, a failed report) goes the long
  // way.
  void Emit(std::string_view text) {
    if (Fits(text.size())) {
      ch_.pending.append(text);
      ch_.position += int(text.size());
    } else {
      EmitLong(text);
    }
  }
  void EmitRepeated(char ch, size_t count) {
    if (Fits(count)) {
      ch_.pending.append(count, ch);
      ch_.position += int(count);
    } else if (count > 0) {
      EmitLong(std::string(count, ch));
    }
  }
  bool Fits(size_t n) const {
    return !ch_.failed && size_t(ch_.position) + n <= size_t(kReportLineWidth) + 1 &&
           ch_.pending.size() + n < ch_.flush_at;
  }
  void EmitLong(std::string_view text);
  // The number as AppendPicture writes it, or as AppendFitted when a room
  // is given.
  void EmitNumber(const console::Picture& picture, double x, bool trimmed, size_t room = kAnyRoom);
  static constexpr size_t kAnyRoom = ~size_t(0);
  void Placed(size_t start);
  void Raw(std::string_view bytes);  // printer commands, no column
  void FlushIfLarge();
  void Fail(const std::string& reason);

  Program& p_;
  ReportChannel& ch_;
  bool finished_ = false;
  bool section_ = false;
};

}  // namespace reports
