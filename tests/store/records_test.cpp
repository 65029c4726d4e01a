/*
 * Pins the byte layout of stock and log records, the 16-bit date codes and the lookup names. The
 * codec tests encode a filled record, compare it with hand-written bytes, then decode and encode
 * again, so both directions must agree. The date tests go from chosen values to each day from 2028
 * on and then to all 65,536 codes, comparing pack, unpack and order key with one another. The last
 * test feeds random bytes through the same decoders and lookups.
 */
#include "store/records.h"

#include <gtest/gtest.h>

#include <random>
#include <tuple>
#include <vector>

namespace store {
namespace {

// One expected field: the bytes that must stand at offset, with the length of the field given by
// the length of bytes.
struct FieldBytes {
  const char* field;
  size_t offset;
  std::vector<uint8_t> bytes;
};

// Fields must be listed in offset order. covered is the end of the previous field, so a gap, an
// overlap or a missing field shows: the company name fills 0 to 24, hence the symbol must start at
// 25. The last end must equal the record size.
void ExpectFields(const uint8_t* buf, const std::vector<FieldBytes>& fields, size_t total) {
  size_t covered = 0;
  for (const auto& f : fields) {
    SCOPED_TRACE(f.field);
    EXPECT_EQ(std::vector<uint8_t>(buf + f.offset, buf + f.offset + f.bytes.size()), f.bytes);
    EXPECT_EQ(f.offset, covered) << "fields must follow each other without gaps";
    covered = f.offset + f.bytes.size();
  }
  EXPECT_EQ(covered, total);
}

// Leaves out the terminating NUL, since text fields are padded with spaces to their full width.
std::vector<uint8_t> Str(const char* s) {
  return {s, s + std::strlen(s)};
}

TEST(RecordCodec, StockRecordFieldsAtTheirOffsets) {
  StockRecord r;
  r.company_name.Set("INTL BUSINESS MACHINES CORPORATION");  // cut to 25
  r.symbol.Set("IBM");
  r.exchange.Set("NYSE");
  r.cusip.Set("459200101");
  // The numbers are exact in binary, so the bytes can be written by hand: 1.5 is
  // 0x3FF8000000000000 as a double, stored low byte first and thus ending in F8 3F.
  r.shares_owned = 1.5;
  r.total_basis = -2.0;
  r.basis_per_share = 0.5f;
  r.dividend_rate = 1.0f;
  r.latest_price = 3.0;
  r.notes.Set("n");
  // Two different bytes, so a swapped byte order would show as 12 34 instead of 34 12.
  r.number_of_logs = 0x1234;
  // 12/31/1998: year 98 shifted left 9, month 11 shifted left 5 and day 30 give 50176 + 352 + 30 =
  // 50558.
  r.latest_price_date = PackedDate{0xC57E};
  // A negative count checks the sign: -2 is stored as 0xFFFE.
  r.dividends_per_year = -2;
  r.dividend_date.Set("03/15");

  StockBytes buf;
  Encode(r, buf.data());
  ExpectFields(buf.data(),
               {
                   {"company name", 0, Str("INTL BUSINESS MACHINES CO")},
                   {"symbol", 25, Str("IBM     ")},
                   {"exchange", 33, Str("NYSE")},
                   {"cusip", 37, Str("459200101                ")},
                   {"shares owned", 62, {0, 0, 0, 0, 0, 0, 0xF8, 0x3F}},
                   {"total basis", 70, {0, 0, 0, 0, 0, 0, 0, 0xC0}},
                   {"basis per share", 78, {0, 0, 0, 0x3F}},
                   {"dividend rate", 82, {0, 0, 0x80, 0x3F}},
                   {"latest price", 86, {0, 0, 0, 0, 0, 0, 0x08, 0x40}},
                   {"notes", 94, Str("n                             ")},
                   {"number of logs", 124, {0x34, 0x12}},
                   {"latest-price date", 126, {0x7E, 0xC5}},
                   {"dividends per year", 128, {0xFE, 0xFF}},
                   {"dividend date", 130, Str("03/15")},
               },
               StockRecord::kSize);

  // Comparing the second encoding with the first covers the whole record, including fields that
  // have no check of their own below.
  StockRecord back;
  Decode(buf.data(), back);
  StockBytes again;
  Encode(back, again.data());
  EXPECT_EQ(buf, again);
  EXPECT_EQ(back.latest_price_date.value, 0xC57E);
  EXPECT_EQ(back.number_of_logs, 0x1234);
  EXPECT_EQ(back.dividends_per_year, -2);
  EXPECT_EQ(back.symbol.Trimmed(), "IBM");
  // The padding of the symbol must not get into the file name.
  EXPECT_EQ(back.LogFileName(), "IBM.LOG");
}

TEST(RecordCodec, LogRecordFieldsAtTheirOffsets) {
  LogRecord r;
  // The lowest code with the top bit set, which a signed 16-bit read would turn negative.
  r.date = PackedDate{0x8000};
  r.type = kCashDividend;
  r.shares = 1.5;
  r.price = -2.0;
  r.commission = 0.5f;
  r.other_costs = 1.0f;
  r.basis = 3.0;
  r.profit_or_dividend = 1.5;
  r.notes.Set("REINVESTED");
  r.certificate_number.Set("C-1");
  r.category.Set("T");

  LogBytes buf;
  Encode(r, buf.data());
  // The reserved bytes are never set above, so this also fixes that a new record writes them as 17
  // spaces.
  ExpectFields(buf.data(),
               {
                   {"date", 0, {0x00, 0x80}},
                   {"type", 2, {8, 0}},
                   {"shares", 4, {0, 0, 0, 0, 0, 0, 0xF8, 0x3F}},
                   {"price", 12, {0, 0, 0, 0, 0, 0, 0, 0xC0}},
                   {"commission", 20, {0, 0, 0, 0x3F}},
                   {"other costs", 24, {0, 0, 0x80, 0x3F}},
                   {"basis", 28, {0, 0, 0, 0, 0, 0, 0x08, 0x40}},
                   {"profit or dividend", 36, {0, 0, 0, 0, 0, 0, 0xF8, 0x3F}},
                   {"notes", 44, Str("REINVESTED                              ")},
                   {"certificate number", 84, Str("C-1                       ")},
                   {"category", 110, Str("T")},
                   {"reserved", 111, Str("                 ")},
               },
               LogRecord::kSize);

  LogRecord back;
  Decode(buf.data(), back);
  LogBytes again;
  Encode(back, again.data());
  EXPECT_EQ(buf, again);
}

TEST(RecordCodec, ChangedLogKeepsItsReservedBytes) {
  LogBytes buf;
  // From offset 111 the pattern runs 9, 16, 23 and so on without hitting 32, so a codec that wrote
  // spaces there would be caught.
  for (size_t i = 0; i < buf.size(); ++i) buf[i] = uint8_t(i * 7);
  LogRecord r;
  Decode(buf.data(), r);
  r.notes.Set("CHANGED");
  LogBytes out;
  Encode(r, out.data());
  // Only the reserved tail is compared, because the notes were changed on purpose.
  EXPECT_TRUE(std::equal(buf.begin() + 111, buf.end(), out.begin() + 111));
}

// Up to 2027 a code is (year - 1900) << 9 | (month - 1) << 5 | (day - 1). From 2028 it holds a day
// number, with bits 7 and 8 both set as the mark: 03/01/2030 is day 790, whose upper part 6 goes
// to bit 9 and up and whose low 7 bits are 22, giving 0x0C00 + 0x0180 + 0x16 = 0x0D96. No plain
// date has that mark, as it would need a month above 12.
TEST(PackedDate, PackAndUnpack) {
  struct Case {
    int year, month, day;
    uint16_t packed;
  } cases[] = {
      {2027, 12, 31, 0xFF7E},  // the last plain date
      {2028, 1, 1, 0x0180},    // day number 0
      {2028, 2, 29, 0x01BB},  {2030, 3, 1, 0x0D96},
      {2072, 11, 8, 0xFFFF},  // day number 16,383, the last
      {2027, 1, 1, 0xFE00},   {2026, 12, 31, 0xFD7E},
      {1900, 1, 2, 1},  // the first
      {2000, 2, 29, 0xC83C},  {1998, 12, 31, 50558},
      {1964, 1, 1, 0x8000},  // bit 15 set from here on
      {1963, 12, 31, 0x7F7E},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.month << "/" << c.day << "/" << c.year);
    PackedDate d = PackedDate::Pack(c.year, c.month, c.day);
    EXPECT_EQ(d.value, c.packed);
    EXPECT_EQ(d.Year(), c.year);
    EXPECT_EQ(d.Month(), c.month);
    EXPECT_EQ(d.Day(), c.day);
  }
}

TEST(PackedDate, OrdersAsCalendarDates) {
  // 1963 is below 0x8000 and 1964 above: a signed comparison would get it wrong.
  EXPECT_LT(PackedDate::Pack(1963, 12, 31), PackedDate::Pack(1964, 1, 1));
  EXPECT_LT(PackedDate::Pack(1999, 12, 31), PackedDate::Pack(2000, 1, 1));
  // Code 0 lies below the first date that packs, so it sorts before all of them.
  EXPECT_LT(PackedDate{0}, PackedDate::Pack(1900, 1, 2));
  // 01/01/2028 packs below every date of 1964 to 2027, yet sorts after them.
  EXPECT_LT(PackedDate::Pack(2027, 12, 31), PackedDate::Pack(2028, 1, 1));
  EXPECT_LT(PackedDate::Pack(2028, 1, 1), PackedDate::Pack(2072, 11, 8));
  EXPECT_EQ(PackedDate::Last(), PackedDate::Pack(2072, 11, 8));
  // A damaged plain day keeps its place: 02/30/2020 after 02/29, before 03/01.
  const PackedDate feb30{uint16_t((120u << 9) | (1u << 5) | 29u)};
  // Month and day are stored less one, so the fields 1 and 29 read back as 2 and 30 without a
  // check against the calendar.
  EXPECT_EQ(feb30.Month(), 2);
  EXPECT_EQ(feb30.Day(), 30);
  EXPECT_LT(PackedDate::Pack(2020, 2, 29), feb30);
  EXPECT_LT(feb30, PackedDate::Pack(2020, 3, 1));
  EXPECT_LT(PackedDate{0xFF7F}, PackedDate::Pack(2028, 1, 1));  // day 32 of 12/2027
}

// Every day from 01/01/2028 to 11/08/2072 packs to its own extended code,
// unpacks to itself and sorts after the day before it.
TEST(PackedDate, EveryDayFrom2028RoundTripsInCalendarOrder) {
  // The calendar is stepped by hand here, so that the expected dates do not come from the code
  // under test.
  const int days_in[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int year = 2028, month = 1, day = 1;
  PackedDate before = PackedDate::Pack(2027, 12, 31);
  int count = 0;
  for (;;) {
    const PackedDate d = PackedDate::Pack(year, month, day);
    ASSERT_TRUE(d.IsExtended()) << month << "/" << day << "/" << year;
    const PackedDate::Calendar back = d.Unpack();
    ASSERT_TRUE(back.year == year && back.month == month && back.day == day)
        << month << "/" << day << "/" << year << " gave " << back.month << "/" << back.day << "/"
        << back.year;
    ASSERT_LT(before, d) << month << "/" << day << "/" << year;
    // Day numbers follow each other; the first comes right after the plain
    // codes (12/31/2027 is followed by its damaged day 32).
    ASSERT_EQ(d.OrderKey(),
              count == 0 ? PackedDate::kFirstExtendedKey : uint16_t(before.OrderKey() + 1));
    // The key must lead back to the same code, not just sort correctly. There are 128 * 12 * 32 =
    // 49,152 plain codes, so the extended keys begin at 49,152.
    ASSERT_EQ(PackedDate::FromOrderKey(d.OrderKey()), d);
    before = d;
    ++count;
    // Leaves before stepping on, since Pack would hold later dates at the last day and the round
    // trip would fail.
    if (year == 2072 && month == 11 && day == 8) break;
    const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    // When the month is over, the initializer of the else-if sets day to 1 before month is tested,
    // so both remaining branches start on the first.
    if (day < days_in[month - 1] + (month == 2 && leap ? 1 : 0)) {
      ++day;
    } else if (day = 1; month < 12) {
      ++month;
    } else {
      month = 1;
      ++year;
    }
  }
  // 14 bits of day number: 44 whole years with 11 leap days are 16,071 days, and 313 more reach
  // 11/08/2072.
  EXPECT_EQ(count, 16384);
  EXPECT_EQ(before.value, 0xFFFF);
  // Past the last day, Pack holds the last day.
  EXPECT_EQ(PackedDate::Pack(2072, 11, 9), PackedDate::Last());
  EXPECT_EQ(PackedDate::Pack(9999, 12, 31), PackedDate::Last());
}

// The order key is a bijection of the 16 bits and agrees with the unpacked
// calendar fields (year, month, day) for every code.
TEST(PackedDate, OrderKeyIsABijectionInCalendarOrder) {
  // One flag per key. As 65,536 codes give no key twice, each key is taken.
  std::vector<bool> seen(65536, false);
  // Wider than 16 bits, because a uint16_t would wrap to 0 and the loop would not end.
  for (unsigned v = 0; v <= 0xFFFF; ++v) {
    const PackedDate d{uint16_t(v)};
    const uint16_t key = d.OrderKey();
    ASSERT_FALSE(seen[key]) << v;
    seen[key] = true;
    ASSERT_EQ(PackedDate::FromOrderKey(key).value, v);
    // Key 0 has no predecessor; key - 1 would wrap to 65,535.
    if (key == 0) continue;
    const PackedDate::Calendar a = PackedDate::FromOrderKey(uint16_t(key - 1)).Unpack(),
                               b = d.Unpack();
    // Compares the unpacked fields, so the calendar order is proved without the comparison
    // operator of PackedDate.
    ASSERT_LT(std::tie(a.year, a.month, a.day), std::tie(b.year, b.month, b.day)) << v;
  }
}

// The same letter depends on the type: a blank is ORDINARY for a dividend but dashes for a sale,
// and T is known only for a dividend. Types other than these two give an empty name, whatever the
// letter.
TEST(Lookups, NamesOfTypesAndCategories) {
  struct Case {
    int type;
    char letter;
    std::string_view shown;
  } cases[] = {
      {kCashDividend, 'O', "ORDINARY"},
      {kCashDividend, ' ', "ORDINARY"},
      {kCashDividend, 'S', "SHORT TERM"},
      {kCashDividend, 'M', "MEDIUM TERM"},
      {kCashDividend, 'L', "LONG TERM"},
      {kCashDividend, 'T', "TAX FREE"},
      {kCashDividend, 'X', "?"},
      {kSell, 'L', "LONG TERM"},
      {kSell, 'M', "MEDIUM TERM"},
      {kSell, 'S', "SHORT TERM"},
      {kSell, ' ', "---------"},
      {kSell, 'T', "?"},
      {kBuy, ' ', ""},
      {kEnterData, 'L', ""},
      {0, 'L', ""},
      {-5, ' ', ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " letter '" << c.letter << "'");
    EXPECT_EQ(CategoryName(c.type, c.letter), c.shown);
  }
  const char* names[] = {"BUY",          "SELL",       "RECEIVE",      "DISPOSE", "INCREASE BASIS",
                         "REDUCE BASIS", "ENTER DATA", "CASH DIVIDEND"};
  for (int code = 1; code <= 8; ++code) EXPECT_EQ(TypeName(code), names[code - 1]);
  // Includes both ends of a signed 16-bit value, as a damaged record can hold them.
  for (int code : {0, 9, -1, 32767, -32768}) EXPECT_EQ(TypeName(code), "?") << code;
}

TEST(RecordCodec, AnyBytesDecodeSafely) {
  // A fixed seed, so a failing round comes back on the next run.
  std::mt19937 rng(12345);
  for (int round = 0; round < 2000; ++round) {
    StockBytes sb;
    LogBytes lb;
    for (auto& b : sb) b = uint8_t(rng());
    for (auto& b : lb) b = uint8_t(rng());
    StockRecord s;
    LogRecord l;
    Decode(sb.data(), s);
    Decode(lb.data(), l);
    // Every lookup on decoded values stays in range and re-encodes byte-exact.
    EXPECT_FALSE(TypeName(l.type).empty());
    (void)CategoryName(l.type, l.category.bytes[0]);
    (void)SaleTermName(l.category.bytes[0]);
    // The plain fields have 4 bits for the month and 5 for the day, each stored less one, so 16
    // and 32 are the highest values even for damaged codes.
    EXPECT_LE(l.date.Month(), 16);
    EXPECT_LE(l.date.Day(), 32);
    (void)s.LogFileName();
    StockBytes sb2;
    LogBytes lb2;
    Encode(s, sb2.data());
    Encode(l, lb2.data());
    // Compares bytes rather than values, because random bits can form a NaN, which is not equal to
    // itself.
    ASSERT_EQ(sb, sb2);
    ASSERT_EQ(lb, lb2);
  }
}

}  // namespace
}  // namespace store
