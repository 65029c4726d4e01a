// A deterministic synthetic portfolio in the real file formats, for
// benchmarks and large-data tests: S securities in name order, T logs each in
// date order over 1900 to 2026 (or to 11/08/2072, the last day the files
// hold), all eight transaction types, main records consistent with their
// logs. The same arguments always give the same bytes.
#pragma once

#include <cstdint>
#include <string>

namespace bench {

struct PortfolioShape {
  int32_t securities = 200;
  int32_t logs_per_security = 500;
  uint32_t seed = 1;
  // The last year of the dates: 2026, or up to 2072 (ending 11/08/2072),
  // so that the day numbers from 01/01/2028 on are in the files too.
  int32_t last_year = 2026;
};

// Writes TAVREL.DAT and one .LOG per security into dir (which must exist).
void GeneratePortfolio(const std::string& dir, const PortfolioShape& shape);
// The same shape as a long-held portfolio looks: monthly prices, quarterly
// (or monthly, half-yearly, yearly) dividends of every category, dividend
// reinvestments, purchases, partial sales with their terms, now and then a
// basis change, a receipt or a disposal; about 20 logs a year per security.
void GenerateRealisticPortfolio(const std::string& dir, const PortfolioShape& shape);
// S securities that pay every week (52 a year), each bought once and priced
// T - 1 times: the expected-dividend schedule at its largest.
void GenerateWeeklyPayers(const std::string& dir, const PortfolioShape& shape);

}  // namespace bench
