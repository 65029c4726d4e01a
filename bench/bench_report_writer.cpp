// The report writer's throughput: a 100,000-line report written to a report
// file, once with lines like the portfolio list's (nine numbers in their
// pictures, 131 columns), once with lines like the log list's (a log number,
// a date and trimmed numbers behind their labels) and once with text items
// only, to tell the cost of the line model from that of the formatting.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "dialogs/report_output.h"
#include "reports/report_writer.h"
#include "program.h"

namespace {

constexpr int kLines = 100000;

const std::string& ReportPath() {
  static const std::string path = [] {
    const auto dir = std::filesystem::temp_directory_path() / "tavrel-bench-report";
    std::filesystem::create_directories(dir);
    return (dir / "BENCH.RPT").string();
  }();
  return path;
}

// Runs one report per iteration on a fresh report file.
template <typename WriteLine>
void RunReport(benchmark::State& state, WriteLine write_line) {
  Program p;
  uint64_t bytes = 0;
  for (auto _ : state) {
    std::filesystem::remove(ReportPath());
    std::string error;
    if (!reports::OpenReportFileChannel(p.report, ReportPath(), error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    {
      reports::ReportWriter w(p);
      w.NormalPitch().EndLine();
      w.Centred("PORTFOLIO LIST PRINTED ON 12-22-2026 (FILE PRICES)").EndLine();
      for (int i = 1; i <= kLines; ++i) write_line(w, i);
      w.EndLine().PageEject();
      if (!w.Finish()) state.SkipWithError("the report could not be written");
    }
    reports::CloseReportChannel(p.report);
    bytes += std::filesystem::file_size(ReportPath());
  }
  state.counters["lines"] =
      benchmark::Counter(double(state.iterations()) * kLines, benchmark::Counter::kIsRate);
  state.counters["bytes"] =
      benchmark::Counter(double(bytes), benchmark::Counter::kIsRate, benchmark::Counter::kIs1024);
}

void BM_PortfolioListLines(benchmark::State& state) {
  RunReport(state, [](reports::ReportWriter& w, int i) {
    const double shares = 100.0 + i % 997, price = 12.5 + (i % 301) * 0.37;
    const double value = shares * price, basis = value * 0.9;
    w.Integer(2, i).Text(".");
    w.Text(7, "CONSOLIDATED EXAMPLE CORP");
    w.Number(33, "#########.####", shares);
    w.Number(48, "$$#,###,###.####", basis / shares);
    w.Number(65, "$$#,###,###.####", price);
    w.Number(82, "$$#,###,###.##", value);
    w.Number(98, "$$#,###,###.##", value - basis);
    w.Number(113, "####.##_%", 2.75);
    w.Number(122, "####.##_%", 100.0 * i / kLines);
  });
}
BENCHMARK(BM_PortfolioListLines)->Unit(benchmark::kMillisecond);

void BM_LogListingLines(benchmark::State& state) {
  RunReport(state, [](reports::ReportWriter& w, int i) {
    // Dates from 1995 on, a new day every few lines, as in a security's logs.
    const auto date = store::PackedDate::Pack(1995 + i / 4000 % 30, 1 + i / 300 % 12, 1 + i / 9 % 28);
    const double shares = 10.0 + i % 997 * 1.25, price = 3.5 + (i % 301) * 0.37;
    w.EndLine().EndLine();
    w.Text(" ").Integer(i % 500 + 1);
    w.Date(7, date).Text(" ").Text("BUY");
    w.At(32).Text("PRICE=").FormatNumber("$$#,###,###.####", price);
    w.Text(7, "SHARES=").FormatNumber("#########.####", shares);
    w.Text(32, "BASIS=").FormatNumber("$$#,###,###.##", shares * price);
    w.Text(54, "COMMISSION=").FormatNumber("$$#,###,###.##", 9.95 + i % 7);
  });
}
BENCHMARK(BM_LogListingLines)->Unit(benchmark::kMillisecond);

void BM_TextOnlyLines(benchmark::State& state) {
  RunReport(state, [](reports::ReportWriter& w, int) {
    w.Text(2, "CONSOLIDATED EXAMPLE CORP").Text(30, "03/15/1998").Text(42, "     $1,234.50");
    w.Text(62, "    $98,765.43").EndLine();
  });
}
BENCHMARK(BM_TextOnlyLines)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
