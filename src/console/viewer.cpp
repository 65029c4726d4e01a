// The text-file viewer. Indexing reads the file in blocks of a megabyte,
// finds every CR LF of a block in one pass and walks them from line start to
// line start; the view reads its 24 lines at their starts on every key, 24
// small reads.
#include "console/viewer.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>
#if defined(__x86_64__) && defined(__GNUC__)
#include <cpuid.h>
#include <immintrin.h>
#endif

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

namespace {

// The line ends among bytes[first, n) (FindLineEnds), one CR at a time.
size_t FindLineEndsFrom(const uint8_t* bytes, size_t n, size_t first, uint32_t* ends) {
  if (n < 2) return 0;
  uint32_t* out = ends;
  const size_t last = n - 1;  // a CR in the last byte has no LF after it
  size_t i = first;
  while (i < last) {
    const void* cr = std::memchr(bytes + i, '\r', last - i);
    if (cr == nullptr) break;
    i = size_t(static_cast<const uint8_t*>(cr) - bytes);
    if (bytes[i + 1] == '\n') *out++ = uint32_t(i);
    ++i;
  }
  return size_t(out - ends);
}

size_t FindLineEndsByCr(const uint8_t* bytes, size_t n, uint32_t* ends) {
  return FindLineEndsFrom(bytes, n, 0, ends);
}

#if defined(__x86_64__) && defined(__GNUC__)
// The vectorised ways take 64 bytes at a time, each byte compared as it is
// (a CR?) and one byte on (an LF after it?), while the byte after the 64 is
// among the n, and put out the offsets of the pairs found; the last bytes go
// one CR at a time.

// The offsets of the count set bits of bits, plus base, from out on. The
// first kSure are written whatever count is (into the slack of FindLineEnds),
// so that the usual 64 bytes of a report, with a line end or two, take no
// branch that guesses wrong. Inlined into each way, and made with its
// instructions.
template <int kSure>
[[gnu::always_inline]] inline uint32_t* PutEnds(uint64_t bits, int count, uint32_t base,
                                                uint32_t* out) {
  constexpr uint64_t kTop = uint64_t(1) << 63;  // counting zeros never meets a 0: one instruction
  for (int k = 0; k < kSure; ++k) {
    out[k] = base + uint32_t(std::countr_zero(bits | kTop));
    bits &= bits - 1;
  }
  for (int k = kSure; k < count; ++k) {
    out[k] = base + uint32_t(std::countr_zero(bits | kTop));
    bits &= bits - 1;
  }
  return out + count;
}

// SSE2, which every x86-64 has: 16 bytes a compare.
size_t FindLineEndsSse2(const uint8_t* bytes, size_t n, uint32_t* ends) {
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i zero = _mm_setzero_si128();
  const auto pairs16 = [&](const uint8_t* p) {  // 0 or -1 a byte
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
    return _mm_and_si128(_mm_cmpeq_epi8(here, cr), _mm_cmpeq_epi8(next, lf));
  };
  const auto bits16 = [](__m128i pairs) { return uint64_t(uint32_t(_mm_movemask_epi8(pairs))); };
  uint32_t* out = ends;
  size_t i = 0;
  for (; i + 65 <= n; i += 64) {
    const uint8_t* p = bytes + i;
    const __m128i a = pairs16(p), b = pairs16(p + 16), c = pairs16(p + 32), d = pairs16(p + 48);
    const uint64_t bits = bits16(a) | bits16(b) << 16 | bits16(c) << 32 | bits16(d) << 48;
    // Their number, without popcnt: the bytes of -(a + b + c + d) added up.
    const __m128i sums = _mm_sad_epu8(
        _mm_sub_epi8(zero, _mm_add_epi8(_mm_add_epi8(a, b), _mm_add_epi8(c, d))), zero);
    const int count = _mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4);
    out = PutEnds<2>(bits, count, uint32_t(i), out);
  }
  return size_t(out - ends) + FindLineEndsFrom(bytes, n, i, out);
}

// AVX2 with popcnt and tzcnt: 32 bytes a compare, where the machine has them.
__attribute__((target("avx2,bmi,popcnt"))) size_t FindLineEndsAvx2(const uint8_t* bytes, size_t n,
                                                                   uint32_t* ends) {
  const __m256i cr = _mm256_set1_epi8('\r');
  const __m256i lf = _mm256_set1_epi8('\n');
  uint32_t* out = ends;
  size_t i = 0;
  for (; i + 65 <= n; i += 64) {
    const uint8_t* p = bytes + i;
    const __m256i here0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i next0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 1));
    const __m256i here1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
    const __m256i next1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 33));
    const __m256i pairs0 =
        _mm256_and_si256(_mm256_cmpeq_epi8(here0, cr), _mm256_cmpeq_epi8(next0, lf));
    const __m256i pairs1 =
        _mm256_and_si256(_mm256_cmpeq_epi8(here1, cr), _mm256_cmpeq_epi8(next1, lf));
    const uint64_t bits = uint64_t(uint32_t(_mm256_movemask_epi8(pairs0))) |
                          uint64_t(uint32_t(_mm256_movemask_epi8(pairs1))) << 32;
    out = PutEnds<2>(bits, std::popcount(bits), uint32_t(i), out);
  }
  return size_t(out - ends) + FindLineEndsFrom(bytes, n, i, out);
}
#endif

#if defined(__x86_64__) && defined(__GNUC__)
// Whether the processor has AVX2, BMI and POPCNT and the system keeps the
// AVX registers. Asked of the processor itself, when a file is first
// indexed: the compiler's own test of the processor runs at every start of
// the program, and in a virtual machine each question costs tens of
// microseconds.
bool HasAvx2() {
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (!__get_cpuid(1, &a, &b, &c, &d)) return false;
  if (!(c & bit_POPCNT) || !(c & bit_OSXSAVE) || !(c & bit_AVX)) return false;
  unsigned xcr0 = 0, high = 0;
  __asm__("xgetbv" : "=a"(xcr0), "=d"(high) : "c"(0));
  if ((xcr0 & 6) != 6) return false;  // the SSE and AVX state kept
  if (!__get_cpuid_count(7, 0, &a, &b, &c, &d)) return false;
  return (b & bit_AVX2) && (b & bit_BMI);
}
#endif

}  // namespace

// The ways this machine has, the fastest first.
std::vector<LineEndFinder> LineEndFinders() {
  std::vector<LineEndFinder> ways;
#if defined(__x86_64__) && defined(__GNUC__)
  if (HasAvx2()) ways.push_back({"AVX2", FindLineEndsAvx2});
  ways.push_back({"SSE2", FindLineEndsSse2});
#endif
  ways.push_back({"one CR at a time", FindLineEndsByCr});
  return ways;
}

size_t FindLineEnds(const uint8_t* bytes, size_t n, uint32_t* ends) {
  static const LineEndFinder::Find find = LineEndFinders().front().find;
  return find(bytes, n, ends);
}

namespace {

// The lines of bytes[0, n) that start at off or after with a longest line
// and its CR LF still among the n, cut as CutLine cuts them: each at the
// first CR LF within kViewLineWidth of its start, else at the width. ends
// are the count line ends of the n bytes (FindLineEnds) and one more past
// them all. The starts, plus base, go on starts; the offset of the next line
// is returned, or text_ended is set at an end-of-file mark.
size_t IndexEnds(const uint8_t* bytes, size_t n, const uint32_t* ends, size_t count, size_t off,
                 uint64_t base, LineStarts& starts, bool& text_ended) {
  const size_t last_start = n - kLook;
  const uint32_t* end = std::lower_bound(ends, ends + count, off);  // the first at off or after
  while (off <= last_start) {
    starts.push_back(base + off);
    if (bytes[off] == kEndOfFileMark) {
      text_ended = true;
      break;
    }
    if (*end - off <= size_t(kViewLineWidth)) {
      off = *end + 2;
      ++end;  // its LF is no CR: the next end is at off or after
    } else {
      off += size_t(kViewLineWidth);  // the end is still at off or after
    }
  }
  return off;
}

}  // namespace

void IndexLines(const host::File& f, LineIndex& index) {
  index.starts.clear();
  index.read_error = false;
  std::vector<uint8_t> buf(kBlock + kLook);
  // buf's line ends (FindLineEnds), one past them, and the slack; written
  // no further than a block has line ends.
  const auto ends = std::make_unique_for_overwrite<uint32_t[]>(buf.size() / 2 + kLineEndsSlack + 1);
  uint64_t buf_pos = 0;  // file offset of buf[0]
  size_t have = 0;       // bytes held in buf
  bool file_ended = false;
  uint64_t pos = 0;
  size_t count = 0;  // of ends
  for (;;) {
    size_t off = size_t(pos - buf_pos);
    // The blocks are read where and when a CutLine at every line start would
    // need them, so a read error stops the index at the same line.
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
      count = FindLineEnds(buf.data(), have, ends.get());
      ends[count] = UINT32_MAX;  // farther than any line reaches
    }
    if (have - off >= kLook) {
      bool text_ended = false;
      off = IndexEnds(buf.data(), have, ends.get(), count, off, buf_pos, index.starts, text_ended);
      if (text_ended) return;
      pos = buf_pos + off;
      continue;
    }
    // The last bytes of the file, fewer than a longest line.
    const LineCut cut = CutLine(buf.data() + off, have - off);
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
