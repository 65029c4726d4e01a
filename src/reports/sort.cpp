// The exchange sort of the report entry list, computed without running its
// passes. The passes move keys exactly as a plain bubble sort does (exchanging
// two equal keys leaves the sequence of keys as it was), so where each key
// value ends and how many passes there are follow from the keys alone; what
// the exchanges of equal keys add is the order inside each group of equal
// keys, and that order follows from a few numbers per entry:
//
//  - g(x), the number of earlier entries with a strictly greater key. While
//    something greater stands before x, each pass carries one greater entry
//    over it: x moves one place left a pass, and after g(x) passes nothing
//    greater stands before it any more.
//  - The limit of each pass. Write K for the keys in sorted order. Before
//    pass t + 1 the entries that still have something greater before them
//    stand at their first place minus t, and everything after the last of
//    them is K itself, in place. A pass exchanges at place i exactly when the
//    entry at i + 1 has a key no greater than some key before it, so its last
//    exchange is at J - 1, where J is the larger of the place of the last
//    entry with g > t and the last place j <= the limit with K[j] = K[j - 1].
//    J = 0 means a pass without exchanges: the end.
//  - Inside the group of one key, whose final places are s to e: call its
//    members with nothing greater before them the queue, in the order they
//    stand (they stand before every greater key, and in place order). In a
//    pass the first of them is carried over the others that the pass reaches:
//    all of them while the limit lies beyond e, else those up to the limit,
//    which then are exactly places s to the limit. So the front of the queue
//    moves to its back, or to place (limit - s + 1) of it; after pass t the
//    members with g = t join the queue at its back. When the passes end, the
//    queue is the group's order.
//
// While the limit lies beyond e the queue only turns and grows at its back;
// those turns are counted rather than made, and each group of joining
// members is placed with a Fenwick tree over the group's final places. After
// that the limits fall through the group's places one pass at a time, and
// the member carried in each such pass is the next one of the queue. Each
// step is O(log n) or less per entry: O(n log n) in all.
#include "reports/sort.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

#include "console/keyboard.h"
#include "program.h"
#include "reports/place_counts.h"

namespace reports {

std::vector<uint32_t> DateOrder(const std::vector<ReportEntry>& entries) {
  const size_t n = entries.size();
  std::vector<uint32_t> result(n);
  std::iota(result.begin(), result.end(), 0u);
  if (n < 2) return result;

  // Ranks of the keys (equal keys, equal ranks; ranks compare as keys do)
  // and the first final place of each rank: a long list by one counting
  // pass over the 16-bit keys, a short one (where clearing 65,536 counters
  // would cost more than the list) by sorting its places by key.
  std::vector<uint32_t> rank(n);
  std::vector<uint32_t> group_start;  // the first final place (0-based) of each rank
  if (n >= 8192) {
    std::vector<uint32_t> count(size_t(UINT16_MAX) + 1, 0);
    for (const ReportEntry& e : entries) ++count[e.date.OrderKey()];
    uint32_t place = 0;
    for (uint32_t& c : count) {
      if (c == 0) continue;
      group_start.push_back(place);
      place += c;
      c = uint32_t(group_start.size() - 1);  // from here on: the key's rank
    }
    for (size_t i = 0; i < n; ++i) rank[i] = count[entries[i].date.OrderKey()];
  } else {
    std::vector<uint32_t> by_key(n);
    std::iota(by_key.begin(), by_key.end(), 0u);
    auto key = [&](uint32_t i) { return entries[i].date.OrderKey(); };
    std::sort(by_key.begin(), by_key.end(),
              [&](uint32_t a, uint32_t b) { return key(a) < key(b); });
    for (size_t k = 0; k < n; ++k) {
      if (k == 0 || key(by_key[k - 1]) != key(by_key[k])) group_start.push_back(uint32_t(k));
      rank[by_key[k]] = uint32_t(group_start.size() - 1);
    }
  }
  const size_t groups = group_start.size();
  group_start.push_back(uint32_t(n));

  // g: earlier entries with a greater key.
  std::vector<uint32_t> g(n);
  uint32_t max_g = 0;
  {
    PlaceCounts seen(groups);
    seen.Reset(groups, 0);
    for (size_t i = 0; i < n; ++i) {
      g[i] = uint32_t(i) - seen.Prefix(rank[i] + 1);
      seen.Add(rank[i], 1);
      max_g = std::max(max_g, g[i]);
    }
  }

  // The limit of every pass that exchanges. last_after[t]: the largest
  // first place (1-based) of an entry with g > t, 0 when none.
  std::vector<uint32_t> last_after(size_t(max_g) + 1, 0);
  for (size_t i = 0; i < n; ++i) {
    if (g[i] > 0) last_after[g[i] - 1] = std::max(last_after[g[i] - 1], uint32_t(i + 1));
  }
  for (size_t t = max_g; t-- > 0;) last_after[t] = std::max(last_after[t], last_after[t + 1]);
  // twin_up_to(j): the last place i <= j (1-based) with K[i] = K[i - 1], 0
  // when none; twin_before[r], the last such place before group r.
  std::vector<uint32_t> twin_before(groups, 0);
  for (size_t r = 1; r < groups; ++r)
    twin_before[r] = group_start[r] - group_start[r - 1] >= 2 ? group_start[r] : twin_before[r - 1];
  auto twin_up_to = [&](size_t j) -> uint32_t {
    if (j < 2) return 0;
    const size_t r = size_t(std::upper_bound(group_start.begin(),
                                             group_start.begin() + long(groups), uint32_t(j - 1)) -
                            group_start.begin()) -
                     1;
    return group_start[r] + 1 < j ? uint32_t(j) : twin_before[r];
  };
  std::vector<uint32_t> limits;  // limits[t - 1]: the limit of pass t; falling
  for (size_t limit = n, t = 0;; ++t) {
    const uint32_t moving = t < max_g && last_after[t] > 0 ? last_after[t] - uint32_t(t) : 0;
    const uint32_t j = std::max(moving, twin_up_to(std::min(limit, n)));
    if (j == 0) break;
    limits.push_back(uint32_t(limit));
    limit = j - 1;
  }

  // The members of each key in the order they join the queue: by g, then
  // by first place (two stable counting passes).
  std::vector<uint32_t> order(n), joining(n);
  {
    std::vector<uint32_t> count(size_t(max_g) + 2, 0);
    for (size_t i = 0; i < n; ++i) ++count[g[i] + 1];
    for (size_t v = 1; v < count.size(); ++v) count[v] += count[v - 1];
    for (size_t i = 0; i < n; ++i) order[count[g[i]]++] = uint32_t(i);
    std::vector<uint32_t> next(group_start.begin(), group_start.end() - 1);
    for (uint32_t i : order) joining[next[rank[i]]++] = i;
  }

  // The ranks and the joining order are done with: their room holds each
  // group's queue and places.
  uint32_t largest_group = 0;
  for (size_t r = 0; r < groups; ++r)
    largest_group = std::max(largest_group, group_start[r + 1] - group_start[r]);
  PlaceCounts free_places(largest_group);
  std::vector<uint32_t>& queue = order;
  std::vector<uint32_t>& placed = rank;
  struct Join {
    uint32_t at;     // index in the queue's array before which the members go
    uint32_t first;  // their first index in `joining`
    uint32_t count;
  };
  std::vector<Join> joins;
  for (size_t r = 0; r < groups; ++r) {
    const uint32_t s0 = group_start[r];
    const uint32_t c = group_start[r + 1] - s0;
    const uint32_t* members = joining.data() + s0;
    if (c == 1) {
      result[s0] = members[0];
      continue;
    }
    const uint32_t s = s0 + 1, e = s0 + c;  // final places, 1-based
    // Passes 1 .. turns have their limit beyond e.
    const size_t turns = size_t(
        std::partition_point(limits.begin(), limits.end(), [&](uint32_t l) { return l > e; }) -
        limits.begin());

    // The queue as an array read from its front index on, round the end:
    // a turn moves the front index on; members that join go in just before
    // the front. Only the sizes are followed here.
    joins.clear();
    uint32_t size = 0, front = 0;
    size_t done = 0;  // passes counted so far
    for (uint32_t k = 0; k < c;) {
      const uint32_t t = g[members[k]];
      uint32_t m = k;
      while (m < c && g[members[m]] == t) ++m;
      if (size > 0) front = uint32_t((front + (t - done)) % size);
      done = t;
      joins.push_back({front, k, m - k});
      size += m - k;
      front = (front + (m - k)) % size;
      k = m;
    }
    if (turns > done) front = uint32_t((front + (turns - done)) % size);

    // Where each member stands in the final array: the latest to join are
    // placed first, each taking the free place at its index.
    free_places.Reset(c, 1);
    for (size_t j = joins.size(); j-- > 0;) {
      const Join& join = joins[j];
      for (uint32_t k = 0; k < join.count; ++k) {
        const size_t place = free_places.Find(join.at + 1);
        free_places.Add(place, -1);
        placed[place] = members[join.first + k];
      }
    }
    for (uint32_t k = 0; k < c; ++k) queue[k] = placed[(front + k) % c];

    // The limits inside the group: the member carried in each such pass
    // goes to place (limit - s + 1) and stays there; the members never
    // carried fill the other places in their order.
    std::fill(placed.begin(), placed.begin() + c, UINT32_MAX);
    uint32_t carried = 0;
    for (size_t t = turns; t < limits.size() && limits[t] >= s + 1; ++t)
      placed[limits[t] - s] = queue[carried++];
    for (uint32_t k = 0, next = carried; k < c; ++k) {
      result[s0 + k] = placed[k] != UINT32_MAX ? placed[k] : queue[next++];
    }
  }
  return result;
}

void SortByDateKey(std::vector<ReportEntry>& entries) {
  if (entries.size() < 2) return;
  std::vector<uint32_t> order = DateOrder(entries);
  // Place k takes entry order[k]: each cycle of the permutation is followed
  // once, with one entry held aside, and its places marked done in order
  // (the top bit: a list holds fewer than 2^31 entries, 32,767 files of at
  // most 32,767 logs).
  constexpr uint32_t kDone = 0x80000000u;
  for (size_t k = 0; k < order.size(); ++k) {
    if (order[k] & kDone) continue;
    const ReportEntry held = entries[k];
    size_t j = k;
    for (;;) {
      const size_t from = order[j];
      order[j] |= kDone;
      if (from == k) {
        entries[j] = held;
        break;
      }
      entries[j] = entries[from];
      j = from;
    }
  }
}

namespace {

void ShowSorting(Program& p) {
  console::Console& c = p.con;
  console::SetColours(c, c.screen.colours.status, c.screen.colours.background);
  console::PrintAt(c, 15, 37, "SORTING");
  console::SetNormalColours(c);
  console::Present(c);  // a long sort shows its word while it runs
}

}  // namespace

void SortReportEntries(Program& p) {
  ShowSorting(p);
  SortByDateKey(p.selection.entries);
}

std::vector<uint32_t> ReportEntriesDateOrder(Program& p) {
  ShowSorting(p);
  return DateOrder(p.selection.entries);
}

}  // namespace reports
