// Sorting the report entry list by date key: SortReportEntries on lists of
// 1,000 to 1,000,000 entries collected as the reports collect them, and on
// lists in random order and with every key equal, against the exchange
// procedure written out step by step on whole entries (up to 30,000).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "program.h"
#include "reports/sort.h"

namespace {

// Stock by stock, 250 logs each in date order, over 1990 to 2026. Dates
// repeat a lot: a third are dividends on the 15th of a quarter's last month
// (the same few days for every stock), and one log in eight has a twin on
// the same day (a reinvested dividend is a purchase and a dividend).
std::vector<reports::ReportEntry> Collected(int count) {
  std::mt19937 rng{uint32_t(count)};
  std::vector<reports::ReportEntry> entries;
  for (int32_t stock = 1; int(entries.size()) < count; ++stock) {
    std::vector<store::PackedDate> dates;
    while (dates.size() < 250) {
      const int year = 1990 + int(rng() % 37);
      int month = 1 + int(rng() % 12), day = 1 + int(rng() % 28);
      if (rng() % 3 == 0) {
        month = 3 * (1 + int(rng() % 4));
        day = 15;
      }
      const store::PackedDate date = store::PackedDate::Pack(year, month, day);
      dates.push_back(date);
      if (rng() % 8 == 0) dates.push_back(date);
    }
    std::sort(dates.begin(), dates.end());
    for (size_t k = 0; k < dates.size() && int(entries.size()) < count; ++k)
      entries.push_back({stock, int32_t(k + 1), dates[k]});
  }
  return entries;
}

void BM_SortReportEntries(benchmark::State& state) {
  const std::vector<reports::ReportEntry> collected = Collected(int(state.range(0)));
  Program p;
  for (auto _ : state) {
    state.PauseTiming();
    p.selection.entries = collected;
    state.ResumeTiming();
    reports::SortReportEntries(p);
    benchmark::DoNotOptimize(p.selection.entries.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_SortReportEntries)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(30000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

// The same sort on lists of other shapes: random order over 1990 to 2026,
// and every key equal (the longest run of passes the procedure can make).
void BM_SortReportEntriesShapes(benchmark::State& state) {
  const int count = int(state.range(0));
  std::vector<reports::ReportEntry> collected;
  std::mt19937 rng{7};
  for (int32_t i = 0; i < count; ++i) {
    store::PackedDate date = store::PackedDate::Pack(1999, 3, 1);
    if (state.range(1) == 0)
      date =
          store::PackedDate::Pack(1990 + int(rng() % 37), 1 + int(rng() % 12), 1 + int(rng() % 28));
    collected.push_back({1 + i / 500, 1 + i % 500, date});
  }
  Program p;
  for (auto _ : state) {
    state.PauseTiming();
    p.selection.entries = collected;
    state.ResumeTiming();
    reports::SortReportEntries(p);
    benchmark::DoNotOptimize(p.selection.entries.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_SortReportEntriesShapes)
    ->Args({1000000, 0})
    ->Args({1000000, 1})
    ->Unit(benchmark::kMillisecond);

// The procedure as the reports describe it, exchanging whole entries.
void ExchangeSortAsWritten(std::vector<reports::ReportEntry>& e) {
  size_t limit = e.size();
  for (;;) {
    size_t last = 0;
    for (size_t i = 1; i < limit; ++i) {
      if (e[i - 1].date.OrderKey() >= e[i].date.OrderKey()) {
        std::swap(e[i - 1], e[i]);
        last = i;
      }
    }
    if (last == 0) break;
    limit = last;
  }
}

void BM_ExchangeSortAsWritten(benchmark::State& state) {
  const std::vector<reports::ReportEntry> collected = Collected(int(state.range(0)));
  std::vector<reports::ReportEntry> entries;
  for (auto _ : state) {
    state.PauseTiming();
    entries = collected;
    state.ResumeTiming();
    ExchangeSortAsWritten(entries);
    benchmark::DoNotOptimize(entries.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_ExchangeSortAsWritten)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(30000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
