/*
 * Reads the stock file record by record, replays a security's logs into an empty holding and
 * prints a line wherever the stored figures and the replay disagree. RunCheck takes the reading
 * lock, opens the scan and loops over the securities; CheckLogs compares the figures of one of
 * them. Both report through one Checker, whose problem count decides the exit status. The names of
 * the log files met in the loop are kept, because log files without a security can only be told
 * once the loop has ended.
 */
#include "shell/check_command.h"

#include <cmath>
#include <set>
#include <string_view>

#include "book/update.h"
#include "console/dates.h"
#include "console/format.h"
#include "host/cp437.h"
#include "host/directory.h"
#include "shell/command_line.h"
#include "store/journal.h"
#include "store/portfolio_scan.h"
#include "store/store.h"

namespace shell {
namespace {

// Differences below these are rounding, not problems.
constexpr double kSharesTolerance = 0.0001;
// Prices are held to this as well as money: 10.004 against 10.00 passes, 10.01 against 10.00 is
// reported.
constexpr double kMoneyTolerance = 0.005;

struct Checker {
  std::FILE* out;
  bool quiet = false;
  long problems = 0;

  // Counts before looking at quiet, so a silent run still ends with the right exit status. An
  // empty who is left out, giving "file: what" for a problem of a whole file.
  void Report(const std::string& file, const std::string& who, const std::string& what) {
    ++problems;
    if (quiet) return;
    std::string line = file;
    if (!who.empty()) line += ": " + who;
    line += ": " + what;
    std::fprintf(out, "%s\n", line.c_str());
  }
};

std::string Security(const store::StockRecord& r, int64_t number) {
  return "record " + std::to_string(number) + " \"" + host::Cp437ToUtf8(r.company_name.Trimmed()) +
         "\" (" + host::Cp437ToUtf8(r.symbol.Trimmed()) + ")";
}

std::string Figure(double x, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, x);
  return buf;
}

std::string DateText(store::PackedDate d) {
  return d.IsNone() ? std::string("none") : console::FormatDate(d);
}

void CheckLogs(Checker& c, const store::StockRecord& stock, const std::string& who,
               const store::SecurityLogs& file) {
  const std::string& name = file.file_name;
  // A missing file is in order when the main record counts no logs. Either way the checks below
  // are skipped, so the record's figures are not compared.
  if (file.missing) {
    if (stock.number_of_logs != 0) {
      c.Report(name, who,
               "the log file is missing, but the main record counts " +
                   std::to_string(stock.number_of_logs) + " logs");
    }
    return;
  }
  if (file.PartialRecord()) {
    c.Report(name, who,
             "the file ends in a partial record (" + std::to_string(file.bytes) +
                 " bytes, not a multiple of 128)");
  }
  if (int64_t(stock.number_of_logs) != int64_t(file.logs.size())) {
    c.Report(name, who,
             "the main record counts " + std::to_string(stock.number_of_logs) +
                 " logs, the file holds " + std::to_string(file.logs.size()));
  }

  // The figures the main record should hold, replayed from an empty holding.
  store::StockRecord replay;
  // Stays as constructed when no log has a price; the record's latest price and date are then
  // compared with those initial values.
  store::LogRecord latest;
  bool dates_readable = true;
  for (size_t i = 0; i < file.logs.size(); ++i) {
    const store::LogRecord& log = file.logs[i];
    const std::string at = "log " + std::to_string(i + 1);
    if (!store::IsValidType(log.type)) {
      c.Report(name, who, at + ": unknown type " + std::to_string(log.type));
    }
    if (!console::IsCalendarDate(log.date)) {
      // One bad date makes the date of the last price doubtful, so the comparison of
      // latest_price_date at the end is dropped for the whole file.
      dates_readable = false;
      c.Report(name, who, at + ": the date " + console::FormatDate(log.date) + " is not a date");
    } else if (i > 0 && console::IsCalendarDate(file.logs[i - 1].date) &&
               log.date < file.logs[i - 1].date) {
      c.Report(name, who,
               at + ": dated " + console::FormatDate(log.date) + ", before log " +
                   std::to_string(i) + " of " + console::FormatDate(file.logs[i - 1].date) +
                   " (out of date order)");
    }
    // Logs with an unknown type or a bad date, reported above, are replayed as well.
    book::ApplyLogToHolding(replay, log, +1);
    // File order decides, not the date: prices 10, 0, 12, 0 leave 12 and the date of the third
    // log.
    if (log.price != 0) latest = log;
  }

  // Written as a negated less-than so that a NaN on either side, which fails the comparison, is
  // reported instead of passing. The two tests after it work the same way.
  if (!(std::fabs(stock.shares_owned - replay.shares_owned) < kSharesTolerance)) {
    c.Report(name, who,
             "shares owned " + Figure(stock.shares_owned, 4) + ", the logs give " +
                 Figure(replay.shares_owned, 4));
  }
  if (!(std::fabs(stock.total_basis - replay.total_basis) < kMoneyTolerance)) {
    c.Report(name, who,
             "total basis " + Figure(stock.total_basis, 2) + ", the logs give " +
                 Figure(replay.total_basis, 2));
  }
  if (!(std::fabs(stock.latest_price - latest.price) < kMoneyTolerance)) {
    c.Report(name, who,
             "latest price " + Figure(stock.latest_price, 4) + ", the logs give " +
                 Figure(latest.price, 4));
  }
  if (dates_readable && stock.latest_price_date != latest.date) {
    c.Report(name, who,
             "latest price date " + DateText(stock.latest_price_date) + ", the logs give " +
                 DateText(latest.date));
  }
}

}  // namespace

int RunCheck(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
  Checker c{out};
  for (const std::string& a : args) {
    if (a == "--quiet" || a == "-q") {
      c.quiet = true;
    } else {
      return UsageError(err, "check: unknown argument \"" + a + "\"");
    }
  }

  std::string error;
  bool held = false;
  // Taken before the scan opens the stock file. A failure here or in the scan ends with 2 and a
  // message on err, even under --quiet.
  if (!store::LockPortfolioForReading(error, held)) {
    std::fprintf(err, "tavrel: %s\n", error.c_str());
    return kCommandCannotRun;
  }
  store::PortfolioScan scan;
  if (!store::OpenPortfolioScan(scan, error)) {
    std::fprintf(err, "tavrel: %s\n", error.c_str());
    return kCommandCannotRun;
  }

  const std::string stock_file = store::kStockFileName;
  if (host::KindOfEntry(store::kJournalName) != host::EntryKind::kMissing) {
    c.Report(store::kJournalName, "",
             "a journal is waiting to be undone: start TAVREL once to put the interrupted "
             "change back");
  }
  if (store::StockFileHasPartialRecord(scan)) {
    c.Report(stock_file, "",
             "the file ends in a partial record (" + std::to_string(scan.stock_bytes) +
                 " bytes, not a multiple of 135)");
  }

  std::set<std::string> symbols;
  std::set<std::string> log_files;
  store::StockRecord stock;
  store::StockRecord previous;
  store::SecurityLogs logs;
  int64_t number = 0;
  long long log_total = 0;
  for (;;) {
    const store::ScanResult r = store::NextStock(scan, stock, number, error);
    if (r == store::ScanResult::kEnd) break;
    if (r == store::ScanResult::kError) {
      std::fprintf(err, "tavrel: %s\n", error.c_str());
      return kCommandCannotRun;
    }
    const std::string who = Security(stock, number);
    // The first record has nothing before it to compare with. Equal names pass, as only a result
    // below zero is out of order.
    if (number > 1 && store::CompareBytes(stock.company_name, previous.company_name) < 0) {
      c.Report(stock_file, who,
               "not in company-name order (after \"" +
                   host::Cp437ToUtf8(previous.company_name.Trimmed()) + "\")");
    }
    // Kept before the continues below, so a record with a bad symbol or an unreadable log file
    // still serves as the neighbour of the next one.
    previous = stock;
    const std::string symbol(stock.symbol.Trimmed());
    if (!symbols.insert(symbol).second) {
      c.Report(stock_file, who, "the symbol " + host::Cp437ToUtf8(symbol) + " is repeated");
    }
    if (!store::SymbolNamesAFile(stock.symbol.View())) {
      c.Report(stock_file, who,
               "the symbol \"" + host::Cp437ToUtf8(stock.symbol.View()) +
                   "\" names no file (1 to 8 letters and digits)");
      continue;
    }
    const std::string name = stock.LogFileName();
    // Entered before the file is read: one that cannot be read already has its problem line and
    // must not be listed again below as belonging to no security.
    log_files.insert(name);
    if (!store::ReadSecurityLogs(name, logs, error)) {
      c.Report(name, who, error);
      continue;
    }
    log_total += (long long)logs.logs.size();
    CheckLogs(c, stock, who, logs);
  }

  for (const std::string& name : host::FindFiles("*.LOG")) {
    if (log_files.count(name) == 0) c.Report(name, "", "the log file belongs to no security");
  }

  if (!c.quiet) {
    if (c.problems == 0) {
      std::fprintf(out, "%lld securities and %lld logs checked: no problems found\n",
                   (long long)scan.stock_count, log_total);
    } else {
      std::fprintf(out, "%ld problem%s found in %lld securities and %lld logs\n", c.problems,
                   c.problems == 1 ? "" : "s", (long long)scan.stock_count, log_total);
    }
  }
  return c.problems == 0 ? kCommandDone : kCommandProblems;
}

}  // namespace shell
