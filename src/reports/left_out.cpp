/*
 * Counts the stock records whose symbol gives no file name, and words and writes the line
 * reporting such a count.
 */
#include "reports/left_out.h"

#include "store/store.h"

namespace reports {

int32_t CountSecuritiesWithoutLogFile(store::StoreState& s) {
  int32_t count = 0;
  store::ForEachStock(s, [&](int32_t, const store::StockRecord& r) {
    if (!store::SymbolNamesAFile(r.symbol.View())) ++count;
  });
  return count;
}

std::string LeftOutNote(int32_t count) {
  if (count <= 0) return std::string();
  if (count == 1) return "1 security left out: its symbol names no log file.";
  return std::to_string(count) + " securities left out: their symbols name no log file.";
}

void WriteLeftOutLine(ReportWriter& w, int32_t count) {
  // Without this guard a count of 0 would still end a line.
  if (count > 0) w.Text(1, LeftOutNote(count)).EndLine();
}

}  // namespace reports
