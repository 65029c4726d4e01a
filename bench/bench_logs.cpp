// Entering 2,000 logs into one security as the transaction form records them
// (append, then UpdateStockFromLog(+1), which moves each log to its date
// place), and deleting 500 of them as a changed or multiply deleted
// transaction is deleted (silent DeleteTransaction). Reported as time, file
// operations and records moved; the moves are counted here independently
// from the dates, so they show what the placement must cost at the least.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "book/update.h"
#include "host/files.h"
#include "maintenance/delete_transaction.h"
#include "program.h"
#include "store/store.h"

namespace {

constexpr int kLogs = 2000;
constexpr int kDeletions = 500;

// A fresh directory with an empty stock file and one security, its log file
// open.
std::unique_ptr<Program> FreshProgram() {
  static const std::string dir =
      (std::filesystem::temp_directory_path() / "tavrel-bench-logs").string();
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::filesystem::current_path(dir);
  auto p = std::make_unique<Program>();
  store::OpenStockFile(p->store);
  store::StockRecord r;
  r.company_name.Set("BENCHMARK CORP");
  r.symbol.Set("BENCH");
  store::WriteStock(p->store, 1, r);
  p->store.stock_count = 1;
  p->store.current_stock_number = 1;
  p->store.current_stock_record = r;
  store::OpenLogFile(p->store);
  return p;
}

std::vector<store::PackedDate> Dates(bool random_order) {
  std::mt19937 rng(42);
  std::vector<store::PackedDate> dates(kLogs);
  for (auto& d : dates) {
    d = store::PackedDate::Pack(1900 + int(rng() % 127), 1 + int(rng() % 12), 1 + int(rng() % 28));
  }
  if (!random_order) std::sort(dates.begin(), dates.end());
  return dates;
}

// The records each new log moves: the logs already there with a later date.
int64_t RecordsMoved(const std::vector<store::PackedDate>& dates) {
  std::vector<store::PackedDate> sorted;
  int64_t moved = 0;
  for (store::PackedDate d : dates) {
    auto at = std::upper_bound(sorted.begin(), sorted.end(), d);
    moved += sorted.end() - at;
    sorted.insert(at, d);
  }
  return moved;
}

void Enter(Program& p, store::PackedDate date, int i) {
  store::LogRecord log;
  log.date = date;
  log.type = i % 5 == 4 ? store::kEnterData : store::kBuy;
  log.shares = log.type == store::kBuy ? 10 : 0;
  log.price = 20 + i % 13;
  log.basis = log.shares * log.price;
  store::AppendLog(p.store, log);
  p.store.pending_log_record = log;
  p.store.current_log_record = log;
  book::UpdateStockFromLog(p, +1);
}

// Arg 1: the dates in random order; arg 0: already in date order.
void BM_Enter2000Logs(benchmark::State& state) {
  const auto dates = Dates(state.range(0) != 0);
  const int64_t moved = RecordsMoved(dates);
  long operations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto p = FreshProgram();
    const long before = host::OperationCount();
    state.ResumeTiming();
    for (int i = 0; i < kLogs; ++i) Enter(*p, dates[size_t(i)], i);
    state.PauseTiming();
    operations += host::OperationCount() - before;
    store::CloseAll(p->store);
    state.ResumeTiming();
  }
  const double logs = double(kLogs) * double(state.iterations());
  state.counters["file_ops_per_log"] = double(operations) / logs;
  state.counters["moved_per_log"] = double(moved) / double(kLogs);
}
BENCHMARK(BM_Enter2000Logs)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Delete500Of2000Logs(benchmark::State& state) {
  const auto dates = Dates(false);
  long operations = 0;
  int64_t copied = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto p = FreshProgram();
    for (int i = 0; i < kLogs; ++i) Enter(*p, dates[size_t(i)], i);
    std::mt19937 rng(7);
    const long before = host::OperationCount();
    state.ResumeTiming();
    for (int k = 0; k < kDeletions; ++k) {
      store::StoreState& s = p->store;
      s.current_log_number = 1 + int32_t(rng() % uint32_t(s.log_count));
      store::ReadLog(s, s.current_log_number, s.pending_log_record);
      copied += s.log_count - 1;
      maintenance::DeleteTransaction(*p, -1);
    }
    state.PauseTiming();
    operations += host::OperationCount() - before;
    store::CloseAll(p->store);
    state.ResumeTiming();
  }
  const double deletions = double(kDeletions) * double(state.iterations());
  state.counters["file_ops_per_delete"] = double(operations) / deletions;
  state.counters["copied_per_delete"] = double(copied) / deletions;
}
BENCHMARK(BM_Delete500Of2000Logs)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
