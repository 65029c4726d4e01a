/*
 * Drives the export command in process over a small portfolio written as binary record files, and
 * checks that its CSV, holdings and ledger output carries the records' values. WriteFixture puts
 * the records on disk and also returns them, so the tests compare the exported text with the same
 * values the command read. CSV goes back through ParseCsv, a strict reader, which makes the form
 * of the output part of the check. The journal is given to the external ledger program, and its
 * balances are compared with sums taken straight from the decoded records.
 */
#include "shell/export_command.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "generate.h"
#include "host/cp437.h"
#include "reports/plain_output.h"
#include "shell/command_support.h"
#include "store/records.h"
#include "support/temp_dir.h"

namespace {

using testing_support::ReadBytes;
using testing_support::RunCommandIn;
using testing_support::WriteBytes;

using Row = std::vector<std::string>;

// An RFC 4180 reader: records end in CR LF, fields in quotes may hold
// commas, quotes (doubled), CR and LF. False on anything else.
bool ParseCsv(const std::string& text, std::vector<Row>& rows) {
  rows.clear();
  size_t i = 0;
  // Empty text holds no records and is accepted, so callers must check the number of rows
  // themselves.
  while (i < text.size()) {
    Row row;
    for (;;) {
      std::string field;
      if (i < text.size() && text[i] == '"') {
        ++i;
        for (;;) {
          // The text ended inside an open quote.
          if (i >= text.size()) return false;
          if (text[i] == '"') {
            if (i + 1 < text.size() && text[i + 1] == '"') {
              field += '"';
              i += 2;
              continue;
            }
            // This is the closing quote. Only a comma or CR LF may follow, so "a"b fails at the
            // line end check below.
            ++i;
            break;
          }
          field += text[i++];
        }
      } else {
        while (i < text.size() && text[i] != ',' && text[i] != '\r' && text[i] != '\n') {
          // A quote is allowed only as the first character of a field; a"b is refused rather than
          // read as it stands.
          if (text[i] == '"') return false;
          field += text[i++];
        }
      }
      row.push_back(field);
      // After a comma one more field is read even if nothing follows it, so "a," and CR LF gives
      // two fields, the second empty.
      if (i < text.size() && text[i] == ',') {
        ++i;
        continue;
      }
      // The last record needs its CR LF too: at the end of the text the comparison sees an empty
      // string and fails. The index never passes the text's size, so compare does not throw.
      if (text.compare(i, 2, "\r\n") != 0) return false;
      i += 2;
      break;
    }
    rows.push_back(row);
  }
  return true;
}

// logs[k] holds the logs of stocks[k], in file order.
struct Fixture {
  std::vector<store::StockRecord> stocks;
  std::vector<std::vector<store::LogRecord>> logs;
};

store::LogRecord Log(int type, int y, int m, int d, double shares, double price, double basis,
                     double profit = 0) {
  store::LogRecord l;
  l.type = int16_t(type);
  l.date = store::PackedDate::Pack(y, m, d);
  l.shares = shares;
  l.price = price;
  l.basis = basis;
  l.profit_or_dividend = profit;
  return l;
}

// Two securities, the first with a name that needs quoting and a code page
// 437 letter (0x82 is e with an acute accent), their logs of every kind.
Fixture WriteFixture() {
  // The totals in the returned stocks are worked out in the loop at the end, so tests must use the
  // returned records for expected figures.
  Fixture f;
  store::StockRecord a;
  a.company_name.Set("ACME, \"THE\" CAF\x82");
  a.symbol.Set("ACME");
  a.exchange.Set("NYSE");
  // The leading zeros show whether the export keeps this field as text; read as a number it would
  // become 123.
  a.cusip.Set("000123");
  store::StockRecord b;
  b.company_name.Set("ZED 2 INC");
  b.symbol.Set("Z2");
  std::vector<store::LogRecord> la = {
      Log(store::kBuy, 2020, 1, 6, 100, 10.25, 1034.95),
      Log(store::kCashDividend, 2020, 3, 31, 0, 0, 0, 12.5),
      Log(store::kEnterData, 2020, 6, 30, 0, 11.5, 0),
      Log(store::kSell, 2021, 2, 1, 40, 12, 413.98, 62.02),
      Log(store::kIncreaseBasis, 2021, 5, 3, 0, 0, 25.5),
      Log(store::kCashDividend, 2021, 6, 30, 0, 0, 0, 7.25),
  };
  // Commission and other costs are singles, and 9.95 and 0.1 have no exact binary form, so they
  // show whether the export prints a single with too many digits.
  la[0].commission = 9.95f;
  la[0].other_costs = 0.1f;
  la[0].notes.Set("first lot, \"core\"");
  la[0].certificate_number.Set("C-77");
  la[1].category.Set("O");
  la[3].category.Set("L");
  la[3].commission = 14.0f;
  la[5].category.Set("T");
  std::vector<store::LogRecord> lb = {
      Log(store::kReceive, 2019, 12, 2, 10, 50, 500),
      Log(store::kDispose, 2022, 7, 1, 4, 60, 200, 40),
      Log(store::kReduceBasis, 2022, 8, 1, 0, 0, 30),
      Log(store::kCashDividend, 2022, 9, 30, 0, 0, 0, 3),
  };
  lb[3].category.Set("S");
  f.stocks = {a, b};
  f.logs = {la, lb};
  std::vector<uint8_t> stock_bytes;
  for (size_t k = 0; k < f.stocks.size(); ++k) {
    // A reference, so that the totals reach both the encoded bytes and the stocks handed back.
    store::StockRecord& s = f.stocks[k];
    s.number_of_logs = int16_t(f.logs[k].size());
    for (const store::LogRecord& l : f.logs[k]) {
      // The sign comes from the type number: within this range odd types add shares and basis,
      // even types take them away.
      if (l.type >= store::kBuy && l.type <= store::kReduceBasis) {
        s.shares_owned += (l.type % 2 ? 1 : -1) * l.shares;
        s.total_basis += (l.type % 2 ? 1 : -1) * l.basis;
      }
      // Logs without a price, such as dividends and changes of basis, keep the earlier one. ACME
      // goes through 10.25 and 11.5 to 12, dated 2021-02-01, and its two later logs leave that
      // alone.
      if (l.price != 0) {
        s.latest_price = l.price;
        s.latest_price_date = l.date;
      }
    }
    std::vector<uint8_t> log_bytes(f.logs[k].size() * store::LogRecord::kSize);
    for (size_t i = 0; i < f.logs[k].size(); ++i) {
      store::Encode(f.logs[k][i], log_bytes.data() + i * store::LogRecord::kSize);
    }
    WriteBytes(s.LogFileName(), log_bytes);
    // Grow first, then take data(): resizing may move the buffer. The new record is the last kSize
    // bytes.
    stock_bytes.resize(stock_bytes.size() + store::StockRecord::kSize);
    store::Encode(s, stock_bytes.data() + stock_bytes.size() - store::StockRecord::kSize);
  }
  WriteBytes("TAVREL.DAT", stock_bytes);
  return f;
}

// Drops only trailing blanks, so padding does not count in comparisons; text of blanks alone
// becomes empty.
std::string Trim(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return std::string(s);
}

// The tests name files relative to the current directory, so they rely on the base class to give
// them a directory of their own.
class ExportTest : public testing_support::TempDirTest {};

TEST_F(ExportTest, CsvReadsBackFieldByFieldAsTheRecords) {
  const Fixture f = WriteFixture();
  const auto r = RunCommandIn(shell::RunExport, {"csv"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  std::vector<Row> rows;
  ASSERT_TRUE(ParseCsv(r.out, rows)) << r.out;
  // One header row, six logs of ACME and four of Z2. This must stop the test on a mismatch, as the
  // loop below indexes rows without a check.
  ASSERT_EQ(rows.size(), 1u + 6 + 4);
  EXPECT_EQ(rows[0], (Row{"symbol", "company", "date", "type", "shares", "price", "commission",
                          "other_costs", "basis", "profit_or_dividend", "category", "notes",
                          "certificate"}));
  EXPECT_EQ(rows[1][1], "ACME, \"THE\" CAF\u00e9");
  size_t row = 1;
  for (size_t k = 0; k < f.stocks.size(); ++k) {
    for (const store::LogRecord& l : f.logs[k]) {
      SCOPED_TRACE(row);
      const Row& x = rows[row++];
      ASSERT_EQ(x.size(), 13u);
      EXPECT_EQ(x[0], Trim(f.stocks[k].symbol.View()));
      EXPECT_EQ(x[1], host::Cp437ToUtf8(Trim(f.stocks[k].company_name.View())));
      char date[16];
      std::snprintf(date, sizeof date, "%04d-%02d-%02d", l.date.Year(), l.date.Month(),
                    l.date.Day());
      EXPECT_EQ(x[2], date);
      EXPECT_EQ(x[3], store::TypeName(l.type));
      // Plain decimals that read back as exactly the stored values.
      for (const std::string& number : {x[4], x[5], x[6], x[7], x[8], x[9]}) {
        // Rules out exponents, "inf" and "nan". An empty field would pass here.
        EXPECT_EQ(number.find_first_not_of("-0123456789."), std::string::npos) << number;
      }
      EXPECT_EQ(std::strtod(x[4].c_str(), nullptr), l.shares);
      EXPECT_EQ(std::strtod(x[5].c_str(), nullptr), l.price);
      // Commission and other costs are read back with strtof because they are stored as singles:
      // 9.95 read as a double is not equal to 9.95f.
      EXPECT_EQ(std::strtof(x[6].c_str(), nullptr), l.commission);
      EXPECT_EQ(std::strtof(x[7].c_str(), nullptr), l.other_costs);
      EXPECT_EQ(std::strtod(x[8].c_str(), nullptr), l.basis);
      EXPECT_EQ(std::strtod(x[9].c_str(), nullptr), l.profit_or_dividend);
      EXPECT_EQ(x[11], Trim(l.notes.View()));
      EXPECT_EQ(x[12], Trim(l.certificate_number.View()));
    }
  }
  // As exact as needed, and no more: the single 9.95 is not 9.9499998.
  EXPECT_EQ(rows[1][6], "9.95");
  EXPECT_EQ(rows[1][5], "10.25");
  // Row 0 is the header, so row 2 is ACME's second log, with category O, and row 4 its fourth,
  // with L. Row 1 is a purchase with no category set.
  EXPECT_EQ(rows[2][10], "ORDINARY");
  EXPECT_EQ(rows[4][10], "LONG TERM");
  EXPECT_EQ(rows[1][10], "");
}

TEST_F(ExportTest, HoldingsAreOneRowPerSecurity) {
  const Fixture f = WriteFixture();
  const auto r = RunCommandIn(shell::RunExport, {"holdings"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<Row> rows;
  ASSERT_TRUE(ParseCsv(r.out, rows)) << r.out;
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].size(), 14u);
  EXPECT_EQ(rows[0][0], "symbol");
  EXPECT_EQ(rows[0][13], "logs");
  EXPECT_EQ(rows[1][0], "ACME");
  EXPECT_EQ(rows[1][1], "ACME, \"THE\" CAF\u00e9");
  EXPECT_EQ(rows[1][2], "NYSE");
  EXPECT_EQ(rows[1][3], "000123");
  EXPECT_EQ(std::strtod(rows[1][4].c_str(), nullptr), f.stocks[0].shares_owned);
  EXPECT_EQ(std::strtod(rows[1][5].c_str(), nullptr), f.stocks[0].total_basis);
  EXPECT_EQ(rows[1][7], "12");
  EXPECT_EQ(rows[1][8], "2021-02-01");
  // Compared exactly: the value column must be the unrounded product of shares and latest price.
  EXPECT_EQ(std::strtod(rows[1][9].c_str(), nullptr),
            f.stocks[0].shares_owned * f.stocks[0].latest_price);
  EXPECT_EQ(rows[1][13], "6");
  EXPECT_EQ(rows[2][0], "Z2");
  EXPECT_EQ(rows[2][13], "4");
}

// Walks through the three exit statuses: 0 when everything was written, 1 when something was left
// out and named on stderr, 2 when there is no main file to read. The steps build on each other's
// files, so their order matters.
TEST_F(ExportTest, WhatCannotBeExportedIsNamedAndSetsStatusOne) {
  WriteFixture();
  // A log of an unknown type at the end of the first file.
  std::vector<uint8_t> logs = ReadBytes("ACME.LOG");
  logs.resize(logs.size() + store::LogRecord::kSize);
  // Type 9 is one the export does not know. The count in TAVREL.DAT still says six, yet the checks
  // below expect this seventh log to be seen.
  store::Encode(Log(9, 2023, 1, 2, 1, 1, 1), logs.data() + logs.size() - store::LogRecord::kSize);
  WriteBytes("ACME.LOG", logs);

  auto csv = RunCommandIn(shell::RunExport, {"csv"});
  EXPECT_EQ(csv.status, 0) << csv.err;  // CSV holds any record as it stands
  EXPECT_NE(csv.out.find("ACME,\"ACME, \"\"THE\"\" CAF\u00e9\",2023-01-02,9,1,1,"),
            std::string::npos)
      << csv.out;
  // A journal cannot carry such a log, so it is left out and named by its position counted from 1.
  auto ledger = RunCommandIn(shell::RunExport, {"ledger"});
  EXPECT_EQ(ledger.status, 1);
  EXPECT_EQ(ledger.err,
            "tavrel: ACME.LOG: log 7 has an unknown type, a date that is not a date or a figure "
            "that is not a number: left out\n");
  EXPECT_EQ(ledger.out.find("2023-01-02"), std::string::npos);

  // ACME.LOG still has its odd log, which CSV accepts, so status 1 here comes from the missing
  // file alone.
  std::filesystem::remove("Z2.LOG");
  csv = RunCommandIn(shell::RunExport, {"csv"});
  EXPECT_EQ(csv.status, 1);
  EXPECT_EQ(csv.err, "tavrel: Z2.LOG is missing: the logs of \"ZED 2 INC\" are left out\n");
  EXPECT_EQ(csv.out.find("Z2,"), std::string::npos);

  std::filesystem::remove("TAVREL.DAT");
  const auto none = RunCommandIn(shell::RunExport, {"holdings"});
  EXPECT_EQ(none.status, 2);
  EXPECT_EQ(none.out, "");
  // A failed export must not create an empty main file as a side effect.
  EXPECT_FALSE(std::filesystem::exists("TAVREL.DAT"));
}

// Negative zero loses its sign, large values get no exponent, and values that are not finite
// become an empty field.
TEST(PlainDecimal, ShortestExactPlainForm) {
  struct Case {
    double x;
    const char* text;
  } cases[] = {
      {0, "0"},
      {-0.0, "0"},
      {1234567.5, "1234567.5"},
      {-0.125, "-0.125"},
      {1e20, "100000000000000000000"},
      {0.1 + 0.2, "0.30000000000000004"},
      {std::nan(""), ""},
      {INFINITY, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(shell::PlainDecimal(c.x), c.text) << c.x;
  // Widened to a double, 0.01f is about 0.00999999978, so "0.01" comes out only if the digits are
  // chosen for a single.
  EXPECT_EQ(shell::PlainDecimal(0.01f), "0.01");
  EXPECT_EQ(reports::CsvField("a,b"), "\"a,b\"");
  EXPECT_EQ(reports::CsvField("say \"hi\""), "\"say \"\"hi\"\"\"");
  EXPECT_EQ(reports::CsvField("plain text"), "plain text");
}

// ---- ledger -----------------------------------------------------------------

bool HaveProgram(const char* name) {
  // The shell's "command -v" exits with 0 only when it finds the name.
  return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

// Collects stdout only, so callers add 2>&1 to see error text. When popen fails, status is left as
// it was, which is why callers start it at -1.
std::string Capture(const std::string& command, int& status) {
  std::string out;
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  // Closed only after reading to the end of the output; pclose then waits for the command and
  // gives its wait status. A command ended by a signal has no exit code and is reported as -1.
  const int st = ::pclose(p);
  status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return out;
}

// "account amount" lines of ledger's balance, amounts without commodity.
std::map<std::string, double> Balances(const std::string& args, bool flat = true) {
  int status = -1;
  const std::string text =
      Capture("ledger -f journal.ledger bal --no-total " + std::string(flat ? "--flat " : "") +
                  args + " --format '%(account) %(quantity(scrub(display_total)))\\n' 2>&1",
              status);
  // An EXPECT, since gtest's ASSERT macros cannot be used in a function that returns a value.
  EXPECT_EQ(status, 0) << text;
  std::map<std::string, double> m;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    const std::string line = text.substr(start, end - start);
    start = end == std::string::npos ? text.size() : end + 1;
    // Account names may hold spaces, so the amount starts after the last one: "Income:Capital
    // Gains -40" splits into "Income:Capital Gains" and -40.
    const size_t space = line.rfind(' ');
    if (space == std::string::npos) continue;
    m[line.substr(0, space)] = std::strtod(line.c_str() + space + 1, nullptr);
  }
  return m;
}

TEST_F(ExportTest, LedgerReadsTheJournalWithTheFixturesBalances) {
  if (!HaveProgram("ledger")) GTEST_SKIP() << "ledger is not installed (apt-get install ledger)";
  bench::GenerateRealisticPortfolio(".", {6, 150, 9});
  const auto r = RunCommandIn(shell::RunExport, {"ledger"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The temporary stream is closed at the end of this statement, so the journal is complete on
  // disk before ledger opens it.
  std::ofstream("journal.ledger", std::ios::binary) << r.out;

  // The figures of the fixture, from its records.
  std::map<std::string, double> shares, basis;
  double dividends = 0, gains = 0;
  {
    const std::vector<uint8_t> bytes = ReadBytes("TAVREL.DAT");
    for (size_t at = 0; at + store::StockRecord::kSize <= bytes.size();
         at += store::StockRecord::kSize) {
      store::StockRecord s;
      store::Decode(bytes.data() + at, s);
      const std::string symbol = Trim(s.symbol.View());
      // The keys are the account names the journal is expected to use, so ledger's balances can be
      // looked up directly.
      shares["Assets:Portfolio:" + symbol] = s.shares_owned;
      basis["Assets:Portfolio:" + symbol] = s.total_basis;
      const std::vector<uint8_t> logs = ReadBytes(s.LogFileName());
      for (size_t i = 0; i + store::LogRecord::kSize <= logs.size(); i += store::LogRecord::kSize) {
        store::LogRecord l;
        store::Decode(logs.data() + i, l);
        if (l.type == store::kCashDividend) dividends += l.profit_or_dividend;
        if (l.type == store::kSell) gains += l.profit_or_dividend;
      }
    }
  }
  // Two securities with the same symbol would share a key and make this fewer than six.
  ASSERT_EQ(shares.size(), 6u);

  // Leaves out dollar postings, so the balances are share counts.
  const auto held = Balances("Assets:Portfolio -l 'commodity != \"$\"'");
  for (const auto& [account, expected] : shares) {
    SCOPED_TRACE(account);
    if (std::fabs(expected) < 1e-9) continue;  // sold out: ledger shows no line
    ASSERT_TRUE(held.count(account));
    EXPECT_NEAR(held.at(account), expected, 1e-6);
  }
  // With -B ledger reports holdings at cost, which should match the total basis in the records to
  // the cent.
  const auto at_basis = Balances("-B Assets:Portfolio");
  for (const auto& [account, expected] : basis) {
    SCOPED_TRACE(account);
    // An account absent from ledger's output counts as zero, which fits a security sold out
    // completely.
    EXPECT_NEAR(at_basis.count(account) ? at_basis.at(account) : 0, expected, 0.01);
  }
  // Income is negative in a ledger: what came in.
  EXPECT_NEAR(Balances("Income:Dividends --depth 2", false).at("Income:Dividends"), -dividends,
              0.01);
  EXPECT_NEAR(Balances("'Income:Capital Gains' --depth 2", false).at("Income:Capital Gains"),
              -gains, 0.01);
  // Guards against a portfolio without income, for which the two comparisons above would prove
  // nothing.
  EXPECT_GT(dividends, 0);
  EXPECT_NE(gains, 0);

  // An optional second reader of the same journal; without hledger installed the test still counts
  // as passed.
  if (HaveProgram("hledger")) {
    int status = -1;
    const std::string text = Capture("hledger -f journal.ledger check 2>&1", status);
    EXPECT_EQ(status, 0) << text;
  }
}

}  // namespace
