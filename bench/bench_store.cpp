// Reading a whole 200 x 500 portfolio record by record through the store,
// against reading the same files' bytes in one call each.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "generate.h"
#include "host/files.h"
#include "store/store.h"

namespace {

// The lambda runs at the first call only, so both benchmarks share one generated portfolio. It
// also changes the working directory for the whole process, which the benchmarks need because they
// open the files by bare name.
const std::string& PortfolioDir() {
  static const std::string dir = [] {
    std::string d = (std::filesystem::temp_directory_path() / "tavrel-bench-200x500").string();
    std::filesystem::create_directories(d);
    bench::GeneratePortfolio(d, {200, 500, 1});
    std::filesystem::current_path(d);
    return d;
  }();
  return dir;
}

void BM_ReadEveryRecordThroughTheStore(benchmark::State& state) {
  PortfolioDir();
  int64_t records = 0;
  for (auto _ : state) {
    store::StoreState s;
    store::OpenStockFile(s);
    // Stock and log numbers start at 1. The record must be read before OpenLogFile, which gets
    // only the state, and log_count is used only once that file is open.
    for (int32_t n = 1; n <= s.stock_count; ++n) {
      store::ReadStock(s, n, s.current_stock_record);
      store::OpenLogFile(s);
      for (int32_t k = 1; k <= s.log_count; ++k) store::ReadLog(s, k, s.current_log_record);
      // One main record plus its logs: 200 securities of 500 logs give 200 * 501 = 100,200 per
      // iteration.
      records += 1 + s.log_count;
    }
    benchmark::DoNotOptimize(s.current_log_record);
    store::CloseAll(s);
  }
  state.counters["records"] = benchmark::Counter(double(records), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadEveryRecordThroughTheStore)->Unit(benchmark::kMillisecond);

// The baseline decodes main records only, to get the log file names; log bytes stay raw, so the
// gap to the other benchmark includes decoding logs.
void BM_ReadSameBytesInOneCallPerFile(benchmark::State& state) {
  PortfolioDir();
  std::vector<uint8_t> buf;
  for (auto _ : state) {
    store::StoreState s;
    store::OpenStockFile(s);
    uint64_t size = 0;
    host::FileSize(s.stock_file, size);
    buf.resize(size);
    host::FileReadAt(s.stock_file, 0, buf.data(), size);
    for (int32_t n = 1; n <= s.stock_count; ++n) {
      // Record n starts at (n - 1) * kSize, so security 3 is at 2 * kSize.
      store::Decode(buf.data() + size_t(n - 1) * store::StockRecord::kSize, s.current_stock_record);
      host::File log;
      host::FileOpen(log, s.current_stock_record.LogFileName(), host::OpenMode::kReadOnly);
      uint64_t log_size = 0;
      host::FileSize(log, log_size);
      // Allocated and zeroed anew for each log file inside the timed loop, unlike buf, which keeps
      // its capacity between iterations.
      std::vector<uint8_t> lb(log_size);
      host::FileReadAt(log, 0, lb.data(), log_size);
      benchmark::DoNotOptimize(lb.data());
      host::FileClose(log);
    }
    store::CloseAll(s);
  }
}
BENCHMARK(BM_ReadSameBytesInOneCallPerFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
