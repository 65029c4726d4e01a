// The report entry sort: the order of the reference exchange sort, ties
// included, checked on fixed cases and, against that exchange sort kept here
// step by step (the one the fast sort is proved against), on every list of up
// to 9 entries over 1 to 4 key values and on random lists of every shape up
// to 2,000 entries.
#include "reports/sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numeric>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "console/dates.h"
#include "console/format.h"
#include "console/screen.h"
#include "program.h"
#include "support/program_fixture.h"

namespace reports {
namespace {

// The reference exchange sort the fast one is proved against: neighbours
// exchanged when the first key is not below the second, each pass ending at
// the last exchange of the one before, on entries 1 to the entry count of a
// list whose entry 0 is unused.
void ReferenceExchangeSort(std::vector<ReportEntry>& list) {
  int limit = int(list.size()) - 1;
  for (;;) {
    int last = 0;
    for (int i = 1; i <= limit - 1; ++i) {
      if (list[size_t(i)].date.OrderKey() >= list[size_t(i) + 1].date.OrderKey()) {
        std::swap(list[size_t(i)], list[size_t(i) + 1]);
        last = i;
      }
    }
    if (last != 0) limit = last;
    if (last == 0) break;
  }
}

// Entries numbered by their place in the list (stock and log number alike),
// dated so that their dates compare as the texts do: the distinct texts,
// in text order, spread over the whole 16-bit order from its first key to
// its last (a single text takes the last).
std::vector<ReportEntry> Entries(const std::vector<std::string>& keys) {
  std::vector<std::string> distinct = keys;
  std::sort(distinct.begin(), distinct.end());
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  const size_t d = distinct.size();
  std::vector<ReportEntry> entries;
  for (size_t i = 0; i < keys.size(); ++i) {
    const size_t r =
        size_t(std::lower_bound(distinct.begin(), distinct.end(), keys[i]) - distinct.begin());
    const uint16_t v = d == 1 ? 0xFFFF : uint16_t(r * 0xFFFF / (d - 1));
    entries.push_back({int32_t(i + 1), int32_t(i + 1), store::PackedDate{v}});
  }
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

TEST(SortByDateKey, TiesComeOutInTheExchangeSortsOrder) {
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
    // The fixed cases hold for the reference exchange sort too.
    std::vector<ReportEntry> list = Entries(c.keys);
    list.insert(list.begin(), ReportEntry{});
    ReferenceExchangeSort(list);
    list.erase(list.begin());
    EXPECT_EQ(Order(list), c.order);
  }
}

// Random lists of several shapes and sizes, each sorted both ways; the two
// must agree entry for entry.
TEST(SortByDateKey, SameOrderAsTheExchangeSortOnRandomLists) {
  std::mt19937 rng(20261222);
  auto pick = [&](int n) { return int(rng() % unsigned(n)); };
  auto date = [&](int y0, int years) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", y0 + pick(years), 1 + pick(12), 1 + pick(28));
    return std::string(buf);
  };
  // Keys of different lengths: the dates keep their text order.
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
      ReferenceExchangeSort(list);
      list.erase(list.begin());
      ASSERT_EQ(entries.size(), list.size());
      bool same = true;
      for (size_t i = 0; i < list.size(); ++i) {
        same = same && entries[i].stock_number == list[i].stock_number &&
               entries[i].log_number == list[i].log_number && entries[i].date == list[i].date;
      }
      ASSERT_TRUE(same) << "keys: " << Describe(keys);
    }
  }
}

// Sorts the keys both ways; true when the two agree entry for entry.
bool SameAsExchangeSort(const std::vector<ReportEntry>& collected) {
  std::vector<ReportEntry> entries = collected;
  SortByDateKey(entries);
  std::vector<ReportEntry> list = collected;
  list.insert(list.begin(), ReportEntry{});
  ReferenceExchangeSort(list);
  list.erase(list.begin());
  if (entries.size() != list.size()) return false;
  for (size_t i = 0; i < list.size(); ++i) {
    if (entries[i].stock_number != list[i].stock_number ||
        entries[i].log_number != list[i].log_number || entries[i].date != list[i].date)
      return false;
  }
  return true;
}

bool SameAsExchangeSort(const std::vector<std::string>& keys) {
  return SameAsExchangeSort(Entries(keys));
}

// Keys as the reports make them from packed dates on both sides of 2028
// (plain codes up to 12/31/2027, day numbers from 01/01/2028, which pack
// lower): the sort agrees with the procedure and leaves the dates in date
// order.
TEST(SortByDateKey, DatesOnBothSidesOf2028InDateOrder) {
  std::mt19937 rng(20280101);
  for (int size : {2, 5, 9, 40, 300, 1500}) {
    for (int t = 0; t < 20; ++t) {
      // A small pool makes ties; dates from 2025 to 11/08/2072.
      std::vector<store::PackedDate> pool;
      const int distinct = 1 + int(rng() % unsigned(size));
      for (int k = 0; k < distinct; ++k) {
        const uint16_t lo = store::PackedDate::Pack(2025, 1, 1).OrderKey();
        pool.push_back(store::PackedDate::FromOrderKey(uint16_t(lo + rng() % (65536u - lo))));
      }
      std::vector<store::PackedDate> dates;
      std::vector<std::string> keys;
      for (int i = 0; i < size; ++i) {
        dates.push_back(pool[rng() % pool.size()]);
        keys.push_back(console::DateKey(console::FormatDate(dates.back())));
      }
      ASSERT_TRUE(SameAsExchangeSort(keys)) << "keys: " << Describe(keys);
      // The dates themselves, sorted by their order keys.
      std::vector<ReportEntry> entries;
      for (int i = 0; i < size; ++i) entries.push_back({i + 1, i + 1, dates[size_t(i)]});
      SortByDateKey(entries);
      for (size_t i = 1; i < entries.size(); ++i) {
        ASSERT_LE(entries[i - 1].date, entries[i].date)
            << keys[size_t(entries[i - 1].stock_number - 1)] << " before "
            << keys[size_t(entries[i].stock_number - 1)];
      }
    }
  }
}

// Every list of 0 to 9 entries whose keys are drawn from 1 to 4 values
// (with 4 values every list over fewer values is among them too).
TEST(SortByDateKey, SameOrderAsTheExchangeSortOnEveryShortList) {
  const std::string values[] = {"19990101", "19990102", "20000101", "20260101"};
  long lists = 0, differences = 0;
  for (int size = 0; size <= 9; ++size) {
    std::vector<int> digits(size_t(size), 0);
    for (;;) {
      std::vector<std::string> keys;
      for (int d : digits) keys.push_back(values[d]);
      ++lists;
      if (!SameAsExchangeSort(keys)) {
        if (++differences <= 5) ADD_FAILURE() << "keys: " << Describe(keys);
      }
      int k = 0;
      while (k < size && ++digits[size_t(k)] == 4) digits[size_t(k++)] = 0;
      if (k == size) break;
    }
  }
  EXPECT_EQ(lists, (1 + 4 + 16 + 64 + 256 + 1024 + 4096 + 16384 + 65536 + 262144));
  EXPECT_EQ(differences, 0);
}

// Random lists of every shape from all keys equal to all keys different:
// random, sorted, reversed, runs of sorted and of reversed keys, a sorted
// list with a few entries moved, and the stock-by-stock order the reports
// collect, at sizes from 0 to 2,000. One test per shape, so they run side by
// side.
enum Shape { kRandom, kSorted, kReversed, kRuns, kReversedRuns, kNearlySorted, kCollected };

class SortShapes : public testing::TestWithParam<int> {};

TEST_P(SortShapes, SameOrderAsTheExchangeSort) {
  const int shape = GetParam();
  std::mt19937 rng(20261224u + unsigned(shape));
  auto pick = [&](int n) { return n <= 1 ? 0 : int(rng() % unsigned(n)); };
  auto key = [](int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08d", v);
    return std::string(buf);
  };
  std::vector<int> sizes = {0, 1, 2, 3, 11, 12, 31, 64, 127, 500, 999, 1000, 1999, 2000};
  for (int k = 0; k < 10; ++k) sizes.push_back(pick(2001));
  for (int size : sizes) {
    // distinct values: 1 (all equal), a few, about sqrt(n), n/2, n (all different)
    for (int distinct : {1, 2, 3, 5, std::max(1, int(std::sqrt(double(size)))),
                         std::max(1, size / 2), std::max(1, size)}) {
      std::vector<int> v(static_cast<size_t>(size));
      for (int& x : v) x = pick(distinct);
      if (distinct == size && shape != kCollected) std::iota(v.begin(), v.end(), 0);
      switch (shape) {
        case kRandom:
          std::shuffle(v.begin(), v.end(), rng);
          break;
        case kSorted:
          std::sort(v.begin(), v.end());
          break;
        case kReversed:
          std::sort(v.rbegin(), v.rend());
          break;
        case kRuns:
        case kReversedRuns:
          std::shuffle(v.begin(), v.end(), rng);
          for (size_t at = 0; at < v.size();) {
            const size_t len = std::min(v.size() - at, size_t(1 + pick(40)));
            if (shape == kRuns)
              std::sort(v.begin() + long(at), v.begin() + long(at + len));
            else
              std::sort(v.begin() + long(at), v.begin() + long(at + len), std::greater<int>());
            at += len;
          }
          break;
        case kNearlySorted:
          std::sort(v.begin(), v.end());
          for (int m = 0; m < 1 + size / 50 && size > 1; ++m)
            std::swap(v[size_t(pick(size))], v[size_t(pick(size))]);
          break;
        default:  // stock by stock, each stock's logs in date order
          for (size_t at = 0; at < v.size();) {
            const size_t len = std::min(v.size() - at, size_t(1 + pick(300)));
            std::sort(v.begin() + long(at), v.begin() + long(at + len));
            at += len;
          }
          break;
      }
      std::vector<std::string> keys;
      for (int x : v) keys.push_back(key(x));
      ASSERT_TRUE(SameAsExchangeSort(keys)) << "size " << size << ", " << distinct << " values";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(SortByDateKey, SortShapes,
                         testing::Range(int(kRandom), int(kCollected) + 1));

// Lists long enough for the counting pass over the 16-bit keys, on dates
// whose keys lie next to each other and reach both ends of the 16 bits:
// collected stock by stock over a few dates, random over many, and all
// different in descending runs.
TEST(SortByDateKey, SameOrderAsTheProcedureOnLongLists) {
  std::mt19937 rng(20261225);
  auto list = [](const std::vector<unsigned>& keys) {
    std::vector<ReportEntry> entries;
    for (size_t i = 0; i < keys.size(); ++i)
      entries.push_back(
          {int32_t(i + 1), int32_t(i + 1), store::PackedDate::FromOrderKey(uint16_t(keys[i]))});
    return entries;
  };
  for (unsigned distinct : {7u, 3000u, 65536u}) {
    std::vector<unsigned> v(8500);
    for (unsigned& x : v) x = (distinct == 7u ? 65529u : 0u) + rng() % distinct;
    if (distinct == 7u) {  // stock by stock, each in date order
      for (size_t at = 0; at < v.size(); at += 500)
        std::sort(v.begin() + long(at), v.begin() + long(std::min(v.size(), at + 500)));
    }
    EXPECT_TRUE(SameAsExchangeSort(list(v))) << distinct << " values";
  }
  std::vector<unsigned> v;
  for (unsigned i = 0; i < 8300; ++i) v.push_back((i / 100) * 100 + 99 - i % 100);
  EXPECT_TRUE(SameAsExchangeSort(list(v)));
}

// Lists of the shape the reports collect: stock by stock, each stock's logs
// in date order, over a pool of dates shared by every stock, so that each
// date is a group of entries from many stocks, some of them on twin logs of
// one day. The groups range from a few entries to well over a thousand,
// across the size up to which a group is built by moving its entries (256),
// and the longest lists have thousands of stocks and are long enough for
// the counting pass over the 16-bit keys.
TEST(SortByDateKey, SameOrderAsTheExchangeSortOnListsCollectedStockByStock) {
  struct Case {
    int stocks;
    int most_logs;  // a stock has 1 to most_logs logs; 0: one on each date
    int dates;      // in the shared pool
    int twins;      // one log in twins has a twin on the same day (0: none)
  };
  const Case cases[] = {
      {3000, 6, 46, 8},   // 11,800 entries, groups of 220 to 300
      {2000, 8, 300, 8},  // groups of about 35
      {255, 0, 5, 0},     // groups of 255 entries
      {256, 0, 5, 0},     // of 256
      {257, 0, 5, 0},     // of 257
      {240, 0, 5, 8},     // groups of 260 to 280
      {400, 30, 6, 3},    // groups of about 1,400
  };
  std::mt19937 rng(20261226);
  for (const Case& c : cases) {
    std::vector<uint16_t> pool;
    for (int d = 0; d < c.dates; ++d) pool.push_back(uint16_t(rng()));
    std::vector<ReportEntry> list;
    for (int32_t stock = 1; stock <= c.stocks; ++stock) {
      std::vector<uint16_t> keys;
      const int logs = c.most_logs == 0 ? c.dates : 1 + int(rng() % unsigned(c.most_logs));
      for (int k = 0; k < logs; ++k) {
        keys.push_back(c.most_logs == 0 ? pool[size_t(k)] : pool[rng() % pool.size()]);
        if (c.twins > 0 && rng() % unsigned(c.twins) == 0) keys.push_back(keys.back());
      }
      std::sort(keys.begin(), keys.end());
      for (size_t k = 0; k < keys.size(); ++k)
        list.push_back({stock, int32_t(k + 1), store::PackedDate::FromOrderKey(keys[k])});
    }
    EXPECT_TRUE(SameAsExchangeSort(list))
        << c.stocks << " stocks, up to " << c.most_logs << " logs, " << c.dates << " dates";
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

// The order given without moving the list is the sort's own: the entry at
// each place of the sorted list is the one the indices name, on a short list
// and on one long enough for the counting pass over the dates.
TEST_F(SortReportEntriesTest, DateOrderNamesTheSortedListAndLeavesTheListAsCollected) {
  std::mt19937 rng(20261225);
  for (size_t size : {size_t(3), size_t(40), size_t(9000)}) {
    std::vector<std::string> keys;
    for (size_t i = 0; i < size; ++i) keys.push_back(std::to_string(19900101 + rng() % 400));
    p->selection.entries = Entries(keys);
    const std::vector<ReportEntry> collected = p->selection.entries;
    const std::vector<uint32_t> order = ReportEntriesDateOrder(*p);
    EXPECT_EQ(At(15, 37, 7), "SORTING");
    EXPECT_EQ(Order(p->selection.entries), Order(collected)) << size;
    std::vector<ReportEntry> sorted = collected;
    SortByDateKey(sorted);
    ASSERT_EQ(order.size(), size);
    std::vector<int32_t> named;
    for (uint32_t i : order) named.push_back(collected[i].stock_number);
    EXPECT_EQ(named, Order(sorted)) << size;
  }
}

}  // namespace
}  // namespace reports
