// The portfolio summaries (at file prices, at temporary prices, at the file
// prices in force on a date) and the comparison chart, reached through the
// portfolio report menu, which also leads to the two portfolio lists.
// Invariant: nothing here writes to the data files; every division of the
// summary is guarded, so no figure is ever a division by zero.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "store/records.h"

struct Program;

namespace reports {

// The totals of one summary, all starting at 0.
struct PortfolioTotals {
  double total_value = 0;
  double paper_profit_loss = 0;
  double total_basis = 0;
  double annual_dividends = 0;
};

// Adds one security valued at price: value = price x shares owned, the
// profit/loss value - total basis, the dividends rate x shares owned.
void AddSecurity(PortfolioTotals& t, const store::StockRecord& stock, double price);

// The derived figures of a summary.
struct SummaryFigures {
  double profit_loss_percent = 0;  // 0 when the total basis is 0
  bool has_value_yield = false;    // false when the total value is 0 ("-------")
  double value_yield = 0;
  bool has_cost_yield = false;  // false when the total basis is 0 (nothing shown)
  double cost_yield = 0;
  double chart_yield = 0;  // the value yield, 0 when there is none
};
SummaryFigures Figures(const PortfolioTotals& t);

// The price the current stock record is valued at on a date: its latest price, unless that is dated
// after the date and it has shares, when its log file is read from the end back to the first log
// dated before the date, and the earliest price above 0 on or after the date is taken. Opens its
// log file when it reads it; reads no further than the file holds.
double PriceOnDate(Program& p, store::PackedDate date);

// Menu choice 21: the portfolio report menu and the item chosen.
void PortfolioReports(Program& p);

// Item 6 without its closing key: the chart drawn on a full-screen frame.
void DrawChart(Program& p);

}  // namespace reports
