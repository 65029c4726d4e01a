// What the rollback journal costs an action: a new log at the end of a log
// file (the common case, the flushes alone), a back-dated log that moves
// every record of a 30,000-log file, the deletion of the first of 30,000
// logs, against rewriting the file whole through TEMP.XXX and a rename (no
// journal, not atomic with the main record); and a price pass over 5,000
// securities, one action per price or the whole pass as one action.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "book/update.h"
#include "generate.h"
#include "host/files.h"
#include "maintenance/delete_transaction.h"
#include "program.h"
#include "store/store.h"

namespace {

constexpr int32_t kBigFile = 30000;

std::string FreshDir(const char* name) {
  const std::string dir = (std::filesystem::temp_directory_path() / name).string();
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::filesystem::current_path(dir);
  return dir;
}

// One security with kBigFile logs, one a day from 1/1/1950 on, its log file
// open; the main record counts them.
std::unique_ptr<Program> BigSecurity() {
  FreshDir("tavrel-bench-journal");
  auto p = std::make_unique<Program>();
  store::StoreState& s = p->store;
  store::OpenStockFile(s);
  store::StockRecord r;
  r.company_name.Set("BENCHMARK CORP");
  r.symbol.Set("BENCH");
  r.number_of_logs = int16_t(kBigFile);
  store::WriteStock(s, 1, r);
  s.stock_count = 1;
  s.current_stock_number = 1;
  s.current_stock_record = r;
  std::vector<uint8_t> bytes(size_t(kBigFile) * store::LogRecord::kSize);
  for (int32_t i = 0; i < kBigFile; ++i) {
    store::LogRecord l;
    l.date = store::PackedDate::Pack(1901 + i / 336, 1 + (i / 28) % 12, 1 + i % 28);
    l.type = store::kEnterData;
    l.price = 10 + i % 7;
    store::Encode(l, bytes.data() + size_t(i) * store::LogRecord::kSize);
  }
  host::File f;
  host::FileOpen(f, "BENCH.LOG", host::OpenMode::kCreateEmpty);
  host::FileWriteAt(f, 0, bytes.data(), bytes.size());
  host::FileClose(f);
  ::sync();  // the set-up's writes are not the action's to flush
  store::OpenLogFile(s);
  return p;
}

store::LogRecord Price(store::PackedDate date, double price) {
  store::LogRecord l;
  l.date = date;
  l.type = store::kEnterData;
  l.price = price;
  return l;
}

// Arg 0: a log dated after every other (stays last); arg 1: dated before
// every other (all 30,000 records move up one place).
void BM_NewLogIn30000LogFile(benchmark::State& state) {
  const bool back_dated = state.range(0) != 0;
  long operations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto p = BigSecurity();
    const long before = host::OperationCount();
    state.ResumeTiming();
    book::RecordNewLog(*p, Price(store::PackedDate::Pack(back_dated ? 1900 : 2026, 6, 1), 5));
    state.PauseTiming();
    operations += host::OperationCount() - before;
    store::CloseAll(p->store);
    state.ResumeTiming();
  }
  state.counters["file_ops"] = double(operations) / double(state.iterations());
}
BENCHMARK(BM_NewLogIn30000LogFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

// Arg 1: the deletion as one action (journal); arg 0: the log file rewritten
// whole into TEMP.XXX and renamed, outside any action, as before the journal.
void BM_DeleteFirstOf30000Logs(benchmark::State& state) {
  const bool journal = state.range(0) != 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto p = BigSecurity();
    store::StoreState& s = p->store;
    s.current_log_number = 1;
    store::ReadLog(s, 1, s.pending_log_record);
    state.ResumeTiming();
    if (journal) {
      maintenance::DeleteTransaction(*p, -1);
    } else {
      store::RebuildLogFileWithout(s, 1);
    }
    state.PauseTiming();
    store::CloseAll(s);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_DeleteFirstOf30000Logs)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(5);

// A price for each of 5,000 securities (10 logs each), dated after their
// logs. Arg 0: one action per price; arg 1: the whole pass as one action.
void BM_PricePass5000(benchmark::State& state) {
  const bool one_action = state.range(0) != 0;
  const std::string dir = FreshDir("tavrel-bench-journal-prices");
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::current_path("/");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    bench::GeneratePortfolio(dir, {5000, 10, 3});
    ::sync();
    std::filesystem::current_path(dir);
    auto p = std::make_unique<Program>();
    store::StoreState& s = p->store;
    store::OpenStockFile(s);
    state.ResumeTiming();
    if (one_action) store::BeginAction(s);
    for (int32_t n = 1; n <= s.stock_count; ++n) {
      store::ReadStock(s, n, s.current_stock_record);
      s.current_stock_number = n;
      store::OpenLogFile(s);
      book::RecordNewLog(*p, Price(store::PackedDate::Pack(2026, 12, 31), 42));
    }
    if (one_action) store::CommitAction(s);
    state.PauseTiming();
    store::CloseAll(s);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PricePass5000)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
