// The year-end tax worksheet: the sales of a date range with their proceeds,
// basis, profit or loss and holding term, the cash dividends of the range per
// security and category, and the closing figures a tax return asks for, as
// 80-column text or CSV. Invariant: every total is summed in the order the
// capital-gains report and the category report sum it (sales in their date
// order, dividends per security in file order and then over the securities in
// stock-file order), so each figure rounds to the cents those reports print.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "store/records.h"

namespace reports {

// The holding terms of a sale by its category letter: S, M, L, anything else.
enum SaleTerm { kShortTerm = 0, kMediumTerm = 1, kLongTerm = 2, kNoTerm = 3 };
inline constexpr int kSaleTerms = 4;

// The kinds of cash dividend by category letter: O or blank, S, M, L, T, and
// any other letter (counted apart, never as ordinary).
enum DividendKind {
  kOrdinaryDividend = 0,
  kShortTermGain = 1,
  kMediumTermGain = 2,
  kLongTermGain = 3,
  kTaxFreeDividend = 4,
  kOtherDividend = 5,
};
inline constexpr int kDividendKinds = 6;

SaleTerm TermOfSale(char letter);
DividendKind KindOfDividend(char letter);

struct WorksheetSale {
  int32_t stock_number = 0;
  int32_t log_number = 0;
  std::string date_key;  // "YYYYMMDD"
  store::PackedDate date;
  SaleTerm term = kNoTerm;
  double shares = 0;
  double proceeds = 0;  // shares x price - commission - other costs
  double basis = 0;
  double profit = 0;  // the sale's recorded profit or loss
};

struct SaleSums {
  double proceeds = 0;
  double basis = 0;
  double profit = 0;
};

// One security that received cash dividends in the range.
struct WorksheetDividends {
  int32_t stock_number = 0;
  std::array<double, kDividendKinds> amount{};
  std::array<int64_t, kDividendKinds> count{};
  double all = 0;  // every cash dividend of the security, in file order
};

struct TaxWorksheet {
  // The range as inclusive "YYYYMMDD" keys and as "MM/DD/YYYY" texts.
  std::string start_key, end_key, start_text, end_text;

  // [stock number]: company name (25 characters) and symbol of each security.
  std::vector<store::Text<25>> companies{store::Text<25>()};
  std::vector<store::Text<8>> symbols{store::Text<8>()};

  std::vector<WorksheetSale> sales;  // date order once finished
  std::array<SaleSums, kSaleTerms> term_sums{};
  SaleSums sale_sums;
  bool has_unclassified_sales = false;

  std::vector<WorksheetDividends> dividends;  // stock-file order
  std::array<double, kDividendKinds> kind_sums{};
  double all_dividends = 0;
};

// Starts a worksheet over the range (keys and texts as above).
void StartWorksheet(TaxWorksheet& w, const std::string& start_text, const std::string& end_text);
// Adds security n (stock-file order, from 1) with its logs in file order.
void AddToWorksheet(TaxWorksheet& w, int32_t n, const store::StockRecord& s,
                    const std::vector<store::LogRecord>& logs);
// Puts the sales in date order and adds up every total.
void FinishWorksheet(TaxWorksheet& w);

// The worksheet as lines of at most 80 columns (LF line ends, UTF-8).
std::string WorksheetText(const TaxWorksheet& w);
// The worksheet as CSV (RFC 4180, CR LF): one row per sale, term total,
// dividend, category total and summary figure.
std::string WorksheetCsv(const TaxWorksheet& w);

}  // namespace reports
