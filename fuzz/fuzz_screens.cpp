// The stock screen, the log screen and the two pick lists drawn from
// damaged records (any 135 and 128 bytes: NaN, infinities, huge and
// negative figures, months of 0 and 15, counts beyond the file). Besides
// the sanitizers, each screen is checked against two drawings of the same
// record with sound figures: the frames, labels and texts that those two
// share must stand unchanged, so no figure runs over them.
#include <cstring>
#include <string>
#include <vector>

#include "console/picklist.h"
#include "console/screen.h"
#include "display/log_screen.h"
#include "display/stock_screen.h"
#include "fuzz_support.h"
#include "store/records.h"
#include "store/store.h"

namespace {

using store::LogRecord;
using store::StockRecord;

StockRecord WithFigures(StockRecord r, bool sound) {
  r.shares_owned = sound ? 1234.5 : 0;
  r.total_basis = sound ? 99999.99 : 0;
  r.basis_per_share = sound ? 81.0f : 0;
  r.dividend_rate = sound ? 2.5f : 0;
  r.latest_price = sound ? 10 : 0;  // a loss: "Loss:" where the other says "Profit:"
  r.number_of_logs = sound ? 12 : 0;
  r.dividends_per_year = sound ? 4 : 0;
  return r;
}

LogRecord WithFigures(LogRecord r, bool sound) {
  r.shares = sound ? 100 : 0;
  r.price = sound ? 12.5 : 0;
  r.commission = sound ? 9.95f : 0;
  r.other_costs = sound ? 1 : 0;
  r.basis = sound ? 1260.95 : 0;
  r.profit_or_dividend = sound ? -10 : 0;
  return r;
}

host::ScreenImage StockScreen(fuzz::Session& s, const StockRecord& r) {
  s.p->store.current_stock_record = r;
  console::ClearScreen(s.p->con);
  display::ShowStockScreen(*s.p);
  return s.p->con.screen.image;
}

host::ScreenImage LogScreen(fuzz::Session& s, const StockRecord& stock, const LogRecord& r) {
  s.p->store.current_stock_record = stock;
  s.p->store.current_log_record = r;
  console::ClearScreen(s.p->con);
  display::ShowLogScreen(*s.p);
  return s.p->con.screen.image;
}

void WriteRecords(const std::string& name, const std::vector<std::vector<uint8_t>>& records) {
  std::vector<uint8_t> all;
  for (const auto& r : records) all.insert(all.end(), r.begin(), r.end());
  fuzz::WriteFile(name, all.data(), all.size());
}

template <class R, size_t N>
std::vector<uint8_t> Bytes(const R& r) {
  std::vector<uint8_t> b(N);
  store::Encode(r, b.data());
  return b;
}

// The first screen a pick list waits on, for the records as the files hold
// them (the stock list from TAVREL.DAT, the log list from FZ.LOG): the
// last one, at the ESCAPE that leaves it.
host::ScreenImage PickList(const std::vector<StockRecord>& stocks,
                           const std::vector<LogRecord>& logs, bool log_list, uint8_t keys) {
  std::vector<std::vector<uint8_t>> sb, lb;
  for (const auto& r : stocks) sb.push_back(Bytes<StockRecord, StockRecord::kSize>(r));
  for (const auto& r : logs) lb.push_back(Bytes<LogRecord, LogRecord::kSize>(r));
  WriteRecords(store::kStockFileName, sb);
  WriteRecords("FZ.LOG", lb);
  fuzz::Session s;
  host::ScreenImage seen;
  s.on_wait = [&](const host::ScreenImage& image) { seen = image; };
  // The list scrolled first (END or a page down), then left.
  if (keys & 1) s.keys.push_back(host::Key{0, host::kScanEnd});
  s.keys.push_back(fuzz::kEsc);
  store::OpenStockFile(s.p->store);
  if (log_list) {
    s.p->store.current_stock_number = 1;
    store::ReadStock(s.p->store, 1, s.p->store.current_stock_record);
    console::PickLog(s.p->con, s.p->store, s.p->lists, "DISPLAY");
  } else {
    console::PickStock(s.p->con, s.p->store, s.p->lists, "DISPLAY");
  }
  return seen;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Init();
  fuzz::Reset();
  fuzz::Input in(data, size);
  const uint8_t flags = in.Byte();
  StockRecord stock;
  LogRecord log;
  std::vector<uint8_t> sb = in.Bytes(StockRecord::kSize);
  std::vector<uint8_t> lb = in.Bytes(LogRecord::kSize);
  store::Decode(sb.data(), stock);
  store::Decode(lb.data(), log);
  try {
    {
      fuzz::Session s;
      s.p->store.current_stock_number = 1;
      s.p->store.stock_count = 1 + (flags >> 4);
      fuzz::CheckFixedCells("stock screen", StockScreen(s, stock),
                            StockScreen(s, WithFigures(stock, false)),
                            StockScreen(s, WithFigures(stock, true)));
      s.p->store.current_log_number = 1 + (flags & 3);
      fuzz::CheckFixedCells("log screen", LogScreen(s, stock, log),
                            LogScreen(s, stock, WithFigures(log, false)),
                            LogScreen(s, stock, WithFigures(log, true)));
    }
    // The lists: the damaged record among sound ones; the log list needs a
    // symbol that names a file.
    StockRecord named = stock;
    named.symbol.Set("FZ");
    StockRecord other = WithFigures(stock, true);
    other.company_name.Set("OTHER COMPANY");
    other.symbol.Set("OTHER");
    const bool log_list = flags & 4;
    auto list = [&](bool sound, bool figures) {
      StockRecord first = log_list ? named : stock;
      if (sound) first = WithFigures(first, figures);
      LogRecord l = sound ? WithFigures(log, figures) : log;
      return PickList({first, other}, {l, WithFigures(log, true)}, log_list, flags >> 3);
    };
    fuzz::CheckFixedCells(log_list ? "log list" : "stock list", list(false, false),
                          list(true, false), list(true, true));
  } catch (const fuzz::Stopped&) {
  }
  return 0;
}
