// The main record follows its logs incrementally: one added or removed log
// changes the figures by that log alone, and a new log is moved to its date
// place by shifting only the later records up by one.
#include "book/update.h"

#include <cfloat>
#include <cmath>
#include <limits>

#include "program.h"
#include "store/store.h"

namespace book {
namespace {

// The double rounded to single precision. Beyond the single range C++ leaves
// the conversion undefined; the result there is what IEEE rounding gives:
// the largest single up to half a unit past it, an infinity from there on.
float ToSingle(double x) {
  constexpr double kOverflow = 0x1.ffffffp127;  // FLT_MAX + half its last unit
  if (x > FLT_MAX) return x >= kOverflow ? std::numeric_limits<float>::infinity() : FLT_MAX;
  if (x < -FLT_MAX) return x <= -kOverflow ? -std::numeric_limits<float>::infinity() : -FLT_MAX;
  return static_cast<float>(x);
}

// Only BUY to REDUCE BASIS hold shares and basis; ENTER DATA, CASH DIVIDEND
// and any code a damaged record may carry leave them alone.
bool ChangesHolding(int16_t type) {
  return type >= store::kBuy && type <= store::kReduceBasis;
}

void SetLatestPrice(Program& p, const store::LogRecord& log) {
  store::StoreState& s = p.store;
  s.current_stock_record.latest_price = log.price;
  s.current_stock_record.latest_price_date = log.date;
  store::WriteStock(s, s.current_stock_number, s.current_stock_record);
}

// The latest price from the records top down to 1.
void RefreshFromRecord(Program& p, int32_t top) {
  store::StoreState& s = p.store;
  for (int32_t n = top; n >= 1; --n) {
    store::ReadLog(s, n, s.current_log_record);
    if (s.current_log_record.price != 0) {
      SetLatestPrice(p, s.current_log_record);
      return;
    }
  }
  s.current_stock_record.latest_price = 0;
  s.current_stock_record.latest_price_date = store::PackedDate{};
  store::WriteStock(s, s.current_stock_number, s.current_stock_record);
}

// The refresh when the last record of the log file was just written and is
// still at hand: it is not read back.
void RefreshWithLastRecord(Program& p, const store::LogRecord& last) {
  if (last.price != 0) {
    SetLatestPrice(p, last);
    return;
  }
  RefreshFromRecord(p, p.store.log_count - 1);
}

// The new log, appended as the last record, goes after every log dated on or
// before it. The records dated after it move up one place, from the top
// down, found by walking down from the top: a placement reads the records it
// moves and one more, so its cost follows the records moved, not the size of
// the file (on a file in date order the place is the same as a search from
// the start would find).
void PlaceNewLog(Program& p, const store::LogRecord& log) {
  store::StoreState& s = p.store;
  const int32_t count = s.log_count;
  store::LogRecord& scratch = s.current_log_record;

  store::ReadLog(s, count - 1, scratch);
  if (log.date >= scratch.date) {
    RefreshWithLastRecord(p, log);
    return;
  }
  const store::LogRecord previous_last = scratch;
  store::WriteLog(s, count, previous_last);
  int32_t k = count - 2;
  for (; k >= 1; --k) {
    store::ReadLog(s, k, scratch);
    if (!(scratch.date > log.date)) break;
    store::WriteLog(s, k + 1, scratch);
  }
  store::WriteLog(s, k + 1, log);
  RefreshWithLastRecord(p, previous_last);
}

}  // namespace

void ApplyLogToHolding(store::StockRecord& stock, const store::LogRecord& log, int direction) {
  if (!ChangesHolding(log.type)) return;
  double change_in_shares = direction * log.shares;
  double change_in_basis = direction * log.basis;
  if (log.type % 2 == 0) {
    change_in_shares = -change_in_shares;
    change_in_basis = -change_in_basis;
  }
  stock.shares_owned += change_in_shares;
  stock.total_basis += change_in_basis;
  stock.basis_per_share = 0;
  if (std::fabs(stock.shares_owned) < kSharesResidue) stock.shares_owned = 0;
  if (std::fabs(stock.total_basis) < kBasisResidue) stock.total_basis = 0;
  if (stock.shares_owned != 0) {
    stock.basis_per_share = ToSingle(stock.total_basis / stock.shares_owned);
  }
}

void UpdateStockFromLog(Program& p, int direction) {
  store::StoreState& s = p.store;
  store::StockRecord& stock = s.current_stock_record;
  // A copy: the reads below go through the current log record, and a caller
  // may hand over that very buffer.
  const store::LogRecord log = s.pending_log_record;

  ApplyLogToHolding(stock, log, direction);
  stock.number_of_logs = static_cast<int16_t>(stock.number_of_logs + direction);

  // A later priced log is the latest price at once; logs of the same date
  // or earlier are settled by the refresh after the placement.
  if (log.price != 0 && log.date > stock.latest_price_date) {
    stock.latest_price = log.price;
    stock.latest_price_date = log.date;
  }
  store::WriteStock(s, s.current_stock_number, stock);
  s.cached_log_list_key.clear();

  if (direction == 1 && s.log_count > 1) PlaceNewLog(p, log);
}

void RefreshLatestPrice(Program& p) {
  RefreshFromRecord(p, p.store.log_count);
}

void RecordNewLog(Program& p, const store::LogRecord& log) {
  store::StoreState& s = p.store;
  store::BeginAction(s);
  s.current_log_record = s.pending_log_record = log;
  store::AppendLog(s, log);
  UpdateStockFromLog(p, +1);
  store::CommitAction(s);
}

void DeleteLog(Program& p) {
  store::StoreState& s = p.store;
  if (s.current_log_number < 1 || s.current_log_number > s.log_count) return;
  // The shorter log file and the main record that follows it are one change
  // on disk (inside a caller's action, part of that one). The log count is
  // the new file's.
  store::BeginAction(s);
  store::RebuildLogFileWithout(s, s.current_log_number);
  UpdateStockFromLog(p, -1);
  RefreshLatestPrice(p);
  store::CommitAction(s);
}

void RecordChangedLog(Program& p, const store::LogRecord& new_version) {
  store::StoreState& s = p.store;
  const store::LogRecord log = new_version;  // may be one of the buffers below
  store::BeginAction(s);
  DeleteLog(p);
  RecordNewLog(p, log);
  store::CommitAction(s);
}

}  // namespace book
