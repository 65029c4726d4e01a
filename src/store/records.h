// Record layouts of the stock file (135-byte StockRecord) and the log files
// (128-byte LogRecord), the 16-bit PackedDate and the transaction type codes.
// Invariant: records are encoded field by field, little-endian, at fixed
// offsets; any 135 or 128 bytes decode to a record, and every lookup on a
// decoded value (type name, category, month) stays inside its table.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace store {

// A fixed-width text field: 8-bit characters, space padded, no terminator.
template <size_t N>
struct Text {
  std::array<char, N> bytes;

  Text() { bytes.fill(' '); }
  Text(std::string_view s) { Set(s); }  // NOLINT: implicit on purpose

  // Stores s padded with spaces to the width, or cut to it.
  void Set(std::string_view s) {
    bytes.fill(' ');
    std::memcpy(bytes.data(), s.data(), s.size() < N ? s.size() : N);
  }
  void Clear() { bytes.fill(' '); }
  static constexpr size_t width() { return N; }
  // The whole field with its trailing spaces.
  std::string_view View() const { return {bytes.data(), N}; }
  std::string Str() const { return std::string(View()); }
  // The field without trailing spaces.
  std::string_view Trimmed() const {
    size_t n = N;
    while (n > 0 && bytes[n - 1] == ' ') --n;
    return {bytes.data(), n};
  }
  bool operator==(const Text&) const = default;
};

// Compares two text fields byte by byte as unsigned bytes (the stock file's
// name order).
template <size_t N>
int CompareBytes(const Text<N>& a, const Text<N>& b) {
  return std::memcmp(a.bytes.data(), b.bytes.data(), N);
}

// A date packed into 16 bits: year-1900 in bits 15-9, month-1 in 8-5, day-1
// in 4-0. The value is unsigned; comparing values compares calendar dates.
// 0 stands for "no date" in the latest-price date.
struct PackedDate {
  uint16_t value = 0;

  static PackedDate Pack(int year, int month, int day) {
    int y = year >= 1900 ? year - 1900 : year;
    unsigned v =
        (unsigned(y) << 9) | ((unsigned(month - 1) & 15u) << 5) | (unsigned(day - 1) & 31u);
    return PackedDate{uint16_t(v & 0xFFFFu)};
  }
  int Year() const { return (value >> 9) + 1900; }
  int Month() const { return ((value >> 5) & 15) + 1; }  // 1..16 on damaged data
  int Day() const { return (value & 31) + 1; }           // 1..32 on damaged data
  bool IsNone() const { return value == 0; }
  auto operator<=>(const PackedDate&) const = default;
};

// Transaction type codes as stored in a log.
enum TransactionType : int16_t {
  kBuy = 1,
  kSell = 2,
  kReceive = 3,
  kDispose = 4,
  kIncreaseBasis = 5,
  kReduceBasis = 6,
  kEnterData = 7,
  kCashDividend = 8,
};

// "BUY" ... "CASH DIVIDEND" for codes 1 to 8, "?" for any other code.
std::string_view TypeName(int code);
bool IsValidType(int code);

// How a log's category letter is shown: a dividend's kind of distribution or
// a sale's holding term; empty for the other types (nothing is shown), "?"
// for a letter the type does not use.
std::string_view CategoryName(int type, char letter);
// The holding term of a sale: "LONG TERM", "MEDIUM TERM", "SHORT TERM" or
// "---------" for a blank letter; "?" for any other letter.
std::string_view SaleTermName(char letter);
// The word of a sale's holding term in the listings: "LONG", "MEDIUM",
// "SHORT", or "?????" for any other letter (a blank one too).
std::string_view SaleTermWord(char letter);

struct StockRecord {
  static constexpr size_t kSize = 135;

  Text<25> company_name;
  Text<8> symbol;
  Text<4> exchange;
  Text<25> cusip;
  double shares_owned = 0;
  double total_basis = 0;
  float basis_per_share = 0;
  float dividend_rate = 0;
  double latest_price = 0;
  Text<30> notes;
  int16_t number_of_logs = 0;
  PackedDate latest_price_date;
  int16_t dividends_per_year = 0;
  Text<5> dividend_date;

  // The log file name: the symbol without trailing spaces, then ".LOG".
  std::string LogFileName() const;
};

struct LogRecord {
  static constexpr size_t kSize = 128;

  PackedDate date;
  int16_t type = 0;
  double shares = 0;
  double price = 0;
  float commission = 0;
  float other_costs = 0;
  double basis = 0;
  double profit_or_dividend = 0;
  Text<40> notes;
  Text<26> certificate_number;
  Text<1> category;
  Text<17> reserved;
};

using StockBytes = std::array<uint8_t, StockRecord::kSize>;
using LogBytes = std::array<uint8_t, LogRecord::kSize>;

void Encode(const StockRecord& r, uint8_t* out);
void Decode(const uint8_t* in, StockRecord& r);
void Encode(const LogRecord& r, uint8_t* out);
void Decode(const uint8_t* in, LogRecord& r);

}  // namespace store
