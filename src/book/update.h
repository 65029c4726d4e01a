// Keeping a security's main record in step with its log file, one log at a
// time. Invariants: the logs of a file stand in ascending date order, logs of
// one date in the order they were added; the main record's shares owned,
// total basis, basis per share and number of logs follow from its logs, and
// its latest price is the last non-zero price in file order.
#pragma once

#include "store/records.h"

struct Program;

namespace book {

// Shares owned and total basis closer to 0 than these become exactly 0: the
// single-precision constants 0.00001 and 0.01, widened to double.
inline constexpr double kSharesResidue = double(0.00001f);
inline constexpr double kBasisResidue = double(0.01f);

// The holding arithmetic of one log: shares owned, total basis and basis
// per share of stock after adding (direction +1) or removing (-1) log. Only
// the types that hold shares and basis change them. Nothing is written.
void ApplyLogToHolding(store::StockRecord& stock, const store::LogRecord& log, int direction);

// Applies the pending log record to the current stock record: direction +1
// when that log has just been appended as the last record of the log file
// (the log count already counts it), -1 when it has just been removed (the
// log count no longer counts it). Rewrites the main record, clears the
// cached log-list key, and for +1 moves the new log to its date place (after
// every log of the same date) and refreshes the latest price. The current
// log record is scratch space: afterwards it holds whatever was read last.
void UpdateStockFromLog(Program& p, int direction);

// Sets the latest price and its date of the current stock record from the
// last log, in file order, with a non-zero price (0 and no date when there
// is none) and rewrites the main record. Reads backwards from the last
// record and stops at the first price found.
void RefreshLatestPrice(Program& p);

// A new log recorded as one action of the store (all of it on disk, or
// none): the log count plus one, the log written as the last record, the
// pending and current log records set to it, UpdateStockFromLog(+1).
void RecordNewLog(Program& p, const store::LogRecord& log);

// Deletes record current log number of the open log file as one action: the
// log file rebuilt without it (TEMP.XXX renamed over it), then the main record
// brought up to date (UpdateStockFromLog(-1) with the pending log record,
// which the caller has set to the log being deleted, and the latest price
// refreshed). A current log number outside the file deletes nothing.
void DeleteLog(Program& p);

// A changed log recorded as one action: the old version, which the pending
// log record holds and the current log number designates, removed by
// DeleteLog, then the new version recorded as RecordNewLog
// records it, at its date place.
void RecordChangedLog(Program& p, const store::LogRecord& new_version);

}  // namespace book
