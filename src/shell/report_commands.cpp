// The report commands read the portfolio through the read-only walk: the
// stock file in file order and one security's logs at a time, as many as
// its main record claims and its file holds (what the printed reports read),
// so memory follows the largest security, not the portfolio.
#include "shell/report_commands.h"

#include <algorithm>
#include <string_view>

#include "console/dates.h"
#include "host/system.h"
#include "reports/dividend_check.h"
#include "reports/left_out.h"
#include "reports/tax_worksheet.h"
#include "shell/command_line.h"
#include "store/portfolio_scan.h"
#include "store/store.h"

namespace shell {

namespace {

struct ReportArgs {
  std::string which;  // "tax" or "dividends"
  std::string year, from, to;
  bool csv = false;
};

bool ParseArgs(const std::vector<std::string>& args, ReportArgs& a, std::string& error) {
  if (args.empty()) {
    error = "report needs \"tax\" or \"dividends\"";
    return false;
  }
  a.which = args[0];
  if (a.which != "tax" && a.which != "dividends") {
    error = "unknown report \"" + a.which + "\" (tax or dividends)";
    return false;
  }
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& w = args[i];
    if (w == "--csv") {
      a.csv = true;
    } else if ((w == "--from" || w == "--to") && a.which == "tax") {
      if (i + 1 >= args.size()) {
        error = w + " needs a date (MM/DD/YYYY)";
        return false;
      }
      (w == "--from" ? a.from : a.to) = args[++i];
    } else if (!w.empty() && w[0] == '-') {
      error = "unknown option \"" + w + "\" of report " + a.which;
      return false;
    } else if (a.year.empty()) {
      a.year = w;
    } else {
      error = "report " + a.which + " takes one year, not \"" + w + "\" too";
      return false;
    }
  }
  const bool range = !a.from.empty() || !a.to.empty();
  if (range && !a.year.empty()) {
    error = "report tax takes a year or --from and --to, not both";
    return false;
  }
  if (range && (a.from.empty() || a.to.empty())) {
    error = "report tax needs both --from and --to";
    return false;
  }
  if (!range && a.year.empty()) {
    error = "report " + a.which + " needs a year" +
            (a.which == "tax" ? std::string(" (or --from and --to)") : std::string());
    return false;
  }
  return true;
}

std::string HeldRange() {
  return std::string("01/02/1900 to ") + console::kLastDateText;
}

// A year of four digits with days the files can hold; its first and last
// such days as "MM/DD/YYYY".
bool CheckYear(const std::string& year, std::string& first, std::string& last, std::string& error) {
  const bool digits = year.size() == 4 && std::all_of(year.begin(), year.end(), [](char ch) {
                        return ch >= '0' && ch <= '9';
                      });
  if (!digits) {
    error = "\"" + year + "\" is not a year (four digits, for example 2026)";
    return false;
  }
  console::DateCheck end = console::CheckDate("12/31/" + year);
  // The last year the files reach may end before December.
  const std::string last_held = console::kLastDateText;
  if (!end.valid && last_held.substr(6) == year) end = console::CheckDate(last_held);
  if (!end.valid) {
    error = "the year " + year + " is outside what the dates of the files can hold (" +
            HeldRange() + ")";
    return false;
  }
  const console::DateCheck start = console::CheckDate("01/01/" + year);
  first = start.valid ? start.normalized : console::CheckDate("01/02/" + year).normalized;
  last = end.normalized;
  return true;
}

bool CheckRangeDate(const std::string& text, std::string& normalized, std::string& error) {
  const console::DateCheck d = console::CheckDate(text);
  if (!d.valid) {
    error = "\"" + text + "\" is not a date the files can hold (MM/DD/YYYY, " + HeldRange() + ")";
    return false;
  }
  normalized = d.normalized;
  return true;
}

// Calls each(number, stock record, its logs) for every security in
// stock-file order; false, with a message on err, when the portfolio cannot
// be read.
template <class Each>
bool ScanPortfolio(std::FILE* err, Each&& each) {
  std::string error;
  bool held_by_other = false;
  if (!store::LockPortfolioForReading(error, held_by_other)) {
    std::fprintf(err, "tavrel: %s\n",
                 held_by_other ? "a full-screen TAVREL is working in this directory; try again "
                                 "when it has ended"
                               : error.c_str());
    return false;
  }
  store::PortfolioScan scan;
  if (!store::OpenPortfolioScan(scan, error)) {
    std::fprintf(err, "tavrel: %s\n", error.c_str());
    return false;
  }
  store::StockRecord stock;
  store::SecurityLogs logs;
  int64_t number = 0;
  int32_t left_out = 0;
  for (;;) {
    const store::ScanResult r = store::NextStock(scan, stock, number, error);
    if (r == store::ScanResult::kEnd) break;
    if (r == store::ScanResult::kError) {
      std::fprintf(err, "tavrel: %s\n", error.c_str());
      store::ClosePortfolioScan(scan);
      return false;
    }
    logs.logs.clear();
    // A symbol that names no file: its logs cannot be read, so the security
    // is left out, as the reports of the menu leave it out, and the note
    // goes to stderr so that the report itself stays as it is.
    if (!store::SymbolNamesAFile(stock.symbol.View())) {
      ++left_out;
      continue;
    }
    if (!store::ReadSecurityLogs(stock.LogFileName(), logs, error)) {
      std::fprintf(err, "tavrel: %s\n", error.c_str());
      store::ClosePortfolioScan(scan);
      return false;
    }
    // The reports read as many logs as the main record claims, never more
    // than the file holds.
    const size_t claimed = size_t(std::max<int>(stock.number_of_logs, 0));
    if (logs.logs.size() > claimed) logs.logs.resize(claimed);
    each(int32_t(number), stock, logs.logs);
  }
  store::ClosePortfolioScan(scan);
  const std::string note = reports::LeftOutNote(left_out);
  if (!note.empty()) std::fprintf(err, "tavrel: %s\n", note.c_str());
  return true;
}

int Write(std::FILE* out, std::FILE* err, const std::string& text) {
  if (std::fwrite(text.data(), 1, text.size(), out) != text.size() || std::fflush(out) != 0) {
    std::fprintf(err, "tavrel: cannot write the report\n");
    return kCommandCannotRun;
  }
  return kCommandDone;
}

}  // namespace

int RunReportCommand(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
  ReportArgs a;
  std::string error;
  if (!ParseArgs(args, a, error)) return UsageError(err, error);
  std::string first, last;
  if (!a.year.empty()) {
    if (!CheckYear(a.year, first, last, error)) return UsageError(err, error);
  } else {
    if (!CheckRangeDate(a.from, first, error) || !CheckRangeDate(a.to, last, error)) {
      return UsageError(err, error);
    }
    if (console::DateKey(last) < console::DateKey(first)) {
      return UsageError(err, "the range ends (" + last + ") before it starts (" + first + ")");
    }
  }

  if (a.which == "tax") {
    reports::TaxWorksheet w;
    reports::StartWorksheet(w, first, last);
    if (!ScanPortfolio(err, [&](int32_t n, const store::StockRecord& s,
                                const std::vector<store::LogRecord>& logs) {
          reports::AddToWorksheet(w, n, s, logs);
        })) {
      return kCommandCannotRun;
    }
    reports::FinishWorksheet(w);
    return Write(out, err, a.csv ? reports::WorksheetCsv(w) : reports::WorksheetText(w));
  }

  reports::DividendCheck c;
  reports::StartDividendCheck(c, std::stoi(a.year), host::TodayText());
  if (!ScanPortfolio(err, [&](int32_t, const store::StockRecord& s,
                              const std::vector<store::LogRecord>& logs) {
        reports::CheckSecurity(c, s, logs);
      })) {
    return kCommandCannotRun;
  }
  return Write(out, err, a.csv ? reports::DividendCheckCsv(c) : reports::DividendCheckText(c));
}

}  // namespace shell
