// Work made ahead on helper threads and taken in order: every item taken
// once and in order with what its make made, a stop that takes nothing
// more, and the items in hand kept within their count and weight.
#include "host/parallel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <vector>

namespace host {
namespace {

struct Slot {
  size_t item = 0;
  uint64_t made = 0;  // what make computed for the item
};

uint64_t Work(size_t i) {
  uint64_t x = i * 2654435761u;
  for (int k = 0; k < int(i % 97); ++k) x = x * 6364136223846793005u + 1442695040888963407u;
  return x;
}

TEST(MakeAheadInOrder, EveryItemTakenOnceInOrderWithWhatWasMadeForIt) {
  for (size_t helpers : {0, 1, 3, 7}) {
    for (size_t n : {0, 1, 2, 5, 1000}) {
      std::vector<size_t> taken;
      bool right = true;
      MakeAheadInOrder<Slot>(
          n, helpers, 8, 1000,
          [](size_t i, Slot& s) -> uint64_t {
            s.item = i;
            return 1;
          },
          [](size_t i, Slot& s) { s.made = Work(i); },
          [&](size_t i, Slot& s) {
            right = right && s.item == i && s.made == Work(i);
            taken.push_back(i);
            return true;
          });
      ASSERT_EQ(taken.size(), n) << helpers << " helpers";
      for (size_t i = 0; i < n; ++i) ASSERT_EQ(taken[i], i);
      EXPECT_TRUE(right) << helpers << " helpers, " << n << " items";
    }
  }
}

TEST(MakeAheadInOrder, AStopTakesNothingMoreAndMakesLittleAhead) {
  for (size_t helpers : {0, 4}) {
    std::atomic<size_t> made{0};
    size_t last = 0, takes = 0;
    MakeAheadInOrder<Slot>(
        500, helpers, 8, 1000, [](size_t, Slot&) -> uint64_t { return 1; },
        [&](size_t, Slot&) { made.fetch_add(1); },
        [&](size_t i, Slot&) {
          last = i;
          ++takes;
          return i < 37;
        });
    EXPECT_EQ(last, 37u);
    EXPECT_EQ(takes, 38u);
    EXPECT_LE(made.load(), 38u + 8u);  // at most the items in hand besides
  }
}

TEST(MakeAheadInOrder, TheItemsInHandStayWithinTheirCountAndWeight) {
  // Weights 1 to 40 against a budget of 100, and item 60 of 250, made alone.
  auto weight = [](size_t i) -> uint64_t { return i == 60 ? 250 : 1 + i * 7 % 40; };
  constexpr size_t kItems = 200, kAhead = 6;
  constexpr uint64_t kBudget = 100;
  std::vector<char> prepared(kItems + 1, 0);
  bool within = true, right = true;
  MakeAheadInOrder<Slot>(
      kItems, 5, kAhead, kBudget,
      [&](size_t i, Slot& s) -> uint64_t {
        s.item = i;
        prepared[i] = 1;
        return weight(i);
      },
      [](size_t i, Slot& s) { s.made = Work(i); },
      [&](size_t i, Slot& s) {
        // Prepared and not yet taken: items i to last. All but the last are
        // given out (the last may wait for room), so they keep within the
        // count and, unless one alone, the budget.
        size_t last = i;
        while (prepared[last + 1]) ++last;
        uint64_t given = 0;
        for (size_t k = i; k < last; ++k) given += weight(k);
        within = within && last - i <= kAhead && (last - i < 2 || given <= kBudget);
        prepared[i] = 0;
        right = right && s.item == i && s.made == Work(i);
        return true;
      });
  EXPECT_TRUE(within);
  EXPECT_TRUE(right);
}

}  // namespace
}  // namespace host
