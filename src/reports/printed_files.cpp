// The printed stock file. Every number goes through FormatNumber (its
// picture without the leading blanks), so it starts exactly at its column;
// the line model decides where a line ends, which is why an item placed at a
// column the line has already passed starts the next line.
#include "reports/printed_files.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "console/format.h"
#include "console/window.h"
#include "reports/pager.h"
#include "reports/report_writer.h"
#include "store/log_reader.h"
#include "store/store.h"

namespace reports {
namespace {

constexpr std::string_view kMoney = "$$#,###,###.##";
constexpr std::string_view kPrice = "$$#,###,###.####";
constexpr std::string_view kShares = "#########.####";

// The pages of the log list: the main record block has used 14 lines when
// it begins; a later page begins with the eject and "  PAGE n" in the line
// of the name and symbol, and a log that would take a page to line 60 or
// beyond starts a new one.
constexpr PageLayout kLogPages = {
    .first_page_lines = 14,
    .page_lines = 3,
    .first_page_limit = 59,
    .page_limit = 59,
    .page_break = PageBreak::kLineEjectPitchOpenPage,
};

// The company name (as stored) centred on its trimmed length, and the symbol
// in parentheses at column 66: the heading of the block and of a log page.
void NameAndSymbol(ReportWriter& w, const store::StockRecord& r) {
  w.Text(40 - int(r.company_name.Trimmed().size()) / 2, r.company_name.View());
  w.Text(66, "(").Text(r.symbol.Trimmed()).Text(")");
}

// The kind of a cash dividend; "?" for a letter the entry form never writes.
std::string_view DividendKind(char letter) {
  return store::CategoryName(store::kCashDividend, letter);
}

// Lines a log takes below its empty line.
int LinesNeeded(int type) {
  switch (type) {
    case store::kSell:
      return 3;
    case store::kEnterData:
    case store::kCashDividend:
      return 1;
    default:
      return 2;
  }
}

bool IsCapitalType(int type) {
  return type >= store::kBuy && type <= store::kReduceBasis;
}

void PrintLog(ReportWriter& w, int32_t j, const store::LogRecord& l) {
  const int type = l.type;
  w.EndLine().EndLine();
  w.Text(" ").Integer(j);
  w.Date(7, l.date).Text(" ").Text(store::TypeName(type));
  w.At(32);
  if (l.price > 0) w.Text("PRICE=").FormatNumber(kPrice, l.price);
  if (!l.notes.IsBlank()) w.Text(54, "NOTES: ").Text(l.notes.View());
  if (type != store::kCashDividend && !l.certificate_number.IsBlank())
    w.Text(103, "CERT=").Text(l.certificate_number.View());

  if (type == store::kCashDividend) {
    w.Text(103, "DIV=").FormatNumber(kMoney, l.profit_or_dividend);
    w.Text(123, DividendKind(l.category.bytes[0]));
  }
  if (!IsCapitalType(type)) return;

  if (l.shares > 0) w.Text(7, "SHARES=").FormatNumber(kShares, l.shares);
  if (l.basis > 0) w.Text(32, "BASIS=").FormatNumber(kMoney, l.basis);
  if (l.commission > 0 || type == store::kBuy || type == store::kSell)
    w.Text(54, "COMMISSION=").FormatNumber(kMoney, l.commission);
  if (l.other_costs > 0) w.Text(103, "OTHER COSTS=").FormatNumber(kMoney, l.other_costs);

  if (type == store::kSell) {
    const double proceeds = l.shares * l.price - double(l.commission) - double(l.other_costs);
    w.Text(32, store::SaleTermWord(l.category.bytes[0])).Text(" TERM");
    w.Text(54, "SALE PROCEEDS=").FormatNumber(kMoney, proceeds);
    w.Text(103, "PROFIT/LOSS=").FormatNumber(kMoney, l.profit_or_dividend);
  }
}

// The lines a log adds to the page: its empty line and the lines it printed.
int LinesUsed(int type) {
  if (IsCapitalType(type)) return type == store::kSell ? 4 : 3;
  return 2;  // ENTER DATA, CASH DIVIDEND, and a type no form writes
}

// The main record block of r, into w.
void WriteStockMainPage(ReportWriter& w, const store::StockRecord& r, std::string_view today) {
  const double rate = r.dividend_rate;
  const double bps = r.basis_per_share;
  const double value = r.latest_price * r.shares_owned;
  const double profit = value - r.total_basis;
  const double percent = r.total_basis == 0 ? 0 : 100 * profit / r.total_basis;
  const double current_yield = r.latest_price == 0 ? 0 : rate * 100 / r.latest_price;
  const double cost_yield = bps == 0 ? 0 : rate * 100 / bps;
  const double cash = rate * r.shares_owned;

  w.NormalPitch().EndLine();
  w.Text("  ").Text(today);
  NameAndSymbol(w, r);
  w.EndLine().EndLine();

  w.Text(1, "  SHARES OWNED:").FormatNumber(23, kShares, r.shares_owned);
  w.Text(52, "LOGS:").Integer(66, r.number_of_logs).EndLine();

  w.Text(1, "  LATEST PRICE:").FormatNumber(22, kPrice, r.latest_price);
  if (!r.latest_price_date.IsNone()) w.Text("  (").Date(r.latest_price_date).Text(")");
  w.Text(52, "EXCHANGE:").Text(67, r.exchange.View()).EndLine();

  w.Text(1, "  CURRENT VALUE:").FormatNumber(22, kMoney, value);
  w.Text(52, "DIV. RATE:").FormatNumber(67, "$$,###.####", rate).EndLine();

  w.Text(1, "  BASIS PER SHARE:").FormatNumber(22, kPrice, bps);
  w.Text(52, "DIV. DATE:").Text(67, r.dividend_date.View()).EndLine();

  w.Text(1, "  TOTAL BASIS:").FormatNumber(22, kPrice, r.total_basis);
  w.Text(52, "DIV./YEAR:").Integer(66, r.dividends_per_year).EndLine();

  w.Text(1, "  PROFIT/LOSS:").FormatNumber(22, kMoney, profit);
  w.Text("  (").FormatNumber("######.##_%", percent).Text(")");
  w.Text(52, "CURRENT YIELD:").FormatNumber(67, "####.##_%", current_yield).EndLine();

  w.Text(1, "  CUSIP:").Text(22, r.cusip.View());
  w.Text(52, "COST YIELD:").FormatNumber(67, "####.##_%", cost_yield).EndLine();

  w.Text(1, "  NOTES:").Text(18, r.notes.View());
  w.Text(52, "CASH:").FormatNumber(67, kMoney, cash).EndLine();
}

// The log list of r and its closing eject, into w: logs records, record j
// read by read(j, l).
template <class Read>
void WriteStockLogs(ReportWriter& w, const store::StockRecord& r, int32_t logs, store::LogRecord& l,
                    Read read) {
  // The rest of a later page's first line is in compressed pitch.
  Pager pages(w, kLogPages, [&] {
    NameAndSymbol(w, r);
    w.CompressedPitch();
  });
  w.CompressedPitch().EndLine();
  w.Text(60, "TRANSACTION LOGS");
  for (int32_t j = 1; j <= logs && !w.Failed(); ++j) {
    read(j, l);
    if (pages.Full(LinesNeeded(l.type)) && w.ToPrinter()) pages.NextPage();
    PrintLog(w, j, l);
    pages.Count(LinesUsed(l.type));
  }
  w.NormalPitch().EndLine();
  if (logs == 0) w.EndLine().Text("   NO LOGS FOR THIS STOCK").EndLine();
  w.PageEject();
}

}  // namespace

void PrintStockMainPage(Program& p) {
  ReportWriter w(p);
  WriteStockMainPage(w, p.store.current_stock_record, p.tables.today);
}

void PrintStockLogs(Program& p) {
  store::OpenLogFile(p.store);
  if (!store::CurrentLogFileNamed(p.store)) {
    // A damaged record: its main page stands, its logs cannot be read.
    ReportWriter w(p);
    w.EndLine().Text("   ITS LOG FILE CANNOT BE OPENED: ITS SYMBOL NAMES NO FILE.").EndLine();
    w.PageEject();
    return;
  }
  ReportWriter w(p);
  store::LogBlockReader reader;
  store::StartLogBlocks(reader, p.store);
  WriteStockLogs(w, p.store.current_stock_record, store::LogsToRead(p.store),
                 p.store.current_log_record,
                 [&](int32_t j, store::LogRecord& l) { store::ReadLogBlocked(reader, j, l); });
}

bool MakeCompleteFile(Program& p, const store::StockRecord& r, SecuritySection& section) {
  if (!ReadSectionLogs(p, r, section)) return false;
  ReportWriter w(p, section.made, ReportWriter::SectionOnly{});
  WriteStockMainPage(w, r, p.tables.today);
  WriteStockLogs(w, r, section.logs, section.last_log,
                 [&](int32_t j, store::LogRecord& l) { SectionLog(section, j, l); });
  return true;
}

void ShowPrintingCounter(Program& p, int32_t total) {
  console::Console& c = p.con;
  console::PrintIn(c, c.screen.colours.status, 15, 31, "PRINTING");
  console::PrintIn(c, c.screen.colours.emphasis, 15, 45, "OF" + console::IntegerText(total));
}

void ShowPrintingNumber(Program& p, int32_t k) {
  console::PrintIn(p.con, p.con.screen.colours.emphasis, 15, 40, console::IntegerText(k));
}

}  // namespace reports
