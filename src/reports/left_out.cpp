#include "reports/left_out.h"

#include <algorithm>
#include <vector>

#include "store/store.h"

namespace reports {

int32_t CountSecuritiesWithoutLogFile(store::StoreState& s) {
  int32_t count = 0;
  std::vector<store::StockRecord> block;  // the stock file read a block at a time
  for (int32_t first = 1; first <= s.stock_count; first += store::kStockBlockRecords) {
    block.resize(size_t(std::min(store::kStockBlockRecords, s.stock_count - first + 1)));
    store::ReadStocks(s, first, int32_t(block.size()), block.data());
    for (const store::StockRecord& r : block)
      if (!store::SymbolNamesAFile(r.symbol.View())) ++count;
  }
  return count;
}

std::string LeftOutNote(int32_t count) {
  if (count <= 0) return std::string();
  if (count == 1) return "1 security left out: its symbol names no log file.";
  return std::to_string(count) + " securities left out: their symbols name no log file.";
}

void WriteLeftOutLine(ReportWriter& w, int32_t count) {
  if (count > 0) w.Text(1, LeftOutNote(count)).EndLine();
}

}  // namespace reports
