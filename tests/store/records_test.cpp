#include "store/records.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace store {
namespace {

struct FieldBytes {
  const char* field;
  size_t offset;
  std::vector<uint8_t> bytes;
};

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

std::vector<uint8_t> Str(const char* s) {
  return {s, s + std::strlen(s)};
}

TEST(RecordCodec, StockRecordFieldsAtTheirOffsets) {
  StockRecord r;
  r.company_name.Set("INTL BUSINESS MACHINES CORPORATION");  // cut to 25
  r.symbol.Set("IBM");
  r.exchange.Set("NYSE");
  r.cusip.Set("459200101");
  r.shares_owned = 1.5;
  r.total_basis = -2.0;
  r.basis_per_share = 0.5f;
  r.dividend_rate = 1.0f;
  r.latest_price = 3.0;
  r.notes.Set("n");
  r.number_of_logs = 0x1234;
  r.latest_price_date = PackedDate{0xC57E};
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

  StockRecord back;
  Decode(buf.data(), back);
  StockBytes again;
  Encode(back, again.data());
  EXPECT_EQ(buf, again);
  EXPECT_EQ(back.latest_price_date.value, 0xC57E);
  EXPECT_EQ(back.number_of_logs, 0x1234);
  EXPECT_EQ(back.dividends_per_year, -2);
  EXPECT_EQ(back.symbol.Trimmed(), "IBM");
  EXPECT_EQ(back.LogFileName(), "IBM.LOG");
}

TEST(RecordCodec, LogRecordFieldsAtTheirOffsets) {
  LogRecord r;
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
  for (size_t i = 0; i < buf.size(); ++i) buf[i] = uint8_t(i * 7);
  LogRecord r;
  Decode(buf.data(), r);
  r.notes.Set("CHANGED");
  LogBytes out;
  Encode(r, out.data());
  EXPECT_TRUE(std::equal(buf.begin() + 111, buf.end(), out.begin() + 111));
}

TEST(PackedDate, PackAndUnpack) {
  struct Case {
    int year, month, day;
    uint16_t packed;
  } cases[] = {
      {2027, 12, 31, 0xFF7E},  // the last date that can be entered
      {2027, 1, 1, 0xFE00},    {2026, 12, 31, 0xFD7E},
      {1900, 1, 2, 1},         // the first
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
  EXPECT_LT(PackedDate{0}, PackedDate::Pack(1900, 1, 2));
}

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
  for (int code : {0, 9, -1, 32767, -32768}) EXPECT_EQ(TypeName(code), "?") << code;
}

TEST(RecordCodec, AnyBytesDecodeSafely) {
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
    EXPECT_LE(l.date.Month(), 16);
    EXPECT_LE(l.date.Day(), 32);
    (void)s.LogFileName();
    StockBytes sb2;
    LogBytes lb2;
    Encode(s, sb2.data());
    Encode(l, lb2.data());
    ASSERT_EQ(sb, sb2);
    ASSERT_EQ(lb, lb2);
  }
}

}  // namespace
}  // namespace store
