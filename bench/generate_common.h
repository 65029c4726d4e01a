// What the portfolio generators share: a small fixed random generator (so
// the data do not depend on the library), symbols that are unique letters
// and digits and never a device name, and writing a whole file at once.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/files.h"

namespace bench {

struct Rng {
  uint64_t state;
  uint32_t Next() {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return uint32_t(state >> 33);
  }
  int Below(int n) { return int(Next() % uint32_t(n)); }
  double Unit() { return Next() / 4294967296.0; }
};

// The letter, then i in base-36 digits: "S1", "S2", ... "SZ", "S10".
inline std::string Symbol(char letter, int32_t i) {
  static const char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string s;
  do {
    s.insert(s.begin(), kDigits[i % 36]);
    i /= 36;
  } while (i > 0);
  return std::string(1, letter) + s;
}

inline void WriteAll(const std::string& name, const std::vector<uint8_t>& bytes) {
  host::File f;
  if (!host::FileOpen(f, name, host::OpenMode::kCreateEmpty) ||
      !host::FileWriteAt(f, 0, bytes.data(), bytes.size())) {
    throw std::runtime_error("cannot write " + name);
  }
  host::FileClose(f);
}

}  // namespace bench
