// The stock pick list of a 5,000-security portfolio: the time from the stock
// file to the first screen (every line built from its record), and the cost
// of each scroll key afterwards, with the file operations the keys cause
// (none: scrolling copies kept lines to the screen and reads no record).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/keyboard.h"
#include "console/picklist.h"
#include "console/screen.h"
#include "console/window.h"
#include "generate.h"
#include "host/files.h"
#include "store/store.h"

namespace {

constexpr int32_t kSecurities = 5000;

void PortfolioDir() {
  static const bool made = [] {
    const std::string d = (std::filesystem::temp_directory_path() / "tavrel-bench-5000x3").string();
    std::filesystem::create_directories(d);
    bench::GeneratePortfolio(d, {kSecurities, 3, 1});
    std::filesystem::current_path(d);
    return true;
  }();
  (void)made;
}

// A console whose keys come from a list, then ESCAPE; the screen is never
// sent anywhere, so the figures are the program's own work.
struct ScriptedConsole {
  console::Console con;
  std::vector<host::Key> keys;
  size_t next = 0;

  ScriptedConsole() {
    con.screen.colours = console::ColourSet();
    con.screen.divider_line = console::MakeDividerLine();
    console::SetNormalColours(con);
    con.host.wait_key = [this](const host::ScreenImage&) {
      return next < keys.size() ? keys[next++] : host::Key{27, 1};
    };
    con.host.present = [](const host::ScreenImage&) {};
  }
};

void BM_StockListFirstScreen(benchmark::State& state) {
  PortfolioDir();
  ScriptedConsole sc;  // no keys: ESCAPE at the first wait, the first screen
  long ops = 0;
  for (auto _ : state) {
    store::StoreState s;
    store::OpenStockFile(s);
    console::PickListState lists;
    sc.next = 0;
    const long before = host::OperationCount();
    console::PickStock(sc.con, s, lists, "DISPLAY");
    ops += host::OperationCount() - before;
    benchmark::DoNotOptimize(sc.con.screen.image);
    store::CloseAll(s);
  }
  state.counters["file_ops"] = benchmark::Counter(double(ops), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StockListFirstScreen)->Unit(benchmark::kMillisecond);

// One run of a scroll key over the kept list of 5,000 lines: each key moves
// the window (a fresh screen of 16 lines) except where the list ends.
void BM_ScrollKey(benchmark::State& state) {
  PortfolioDir();
  const auto k = host::Scan(state.range(0));
  const int repeats = int(state.range(1));
  ScriptedConsole sc;
  store::StoreState s;
  store::OpenStockFile(s);
  console::PickListState lists;
  console::PickStock(sc.con, s, lists, "DISPLAY");  // builds the lines (ESCAPE at once)

  const bool from_end = k == host::kScanUp || k == host::kScanPgUp;
  if (from_end) sc.keys.push_back({0, host::kScanEnd});
  for (int i = 0; i < repeats; ++i) {
    if (k == host::kScanHome) {  // Home and End in turn: every key redraws
      sc.keys.push_back({0, i % 2 == 0 ? host::kScanEnd : host::kScanHome});
    } else {
      sc.keys.push_back({0, k});
    }
  }

  long ops = 0;
  for (auto _ : state) {
    sc.next = 0;
    const long before = host::OperationCount();
    console::ScrollList(sc.con, s, lists, console::ListKind::kStocks);
    ops += host::OperationCount() - before;
    benchmark::DoNotOptimize(sc.con.screen.image);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(sc.keys.size()));
  state.counters["file_ops"] = benchmark::Counter(double(ops));
  state.counters["per_key"] =
      benchmark::Counter(double(sc.keys.size()), benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
  store::CloseAll(s);
}
BENCHMARK(BM_ScrollKey)
    ->ArgNames({"scan", "keys"})
    ->Args({host::kScanDown, 4000})
    ->Args({host::kScanUp, 4000})
    ->Args({host::kScanPgDn, 300})
    ->Args({host::kScanPgUp, 300})
    ->Args({host::kScanHome, 1000})  // Home and End in turn
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
