/*
 * Walks the stock file once and turns its records, and in two of the three formats their logs,
 * into text on the output stream. RunExport picks a format function, opens a Walk and hands it
 * over with an Output. The format function pulls securities with Walk::Next and calls ReadLogs
 * before using Walk::logs, which is refilled for the next security. A problem with one security
 * goes to err and changes Walk::status without stopping the walk, while an unreadable stock file
 * ends it. Output holds back its last piece, so a final Flush has to follow.
 */
#include "shell/export_command.h"

#include <charconv>
#include <cmath>

#include "console/dates.h"
#include "console/format.h"
#include "host/cp437.h"
#include "reports/plain_output.h"
#include "shell/command_line.h"
#include "store/portfolio_scan.h"
#include "store/store.h"

namespace shell {
namespace {

// Output gathered and handed to the stream in large pieces.
struct Output {
  std::FILE* out = nullptr;
  std::string buffer;
  // The result of fwrite is not looked at here; the stream keeps its error mark, which RunExport
  // tests at the end.
  void Flush() {
    if (!buffer.empty()) std::fwrite(buffer.data(), 1, buffer.size(), out);
    buffer.clear();
  }
  void Put(std::string_view s) {
    buffer.append(s);
    if (buffer.size() >= (size_t(1) << 20)) Flush();
  }
};

template <typename T>
std::string Shortest(T x) {
  if (!std::isfinite(x)) return std::string();
  if (x == 0) return "0";  // -0 too
  // Large enough for the longest fixed forms: the largest double has 309 digits before the point,
  // and the tiniest need over 300 zeros after it.
  char buf[512];
  const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed);
  if (r.ec != std::errc()) return std::string();
  return std::string(buf, r.ptr);
}

// A text field as other programs read it: trimmed, in UTF-8.
std::string TextOf(std::string_view cp437) {
  size_t begin = 0, end = cp437.size();
  while (begin < end && cp437[begin] == ' ') ++begin;
  while (end > begin && cp437[end - 1] == ' ') --end;
  return host::Cp437ToUtf8(cp437.substr(begin, end - begin));
}

std::string CategoryText(const store::LogRecord& log) {
  const std::string_view name = store::CategoryName(log.type, log.category.bytes[0]);
  return name == "---------" ? std::string() : std::string(name);
}

// What every export shares: the lock, the walk over the stock file, the
// logs of each security, and the messages on what could not be read.
struct Walk {
  std::FILE* err = nullptr;
  store::PortfolioScan scan;
  store::SecurityLogs logs;
  int status = kCommandDone;

  // Sets the exit status to 1 but lets the walk go on, so one bad log file costs only its own
  // logs.
  void Problem(const std::string& message) {
    std::fprintf(err, "tavrel: %s\n", message.c_str());
    status = kCommandProblems;
  }

  bool Open() {
    std::string error;
    bool held = false;
    // The order matters: the stock file is opened only once the lock has been obtained.
    if (!store::LockPortfolioForReading(error, held) || !store::OpenPortfolioScan(scan, error)) {
      std::fprintf(err, "tavrel: %s\n", error.c_str());
      return false;
    }
    return true;
  }

  // The next security (0: the end, -1: the stock file cannot be read).
  int Next(store::StockRecord& stock) {
    std::string error;
    int64_t number = 0;
    switch (store::NextStock(scan, stock, number, error)) {
      case store::ScanResult::kRecord:
        return 1;
      case store::ScanResult::kEnd:
        return 0;
      default:
        std::fprintf(err, "tavrel: %s\n", error.c_str());
        return -1;
    }
  }

  // The logs of stock into `logs`; false (and said) when it has none to give.
  bool ReadLogs(const store::StockRecord& stock) {
    // Cleared first because the Walk is reused: after an early return, logs of the previous
    // security must not remain.
    logs.logs.clear();
    if (!store::SymbolNamesAFile(stock.symbol.View())) {
      if (stock.number_of_logs != 0) {
        Problem("the symbol \"" + host::Cp437ToUtf8(stock.symbol.View()) + "\" of \"" +
                TextOf(stock.company_name.View()) + "\" names no file: its logs are left out");
      }
      return false;
    }
    std::string error;
    if (!store::ReadSecurityLogs(stock.LogFileName(), logs, error)) {
      Problem(error + ": its logs are left out");
      return false;
    }
    // A missing file is mentioned only when the main record counts logs; otherwise there is
    // nothing to leave out. Both cases return false.
    if (logs.missing && stock.number_of_logs != 0) {
      Problem(stock.LogFileName() + " is missing: the logs of \"" +
              TextOf(stock.company_name.View()) + "\" are left out");
    }
    return !logs.missing;
  }
};

constexpr std::string_view kCrLf = "\r\n";

void CsvRow(Output& o, const std::vector<std::string>& fields) {
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) o.Put(",");
    o.Put(reports::CsvField(fields[i]));
  }
  o.Put(kCrLf);
}

int ExportCsv(Walk& w, Output& o) {
  CsvRow(o, {"symbol", "company", "date", "type", "shares", "price", "commission", "other_costs",
             "basis", "profit_or_dividend", "category", "notes", "certificate"});
  store::StockRecord stock;
  int got;
  while ((got = w.Next(stock)) == 1) {
    if (!w.ReadLogs(stock)) continue;
    const std::string symbol = TextOf(stock.symbol.View());
    const std::string company = TextOf(stock.company_name.View());
    for (const store::LogRecord& log : w.logs.logs) {
      CsvRow(o, {symbol, company, reports::IsoDate(log.date),
                 store::IsValidType(log.type) ? std::string(store::TypeName(log.type))
                                              : std::to_string(log.type),
                 PlainDecimal(log.shares), PlainDecimal(log.price), PlainDecimal(log.commission),
                 PlainDecimal(log.other_costs), PlainDecimal(log.basis),
                 PlainDecimal(log.profit_or_dividend), CategoryText(log), TextOf(log.notes.View()),
                 TextOf(log.certificate_number.View())});
    }
  }
  // A stock file that failed midway outranks the problems noted on the way: 2 is returned instead
  // of 1.
  return got < 0 ? kCommandCannotRun : w.status;
}

// Takes the log count from the main record and reads no log file, so a missing or damaged one does
// not change the exit status.
int ExportHoldings(Walk& w, Output& o) {
  CsvRow(o, {"symbol", "company", "exchange", "cusip", "shares", "total_basis", "basis_per_share",
             "latest_price", "latest_price_date", "market_value", "dividend_rate",
             "dividends_per_year", "dividend_date", "logs"});
  store::StockRecord s;
  int got;
  while ((got = w.Next(s)) == 1) {
    CsvRow(o, {TextOf(s.symbol.View()), TextOf(s.company_name.View()), TextOf(s.exchange.View()),
               TextOf(s.cusip.View()), PlainDecimal(s.shares_owned), PlainDecimal(s.total_basis),
               PlainDecimal(s.basis_per_share), PlainDecimal(s.latest_price),
               s.latest_price_date.IsNone() ? std::string() : reports::IsoDate(s.latest_price_date),
               PlainDecimal(s.shares_owned * s.latest_price), PlainDecimal(s.dividend_rate),
               std::to_string(s.dividends_per_year), TextOf(s.dividend_date.View()),
               std::to_string(s.number_of_logs)});
  }
  return got < 0 ? kCommandCannotRun : w.status;
}

// --- ledger ---------------------------------------------------------------

// A commodity as ledger and hledger read it: quoted unless letters only.
std::string Commodity(const std::string& symbol) {
  // One digit or lower-case letter is enough for quotes: ABC stays as it is, AB2 becomes "AB2"
  // with the quotes written out.
  for (char ch : symbol) {
    if (ch < 'A' || ch > 'Z') return "\"" + symbol + "\"";
  }
  return symbol;
}

// Puts the sign before the dollar sign: -12.5 becomes -$12.5. Minus zero is not below zero and
// comes out as $0.
std::string Dollars(double x) {
  return x < 0 ? "-$" + PlainDecimal(-x) : "$" + PlainDecimal(x);
}

// A note as a comment: one line, no characters that end it.
std::string CommentText(const store::LogRecord& log) {
  std::string text = std::string(store::TypeName(log.type));
  const std::string notes = TextOf(log.notes.View());
  const std::string certificate = TextOf(log.certificate_number.View());
  if (!notes.empty()) text += ": " + notes;
  if (!certificate.empty()) text += " (certificate " + certificate + ")";
  // A line break inside a note would end the comment and leave the rest to be read as part of the
  // entry.
  for (char& ch : text) {
    if (ch == '\r' || ch == '\n') ch = ' ';
  }
  return text;
}

std::string DividendAccount(char letter) {
  switch (letter) {
    case 'S':
      return "Short Term";
    case 'M':
      return "Medium Term";
    case 'L':
      return "Long Term";
    case 'T':
      return "Tax Free";
    case 'O':
    case ' ':
      return "Ordinary";
    default:
      return "Other";
  }
}

// Tests the figures the journal uses; commission and other costs are not written there.
// PlainDecimal gives an empty text for NaN or infinity, which would leave a bare dollar sign.
bool Finite(const store::LogRecord& log) {
  return std::isfinite(log.shares) && std::isfinite(log.price) && std::isfinite(log.basis) &&
         std::isfinite(log.profit_or_dividend);
}

// One log as a journal entry (or a price directive); false when it cannot be
// written as one (the caller says so).
bool LedgerEntry(Output& o, const std::string& symbol, const store::LogRecord& log) {
  // Tested before anything is written, so a refused log leaves no half entry in the output.
  if (!store::IsValidType(log.type) || !console::IsCalendarDate(log.date) || !Finite(log))
    return false;
  const std::string date = reports::IsoDate(log.date);
  const std::string commodity = Commodity(symbol);
  const std::string holding = "    Assets:Portfolio:" + symbol + "  ";
  if (log.type == store::kEnterData) {
    if (log.price != 0) o.Put("P " + date + " " + commodity + " " + Dollars(log.price) + "\n");
    return true;
  }
  std::string head = date + " " + symbol + "\n    ; " + CommentText(log) + "\n";
  if (log.type == store::kCashDividend) {
    o.Put(head);
    // The income line below has no amount, so ledger balances it: a dividend of 25 puts $25 in
    // cash and -$25 in income.
    o.Put("    Assets:Cash  " + Dollars(log.profit_or_dividend) + "\n");
    o.Put("    Income:Dividends:" + DividendAccount(log.category.bytes[0]) + "\n\n");
    return true;
  }
  // BUY, RECEIVE, INCREASE BASIS add to the holding; SELL, DISPOSE, REDUCE
  // BASIS take from it, at the basis the log records.
  const bool adds = log.type % 2 == 1;
  const double shares = adds ? log.shares : -log.shares;
  const double basis = adds ? log.basis : -log.basis;
  std::string holding_line;
  if (shares != 0) {
    // A cost is always given as a positive total (a damaged negative basis
    // is written as its size; the cash side balances the entry).
    holding_line = holding + (shares < 0 ? "-" : "") + PlainDecimal(std::fabs(shares)) + " " +
                   commodity + " @@ " + Dollars(std::fabs(log.basis)) + "\n";
  } else {
    // Without shares only the basis can move. A sale with a profit or loss but no shares and no
    // basis still has money to record, so it is kept.
    if (basis == 0 && !(log.type == store::kSell && log.profit_or_dividend != 0)) {
      return true;  // nothing changes hands
    }
    holding_line = holding + Dollars(basis) + "\n";
  }
  o.Put(head);
  o.Put(holding_line);
  switch (log.type) {
    case store::kSell:
      // Income is a credit, hence the changed sign. Selling 100 shares with basis 1000 and profit
      // 200 gives -100 @@ $1000 and -$200, and the cash line without an amount balances at $1200.
      if (log.profit_or_dividend != 0) {
        o.Put("    Income:Capital Gains:" + symbol + "  " + Dollars(-log.profit_or_dividend) +
              "\n");
      }
      o.Put("    Assets:Cash\n\n");
      break;
    case store::kReceive:
    case store::kDispose:
      o.Put("    Equity:Transfers\n\n");
      break;
    default:
      o.Put("    Assets:Cash\n\n");
      break;
  }
  return true;
}

int ExportLedger(Walk& w, Output& o) {
  o.Put(
      "; TAVREL records as a ledger journal: shares at their basis in\n"
      "; Assets:Portfolio, money in Assets:Cash. Written by tavrel export ledger.\n\n");
  store::StockRecord stock;
  int got;
  while ((got = w.Next(stock)) == 1) {
    // Skips before the heading: a security whose logs cannot be read gets no commodity line, while
    // one with an empty log file does.
    if (!w.ReadLogs(stock)) continue;
    const std::string symbol = TextOf(stock.symbol.View());
    o.Put("; " + symbol + ": " + TextOf(stock.company_name.View()) + "\n");
    o.Put("commodity " + Commodity(symbol) + "\n\n");
    for (size_t i = 0; i < w.logs.logs.size(); ++i) {
      if (!LedgerEntry(o, symbol, w.logs.logs[i])) {
        w.Problem(w.logs.file_name + ": log " + std::to_string(i + 1) +
                  " has an unknown type, a date that is not a date or a figure that is not a "
                  "number: left out");
      }
    }
  }
  return got < 0 ? kCommandCannotRun : w.status;
}

}  // namespace

std::string PlainDecimal(double x) {
  return Shortest(x);
}

std::string PlainDecimal(float x) {
  return Shortest(x);
}

int RunExport(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
  if (args.size() != 1) {
    return UsageError(err, args.empty() ? "export: say what to export (csv, holdings or ledger)"
                                        : "export takes one word: csv, holdings or ledger");
  }
  // Stays null when no word matches, so an unknown format is refused before the lock is taken.
  int (*format)(Walk&, Output&) = nullptr;
  if (args[0] == "csv") format = ExportCsv;
  if (args[0] == "holdings") format = ExportHoldings;
  if (args[0] == "ledger") format = ExportLedger;
  if (!format) return UsageError(err, "export: unknown format \"" + args[0] + "\"");

  Walk w;
  w.err = err;
  if (!w.Open()) return kCommandCannotRun;
  Output o;
  o.out = out;
  const int status = format(w, o);
  // Runs even when the format function failed, so what was gathered before the failure is still
  // written.
  o.Flush();
  // fflush catches a failure of the last write, ferror one of an earlier piece. Either replaces
  // the status of the walk, since the output is incomplete.
  if (std::fflush(out) != 0 || std::ferror(out)) {
    std::fprintf(err, "tavrel: cannot write the export\n");
    return kCommandCannotRun;
  }
  return status;
}

}  // namespace shell
