// The text-file viewer. Indexing reads the file in blocks of a megabyte and
// cuts the lines out of memory; the view reads its 24 lines at their starts
// on every key, 24 small reads.
#include "console/viewer.h"

#include <algorithm>
#include <cstring>

#include "console/format.h"
#include "console/keyboard.h"
#include "console/window.h"

namespace console {

namespace {

constexpr size_t kLook = size_t(kViewLineWidth) + 2;  // a longest line and its CR LF
constexpr size_t kBlock = size_t(1) << 20;
constexpr uint8_t kEndOfFileMark = 26;

constexpr int16_t kCodeEsc = kEsc;
constexpr int16_t kCodeUp = -host::kScanUp;
constexpr int16_t kCodeDown = -host::kScanDown;
constexpr int16_t kCodeLeft = -host::kScanLeft;
constexpr int16_t kCodeRight = -host::kScanRight;
constexpr int16_t kCodePgUp = -host::kScanPgUp;
constexpr int16_t kCodePgDn = -host::kScanPgDn;
constexpr int16_t kCodeHome = -host::kScanHome;
constexpr int16_t kCodeEnd = -host::kScanEnd;

void ShowMessage(Console& c, const std::string& message) {
  c.screen.window_title = "ERROR!!!";
  DrawWindow(c, 3, 5, 10, 76, 1, c.screen.colours.prompt);
  SetColours(c, c.screen.colours.status);
  PrintAt(c, 6, 40 - int(message.size()) / 2, message);
  PrintIn(c, c.screen.colours.prompt, 10, 29, "Hit any key to continue.");
  Beep(c);
  WaitKey(c);
}

void ShowAdvisory(Console& c, ViewerLinks& links) {
  SetNormalColours(c);
  ClearScreen(c);
  DrawWindow(c, 3, 5, 10, 76, 1, c.screen.colours.prompt);
  if (links.documentation_mode) {
    PrintIn(c, c.screen.colours.prompt, 2, 5, "[DOCUMENTATION VIEWING ADVISORY]");
    const std::string& last = *links.documentation_file_spec;
    *links.report_file_name = last.empty() ? "TAVREL.DOC" : last;
    PrintAt(c, 4, 19, "You can only read the file TAVREL.DOC here.");
  } else {
    PrintIn(c, c.screen.colours.prompt, 2, 5, "[FILE VIEWING ADVISORY]");
    PrintAt(c, 4, 16, "You can view reports printed to a DOS file here.");
  }
}

void ShowPatience(Console& c) {
  DrawWindow(c, 19, 10, 24, 71, 0, c.screen.colours.prompt);
  PrintIn(c, c.screen.colours.status, 19, 19, "Patience.  Reading the file takes a minute.");
  SetNormalColours(c);
  MoveCursor(c, 24, 25);
  BlankColumns(c, 25, 79);
  Present(c);
}

// The index stopped at a read error: said, then the lines read are shown.
void ShowReadError(Console& c, size_t lines) {
  c.screen.window_title = "READ ERROR";
  DrawWindow(c, 19, 10, 24, 71, 1, c.screen.colours.prompt);
  SetNormalColours(c);
  PrintAt(c, 20, 13, "The file cannot be read past line" + IntegerText(long(lines)) + ".");
  PrintAt(c, 21, 13, "The lines before it are shown.");
  PrintIn(c, c.screen.colours.prompt, 23, 29, "Hit any key to continue.");
  Beep(c);
  WaitKey(c);
}

}  // namespace

LineCut CutLine(const uint8_t* bytes, size_t n) {
  if (n == 0 || bytes[0] == kEndOfFileMark) return LineCut{0, 0, true};
  const size_t cr_limit = std::min(n - 1, size_t(kViewLineWidth) + 1);  // CR and LF both inside
  // The first CR among the first cr_limit bytes that has its LF after it.
  size_t i = 0;
  while (i < cr_limit) {
    const void* cr = std::memchr(bytes + i, '\r', cr_limit - i);
    if (cr == nullptr) break;
    i = size_t(static_cast<const uint8_t*>(cr) - bytes);
    if (bytes[i + 1] == '\n') return LineCut{i, i + 2, false};
    ++i;
  }
  if (n <= size_t(kViewLineWidth)) return LineCut{n, n, true};
  return LineCut{size_t(kViewLineWidth), size_t(kViewLineWidth), false};
}

void IndexLines(const host::File& f, LineIndex& index) {
  index.starts.clear();
  index.read_error = false;
  std::vector<uint8_t> buf(kBlock + kLook);
  uint64_t buf_pos = 0;  // file offset of buf[0]
  size_t have = 0;       // bytes held in buf
  bool file_ended = false;
  uint64_t pos = 0;
  for (;;) {
    size_t off = size_t(pos - buf_pos);
    if (!file_ended && have - off < kLook) {
      std::memmove(buf.data(), buf.data() + off, have - off);
      have -= off;
      buf_pos = pos;
      off = 0;
      size_t got = 0;
      const size_t want = buf.size() - have;
      if (!host::FileReadSome(f, buf_pos + have, buf.data() + have, want, got)) {
        index.read_error = true;
        return;
      }
      have += got;
      file_ended = got < want;
    }
    const LineCut cut = CutLine(buf.data() + off, std::min(kLook, have - off));
    index.starts.push_back(pos);
    if (cut.last) return;
    pos += cut.consumed;
  }
}

std::string ReadViewLine(const host::File& f, uint64_t start) {
  uint8_t bytes[kLook];
  size_t got = 0;
  if (!host::FileReadSome(f, start, bytes, kLook, got)) return std::string();
  const LineCut cut = CutLine(bytes, got);
  return std::string(reinterpret_cast<const char*>(bytes), cut.length);
}

std::string ViewerHeader(const ViewState& v) {
  std::string h = "   Use HOME END PgUP PgDN \x18 \x19 \x1A \x1B  ESCAPE to quit.  ";
  const double share = v.line_count == 0 ? 0 : double(v.top) / double(v.line_count) * 100;
  h += FormatPicture("###_%", share);
  h += " " + IntegerText(v.top) + IntegerText(v.line_count);
  if (v.start_column >= 2) h += " +" + IntegerText(v.start_column - 1);
  h.resize(80, ' ');
  return h;
}

bool ViewKey(ViewState& v, int16_t key_code) {
  const int64_t last = std::max<int64_t>(v.line_count, 1);
  switch (key_code) {
    case kCodeEsc:
      return false;
    case kCodeUp:
      v.top = std::max<int64_t>(v.top - 1, 1);
      break;
    case kCodeDown:
      v.top = std::min(v.top + 1, last);
      break;
    case kCodeRight:
      v.start_column = std::min(v.start_column + 20, 81);
      break;
    case kCodeLeft:
      v.start_column = std::max(v.start_column - 20, 1);
      break;
    case kCodePgUp:
      v.top = std::max<int64_t>(v.top - kViewRows, 1);
      break;
    case kCodePgDn:
      v.top = std::max<int64_t>(std::min(v.top + kViewRows, last), 1);
      break;
    case kCodeHome:
      v.top = 1;
      v.start_column = 1;
      break;
    case kCodeEnd:
      v.top = v.line_count <= kViewRows ? 1 : v.line_count - (kViewRows - 1);
      break;
    default:
      break;
  }
  return true;
}

void ShowTextFile(Console& c, const host::File& f, const LineIndex& index) {
  SetNormalColours(c);
  ClearScreen(c);
  CursorOff(c);
  ViewState v;
  v.line_count = int64_t(index.starts.size());
  for (;;) {
    SetColours(c, c.screen.colours.background, c.screen.colours.normal);
    PrintAt(c, 1, 1, ViewerHeader(v));
    SetNormalColours(c);
    for (int row = 0; row < kViewRows; ++row) {
      const int64_t line = v.top + row;
      std::string text;
      if (line <= v.line_count) text = ReadViewLine(f, index.starts[size_t(line - 1)]);
      text.resize(size_t(kViewLineWidth) + 1, ' ');
      WriteKeep(c, row + 2, 1, std::string_view(text).substr(size_t(v.start_column - 1), 80));
    }
    int16_t code;
    do {
      code = KeyCode(KeyWait(c));
    } while (code == 0);
    if (!ViewKey(v, code)) {
      c.keys.abort = true;
      return;
    }
  }
}

void ViewTextFile(Console& c, ViewerLinks& links) {
  std::string& name = *links.report_file_name;
  const std::string saved = name;
  const bool doc = links.documentation_mode;
  for (;;) {
    ShowAdvisory(c, links);
    int16_t status = 7;
    if (!links.enter_file_name(status)) {
      name = saved;
      return;
    }
    SetColours(c, c.screen.colours.status);
    std::string message;
    std::string path;
    if (status != 0) {
      message = status == -10   ? "The File Extension Must Be .RPT"
                : status == -15 ? "You can only read TAVREL.DOC!"
                                : "Unacceptable File Specification";
    } else if (!links.locate_file(path)) {
      message = "That File Does Not Exist!";
    } else {
      // The report file may be the one the reports append to.
      if (!doc) links.close_report_channel();
      host::File f;
      uint64_t size = 0;
      bool viewed = false;
      if (!host::FileOpen(f, path, host::OpenMode::kReadOnly) || !host::FileSize(f, size)) {
        message = "That File Cannot Be Read!";
      } else if (size == 0) {
        message = "That File Is Empty!";
      } else {
        ShowPatience(c);
        LineIndex index;
        IndexLines(f, index);
        if (index.starts.empty()) {
          message = "That File Cannot Be Read!";
        } else {
          if (index.read_error) ShowReadError(c, index.starts.size());
          ShowTextFile(c, f, index);
          viewed = true;
        }
      }
      host::FileClose(f);
      if (!doc) links.reopen_report_channel();
      name = saved;
      if (viewed) return;
    }
    ShowMessage(c, message);
    name = saved;
  }
}

}  // namespace console
