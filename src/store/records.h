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
  // True when every byte is a space (Trimmed() would be empty).
  bool IsBlank() const {
    static constexpr std::array<char, N> kBlanks = [] {
      std::array<char, N> b{};
      b.fill(' ');
      return b;
    }();
    return std::memcmp(bytes.data(), kBlanks.data(), N) == 0;
  }
  bool operator==(const Text&) const = default;
};

// Compares two text fields byte by byte as unsigned bytes (the stock file's
// name order).
template <size_t N>
int CompareBytes(const Text<N>& a, const Text<N>& b) {
  return std::memcmp(a.bytes.data(), b.bytes.data(), N);
}

// A date packed into 16 bits. Up to 12/31/2027 a plain code: year-1900 in
// bits 15-9, month-1 (0 to 11) in bits 8-5, day-1 in bits 4-0. The codes a
// plain date never uses, month field 12 to 15, hold the days from 01/01/2028
// on: day number n from 01/01/2028 (0 to 16,383, so through 11/08/2072) as
// ((n >> 7) << 9) | ((12 + ((n >> 5) & 3)) << 5) | (n & 31).
// Invariant: nothing outside this struct looks at the bits. Dates are ordered
// by OrderKey(): every plain code before every extended one, plain codes by
// year, month and day (a damaged day such as 02/30 keeps its place), extended
// codes by day number. The key is a bijection of the 16 bits, so equal keys
// are equal codes. 0 stands for "no date" in the latest-price date.
struct PackedDate {
  uint16_t value = 0;  // the stored bits, for the record codecs only

  // The calendar fields of a date; on a damaged plain code the month is 1 to
  // 12 and the day 1 to 32 as stored.
  struct Calendar {
    int year, month, day;
  };

  static constexpr int kFirstExtendedYear = 2028;
  static constexpr int kExtendedDays = 16384;           // 01/01/2028 to 11/08/2072
  static constexpr uint16_t kFirstExtendedKey = 49152;  // 128 years x 384

  // A date from 1/1/1900 to 11/08/2072. Years before 2028 pack plainly (a
  // year before 1900 is used unchanged, as the field allows); a later day is
  // held by its day number, and one past 11/08/2072 packs to that last day.
  static PackedDate Pack(int year, int month, int day);
  // The last day a packed date holds, 11/08/2072 (after every other date).
  static constexpr PackedDate Last() { return PackedDate{0xFFFF}; }
  // The date whose OrderKey() is key.
  static PackedDate FromOrderKey(uint16_t key);

  bool IsExtended() const { return ((value >> 5) & 15) >= 12; }
  // A plain code is its bit fields; a day number is counted out of line.
  Calendar Unpack() const {
    if (IsExtended()) return UnpackDayNumber();
    return {(value >> 9) + 1900, ((value >> 5) & 15) + 1, (value & 31) + 1};
  }
  int Year() const { return Unpack().year; }
  int Month() const { return Unpack().month; }
  int Day() const { return Unpack().day; }
  bool IsNone() const { return value == 0; }

  // The place of the date in date order, 0 to 65535: year field x 384 +
  // month field x 32 + day field for plain codes (0 to 49151), 49152 + day
  // number for extended ones.
  uint16_t OrderKey() const {
    const unsigned y = value >> 9, m = (value >> 5) & 15u, d = value & 31u;
    if (m >= 12) return uint16_t(kFirstExtendedKey + ((y << 7) | ((m - 12) << 5) | d));
    return uint16_t(y * 384 + m * 32 + d);
  }
  bool operator==(const PackedDate& o) const { return value == o.value; }
  auto operator<=>(const PackedDate& o) const { return OrderKey() <=> o.OrderKey(); }

 private:
  Calendar UnpackDayNumber() const;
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
  static constexpr size_t kSymbolOffset = 25;  // where the symbol's 8 bytes stand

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

// The log file name of a symbol as the record holds it (LogFileName).
std::string LogFileNameOf(std::string_view symbol);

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

// The date and type of an encoded log, read from its first four bytes
// without decoding the rest: a scan looks at these before it decodes.
inline PackedDate LogDateOf(const uint8_t* in) {
  return PackedDate{uint16_t(in[0] | (unsigned(in[1]) << 8))};
}
inline int16_t LogTypeOf(const uint8_t* in) {
  return int16_t(uint16_t(in[2] | (unsigned(in[3]) << 8)));
}

}  // namespace store
