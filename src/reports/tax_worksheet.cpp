// The tax worksheet. A sale is every SELL log dated in the range, with the
// proceeds the transaction reports compute and the basis and profit or loss
// it was recorded with; the sales are put in the order the capital-gains
// report lists them (its sort of the date keys), so that the term totals add
// up in the same order. Dividends are summed per security in file order and
// then over the securities, as the category report sums its columns.
#include "reports/tax_worksheet.h"

#include <string_view>

#include "console/dates.h"
#include "console/format.h"
#include "reports/plain_output.h"
#include "state/selection.h"
#include "reports/sort.h"

namespace reports {

namespace {

// Read with a SaleTerm as the index, so the words must keep the order of that enum. The text
// report adds " TERM TOTAL" to them, while the CSV puts them bare into its class column.
constexpr std::string_view kTermWords[kSaleTerms] = {"SHORT", "MEDIUM", "LONG", "?????"};

// The headings of the dividend kinds, in the order of a tax return.
constexpr std::string_view kKindHeadings[kDividendKinds] = {
    "ORDINARY DIVIDENDS",      "SHORT TERM CAPITAL GAINS", "MEDIUM TERM CAPITAL GAINS",
    "LONG TERM CAPITAL GAINS", "TAX FREE DIVIDENDS",       "DIVIDENDS OF OTHER CATEGORIES",
};
// Same order as kKindHeadings, as both are read with a DividendKind. These short forms go into the
// TOTAL lines and the class column of the CSV.
constexpr std::string_view kKindWords[kDividendKinds] = {
    "ORDINARY", "SHORT TERM", "MEDIUM TERM", "LONG TERM", "TAX FREE", "OTHER",
};

// Amounts of the sales table (ten columns: up to 9999999.99, whole units
// beyond) and of the other sections.
constexpr std::string_view kNarrowAmount = "#######.##";
// Fourteen characters, the width Wide passes with it; the two are changed together.
constexpr std::string_view kAmount = "$$#,###,###.##";
constexpr std::string_view kShares = "#####.####";

// The ten columns given here are what the sales table leaves for an amount: one that ends at
// kProceedsEnd fills 41 to 50, just above its dashes.
std::string Narrow(double x) {
  return console::FitPicture(kNarrowAmount, x, 10);
}
std::string Wide(double x) {
  return console::FitPicture(kAmount, x, 14);
}

// Goes through the date's text because StartWorksheet makes the bounds of the range from text as
// well; keys made the same way can be compared as strings.
std::string KeyOf(store::PackedDate d) {
  return console::DateKey(console::FormatDate(d));
}

// Plain floating-point adding, so the last bits of a sum depend on the order in which the sales
// are handed in.
void AddSale(SaleSums& sums, const WorksheetSale& s) {
  sums.proceeds += s.proceeds;
  sums.basis += s.basis;
  sums.profit += s.profit;
}

}  // namespace

SaleTerm TermOfSale(char letter) {
  switch (letter) {
    case 'S':
      return kShortTerm;
    case 'M':
      return kMediumTerm;
    case 'L':
      return kLongTerm;
    default:
      return kNoTerm;
  }
}

// Unlike a sale's term, a blank letter has a meaning here: it counts as an ordinary dividend. Any
// letter not listed goes to the other categories, so no dividend is lost from the totals.
DividendKind KindOfDividend(char letter) {
  switch (letter) {
    case 'O':
    case ' ':
      return kOrdinaryDividend;
    case 'S':
      return kShortTermGain;
    case 'M':
      return kMediumTermGain;
    case 'L':
      return kLongTermGain;
    case 'T':
      return kTaxFreeDividend;
    default:
      return kOtherDividend;
  }
}

// Comes before the first AddToWorksheet, which compares against the keys set here. The worksheet
// is emptied first, so the two texts must not be references to its own strings.
void StartWorksheet(TaxWorksheet& w, const std::string& start_text, const std::string& end_text) {
  w = TaxWorksheet{};
  w.start_text = start_text;
  w.end_text = end_text;
  w.start_key = console::DateKey(start_text);
  w.end_key = console::DateKey(end_text);
}

// Called once for each security, with its logs in file order. A second call with the same n would
// list its sales twice and add another dividend row.
void AddToWorksheet(TaxWorksheet& w, int32_t n, const store::StockRecord& s,
                    const std::vector<store::LogRecord>& logs) {
  // The names are indexed by security number itself, so slot 0 exists too: n = 5 on an empty
  // worksheet makes six slots. Numbers passed over keep empty slots.
  if (w.companies.size() <= size_t(n)) {
    w.companies.resize(size_t(n) + 1);
    w.symbols.resize(size_t(n) + 1);
  }
  w.companies[size_t(n)] = s.company_name;
  w.symbols[size_t(n)] = s.symbol;
  WorksheetDividends paid;
  paid.stock_number = n;
  // A flag and not a test of paid.all, since dividends of 10 and -10 sum to zero and must still be
  // listed.
  bool any_dividend = false;
  for (size_t j = 0; j < logs.size(); ++j) {
    const store::LogRecord& l = logs[j];
    // The type is tested first so that dates are turned into keys only for the logs that can
    // count.
    if (l.type != store::kSell && l.type != store::kCashDividend) continue;
    const std::string key = KeyOf(l.date);
    // Both ends of the range are included. A range whose end lies before its start takes nothing.
    if (key < w.start_key || key > w.end_key) continue;
    if (l.type == store::kSell) {
      WorksheetSale sale;
      sale.stock_number = n;
      // Logs are numbered from 1, the vector from 0.
      sale.log_number = int32_t(j + 1);
      sale.date_key = key;
      sale.date = l.date;
      sale.term = TermOfSale(l.category.bytes[0]);
      sale.shares = l.shares;
      // 100 shares at 12.50 with a commission of 20 and other costs of 5 give 1250 - 20 - 5 =
      // 1225. Basis and profit below are copied as recorded, so profit need not equal proceeds
      // less basis.
      sale.proceeds = l.shares * l.price - double(l.commission) - double(l.other_costs);
      sale.basis = l.basis;
      sale.profit = l.profit_or_dividend;
      w.sales.push_back(sale);
    } else {
      const DividendKind kind = KindOfDividend(l.category.bytes[0]);
      paid.amount[kind] += l.profit_or_dividend;
      ++paid.count[kind];
      paid.all += l.profit_or_dividend;
      any_dividend = true;
    }
  }
  if (any_dividend) w.dividends.push_back(paid);
}

// Runs once, after the last AddToWorksheet and before either output, which read the order and sums
// made here. A second run would sort an already sorted list, and the sort turns sales of equal
// date round again.
void FinishWorksheet(TaxWorksheet& w) {
  // The capital-gains report's order of the dates; each entry carries the
  // index of its sale in place of a stock number.
  std::vector<ReportEntry> entries;
  entries.reserve(w.sales.size());
  for (size_t i = 0; i < w.sales.size(); ++i) {
    entries.push_back({int32_t(i), 0, w.sales[i].date});
  }
  // Ties matter: three sales of one day come out as third, second, first, and the term sums below
  // are added in that order.
  SortByDateKey(entries);
  std::vector<WorksheetSale> sorted;
  sorted.reserve(w.sales.size());
  // The sorted entries are a permutation of the indices, so each sale is moved from exactly once.
  for (const ReportEntry& e : entries) sorted.push_back(std::move(w.sales[size_t(e.stock_number)]));
  w.sales = std::move(sorted);

  w.term_sums = {};
  w.has_unclassified_sales = false;
  for (const WorksheetSale& s : w.sales) {
    AddSale(w.term_sums[size_t(s.term)], s);
    if (s.term == kNoTerm) w.has_unclassified_sales = true;
  }
  // The grand total as the capital-gains report forms it: the sums of the
  // earlier sections, one section after the other, then the last.
  SaleSums earlier;
  // Relies on kNoTerm being the last term: the loop takes the terms before it, and its own sums
  // are added afterwards. Adding all sales in one run could differ in the last bits.
  for (size_t t = 0; t < size_t(kNoTerm); ++t) {
    earlier.proceeds += w.term_sums[t].proceeds;
    earlier.basis += w.term_sums[t].basis;
    earlier.profit += w.term_sums[t].profit;
  }
  w.sale_sums.proceeds = w.term_sums[size_t(kNoTerm)].proceeds + earlier.proceeds;
  w.sale_sums.basis = w.term_sums[size_t(kNoTerm)].basis + earlier.basis;
  w.sale_sums.profit = w.term_sums[size_t(kNoTerm)].profit + earlier.profit;

  w.kind_sums = {};
  w.all_dividends = 0;
  for (const WorksheetDividends& d : w.dividends) {
    for (size_t k = 0; k < size_t(kDividendKinds); ++k) w.kind_sums[k] += d.amount[k];
    // Adds the securities' own totals, not the kind sums, so rounding may leave it a last bit away
    // from the sum of the kinds.
    w.all_dividends += d.all;
  }
}

namespace {

// Columns of the sales table.
constexpr size_t kDateCol = 1, kCompanyCol = 12, kCompanyWidth = 17, kSharesEnd = 39,
                 kProceedsEnd = 50, kBasisEnd = 61, kProfitEnd = 73, kTermCol = 75;

std::string SalesTotalLine(std::string_view label, const SaleSums& s) {
  PlainLine l;
  l.Put(1, label);
  l.Right(kProceedsEnd, Narrow(s.proceeds))
      .Right(kBasisEnd, Narrow(s.basis))
      .Right(kProfitEnd, Narrow(s.profit));
  return l.Done();
}

// Column 66 is also where the dividend amounts end, so these figures line up with that section.
std::string FigureLine(std::string_view label, double x) {
  PlainLine l;
  l.Put(1, label).Right(66, Wide(x));
  return l.Done();
}

}  // namespace

// Only reads w, and expects FinishWorksheet to have run.
std::string WorksheetText(const TaxWorksheet& w) {
  std::string out;
  out += "TAX WORKSHEET FROM " + w.start_text + " TO " + w.end_text + "\n\n";

  out += "SALES\n";
  out += PlainLine{}
             .Put(kDateCol, "DATE")
             .Put(kCompanyCol, "COMPANY")
             .Right(kSharesEnd, "SHARES")
             .Right(kProceedsEnd, "PROCEEDS")
             .Right(kBasisEnd, "BASIS")
             .Right(kProfitEnd, "PROFIT/LOSS")
             .Put(kTermCol, "TERM")
             .Done();
  for (const WorksheetSale& s : w.sales) {
    PlainLine l;
    l.Put(kDateCol, console::FormatDate(s.date));
    // Seventeen columns from 12 end at 28, which leaves one clear before the shares in 30 to 39.
    l.Put(kCompanyCol, Utf8Column(w.companies[size_t(s.stock_number)].View(), kCompanyWidth));
    l.Right(kSharesEnd, console::FitPicture(kShares, s.shares, 10));
    l.Right(kProceedsEnd, Narrow(s.proceeds));
    l.Right(kBasisEnd, Narrow(s.basis));
    l.Right(kProfitEnd, Narrow(s.profit));
    l.Put(kTermCol, kTermWords[s.term]);
    out += l.Done();
  }
  if (w.sales.empty()) out += "No sales in this period.\n";
  // Each run of dashes ends at its column's end: 50, 61 and 73.
  out += PlainLine{}
             .Put(41, std::string(10, '-'))
             .Put(52, std::string(10, '-'))
             .Put(64, std::string(10, '-'))
             .Done();
  for (size_t t = 0; t < size_t(kSaleTerms); ++t) {
    if (t == kNoTerm && !w.has_unclassified_sales) continue;
    out += SalesTotalLine(std::string(kTermWords[t]) + " TERM TOTAL", w.term_sums[t]);
  }
  out += SalesTotalLine("GRAND TOTAL", w.sale_sums);

  out += "\nCASH DIVIDENDS\n";
  for (size_t k = 0; k < size_t(kDividendKinds); ++k) {
    bool any = false;
    // Looks at counts, not amounts, so a kind whose dividends cancel out still shows its rows.
    for (const WorksheetDividends& d : w.dividends) any = any || d.count[k] != 0;
    if (k == kOtherDividend && !any) continue;
    out += std::string(kKindHeadings[k]) + "\n";
    for (const WorksheetDividends& d : w.dividends) {
      if (d.count[k] == 0) continue;
      PlainLine l;
      l.Put(3, Utf8Column(w.companies[size_t(d.stock_number)].View(), 25));
      l.Put(30, Utf8Field(w.symbols[size_t(d.stock_number)].View()));
      l.Right(66, Wide(d.amount[k]));
      out += l.Done();
    }
    out += PlainLine{}
               .Put(3, "TOTAL " + std::string(kKindWords[k]))
               .Right(66, Wide(w.kind_sums[k]))
               .Done();
  }
  out += FigureLine("TOTAL OF ALL DIVIDENDS", w.all_dividends);

  out += "\nFOR THE TAX RETURN\n";
  out += FigureLine("NET SHORT TERM PROFIT OR LOSS", w.term_sums[kShortTerm].profit);
  out += FigureLine("NET LONG TERM PROFIT OR LOSS", w.term_sums[kLongTerm].profit);
  out += FigureLine("NET MEDIUM TERM PROFIT OR LOSS", w.term_sums[kMediumTerm].profit);
  if (w.has_unclassified_sales) {
    out +=
        FigureLine("NET ????? TERM PROFIT OR LOSS (NO TERM LETTER)", w.term_sums[size_t(kNoTerm)].profit);
  }
  out += FigureLine("ORDINARY DIVIDENDS", w.kind_sums[kOrdinaryDividend]);
  out += FigureLine("SHORT TERM CAPITAL GAIN DISTRIBUTIONS", w.kind_sums[kShortTermGain]);
  out += FigureLine("MEDIUM TERM CAPITAL GAIN DISTRIBUTIONS", w.kind_sums[kMediumTermGain]);
  out += FigureLine("LONG TERM CAPITAL GAIN DISTRIBUTIONS", w.kind_sums[kLongTermGain]);
  out += FigureLine("TAX FREE DIVIDENDS", w.kind_sums[kTaxFreeDividend]);
  // The same test that decides on the section above, so the heading and this line appear together
  // or not at all.
  bool other = false;
  for (const WorksheetDividends& d : w.dividends) other = other || d.count[kOtherDividend] != 0;
  if (other) out += FigureLine("DIVIDENDS OF OTHER CATEGORIES", w.kind_sums[kOtherDividend]);
  return out;
}

// Every row has the header's ten fields, with empty strings for those that do not apply; a new
// column must be added to each CsvRow call below.
std::string WorksheetCsv(const TaxWorksheet& w) {
  std::string out = CsvRow({"record", "date", "symbol", "company", "class", "shares", "proceeds",
                            "basis", "profit_or_loss", "amount"});
  for (const WorksheetSale& s : w.sales) {
    out += CsvRow({"sale", IsoDate(s.date), Utf8Field(w.symbols[size_t(s.stock_number)].View()),
                   Utf8Field(w.companies[size_t(s.stock_number)].View()), kTermWords[s.term],
                   SharesText(s.shares), CentsText(s.proceeds), CentsText(s.basis),
                   CentsText(s.profit), ""});
  }
  auto sums = [&](std::string_view cls, const SaleSums& s) {
    out += CsvRow({"sales total", "", "", "", cls, "", CentsText(s.proceeds), CentsText(s.basis),
                   CentsText(s.profit), ""});
  };
  for (size_t t = 0; t < size_t(kSaleTerms); ++t) {
    if (t == kNoTerm && !w.has_unclassified_sales) continue;
    sums(kTermWords[t], w.term_sums[t]);
  }
  sums("ALL", w.sale_sums);
  for (size_t k = 0; k < size_t(kDividendKinds); ++k) {
    // Rows go by kind first, then by security, so a security paid in two kinds has two rows.
    for (const WorksheetDividends& d : w.dividends) {
      if (d.count[k] == 0) continue;
      out += CsvRow({"dividends", "", Utf8Field(w.symbols[size_t(d.stock_number)].View()),
                     Utf8Field(w.companies[size_t(d.stock_number)].View()), kKindWords[k], "", "",
                     "", "", CentsText(d.amount[k])});
    }
  }
  // Unlike the text, this writes a total for every kind, the other categories included, even at
  // zero.
  for (size_t k = 0; k < size_t(kDividendKinds); ++k) {
    out += CsvRow(
        {"dividends total", "", "", "", kKindWords[k], "", "", "", "", CentsText(w.kind_sums[k])});
  }
  out += CsvRow({"dividends total", "", "", "", "ALL", "", "", "", "", CentsText(w.all_dividends)});
  // The figure goes into the amount column even when it is a profit or loss.
  auto summary = [&](std::string_view cls, double x) {
    out += CsvRow({"summary", "", "", "", cls, "", "", "", "", CentsText(x)});
  };
  summary("NET SHORT TERM", w.term_sums[kShortTerm].profit);
  summary("NET LONG TERM", w.term_sums[kLongTerm].profit);
  summary("NET MEDIUM TERM", w.term_sums[kMediumTerm].profit);
  // Written whether or not such sales exist, so the summary has the same ten rows for every
  // worksheet.
  summary("NET ?????", w.term_sums[size_t(kNoTerm)].profit);
  summary("ORDINARY DIVIDENDS", w.kind_sums[kOrdinaryDividend]);
  summary("SHORT TERM CAPITAL GAIN DISTRIBUTIONS", w.kind_sums[kShortTermGain]);
  summary("MEDIUM TERM CAPITAL GAIN DISTRIBUTIONS", w.kind_sums[kMediumTermGain]);
  summary("LONG TERM CAPITAL GAIN DISTRIBUTIONS", w.kind_sums[kLongTermGain]);
  summary("TAX FREE DIVIDENDS", w.kind_sums[kTaxFreeDividend]);
  summary("DIVIDENDS OF OTHER CATEGORIES", w.kind_sums[kOtherDividend]);
  return out;
}

}  // namespace reports
