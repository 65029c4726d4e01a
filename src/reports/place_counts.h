// Counts over places 0 .. n - 1 (a Fenwick tree): add to a place, the sum
// of the places before one, and the place of the k-th counted one, each in
// O(log n). The sorts use it to place entries by their ranks. AboveCounts
// answers one question of the kind faster for the ranks of 16-bit keys.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace reports {

class PlaceCounts {
 public:
  PlaceCounts() = default;
  explicit PlaceCounts(size_t n) : tree_(n + 1, 0) {}
  // n places, each counting value (the room is kept for a later Reset).
  void Reset(size_t n, uint32_t value) {
    if (tree_.size() < n + 1) tree_.resize(n + 1);
    size_ = n;
    for (size_t i = 1; i <= n; ++i) tree_[i] = value * uint32_t(i & (~i + 1));
    for (step_ = 1; step_ * 2 <= n; step_ *= 2) {
    }
  }
  void Add(size_t place, int32_t delta) {
    for (size_t i = place + 1; i <= size_; i += i & (~i + 1)) tree_[i] += uint32_t(delta);
  }
  uint32_t Prefix(size_t count) const {  // places 0 .. count - 1
    uint32_t sum = 0;
    for (size_t i = count; i > 0; i -= i & (~i + 1)) sum += tree_[i];
    return sum;
  }
  size_t Find(uint32_t k) const {  // the place of the k-th (from 1) counted one
    size_t pos = 0;
    for (size_t step = step_; step > 0; step /= 2) {
      if (pos + step <= size_ && tree_[pos + step] < k) {
        pos += step;
        k -= tree_[pos];
      }
    }
    return pos;
  }

 private:
  std::vector<uint32_t> tree_;
  size_t size_ = 0;
  size_t step_ = 1;
};

// Counts over ranks 0 .. n - 1, n at most 65,536: count more at a rank, and
// how many are counted at ranks above one. A tree of four levels, each of
// 16 of the one below (a rank's four hex digits): at each level, a unit
// holds the count of the units after it in its block of 16, so the count
// above a rank is the sum of one unit a level, and counting at a rank adds
// to at most 15 units of each level, a block at a time without branches.
class AboveCounts {
 public:
  explicit AboveCounts(size_t n) {
    assert(n <= kMaxRanks);
    size_t units[kLevels], total = 0;
    for (int l = 0; l < kLevels; ++l) {
      // whole blocks of 16 units of 16^l ranks; the top level is one block
      units[l] = ((((n + (size_t(1) << (4 * l)) - 1) >> (4 * l)) + 15) / 16) * 16;
      if (units[l] == 0) units[l] = 16;
      total += units[l];
    }
    room_.assign(total + 15, 0);  // 15 more: the blocks start on 64 bytes
    uint32_t* at = room_.data();
    while (reinterpret_cast<uintptr_t>(at) % 64 != 0) ++at;
    for (int l = 0; l < kLevels; ++l) {
      level_[l] = at;
      at += units[l];
    }
  }
  void Add(uint32_t rank, uint32_t count) {
    AddBefore(level_[0], rank, count);
    AddBefore(level_[1], rank >> 4, count);
    AddBefore(level_[2], rank >> 8, count);
    AddBefore(level_[3], rank >> 12, count);
  }
  uint32_t Above(uint32_t rank) const {
    return level_[0][rank] + level_[1][rank >> 4] + level_[2][rank >> 8] + level_[3][rank >> 12];
  }

 private:
  // count more in each unit of unit's block before unit.
  static void AddBefore(uint32_t* level, uint32_t unit, uint32_t count) {
    uint32_t* block = level + (unit & ~15u);
    const uint32_t* before = kBefore + 16 - (unit & 15u);  // all ones before unit
    for (uint32_t k = 0; k < 16; ++k) block[k] += before[k] & count;
  }

  static constexpr int kLevels = 4;
  static constexpr size_t kMaxRanks = size_t(1) << (4 * kLevels);
  static constexpr uint32_t kBefore[32] = {~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u,
                                           ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u};
  std::vector<uint32_t> room_;
  uint32_t* level_[kLevels] = {};
};

}  // namespace reports
