// The viewer on a 1,000,000-line report file (about 84 MB, lines of 80
// characters): indexing every line, and the CPU time of each key of the view
// afterwards (24 lines read from the file at their starts and written to the
// screen memory), with the file operations they cost.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "console/keyboard.h"
#include "console/screen.h"
#include "console/viewer.h"
#include "host/files.h"

namespace {

constexpr int kLines = 1'000'000;

const std::string& ReportPath() {
  static const std::string path = [] {
    const std::string p = (std::filesystem::temp_directory_path() / "tavrel-bench-1m.rpt").string();
    std::ofstream out(p, std::ios::binary);
    std::string line(80, ' ');
    for (int i = 1; i <= kLines; ++i) {
      const std::string n = std::to_string(i);
      line.replace(0, 10, std::string(10 - n.size(), ' ') + n);
      line.replace(20, 31,
                   "  ACME CORP            1,234.56");  // 31 characters: the line stays 80 long
      out << line << "\r\n";
    }
    return p;
  }();
  return path;
}

void BM_IndexMillionLines(benchmark::State& state) {
  host::File f;
  host::FileOpen(f, ReportPath(), host::OpenMode::kReadOnly);
  console::LineIndex index;
  long ops = 0;
  for (auto _ : state) {
    const long before = host::OperationCount();
    console::IndexLines(f, index);
    ops = host::OperationCount() - before;
    benchmark::DoNotOptimize(index.starts.size());
  }
  state.counters["lines"] = double(index.starts.size());
  state.counters["reads"] = double(ops);
  host::FileClose(f);
}
BENCHMARK(BM_IndexMillionLines)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// One key of the view: PgDn, then the 24 rows drawn again.
void BM_ViewKey(benchmark::State& state) {
  host::File f;
  host::FileOpen(f, ReportPath(), host::OpenMode::kReadOnly);
  console::LineIndex index;
  console::IndexLines(f, index);
  console::Console con;
  con.screen.colours = console::ColourSet();
  long keys = 0;
  const long before = host::OperationCount();
  // Each wait answers PgDn; after a page count that keeps to the file, ESCAPE.
  constexpr int kPerRun = 1000;
  int left = 0;
  con.host.wait_key = [&](const host::ScreenImage&) {
    if (left-- > 0) return host::Key{0, host::kScanPgDn};
    return host::Key{27, 1};
  };
  for (auto _ : state) {
    left = kPerRun;
    console::ShowTextFile(con, f, index);
    keys += kPerRun + 1;
  }
  state.SetItemsProcessed(keys);
  state.counters["reads_per_key"] = double(host::OperationCount() - before) / double(keys);
  state.counters["us_per_key"] =
      benchmark::Counter(double(keys), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  host::FileClose(f);
}
BENCHMARK(BM_ViewKey)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
