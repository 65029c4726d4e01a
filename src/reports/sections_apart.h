// The reports that go over the whole portfolio and write, for each security,
// text that depends on its record and its logs alone (the complete files,
// the histories of all securities): on a report file each security's section
// is made apart on a few helper threads and written here in order.
// Invariant: the report file gets the same bytes, the screen the same
// counter, ESCAPE is looked for before each security, and the store and the
// report title are left as the loop on the program's own thread leaves
// them. A security whose log file is not there to be read as it stands is
// done that ordinary way, with its messages.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/parallel.h"
#include "program.h"
#include "reports/report_writer.h"

namespace reports {

// One security's part of the report, made on a helper thread.
struct SecuritySection {
  std::vector<uint8_t> bytes;  // the records of its log file, as read
  int32_t logs = 0;            // the logs to list, as store::LogsToRead counts them
  ReportChannel made;          // the text, gathered by a section writer
  store::LogRecord last_log;   // the last log read: the current log record it leaves
  std::string title;           // the report title it leaves; empty: none
};

// For a helper: reads the log file of r into section (as the program's own
// thread would open it; see host::ReadDataFileStart) and counts its logs;
// clears the text. False when the file is not there to be read as it stands.
bool ReadSectionLogs(Program& p, const store::StockRecord& r, SecuritySection& section);
// Log j (from 1) of what ReadSectionLogs read.
void SectionLog(const SecuritySection& section, int32_t j, store::LogRecord& l);

struct SectionsOfAll {
  // On a helper: the section of r, through ReadSectionLogs and a writer made
  // with ReportWriter::SectionOnly into section.made; false: the ordinary
  // way for it. Reads nothing of the program but what stays unchanged while
  // the report runs (the report's control strings, the printer kind, the
  // tables, whether the run is read only).
  std::function<bool(const store::StockRecord& r, SecuritySection& section)> make;
  // On the program's own thread, the security selected as the current one:
  // its part the ordinary way, joined to the report's writer.
  std::function<void()> ordinary;
};

enum class SectionsEnd {
  kNotApart,  // not work for helpers: nothing has been done
  kDone,      // every security looked at
  kStopped,   // ESCAPE, or the report failed, before a security
};

// The loop over every security of the portfolio: the PRINTING counter at
// each, a stop when ShouldStop says so, a security whose symbol names no log
// file passed over, any other one's section; at the end, unless stopped or
// failed, the line that says how many were left out, with its eject. Not
// apart (kNotApart, nothing done) on a printer, for fewer securities than
// are worth the helpers, inside an action, or while a test watches the file
// layer.
SectionsEnd PrintSectionsApart(Program& p, ReportWriter& w, const SectionsOfAll& how);

// A long listing on a report file, its lines made apart on helper threads a
// chunk at a time and written here in order. A line depends on what the
// caller keeps for it (and, for a running total, on what prepare puts in its
// chunk) but never on the line before, except through the print position it
// leaves, which each chunk learns by making the line before its first and
// dropping its text.
inline constexpr size_t kChunkLines = 512;

// A chunk's text, line by line. A caller's chunk type derives from it to
// keep what prepare gives its lines.
struct LinesChunk {
  size_t first = 0, end = 0;  // its lines
  bool made = false;          // false: no room was to be had; its lines are made here
  ReportChannel text;
  std::vector<uint32_t> ends;  // where each line's bytes end in text.pending
  std::vector<int> positions;  // the print position after each line
};

// The helpers worth a listing of `lines` lines written by w: 0 (the lines
// are then written the ordinary way) on a printer, for a report that failed,
// inside an action, or for a short listing.
size_t ListingHelpers(Program& p, const ReportWriter& w, size_t lines);

// The lines 0 .. lines - 1 of the listing. On the calling thread:
// prepare(chunk) in chunk order before a chunk is given out (chunk.first,
// chunk.end: its lines); before(i) before line i is written (false: the
// listing stops there; kStopped); ordinary(i) writes line i into w when its
// chunk could not be made; after(i) once line i is written. On a helper:
// line(cw, i, chunk, primer) writes line i into the chunk's writer cw, in
// order within the chunk, primer true for the line before the chunk's
// first. before, ordinary and after see every line in order, as the
// ordinary loop would.
template <class Chunk, class Prepare, class Line, class Before, class Ordinary, class After>
SectionsEnd WriteLinesApart(Program& p, ReportWriter& w, size_t lines, size_t helpers,
                            Prepare prepare, Line line, Before before, Ordinary ordinary,
                            After after) {
  const size_t chunks = (lines + kChunkLines - 1) / kChunkLines;
  const int start_position = w.Column();
  auto give = [&](size_t c, Chunk& chunk) -> uint64_t {
    chunk.first = c * kChunkLines;
    chunk.end = std::min(lines, chunk.first + kChunkLines);
    prepare(chunk);
    return 1;
  };
  auto make = [&](size_t, Chunk& chunk) {
    chunk.made = false;
    try {
      chunk.text.pending.clear();
      chunk.text.failed = false;
      chunk.text.position = start_position;
      chunk.ends.clear();
      chunk.positions.clear();
      ReportWriter cw(p, chunk.text, ReportWriter::SectionOnly{});
      if (chunk.first > 0) {
        line(cw, chunk.first - 1, chunk, true);
        chunk.text.pending.clear();
      }
      for (size_t i = chunk.first; i < chunk.end; ++i) {
        line(cw, i, chunk, false);
        chunk.ends.push_back(uint32_t(chunk.text.pending.size()));
        chunk.positions.push_back(chunk.text.position);
      }
      chunk.made = true;
    } catch (...) {
      chunk.made = false;
    }
  };
  bool stopped = false;
  auto take = [&](size_t, Chunk& chunk) {
    const std::string_view text = chunk.text.pending;
    uint32_t from = 0;
    for (size_t i = chunk.first; i < chunk.end; ++i) {
      if (!before(i)) {
        stopped = true;
        return false;
      }
      if (chunk.made) {
        const size_t k = i - chunk.first;
        w.Section(text.substr(from, chunk.ends[k] - from), chunk.positions[k]);
        from = chunk.ends[k];
      } else {
        ordinary(i);
      }
      after(i);
    }
    return true;
  };
  host::MakeAheadInOrder<Chunk>(chunks, helpers, 16, 16, give, make, take);
  return stopped ? SectionsEnd::kStopped : SectionsEnd::kDone;
}

}  // namespace reports
