// The shared text tables and settings filled at start-up: the transaction
// type names, report subject words, days per month, report menu texts, the
// amount limit, today's date and the carriage-return key text.
#pragma once

#include <array>
#include <string>

namespace state {

struct Tables {
  std::array<std::string, 9> type_names;     // [1..8]
  std::array<std::string, 7> subject_words;  // [1..6]
  std::array<int, 13> days_per_month{};      // [1..12]
  std::array<std::string, 19> report_menu;   // [1..18]
  double amount_limit = 0;
  std::string today;          // "MM-DD-YYYY"
  char carriage_return = 13;  // the carriage-return key text
};

void FillTables(Tables& t);

}  // namespace state
