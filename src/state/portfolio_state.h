// What the portfolio reports keep for the run: the temporary prices of the
// last temporary-price summary (one per stock number; entry 0 unused) and the
// eight-row comparison chart with the position the next stored summary takes.
// Invariant: the chart position is 0 before the first use, then 1 to 8. The
// temporary prices may be used only while the store's temporary-prices-valid
// flag is set, and only for stock numbers the table holds.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace reports {

struct ChartRow {
  std::string description;  // up to 20 characters; empty shows as blanks
  double total_value = 0;
  double profit_loss = 0;
  double current_yield = 0;  // a percentage
};

inline constexpr int kChartRows = 8;

struct PortfolioState {
  std::vector<double> temporary_prices;  // index: stock number
  std::array<ChartRow, kChartRows> chart;
  int16_t chart_position = 0;  // the row the next stored summary fills
};

}  // namespace reports
