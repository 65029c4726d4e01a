// The report entry sort: the order of the exchange procedure, ties included,
// checked on fixed cases and, against a word-for-word copy of the procedure
// kept here, on many random lists with heavy ties.
#include "reports/sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "console/screen.h"
#include "program.h"
#include "support/program_fixture.h"

namespace reports {
namespace {

// The procedure as the reports give it, on entries 1 to the entry count of a
// list whose entry 0 is unused.
void ExchangeSortAsWritten(std::vector<ReportEntry>& list) {
  int limit = int(list.size()) - 1;
  for (;;) {
    int last = 0;
    for (int i = 1; i <= limit - 1; ++i) {
      if (list[size_t(i)].date_key >= list[size_t(i) + 1].date_key) {
        std::swap(list[size_t(i)], list[size_t(i) + 1]);
        last = i;
      }
    }
    if (last != 0) limit = last;
    if (last == 0) break;
  }
}

// Entries numbered by their place in the list (stock and log number alike).
std::vector<ReportEntry> Entries(const std::vector<std::string>& keys) {
  std::vector<ReportEntry> entries;
  for (size_t i = 0; i < keys.size(); ++i)
    entries.push_back({int32_t(i + 1), int32_t(i + 1), keys[i]});
  return entries;
}

std::string Describe(const std::vector<std::string>& keys) {
  std::string s;
  for (const std::string& k : keys) s += "\"" + k + "\" ";
  return s;
}

std::vector<int32_t> Order(const std::vector<ReportEntry>& entries) {
  std::vector<int32_t> order;
  for (const ReportEntry& e : entries) order.push_back(e.stock_number);
  return order;
}

TEST(SortByDateKey, TiesComeOutInTheProceduresOrder) {
  struct Case {
    std::vector<std::string> keys;
    std::vector<int32_t> order;  // the entries' places before the sort
  };
  const Case cases[] = {
      {{}, {}},
      {{"19990301"}, {1}},
      {{"19990301", "19980101"}, {2, 1}},
      {{"19980101", "19990301"}, {1, 2}},
      {{"A", "A"}, {2, 1}},
      {{"A", "A", "A"}, {3, 2, 1}},
      {{"A", "B", "A"}, {3, 1, 2}},
      {{"B", "A", "B"}, {2, 3, 1}},
      {{"A", "A", "B", "A"}, {4, 1, 2, 3}},  // neither the collection order nor its reverse
      {{"19990301", "19990301", "19980101", "20000101", "19980101"}, {5, 3, 1, 2, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Describe(c.keys));
    std::vector<ReportEntry> entries = Entries(c.keys);
    SortByDateKey(entries);
    EXPECT_EQ(Order(entries), c.order);
    // The fixed cases hold for the procedure as written too.
    std::vector<ReportEntry> list = Entries(c.keys);
    list.insert(list.begin(), ReportEntry{});
    ExchangeSortAsWritten(list);
    list.erase(list.begin());
    EXPECT_EQ(Order(list), c.order);
  }
}

// Random lists of several shapes and sizes, each sorted both ways; the two
// must agree entry for entry.
TEST(SortByDateKey, SameOrderAsTheProcedureOnRandomLists) {
  std::mt19937 rng(20261222);
  auto pick = [&](int n) { return int(rng() % unsigned(n)); };
  auto date = [&](int y0, int years) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", y0 + pick(years), 1 + pick(12), 1 + pick(28));
    return std::string(buf);
  };
  // Keys of different lengths, to show that the order is plain text order.
  const std::string odd_keys[] = {"", "1999", "19990101", "19990101  ", "20000101", "2"};

  for (int size : {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 13, 17, 25, 40, 64, 100, 250, 600}) {
    const int trials = size <= 8 ? 600 : size <= 64 ? 150 : 12;
    for (int t = 0; t < trials; ++t) {
      std::vector<std::string> keys;
      switch (t % 4) {
        case 0: {  // one to three distinct keys: nearly all ties
          const int distinct = 1 + pick(3);
          for (int i = 0; i < size; ++i) keys.push_back(std::string(1, char('A' + pick(distinct))));
          break;
        }
        case 1: {  // dates from a small pool, in any order
          std::vector<std::string> pool;
          for (int k = 0; k < 1 + size / 3; ++k) pool.push_back(date(1995, 3));
          for (int i = 0; i < size; ++i) keys.push_back(pool[size_t(pick(int(pool.size())))]);
          break;
        }
        case 2: {  // as a report collects them: stock by stock, each in date order
          std::vector<std::string> pool;
          for (int k = 0; k < 1 + size / 4; ++k) pool.push_back(date(1990, 10));
          while (int(keys.size()) < size) {
            std::vector<std::string> run(size_t(1 + pick(12)));
            for (std::string& k : run) k = pool[size_t(pick(int(pool.size())))];
            std::sort(run.begin(), run.end());
            for (const std::string& k : run) {
              if (int(keys.size()) < size) keys.push_back(k);
            }
          }
          break;
        }
        default:
          for (int i = 0; i < size; ++i) keys.push_back(odd_keys[pick(6)]);
          break;
      }
      std::vector<ReportEntry> entries = Entries(keys);
      SortByDateKey(entries);
      std::vector<ReportEntry> list = Entries(keys);
      list.insert(list.begin(), ReportEntry{});
      ExchangeSortAsWritten(list);
      list.erase(list.begin());
      ASSERT_EQ(entries.size(), list.size());
      bool same = true;
      for (size_t i = 0; i < list.size(); ++i) {
        same = same && entries[i].stock_number == list[i].stock_number &&
               entries[i].log_number == list[i].log_number &&
               entries[i].date_key == list[i].date_key;
      }
      ASSERT_TRUE(same) << "keys: " << Describe(keys);
    }
  }
}

class SortReportEntriesTest : public testing_support::ProgramTest {};

TEST_F(SortReportEntriesTest, ShowsSortingAndSortsTheReportEntryList) {
  p->selection.entries = Entries({"19990301", "19980101", "19990301"});
  SortReportEntries(*p);
  EXPECT_EQ(At(15, 37, 7), "SORTING");
  const auto& col = p->con.screen.colours;
  EXPECT_EQ(Attr(15, 37), console::Attribute(col.status, col.background));
  EXPECT_EQ(Order(p->selection.entries), (std::vector<int32_t>{2, 3, 1}));
  EXPECT_GE(fake.presents, 1);  // the word is on the terminal while the sort runs
}

}  // namespace
}  // namespace reports
