// The count tree the date sort ranks its entries with: the count above each
// rank against plain counts, on sizes at the edges of its levels of 16.
#include "reports/place_counts.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace reports {
namespace {

// Counts at random ranks, some many at once, some at the first and the last
// rank and some on either side of the edge of a block; after each, the
// count above every rank is checked against the plain counts.
TEST(AboveCounts, CountAboveEachRankAsPlainCounts) {
  std::mt19937 rng(20261226);
  for (size_t n :
       {size_t(1), size_t(2), size_t(15), size_t(16), size_t(17), size_t(255), size_t(256),
        size_t(257), size_t(4095), size_t(4096), size_t(4097), size_t(65535), size_t(65536)}) {
    SCOPED_TRACE(n);
    AboveCounts tree(n);
    std::vector<uint32_t> plain(n, 0);
    for (int step = 0; step < 60; ++step) {
      uint32_t rank = uint32_t(rng() % n);
      if (step % 10 == 0) rank = 0;
      if (step % 10 == 1) rank = uint32_t(n - 1);
      if (step % 10 == 2) {
        const uint32_t edges[] = {15, 16, 255, 256, 4095, 4096};
        rank = edges[rng() % 6] % uint32_t(n);
      }
      const uint32_t count = step % 3 == 0 ? 1 + rng() % 100000 : 1;
      tree.Add(rank, count);
      plain[rank] += count;

      uint32_t above = 0;  // the plain count above rank r, from the top down
      std::vector<uint32_t> want(n);
      for (size_t r = n; r-- > 0;) {
        want[r] = above;
        above += plain[r];
      }
      uint32_t wrong = 0;
      while (wrong < n && tree.Above(wrong) == want[wrong]) ++wrong;
      ASSERT_EQ(wrong, n) << "the count above " << wrong << ", after adding " << count << " at "
                          << rank;
    }
  }
}

}  // namespace
}  // namespace reports
