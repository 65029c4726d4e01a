// The program's read-only paths over a damaged directory, through the real
// main loop: the stock and log screens with their lists (choices 1 and 2),
// every report family (21 to 24, each item), the print loops (31 to 33) and
// the report-file reader (3). The input gives the choice, a few more keys,
// the stock file (whole records, a partial one, symbols kept or made
// sound), the log files (records, a partial one; one may be a directory)
// and an injected failure of a file operation. Sanitizers, the hang check
// (a bounded number of key waits) and the printable fatal message are the
// checks.
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "shell/main_loop.h"
#include "store/records.h"

namespace {

struct Choice {
  char menu;  // the menu's letter, or 0 for the first menu
  char item;
};
const Choice kChoices[] = {
    {0, '1'},   {0, '2'},   {0, '3'},   {'O', '1'}, {'O', '2'}, {'O', '3'},
    {'O', '4'}, {'P', '1'}, {'P', '2'}, {'P', '3'},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Init();
  fuzz::Reset();
  fuzz::Input in(data, size);
  const Choice choice = kChoices[in.Byte() % (sizeof kChoices / sizeof kChoices[0])];
  const uint8_t flags = in.Byte();
  std::vector<host::Key> keys;
  for (int n = in.Byte() % 48; n > 0; --n) keys.push_back(fuzz::KeyFromByte(in.Byte()));

  // The stock file: 1 to 4 records, and a partial one after them.
  const int stocks = 1 + (flags & 3);
  std::vector<uint8_t> stock_file;
  std::vector<std::string> symbols;
  for (int i = 1; i <= stocks; ++i) {
    std::vector<uint8_t> r = in.Bytes(store::StockRecord::kSize);
    if (!(flags & 4)) {  // a symbol that names a file (most inputs)
      const std::string sym = "S" + std::to_string(i);
      std::memset(r.data() + 25, ' ', 8);
      std::memcpy(r.data() + 25, sym.data(), sym.size());
    }
    store::StockRecord d;
    store::Decode(r.data(), d);
    symbols.push_back(store::SymbolNamesAFile(d.symbol.View()) ? d.LogFileName() : "");
    stock_file.insert(stock_file.end(), r.begin(), r.end());
  }
  if (flags & 8) {
    std::vector<uint8_t> part = in.Bytes(1 + in.Byte() % 134);
    stock_file.insert(stock_file.end(), part.begin(), part.end());
  }
  fuzz::WriteFile("TAVREL.DAT", stock_file.data(), stock_file.size());

  // Each log file: 0 to 7 records and perhaps a partial one; the first
  // may be a directory instead.
  for (size_t i = 0; i < symbols.size(); ++i) {
    if (symbols[i].empty()) continue;
    if (i == 0 && (flags & 16)) {
      ::mkdir(symbols[i].c_str(), 0755);
      continue;
    }
    const uint8_t shape = in.Byte();
    std::vector<uint8_t> bytes = in.Bytes((shape & 7) * store::LogRecord::kSize);
    if (shape & 8) {
      std::vector<uint8_t> part = in.Bytes(1 + (shape >> 4) * 8);
      bytes.insert(bytes.end(), part.begin(), part.end());
    }
    fuzz::WriteFile(symbols[i], bytes.data(), bytes.size());
  }
  if (flags & 32) {  // a report file to read with choice 3
    std::vector<uint8_t> text = in.Bytes(in.Byte() * 4);
    fuzz::WriteFile("REPORT.RPT", text.data(), text.size());
  }
  const uint8_t fail_at = (flags & 64) ? in.Byte() : 0;
  const int fail_err = (flags & 128) ? 13 /* EACCES */ : 5 /* EIO */;

  try {
    fuzz::Session s;
    if (choice.menu != 0) s.keys.push_back(fuzz::Char(choice.menu));
    s.keys.push_back(fuzz::Char(choice.item));
    s.keys.insert(s.keys.end(), keys.begin(), keys.end());
    store::OpenStockFile(s.p->store);
    if (fail_at != 0) host::FailOperation(fail_at, fail_err);
    shell::RunMainLoop(*s.p);
  } catch (const fuzz::Stopped&) {
  }
  return 0;
}
