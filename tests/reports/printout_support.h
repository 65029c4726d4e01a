// What the tests of printed reports share: a Program whose report channel
// is a report file or an IBM printer that is a file in the test's directory,
// the bytes written there, and expected lines built from the columns at
// which a report places its items.
#pragma once

#include <stdlib.h>

#include <string>
#include <utility>
#include <vector>

#include "dialogs/report_output.h"
#include "support/program_fixture.h"

namespace testing_support {

class PrintoutTest : public ProgramTest {
 protected:
  void TearDown() override {
    reports::CloseReportChannel(p->report);
    unsetenv("TAVREL_LPT1");
    ProgramTest::TearDown();
  }
  // The report file REPORT.RPT, as the printer check opens it.
  void ToReportFile() {
    std::string error;
    ASSERT_TRUE(reports::OpenReportFileChannel(p->report, "REPORT.RPT", error)) << error;
    p->report.report_file_open = true;
  }
  // An IBM printer on LPT1, which is the file LPT1.PRN (ready: it can be opened).
  void ToPrinter() {
    setenv("TAVREL_LPT1", (dir() / "LPT1.PRN").c_str(), 1);
    reports::UsePrinter(p->report, reports::PrinterChoice::kIbm);
    reports::OpenPrinterChannel(p->report);
  }
  std::string Text(const std::string& name) {
    const auto bytes = FileBytes(name);
    return std::string(bytes.begin(), bytes.end());
  }
  std::string ReportText() { return Text("REPORT.RPT"); }
  std::string PrinterText() { return Text("LPT1.PRN"); }
};

// A line with each text at its 1-based column, padded with blanks between.
inline std::string Cols(std::initializer_list<std::pair<int, std::string>> items) {
  std::string line;
  for (const auto& [col, text] : items) {
    if (int(line.size()) < col - 1) line.resize(size_t(col - 1), ' ');
    line += text;
  }
  return line;
}

// The lines of a report, split at CR LF; what follows the last CR LF is the
// last element (empty when the text ends with a line end).
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find("\r\n", start);
    if (end == std::string::npos) break;
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  lines.push_back(text.substr(start));
  return lines;
}

inline int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

}  // namespace testing_support
