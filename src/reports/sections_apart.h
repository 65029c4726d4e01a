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

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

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
// file counted in left_out and passed over, any other one's section. Not
// apart (kNotApart, nothing done) on a printer, for fewer securities than
// are worth the helpers, inside an action, or while a test watches the file
// layer.
SectionsEnd PrintSectionsApart(Program& p, ReportWriter& w, const SectionsOfAll& how,
                               int32_t& left_out);

}  // namespace reports
