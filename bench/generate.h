// A deterministic synthetic portfolio in the real file formats, for
// benchmarks and large-data tests: S securities in name order, T logs each in
// date order over 1900 to 2026, all eight transaction types, main records
// consistent with their logs. The same arguments always give the same bytes.
#pragma once

#include <cstdint>
#include <string>

namespace bench {

struct PortfolioShape {
  int32_t securities = 200;
  int32_t logs_per_security = 500;
  uint32_t seed = 1;
};

// Writes TAVREL.DAT and one .LOG per security into dir (which must exist).
void GeneratePortfolio(const std::string& dir, const PortfolioShape& shape);

}  // namespace bench
