// The exchange sort of the report entry list, run on one 64-bit word per
// entry: the rank of its key in the high half (equal keys, equal ranks; ranks
// compare as the keys do) and its place in the list in the low half (the
// entry count is a 16-bit number, so a place always fits). Each pass is the
// exchange pass itself, written with the entry being carried to the right
// held aside instead of exchanged step by step: the same order, pass for
// pass, with one load and one store a step.
#include "reports/sort.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

#include "console/keyboard.h"
#include "program.h"

namespace reports {

namespace {

constexpr uint64_t kRankBits = ~uint64_t{0xFFFFFFFF};
constexpr uint64_t kPlaceBits = 0xFFFFFFFF;

std::vector<uint64_t> RankedPlaces(const std::vector<ReportEntry>& entries) {
  const size_t n = entries.size();
  std::vector<uint32_t> order(n);
  std::iota(order.begin(), order.end(), 0u);
  std::sort(order.begin(), order.end(),
            [&](uint32_t a, uint32_t b) { return entries[a].date_key < entries[b].date_key; });
  std::vector<uint64_t> words(n);
  uint64_t rank = 0;
  for (size_t k = 0; k < n; ++k) {
    if (k > 0 && entries[order[k - 1]].date_key != entries[order[k]].date_key) ++rank;
    words[order[k]] = (rank << 32) | order[k];
  }
  return words;
}

// The passes over words[0 .. limit - 1]. A pass compares each carried word
// with the next: when the carried key is greater or equal, the next word
// takes the carried one's place and the carried word goes on; otherwise the
// carried word stays and the next one is carried. The next pass ends at the
// last exchange. A pass cannot exchange below one place before the previous
// pass's first exchange (everything there still rises strictly), so each
// pass starts there.
void ExchangePasses(std::vector<uint64_t>& words) {
  size_t limit = words.size();
  size_t start = 0;
  while (limit >= 2) {
    size_t i = start;
    while (i + 1 < limit && (words[i] & kRankBits) < (words[i + 1] & kRankBits)) ++i;
    if (i + 1 >= limit) break;  // a pass without an exchange: sorted
    const size_t first = i;
    uint64_t carried = words[i];
    size_t last = 0;
    for (; i + 1 < limit; ++i) {
      const uint64_t next = words[i + 1];
      // Comparing with the next word's rank alone makes >= hold for equal
      // keys. Half of the outcomes go each way, so ask for a branch-free
      // selection rather than a jump that would be mispredicted.
      const bool exchange =
          __builtin_expect_with_probability(carried >= (next & kRankBits), 1, 0.5);
      words[i] = exchange ? next : carried;
      carried = exchange ? carried : next;
      last = exchange ? i + 1 : last;
    }
    words[limit - 1] = carried;
    limit = last;
    start = first > 0 ? first - 1 : 0;
  }
}

}  // namespace

void SortByDateKey(std::vector<ReportEntry>& entries) {
  if (entries.size() < 2) return;
  std::vector<uint64_t> words = RankedPlaces(entries);
  ExchangePasses(words);
  std::vector<ReportEntry> sorted;
  sorted.reserve(entries.size());
  for (uint64_t w : words) sorted.push_back(std::move(entries[w & kPlaceBits]));
  entries.swap(sorted);
}

void SortReportEntries(Program& p) {
  console::Console& c = p.con;
  console::SetColours(c, c.screen.colours.status, c.screen.colours.background);
  console::PrintAt(c, 15, 37, "SORTING");
  console::SetNormalColours(c);
  console::Present(c);  // a long sort shows its word while it runs
  SortByDateKey(p.selection.entries);
}

}  // namespace reports
