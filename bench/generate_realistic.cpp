// The realistic mix of a long-held portfolio: each security is bought, then
// priced every month, pays its dividend every quarter (some monthly or twice
// a year) with every category, reinvests part of its dividends (a purchase
// and a cash dividend on one day), is bought again and partly sold with a
// holding term, and now and then has its basis changed, shares received or
// disposed of. Dates run forward from a start year chosen per security, so
// each log file is in date order; the main records follow their logs.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "generate.h"
#include "generate_common.h"
#include "host/files.h"
#include "store/records.h"

namespace bench {
namespace {

// Keeps the main record as adding the log would.
void Apply(store::StockRecord& s, const store::LogRecord& l) {
  if (l.type < store::kEnterData) {
    const double sign = l.type % 2 ? 1.0 : -1.0;
    s.shares_owned += sign * l.shares;
    s.total_basis += sign * l.basis;
    if (std::fabs(s.shares_owned) < double(0.00001f)) s.shares_owned = 0;
    if (std::fabs(s.total_basis) < double(0.01f)) s.total_basis = 0;
    s.basis_per_share = s.shares_owned != 0 ? float(s.total_basis / s.shares_owned) : 0.0f;
  }
  if (l.price != 0 && l.date >= s.latest_price_date) {
    s.latest_price = l.price;
    s.latest_price_date = l.date;
  }
}

}  // namespace

void GenerateRealisticPortfolio(const std::string& dir, const PortfolioShape& shape) {
  using namespace std::chrono;
  Rng rng{shape.seed * 0x9E3779B97F4A7C15ull + 7};
  std::vector<uint8_t> stock_bytes;
  stock_bytes.reserve(size_t(shape.securities) * store::StockRecord::kSize);
  static const int kFrequencies[] = {4, 4, 4, 4, 12, 2, 1};

  for (int32_t k = 0; k < shape.securities; ++k) {
    store::StockRecord s;
    char text[32];
    std::snprintf(text, sizeof text, "HOLDING %06d CORP", int(k + 1));
    s.company_name.Set(text);
    s.symbol.Set(Symbol('R', k + 1));
    s.exchange.Set(k % 3 == 0 ? "NASDAQ" : "NYSE");
    s.cusip.Set(std::to_string(200000000 + k));
    const int per_year = kFrequencies[rng.Below(7)];
    s.dividends_per_year = int16_t(per_year);
    s.dividend_rate = float(10 + rng.Below(300)) / 100.0f;
    const int pay_day = 1 + rng.Below(28);
    std::snprintf(text, sizeof text, "%02d/%02d", 1 + rng.Below(12 / std::min(per_year, 12)),
                  pay_day);
    s.dividend_date.Set(text);
    s.notes.Set("REALISTIC MIX");

    // About 20 logs a year; start early enough to end in the last year. A log
    // file too long for 127 years of that gets more prices a month.
    const int years = std::max(1, shape.logs_per_security / 20 + 1);
    const int first_year = std::max(1900, shape.last_year - years);
    const int extra_prices =
        shape.logs_per_security < 127 * 12 ? 0 : std::min(24, shape.logs_per_security / (127 * 12) + 2);
    double price = 10.0 + rng.Below(9000) / 100.0;
    std::vector<store::LogRecord> logs;
    logs.reserve(size_t(shape.logs_per_security));
    // A month's logs are put in date order (ties as made) before they count.
    std::vector<store::LogRecord> month_logs;
    auto add = [&](const store::LogRecord& l) { month_logs.push_back(l); };
    auto end_month = [&] {
      std::stable_sort(
          month_logs.begin(), month_logs.end(),
          [](const store::LogRecord& a, const store::LogRecord& b) { return a.date < b.date; });
      for (const auto& l : month_logs) {
        if (int32_t(logs.size()) >= shape.logs_per_security) break;
        logs.push_back(l);
        Apply(s, l);
      }
      month_logs.clear();
    };
    const char* kDividendCategories = "OSMLT ";
    const char* kTerms = "LMS ";
    int dividend_count = 0;
    for (int month = 0; int32_t(logs.size()) < shape.logs_per_security; ++month) {
      const int y = first_year + month / 12;
      const int m = 1 + month % 12;
      // Days go up to the 28th: the last month the files hold whole is 10/2072.
      if (y > shape.last_year || (y == 2072 && m > 10)) break;
      auto date = [&](int day) { return store::PackedDate::Pack(y, m, std::min(day, 28)); };
      price = std::max(0.50, std::round(price * (0.965 + 0.085 * rng.Unit()) * 100.0) / 100.0);

      // A purchase in the first month and about once a year after.
      if (month == 0 || rng.Below(12) == 0) {
        store::LogRecord l;
        l.date = date(3 + rng.Below(5));
        l.type = store::kBuy;
        l.shares = 10 * (1 + rng.Below(50));
        l.price = price;
        l.commission = float(5 + rng.Below(4500) / 100.0);
        l.other_costs = float(rng.Below(300) / 100.0);
        l.basis = l.shares * l.price + l.commission + l.other_costs;
        add(l);
      }
      // The monthly price.
      {
        store::LogRecord l;
        l.date = date(10);
        l.type = store::kEnterData;
        l.price = price;
        l.notes.Set("MONTH END PRICE");
        add(l);
        for (int j = 0; j < extra_prices; ++j) {
          l.date = date(11 + j);
          l.notes.Set("INTERIM PRICE");
          add(l);
        }
      }
      // The dividend in its months; one in four is reinvested.
      const int step = 12 / std::min(per_year, 12);
      if (s.shares_owned > 0 && (m - 1) % step == 0) {
        const double amount = std::round(s.shares_owned * s.dividend_rate / per_year * 100.0) / 100.0;
        const bool reinvest = rng.Below(4) == 0;
        const store::PackedDate day = date(pay_day);
        if (reinvest && amount > price) {
          store::LogRecord b;
          b.date = day;
          b.type = store::kBuy;
          b.shares = std::floor(amount / price * 1000.0) / 1000.0;
          b.price = price;
          b.basis = b.shares * b.price;
          b.notes.Set("REINVESTED");
          add(b);
        }
        store::LogRecord l;
        l.date = day;
        l.type = store::kCashDividend;
        l.profit_or_dividend = amount;
        l.category.Set(std::string(1, kDividendCategories[dividend_count++ % 6]));
        add(l);
      }
      // A partial sale about every year and a half, with its holding term.
      if (s.shares_owned >= 20 && rng.Below(18) == 0) {
        store::LogRecord l;
        l.date = date(20);
        l.type = store::kSell;
        l.shares = std::floor(s.shares_owned * (0.1 + 0.4 * rng.Unit()));
        l.price = price;
        l.commission = float(5 + rng.Below(4500) / 100.0);
        l.basis = l.shares * s.total_basis / s.shares_owned;
        l.profit_or_dividend = l.shares * l.price - l.commission - l.basis;
        l.category.Set(std::string(1, kTerms[rng.Below(4)]));
        add(l);
      }
      // Rarer events: a basis change, shares received or disposed of.
      const int rare = rng.Below(60);
      if (rare < 3 && s.shares_owned > 0) {
        store::LogRecord l;
        l.date = date(25);
        if (rare == 0) {
          l.type = store::kIncreaseBasis;
          l.basis = double(rng.Below(20000)) / 100.0;
        } else if (rare == 1) {
          l.type = store::kReduceBasis;
          l.basis = std::min(s.total_basis, double(rng.Below(20000)) / 100.0);
        } else {
          l.type = rng.Below(2) ? store::kReceive : store::kDispose;
          l.shares = l.type == store::kReceive ? 1 + rng.Below(50)
                                               : std::floor(s.shares_owned * 0.1);
          l.price = price;
          l.basis = l.type == store::kReceive ? l.shares * price
                                              : l.shares * s.total_basis / s.shares_owned;
          if (l.type == store::kDispose) l.profit_or_dividend = l.shares * price - l.basis;
        }
        add(l);
      }
      end_month();
    }

    std::vector<uint8_t> log_bytes(logs.size() * store::LogRecord::kSize);
    for (size_t i = 0; i < logs.size(); ++i)
      store::Encode(logs[i], log_bytes.data() + i * store::LogRecord::kSize);
    s.number_of_logs = int16_t(std::min<size_t>(logs.size(), 32767));
    WriteAll(dir + "/" + s.LogFileName(), log_bytes);
    stock_bytes.resize(stock_bytes.size() + store::StockRecord::kSize);
    store::Encode(s, stock_bytes.data() + stock_bytes.size() - store::StockRecord::kSize);
  }
  WriteAll(dir + "/TAVREL.DAT", stock_bytes);
}

}  // namespace bench

namespace bench {

void GenerateWeeklyPayers(const std::string& dir, const PortfolioShape& shape) {
  Rng rng{shape.seed * 0x9E3779B97F4A7C15ull + 11};
  std::vector<uint8_t> stock_bytes;
  for (int32_t k = 0; k < shape.securities; ++k) {
    store::StockRecord s;
    char text[32];
    std::snprintf(text, sizeof text, "WEEKLY PAYER %06d", int(k + 1));
    s.company_name.Set(text);
    s.symbol.Set(Symbol('W', k + 1));
    s.exchange.Set("NYSE");
    s.dividends_per_year = 52;
    s.dividend_rate = float(10 + rng.Below(300)) / 100.0f;
    std::snprintf(text, sizeof text, "01/%02d", 1 + rng.Below(7));
    s.dividend_date.Set(text);
    std::vector<store::LogRecord> logs;
    for (int32_t i = 0; i < std::max(1, shape.logs_per_security); ++i) {
      store::LogRecord l;
      l.date = store::PackedDate::Pack(2020 + i / 12 % 7, 1 + i % 12, 5);
      l.type = i == 0 ? store::kBuy : store::kEnterData;
      l.price = 20.0 + rng.Below(2000) / 100.0;
      if (i == 0) {
        l.shares = 100 * (1 + rng.Below(20));
        l.basis = l.shares * l.price;
      }
      logs.push_back(l);
      Apply(s, l);
    }
    std::vector<uint8_t> log_bytes(logs.size() * store::LogRecord::kSize);
    for (size_t i = 0; i < logs.size(); ++i)
      store::Encode(logs[i], log_bytes.data() + i * store::LogRecord::kSize);
    s.number_of_logs = int16_t(logs.size());
    WriteAll(dir + "/" + s.LogFileName(), log_bytes);
    stock_bytes.resize(stock_bytes.size() + store::StockRecord::kSize);
    store::Encode(s, stock_bytes.data() + stock_bytes.size() - store::StockRecord::kSize);
  }
  WriteAll(dir + "/TAVREL.DAT", stock_bytes);
}

}  // namespace bench
