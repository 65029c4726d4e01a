/*
 * Builds each security in memory: random logs on sorted dates are folded one by one into a running
 * stock record, so the holdings left by earlier logs bound later sales and basis cuts. A
 * security's log file is written as soon as its logs are done, the stock file only after the last
 * security. One random generator runs through it all, so an added or reordered draw changes the
 * data that follow.
 */
#include "generate.h"
#include "generate_common.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "host/files.h"
#include "store/records.h"

namespace bench {
namespace {

// Day 0 is 01/02/1900, so index 31 gives 02/02/1900.
store::PackedDate DateOfDay(int day_index) {
  using namespace std::chrono;
  constexpr sys_days kFirst = sys_days{year{1900} / January / 2};
  year_month_day ymd{kFirst + days{day_index}};
  return store::PackedDate::Pack(int(ymd.year()), int(unsigned(ymd.month())),
                                 int(unsigned(ymd.day())));
}

// Counts both end days, so that an index drawn below the result can reach the last one: 1900 gives
// 363 + 1 = 364.
int DaysInRange(int last_year) {
  using namespace std::chrono;
  const sys_days last =
      std::min(sys_days{year{last_year} / December / 31}, sys_days{year{2072} / November / 8});
  return int((last - sys_days{year{1900} / January / 2}).count()) + 1;
}

}  // namespace

void GeneratePortfolio(const std::string& dir, const PortfolioShape& shape) {
  Rng rng{shape.seed * 0x9E3779B97F4A7C15ull + 1};
  const int range = DaysInRange(shape.last_year);
  std::vector<uint8_t> stock_bytes;
  stock_bytes.reserve(size_t(shape.securities) * store::StockRecord::kSize);

  for (int32_t k = 0; k < shape.securities; ++k) {
    store::StockRecord s;
    char name[32];
    std::snprintf(name, sizeof name, "COMPANY %06d INC", int(k + 1));
    s.company_name.Set(name);
    s.symbol.Set(Symbol('S', k + 1));
    s.exchange.Set(k % 2 ? "NYSE" : "AMEX");
    s.cusip.Set(std::to_string(100000000 + k));
    s.dividend_rate = float(rng.Below(400)) / 100.0f;
    s.dividends_per_year = int16_t(std::vector<int>{0, 1, 2, 4, 12}[size_t(rng.Below(5))]);
    std::snprintf(name, sizeof name, "%02d/%02d", rng.Below(12) + 1, rng.Below(28) + 1);
    s.dividend_date.Set(name);
    s.notes.Set("GENERATED");

    std::vector<int> days(size_t(shape.logs_per_security));
    for (auto& d : days) d = rng.Below(range);
    // The running totals and the latest price below rely on date order; a day may occur twice.
    std::sort(days.begin(), days.end());

    std::vector<uint8_t> log_bytes(days.size() * store::LogRecord::kSize);
    for (size_t i = 0; i < days.size(); ++i) {
      store::LogRecord l;
      l.date = DateOfDay(days[i]);
      // The first log buys, so that later sales have shares to sell.
      l.type = int16_t(i == 0 ? store::kBuy : 1 + rng.Below(8));
      l.price = std::round(rng.Unit() * 20000.0) / 100.0;
      l.commission = float(rng.Below(5000)) / 100.0f;
      l.other_costs = float(rng.Below(500)) / 100.0f;
      switch (l.type) {
        case store::kBuy:
        case store::kReceive:
          l.shares = 1 + rng.Below(500);
          l.basis = l.shares * l.price + l.commission + l.other_costs;
          break;
        case store::kSell:
        case store::kDispose:
          // The record still holds the position before this log. With 10 shares at a total basis
          // of 250, selling 4 at 30 with costs of 6 takes basis 100 and profits 120 - 6 - 100 =
          // 14.
          l.shares = std::floor(s.shares_owned * rng.Unit());
          l.basis = s.shares_owned != 0 ? l.shares * s.total_basis / s.shares_owned : 0;
          l.profit_or_dividend = l.shares * l.price - l.commission - l.other_costs - l.basis;
          if (l.type == store::kSell) l.category.Set(std::string(1, "LMS "[rng.Below(4)]));
          break;
        case store::kIncreaseBasis:
        case store::kReduceBasis:
          l.price = 0;
          // Capped at the basis held, so that a reduction cannot take it below zero.
          l.basis = std::min(s.total_basis, double(rng.Below(10000)) / 100.0);
          break;
        case store::kEnterData:
          l.commission = l.other_costs = 0;
          break;
        case store::kCashDividend:
          l.price = 0;
          l.profit_or_dividend = double(rng.Below(100000)) / 100.0;
          l.category.Set(std::string(1, "OSMLT "[rng.Below(6)]));
          break;
      }
      if (i % 7 == 0) l.notes.Set("NOTE " + std::to_string(i));
      // Keep the main record as the log updates would.
      if (l.type < store::kEnterData) {
        // Relies on the type numbers: below kEnterData, odd ones add and even ones subtract.
        double sign = l.type % 2 ? 1.0 : -1.0;
        s.shares_owned += sign * l.shares;
        s.total_basis += sign * l.basis;
        // Clears rounding residue, so that a closed position is exactly zero for the tests that
        // guard the divisions.
        if (std::fabs(s.shares_owned) < double(0.00001f)) s.shares_owned = 0;
        if (std::fabs(s.total_basis) < double(0.01f)) s.total_basis = 0;
        s.basis_per_share = s.shares_owned != 0 ? float(s.total_basis / s.shares_owned) : 0.0f;
      }
      // Dates ascend, so the last nonzero price wins without a date comparison.
      if (l.price != 0) {
        s.latest_price = l.price;
        s.latest_price_date = l.date;
      }
      store::Encode(l, log_bytes.data() + i * store::LogRecord::kSize);
    }
    // The 16-bit count stops at 32767, while the log file keeps every log.
    s.number_of_logs = int16_t(std::min<size_t>(days.size(), 32767));
    WriteAll(dir + "/" + s.LogFileName(), log_bytes);

    stock_bytes.resize(stock_bytes.size() + store::StockRecord::kSize);
    store::Encode(s, stock_bytes.data() + stock_bytes.size() - store::StockRecord::kSize);
  }
  WriteAll(dir + "/TAVREL.DAT", stock_bytes);
}

}  // namespace bench
