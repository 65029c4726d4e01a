// Counts over places 0 .. n - 1 (a Fenwick tree): add to a place, the sum
// of the places before one, and the place of the k-th counted one, each in
// O(log n). The sorts use it to place entries by their ranks.
#pragma once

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

}  // namespace reports
