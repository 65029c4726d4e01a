// tavrel_generate_payers DIR SECURITIES [PER_YEAR]: a portfolio of owned
// dividend payers (the securities of tavrel_generate with one log each), each
// paying PER_YEAR times a year (52 unless given) from a dividend date of its
// own, for timing the expected-dividend report.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <vector>

#include "generate.h"
#include "host/files.h"
#include "store/records.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s DIR SECURITIES [PER_YEAR]\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  bench::PortfolioShape shape;
  shape.securities = std::atoi(argv[2]);
  shape.logs_per_security = 1;
  const int per_year = argc > 3 ? std::atoi(argv[3]) : 52;
  try {
    bench::GeneratePortfolio(dir, shape);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  const std::string name = dir + "/TAVREL.DAT";
  host::File f;
  uint64_t size = 0;
  if (!host::FileOpen(f, name, host::OpenMode::kReadWrite) || !host::FileSize(f, size)) {
    std::fprintf(stderr, "cannot open %s\n", name.c_str());
    return 1;
  }
  std::vector<uint8_t> bytes(size);
  if (!host::FileReadAt(f, 0, bytes.data(), bytes.size())) return 1;
  const size_t n = bytes.size() / store::StockRecord::kSize;
  for (size_t k = 0; k < n; ++k) {
    uint8_t* at = bytes.data() + k * store::StockRecord::kSize;
    store::StockRecord s;
    store::Decode(at, s);
    s.shares_owned = double(100 + k % 900);
    s.dividend_rate = 0.25f + float(k % 16) / 4.0f;
    s.dividends_per_year = int16_t(per_year);
    char date[8];
    std::snprintf(date, sizeof date, "%02d/%02d", int(1 + k % 12), int(1 + (k * 7) % 28));
    s.dividend_date.Set(date);
    store::Encode(s, at);
  }
  if (!host::FileWriteAt(f, 0, bytes.data(), bytes.size())) return 1;
  host::FileClose(f);
  return 0;
}
