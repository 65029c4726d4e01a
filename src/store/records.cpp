/*
 * Converts records to and from their byte images, packs and unpacks dates, and turns type and
 * category codes into display words. Each Encode and its Decode use the same offsets and must
 * change together, both built on the Put and Get helpers. Dates from 2028 on pass through a day
 * count: Pack and FromOrderKey produce the code, and UnpackDayNumber turns it back into a calendar
 * date.
 */
#include "store/records.h"

#include <bit>
#include <cstring>

namespace store {
namespace {

// Little-endian field codecs at a byte offset.
void PutU16(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
uint16_t GetU16(const uint8_t* p) {
  return uint16_t(p[0] | (p[1] << 8));
}
void PutU32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
uint32_t GetU32(const uint8_t* p) {
  uint32_t v = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&v, p, sizeof v);  // one load: the file's order is the machine's
  } else {
    for (int i = 0; i < 4; ++i) v |= uint32_t(p[i]) << (8 * i);
  }
  return v;
}
void PutU64(uint8_t* p, uint64_t v) {
  for (int i = 0; i < 8; ++i) p[i] = uint8_t(v >> (8 * i));
}
uint64_t GetU64(const uint8_t* p) {
  uint64_t v = 0;
  if constexpr (std::endian::native == std::endian::little) {
    // memcpy rather than a pointer cast, since fields such as the double at offset 62 are not
    // aligned.
    std::memcpy(&v, p, sizeof v);
  } else {
    for (int i = 0; i < 8; ++i) v |= uint64_t(p[i]) << (8 * i);
  }
  return v;
}

void PutI16(uint8_t* p, int16_t v) {
  PutU16(p, uint16_t(v));
}
int16_t GetI16(const uint8_t* p) {
  return int16_t(GetU16(p));
}
void PutSingle(uint8_t* p, float v) {
  PutU32(p, std::bit_cast<uint32_t>(v));
}
float GetSingle(const uint8_t* p) {
  return std::bit_cast<float>(GetU32(p));
}
void PutDouble(uint8_t* p, double v) {
  PutU64(p, std::bit_cast<uint64_t>(v));
}
double GetDouble(const uint8_t* p) {
  return std::bit_cast<double>(GetU64(p));
}

template <size_t N>
void PutText(uint8_t* p, const Text<N>& t) {
  std::memcpy(p, t.bytes.data(), N);
}
template <size_t N>
void GetText(const uint8_t* p, Text<N>& t) {
  std::memcpy(t.bytes.data(), p, N);
}

// Indexed by code - 1, so the order must follow TransactionType.
constexpr std::string_view kTypeNames[] = {
    "BUY",          "SELL",       "RECEIVE",       "DISPOSE", "INCREASE BASIS",
    "REDUCE BASIS", "ENTER DATA", "CASH DIVIDEND",
};

}  // namespace

namespace {

// Days from 1970-01-01 to a proleptic Gregorian date and back (the month may
// run past its last day: 02/30 counts as 03/02 or 03/01).
constexpr long DaysFromCivil(long y, int m, int d) {
  // Years are counted from March, so a leap day comes last and January and February belong to the
  // year before. For 01/01/1970 y becomes 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097
  // + 135080 is 719468, and the result is 0.
  y -= m <= 2;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  const long doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

constexpr PackedDate::Calendar CivilFromDays(long z) {
  z += 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const long doe = z - era * 146097;
  // Leap days are taken out before dividing by 365. On doe 1460, the leap day that ends the fourth
  // year, 1459 / 365 gives yoe 3, where a plain division would give 4.
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long mp = (5 * doy + 2) / 153;
  const int day = int(doy - (153 * mp + 2) / 5 + 1);
  // mp counts from March as 0, so 10 and 11 are January and February of the next calendar year.
  const int month = int(mp < 10 ? mp + 3 : mp - 9);
  return {int(yoe + era * 400 + (month <= 2)), month, day};
}

constexpr long kFirstExtendedDay = DaysFromCivil(PackedDate::kFirstExtendedYear, 1, 1);

// n must be below 16384, or its top bits are lost. Day 100 (04/10/2028) gives month field 15 and
// day field 4, code 484.
constexpr uint16_t ExtendedCode(unsigned n) {
  return uint16_t(((n >> 7) << 9) | ((12 + ((n >> 5) & 3u)) << 5) | (n & 31u));
}

}  // namespace

PackedDate PackedDate::Pack(int year, int month, int day) {
  if (year < kFirstExtendedYear) {
    int y = year >= 1900 ? year - 1900 : year;
    // Month must be 1 to 12, as a field of 12 or more marks an extended code. 07/04/1995 gives 95
    // * 512 + 6 * 32 + 3 = 48835.
    unsigned v =
        (unsigned(y) << 9) | ((unsigned(month - 1) & 15u) << 5) | (unsigned(day - 1) & 31u);
    return PackedDate{uint16_t(v & 0xFFFFu)};
  }
  // Month and day are kept in their fields' ranges so that no day can land
  // before 01/01/2028.
  const int m = month < 1 ? 1 : month > 12 ? 12 : month;
  const int d = day < 1 ? 1 : day > 31 ? 31 : day;
  long n = DaysFromCivil(year > 9999 ? 9999 : year, m, d) - kFirstExtendedDay;
  // Without this cap a later date would wrap round to an early code.
  if (n >= kExtendedDays) n = kExtendedDays - 1;
  return PackedDate{ExtendedCode(unsigned(n))};
}

PackedDate PackedDate::FromOrderKey(uint16_t key) {
  if (key >= kFirstExtendedKey) return PackedDate{ExtendedCode(unsigned(key - kFirstExtendedKey))};
  // Key 36675 gives y 95, m 6 and d 3, which is 07/04/1995; m stays below 12, so the code is a
  // plain one.
  const unsigned y = key / 384u, m = key % 384u / 32u, d = key % 32u;
  return PackedDate{uint16_t((y << 9) | (m << 5) | d)};
}

PackedDate::Calendar PackedDate::UnpackDayNumber() const {
  return CivilFromDays(kFirstExtendedDay + (OrderKey() - kFirstExtendedKey));
}

bool IsValidType(int code) {
  return code >= 1 && code <= 8;
}

std::string_view TypeName(int code) {
  return IsValidType(code) ? kTypeNames[code - 1] : "?";
}

std::string_view SaleTermName(char letter) {
  switch (letter) {
    case 'L':
      return "LONG TERM";
    case 'M':
      return "MEDIUM TERM";
    case 'S':
      return "SHORT TERM";
    case ' ':
      return "---------";
    default:
      return "?";
  }
}

std::string_view SaleTermWord(char letter) {
  switch (letter) {
    case 'L':
      return "LONG";
    case 'M':
      return "MEDIUM";
    case 'S':
      return "SHORT";
    default:
      return "?????";
  }
}

std::string_view CategoryName(int type, char letter) {
  // A blank letter means dashes on a sale but ORDINARY on a dividend.
  if (type == kSell) return SaleTermName(letter);
  if (type != kCashDividend) return "";
  switch (letter) {
    case 'O':
    case ' ':
      return "ORDINARY";
    case 'S':
      return "SHORT TERM";
    case 'M':
      return "MEDIUM TERM";
    case 'L':
      return "LONG TERM";
    case 'T':
      return "TAX FREE";
    default:
      return "?";
  }
}

std::string StockRecord::LogFileName() const {
  return LogFileNameOf(symbol.View());
}

// A blank symbol gives just ".LOG"; SymbolNamesAFile is the check for usable symbols.
std::string LogFileNameOf(std::string_view symbol) {
  while (!symbol.empty() && symbol.back() == ' ') symbol.remove_suffix(1);
  return std::string(symbol) + ".LOG";
}

// The fields fill all 135 bytes without a gap, so no byte of out keeps an old value.
void Encode(const StockRecord& r, uint8_t* out) {
  PutText(out + 0, r.company_name);
  PutText(out + StockRecord::kSymbolOffset, r.symbol);
  PutText(out + 33, r.exchange);
  PutText(out + 37, r.cusip);
  PutDouble(out + 62, r.shares_owned);
  PutDouble(out + 70, r.total_basis);
  PutSingle(out + 78, r.basis_per_share);
  PutSingle(out + 82, r.dividend_rate);
  PutDouble(out + 86, r.latest_price);
  PutText(out + 94, r.notes);
  PutI16(out + 124, r.number_of_logs);
  PutU16(out + 126, r.latest_price_date.value);
  PutI16(out + 128, r.dividends_per_year);
  PutText(out + 130, r.dividend_date);
}

// No value is range-checked: number_of_logs may come out negative, and LogsToRead clamps it.
void Decode(const uint8_t* in, StockRecord& r) {
  GetText(in + 0, r.company_name);
  GetText(in + StockRecord::kSymbolOffset, r.symbol);
  GetText(in + 33, r.exchange);
  GetText(in + 37, r.cusip);
  r.shares_owned = GetDouble(in + 62);
  r.total_basis = GetDouble(in + 70);
  r.basis_per_share = GetSingle(in + 78);
  r.dividend_rate = GetSingle(in + 82);
  r.latest_price = GetDouble(in + 86);
  GetText(in + 94, r.notes);
  r.number_of_logs = GetI16(in + 124);
  r.latest_price_date.value = GetU16(in + 126);
  r.dividends_per_year = GetI16(in + 128);
  GetText(in + 130, r.dividend_date);
}

// Date and type must stay at offsets 0 and 2, where LogDateOf and LogTypeOf read them.
void Encode(const LogRecord& r, uint8_t* out) {
  PutU16(out + 0, r.date.value);
  PutI16(out + 2, r.type);
  PutDouble(out + 4, r.shares);
  PutDouble(out + 12, r.price);
  PutSingle(out + 20, r.commission);
  PutSingle(out + 24, r.other_costs);
  PutDouble(out + 28, r.basis);
  PutDouble(out + 36, r.profit_or_dividend);
  PutText(out + 44, r.notes);
  PutText(out + 84, r.certificate_number);
  PutText(out + 110, r.category);
  // Carried through so that rewriting a decoded record keeps these bytes.
  PutText(out + 111, r.reserved);
}

void Decode(const uint8_t* in, LogRecord& r) {
  r.date.value = GetU16(in + 0);
  r.type = GetI16(in + 2);
  r.shares = GetDouble(in + 4);
  r.price = GetDouble(in + 12);
  r.commission = GetSingle(in + 20);
  r.other_costs = GetSingle(in + 24);
  r.basis = GetDouble(in + 28);
  r.profit_or_dividend = GetDouble(in + 36);
  GetText(in + 44, r.notes);
  GetText(in + 84, r.certificate_number);
  GetText(in + 110, r.category);
  GetText(in + 111, r.reserved);
}

}  // namespace store
