// tavrel_price_entries DIR LOGS: one security of LOGS logs (tavrel_generate's
// data with seed 1), every second log turned into a price entry (ENTER
// DATA, no shares and no basis) and the others' price entries into dividends, for timing the multiple delete of half a
// large log file. The main record keeps the generator's figures.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <vector>

#include "generate.h"
#include "host/files.h"
#include "store/records.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s DIR LOGS\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  bench::PortfolioShape shape;
  shape.securities = 1;
  shape.logs_per_security = std::atoi(argv[2]);
  try {
    bench::GeneratePortfolio(dir, shape);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  host::File stock_file;
  store::StockBytes stock_bytes;
  if (!host::FileOpen(stock_file, dir + "/TAVREL.DAT", host::OpenMode::kReadOnly) ||
      !host::FileReadAt(stock_file, 0, stock_bytes.data(), stock_bytes.size())) {
    std::fprintf(stderr, "cannot read %s/TAVREL.DAT\n", dir.c_str());
    return 1;
  }
  host::FileClose(stock_file);
  store::StockRecord stock;
  store::Decode(stock_bytes.data(), stock);
  const std::string log_name = dir + "/" + stock.LogFileName();
  host::File log_file;
  uint64_t size = 0;
  if (!host::FileOpen(log_file, log_name, host::OpenMode::kReadWrite) ||
      !host::FileSize(log_file, size)) {
    std::fprintf(stderr, "cannot open %s\n", log_name.c_str());
    return 1;
  }
  std::vector<uint8_t> bytes(size);
  if (!host::FileReadAt(log_file, 0, bytes.data(), bytes.size())) return 1;
  for (size_t at = 0, n = 1; at + store::LogRecord::kSize <= bytes.size();
       at += store::LogRecord::kSize, ++n) {
    store::LogRecord log;
    store::Decode(bytes.data() + at, log);
    if (n % 2 == 0) {
      log.type = store::kEnterData;
      log.shares = 0;
      log.basis = 0;
      if (log.price == 0) log.price = 10;
    } else if (log.type == store::kEnterData) {
      log.type = store::kCashDividend;  // the price entries are exactly the even logs
    }
    store::Encode(log, bytes.data() + at);
  }
  if (!host::FileWriteAt(log_file, 0, bytes.data(), bytes.size())) return 1;
  host::FileClose(log_file);
  return 0;
}
