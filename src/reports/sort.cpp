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
// those turns are counted rather than made. A small group builds its queue
// by inserting each joining member at its index; a larger one places its
// joining members with a Fenwick tree over the group's final places. After
// that the limits fall through the group's places one pass at a time, and
// the member carried in each such pass is the next one of the queue. Each
// step is O(log n) or less per entry (a bounded number of moves for a small
// group): O(n log n) in all.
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
  if (n < 2) {
    std::iota(result.begin(), result.end(), 0u);
    return result;
  }

  // Ranks of the keys (equal keys, equal ranks; ranks compare as keys do)
  // and the first final place of each rank: a long list by one counting
  // pass over the 16-bit keys, a short one (where clearing 65,536 counters
  // would cost more than the list) by sorting its places by key. There are
  // at most 65,536 ranks.
  std::vector<uint32_t> key_rank;     // long list: the rank of each key
  std::vector<uint16_t> rank;         // short list: the rank of each entry
  std::vector<uint32_t> group_start;  // the first final place (0-based) of each rank
  if (n >= 8192) {
    key_rank.assign(size_t(UINT16_MAX) + 1, 0);
    for (const ReportEntry& e : entries) ++key_rank[e.date.OrderKey()];
    uint32_t place = 0;
    for (uint32_t& c : key_rank) {
      if (c == 0) continue;
      group_start.push_back(place);
      place += c;
      c = uint32_t(group_start.size() - 1);  // from here on: the key's rank
    }
  } else {
    std::vector<uint32_t> by_key(n);
    std::iota(by_key.begin(), by_key.end(), 0u);
    auto key = [&](uint32_t i) { return entries[i].date.OrderKey(); };
    std::sort(by_key.begin(), by_key.end(),
              [&](uint32_t a, uint32_t b) { return key(a) < key(b); });
    rank.resize(n);
    for (size_t k = 0; k < n; ++k) {
      if (k == 0 || key(by_key[k - 1]) != key(by_key[k])) group_start.push_back(uint32_t(k));
      rank[by_key[k]] = uint16_t(group_start.size() - 1);
    }
  }
  const size_t groups = group_start.size();
  group_start.push_back(uint32_t(n));

  // One pass in place order. g: earlier entries with a greater key, kept
  // with the entry at its place in its group's final places, where the
  // members of a group stand in place order: the result's room holds them
  // until the group is placed. Two members of a group have the same key,
  // so the later one has every greater key before the earlier one before
  // it too: inside a group g never falls, and place order is the order in
  // which the members join the queue; and an entry right after one of the
  // same key has the same g (the two are counted at once). last_after[t]:
  // the largest first place (1-based) of an entry with g = t + 1 (then,
  // below, with g > t); 0 when none.
  std::vector<uint32_t> g(n);
  std::vector<uint32_t> last_after(n + 1, 0);
  uint32_t max_g = 0;
  {
    AboveCounts seen(groups);
    std::vector<uint32_t> next(group_start.begin(), group_start.end() - 1);
    auto pass = [&](auto rank_of) {
      uint32_t run_rank = UINT32_MAX, run = 0, gi = 0;
      for (size_t i = 0; i < n; ++i) {
        const uint32_t r = rank_of(i);
        if (r != run_rank) {
          if (run > 0) seen.Add(run_rank, run);
          gi = seen.Above(r);
          run_rank = r;
          run = 0;
        }
        ++run;
        const uint32_t slot = next[r]++;
        result[slot] = uint32_t(i);
        g[slot] = gi;
        if (gi > 0) last_after[gi - 1] = uint32_t(i + 1);
        max_g = std::max(max_g, gi);
      }
    };
    if (key_rank.empty())
      pass([&](size_t i) { return uint32_t(rank[i]); });
    else
      pass([&](size_t i) { return key_rank[entries[i].date.OrderKey()]; });
  }
  for (size_t t = max_g; t-- > 0;) last_after[t] = std::max(last_after[t], last_after[t + 1]);

  // The limit of every pass that exchanges, written over last_after (pass
  // t + 1 reads last_after[t] before its limit goes there; the limits fall
  // from n, so there are at most n + 1). twin_up_to(j): the last place
  // i <= j (1-based) with K[i] = K[i - 1], 0 when none; twin_before[r], the
  // last such place before group r. The limits fall, so the group of place
  // j is followed down from the last.
  std::vector<uint32_t> twin_before(groups, 0);
  for (size_t r = 1; r < groups; ++r)
    twin_before[r] = group_start[r] - group_start[r - 1] >= 2 ? group_start[r] : twin_before[r - 1];
  std::vector<uint32_t>& limits = last_after;  // limits[t - 1]: the limit of pass t
  size_t passes = 0;
  {
    size_t r = groups - 1;  // the group of place limit (1-based)
    for (size_t limit = n;; ++passes) {
      const uint32_t moving =
          passes < max_g && last_after[passes] > 0 ? last_after[passes] - uint32_t(passes) : 0;
      uint32_t twin = 0;
      if (limit >= 2) {
        while (group_start[r] > limit - 1) --r;
        twin = group_start[r] + 1 < limit ? uint32_t(limit) : twin_before[r];
      }
      const uint32_t j = std::max(moving, twin);
      if (j == 0) break;
      limits[passes] = uint32_t(limit);
      limit = j - 1;
    }
  }

  // Each group from its members in place order (in the result's room) to
  // its final order.
  //
  // The queue is an array read from its front index on, round the end: a
  // turn moves the front index on; members that join go in just before the
  // front. A group of up to kMoved members builds the array itself, moving
  // its tail up for each join (fewer than kMoved places a member, one block
  // move: on the lists the reports make, cheaper than the tree below up to
  // a few hundred). A larger group follows only the sizes, then places its
  // members with the count tree.
  constexpr uint32_t kMoved = 256;
  uint32_t largest_group = 0;
  for (size_t r = 0; r < groups; ++r)
    largest_group = std::max(largest_group, group_start[r + 1] - group_start[r]);
  std::vector<uint32_t> room(largest_group);
  PlaceCounts free_places;
  struct Join {
    uint32_t at;     // index in the queue's array before which the members go
    uint32_t first;  // their first index among the members
    uint32_t count;
  };
  std::vector<Join> joins;
  // (front + by) round a queue of size members; pass counts are below n.
  auto turn = [](uint32_t front, uint32_t by, uint32_t size) {
    const uint32_t step = by < size ? by : by % size;
    return front + step >= size ? front + step - size : front + step;
  };
  uint32_t turns = uint32_t(passes);  // of the group: the passes whose limit lies beyond e
  for (size_t r = 0; r < groups; ++r) {
    const uint32_t s0 = group_start[r];
    const uint32_t c = group_start[r + 1] - s0;
    if (c == 1) continue;  // its one member stands in its place
    uint32_t* const members = result.data() + s0;
    const uint32_t* const gm = g.data() + s0;
    const uint32_t s = s0 + 1, e = s0 + c;  // final places, 1-based
    // Passes 1 .. turns have their limit beyond e; the groups' e rise.
    while (turns > 0 && limits[turns - 1] <= e) --turns;

    const bool moved = c <= kMoved;
    uint32_t* const array = room.data();
    joins.clear();
    uint32_t size = 0, front = 0, done = 0;  // done: passes counted so far
    for (uint32_t k = 0; k < c;) {
      const uint32_t t = gm[k];
      uint32_t m = k + 1;
      while (m < c && gm[m] == t) ++m;
      const uint32_t count = m - k;
      if (size > 0) front = turn(front, t - done, size);
      done = t;
      if (moved) {
        std::copy_backward(array + front, array + size, array + size + count);
        std::copy(members + k, members + m, array + front);
      } else {
        joins.push_back({front, k, count});
      }
      size += count;
      front += count;
      if (front == size) front = 0;  // the queue was empty
      k = m;
    }
    if (turns > done) front = turn(front, turns - done, size);

    if (!moved) {
      // Where each member stands in the queue's array: the latest to join
      // are placed first, each taking the free place at its index; the
      // first to join, into the empty queue, take the places left in order.
      constexpr uint32_t kFree = UINT32_MAX;  // no entry's index
      std::fill(array, array + c, kFree);
      if (joins.size() > 1) free_places.Reset(c, 1);
      for (size_t j = joins.size(); j-- > 1;) {
        const Join& join = joins[j];
        for (uint32_t k = 0; k < join.count; ++k) {
          const size_t place = free_places.Find(join.at + 1);
          free_places.Add(place, -1);
          array[place] = members[join.first + k];
        }
      }
      for (uint32_t place = 0, k = 0; place < c; ++place) {
        if (array[place] == kFree) array[place] = members[k++];
      }
    }

    // The limits inside the group: the member carried in each such pass
    // goes to place (limit - s + 1) and stays there; the members never
    // carried fill the other places in their order. The carried ones'
    // places fall with the passes, so they are met from the last carried.
    uint32_t carried = 0;
    while (turns + carried < passes && limits[turns + carried] >= s + 1) ++carried;
    auto at = [&](uint32_t q) {  // the queue's q-th member from its front
      const uint32_t i = front + q;
      return array[i >= c ? i - c : i];
    };
    uint32_t last = carried;  // carried members not yet met
    uint32_t next = carried;  // the queue's next member never carried
    for (uint32_t k = 0; k < c; ++k) {
      if (last > 0 && limits[turns + last - 1] - s == k)
        members[k] = at(--last);
      else
        members[k] = at(next++);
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
