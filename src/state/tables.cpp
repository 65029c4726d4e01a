/*
 * Fills the caller's Tables in one pass from literal lists, the store's type names and the host's
 * date, shifting each list up by one so that numbers counted from 1 index the arrays directly and
 * slot 0 is left untouched.
 */
#include "state/tables.h"

#include "host/system.h"
#include "store/records.h"

namespace state {

void FillTables(Tables& t) {
  for (int code = 1; code <= 8; ++code) t.type_names[size_t(code)] = store::TypeName(code);
  const char* subjects[] = {"TRANSACTIONS", "STOCK SALES", "COMPANY",
                            "DATE",         "PROFIT/LOSS", "CAPITAL GAINS"};
  for (size_t i = 0; i < 6; ++i) t.subject_words[i + 1] = subjects[i];
  // February stands at 28, so a leap year's extra day is not in this table.
  const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (size_t i = 0; i < 12; ++i) t.days_per_month[i + 1] = days[i];
  const char* menu[] = {
      "Display a Portfolio Summary - File Prices",
      "Display a Portfolio Summary - Temporary Prices",
      "Display a Portfolio Summary - Any Date",
      "Print a Portfolio List",
      "Print an Expanded Portfolio List (Print to file only)",
      "Display Portfolio Comparison Chart",
      "Display a Summary of Transactions",
      "Print Transactions by Date or Company",
      "Print Stock Sales by Date or Company",
      "Print Stock Sales by Profit and Loss",
      "Print Capital Gains Report for Stock Sales",
      "Display a Summary of Dividends",
      "Print Dividends by Date or Company",
      "Print Total Dividends by Company",
      "Print Total Dividends by Company and Category",
      "Print Expected Dividends by Date or Company",
      "Print History Report for One Stock",
      "Print History Reports for All Stocks",
  };
  // menu[17] lands in report_menu[18], the last slot; another text needs a larger bound here and a
  // larger array in Tables.
  for (size_t i = 0; i < 18; ++i) t.report_menu[i + 1] = menu[i];
  t.amount_limit = 9999999999.0;
  // Read before the title screens: StartUp takes the editor's year from it.
  t.today = host::TodayText();
  t.carriage_return = 13;
}

}  // namespace state
