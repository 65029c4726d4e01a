// Writes seed inputs for the three fuzz targets into DIR/screens,
// DIR/journal and DIR/program: sound records of every transaction type, the
// key sequences that reach each report, and journals written by real
// actions stopped by a failed file operation (so complete ones, with their
// before-images, as a crash leaves them).
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "store/journal.h"
#include "store/store.h"

namespace {

namespace fs = std::filesystem;
using store::LogRecord;
using store::PackedDate;
using store::StockRecord;

std::string g_out;
int g_count = 0;

// The count runs on across the three corpora, so no two seeds of a run share a number; a second
// run into the same DIR overwrites the same names.
void Save(const std::string& corpus, const std::vector<uint8_t>& bytes) {
  fs::create_directories(g_out + "/" + corpus);
  std::ofstream f(g_out + "/" + corpus + "/seed" + std::to_string(++g_count), std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<uint8_t> StockBytes(const std::string& name, const std::string& sym, int logs) {
  StockRecord r;
  r.company_name.Set(name);
  r.symbol.Set(sym);
  r.exchange.Set("NYSE");
  r.cusip.Set("123456789");
  r.shares_owned = 150;
  r.total_basis = 1520.5;
  r.basis_per_share = 10.14f;
  r.dividend_rate = 0.8f;
  r.latest_price = 12.25;
  r.notes.Set("SOME NOTES");
  r.number_of_logs = int16_t(logs);
  r.latest_price_date = PackedDate::Pack(2026, 6, 30);
  r.dividends_per_year = 4;
  r.dividend_date.Set("03/15");
  std::vector<uint8_t> b(StockRecord::kSize);
  store::Encode(r, b.data());
  return b;
}

// k spreads the records: k = 1 gives February 2, 2021, and k = 5 gives 2028 + 35 = 2063, June 6.
// Days stay within 1 to 28, so they exist in each month.
std::vector<uint8_t> LogBytes(int type, int k) {
  LogRecord l;
  l.type = int16_t(type);
  // Every third log falls from 2028 on, where dates are day numbers.
  l.date = k % 3 == 2 ? PackedDate::Pack(2028 + k * 7 % 45, 1 + k % 12, 1 + k % 28)
                      : PackedDate::Pack(2020 + k % 7, 1 + k % 12, 1 + k % 28);
  l.shares = type == store::kCashDividend ? 0 : 10 + k;
  l.price = 12.5 + k;
  l.commission = 9.95f;
  l.other_costs = 1;
  l.basis = 126 + k;
  l.profit_or_dividend = type == store::kSell || type == store::kCashDividend ? 25.5 : 0;
  l.notes.Set("NOTE");
  l.certificate_number.Set("C-1");
  l.category.Set(type == store::kSell ? "L" : type == store::kCashDividend ? "O" : " ");
  std::vector<uint8_t> b(LogRecord::kSize);
  store::Encode(l, b.data());
  return b;
}

void Append(std::vector<uint8_t>& to, const std::vector<uint8_t>& b) {
  to.insert(to.end(), b.begin(), b.end());
}

// The inverse of fuzz::KeyFromByte, found by trying bytes from 0 up, so ENTER gives 0. A key
// outside the alphabet aborts instead of yielding a seed that types something else; a date in a
// seed can therefore use only the digits 0 to 5 and 9.
uint8_t KeyByte(host::Key k) {
  for (int b = 0; b < 256; ++b) {
    if (fuzz::KeyFromByte(uint8_t(b)) == k) return uint8_t(b);
  }
  std::fprintf(stderr, "no such key in the alphabet\n");
  std::abort();
}

// Shorthand for key sequences: "veEe" is down, ENTER, END, ENTER. The letters taken by the cases
// cannot be typed as themselves; others, such as C, D and digits, pass through.
std::vector<host::Key> Keys(const std::string& text) {
  std::vector<host::Key> keys;
  for (char ch : text) {
    switch (ch) {
      case 'e': keys.push_back(fuzz::kEnter); break;
      case 'x': keys.push_back(fuzz::kEsc); break;
      case '_': keys.push_back(fuzz::kSpace); break;
      case 'v': keys.push_back(host::Key{0, host::kScanDown}); break;
      case '^': keys.push_back(host::Key{0, host::kScanUp}); break;
      case 'E': keys.push_back(host::Key{0, host::kScanEnd}); break;
      case 'n': keys.push_back(host::Key{0, host::kScanPgDn}); break;
      default: keys.push_back(fuzz::Char(ch)); break;
    }
  }
  return keys;
}

void ScreenSeeds() {
  // Types 0 and 9 lie just outside the 1 to 8 that ProgramSeeds uses.
  for (int type = 0; type <= 9; ++type) {
    // As fuzz_screens reads them: 0 draws the stock list and 4 the log list; 13 is 8 + 4 + 1, the
    // log list with END pressed first and log number 2 on the log screen.
    for (uint8_t flags : {uint8_t(0), uint8_t(4), uint8_t(13)}) {
      std::vector<uint8_t> in{flags};
      Append(in, StockBytes("ACME WIDGETS", "ACME", 3));
      Append(in, LogBytes(type, type));
      Save("screens", in);
    }
  }
}

// choice index (fuzz_program's table), more keys
void ProgramSeeds() {
  struct Seed {
    int choice;
    std::string keys;
  };
  std::vector<Seed> seeds = {
      {0, "e+-x"},  {0, "vexe"}, {1, "ee+-"},  {1, "veEe"}, {2, "e"},
      {7, ""},      {8, ""},     {9, "e"},     {9, "vee"},
  };
  for (int item = 0; item < 5; ++item) {
    const std::string down(size_t(item), 'v');
    seeds.push_back({3, down + "eeeee_"});
    seeds.push_back({3, down + "eDeee_"});
    seeds.push_back({4, down + "evveCe_"});
    seeds.push_back({4, down + "evvee_"});
    seeds.push_back({5, down + "evvve01/01/1990e12/31/2029eee_"});
    seeds.push_back({5, down + "evveee_"});
  }
  seeds.push_back({6, "eee_"});
  seeds.push_back({6, "ee_"});
  for (const Seed& seed : seeds) {
    // Flags 1 and 3 give two and four stocks, 0x21 two stocks and a report file. Bit 4 is clear in
    // all three, so the target writes S1, S2 and so on over the symbol "X", and each stock gets
    // its own log file.
    for (uint8_t flags : {uint8_t(1), uint8_t(3), uint8_t(0x21)}) {
      std::vector<uint8_t> in{uint8_t(seed.choice), flags};
      const std::vector<host::Key> keys = Keys(seed.keys);
      // The target takes this count modulo 48, so a sequence has to stay shorter than that; the
      // longest here has 34 keys.
      in.push_back(uint8_t(keys.size()));
      for (host::Key k : keys) in.push_back(KeyByte(k));
      const int stocks = 1 + (flags & 3);
      for (int i = 0; i < stocks; ++i) Append(in, StockBytes("COMPANY " + std::to_string(i), "X", 6));
      for (int i = 0; i < stocks; ++i) {
        in.push_back(6);  // six records, no partial one
        // Steps of 3 modulo 8 mix the types: stock 0 gets 1, 4, 7, 2, 5, 8 and stock 1 gets 2, 5,
        // 8, 3, 6, 1, so two stocks already cover all eight.
        for (int k = 0; k < 6; ++k) Append(in, LogBytes(1 + (k * 3 + i) % 8, k + i));
      }
      if (flags & 0x20) {
        const std::string text = "A REPORT\r\nLINE TWO\r\n";
        // The target reads four bytes per count: 20 characters give 20 / 4 + 1 = 6, hence 24
        // bytes, the last four being the zeros past the end of the input.
        in.push_back(uint8_t(text.size() / 4 + 1));
        in.insert(in.end(), text.begin(), text.end());
      }
      Save("program", in);
    }
  }
}

std::vector<uint8_t> FileBytes(const std::string& name) {
  std::ifstream f(name, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// Low byte first, as Input::U16 reads it; n has to stay below 65536.
void PutU16(std::vector<uint8_t>& to, size_t n) {
  to.push_back(uint8_t(n));
  to.push_back(uint8_t(n >> 8));
}

// One action over A and B, stopped by a failure at its nth file operation;
// true while the action has not yet run through.
bool JournalSeed(long n, int variant) {
  fuzz::Reset();
  std::vector<uint8_t> dat;
  Append(dat, StockBytes("ALPHA", "A", 2));
  Append(dat, StockBytes("BETA", "B", 2));
  std::vector<uint8_t> a, b;
  for (int k = 0; k < 2; ++k) Append(a, LogBytes(1 + k, k));
  for (int k = 0; k < 2; ++k) Append(b, LogBytes(7 + k, k));
  fuzz::WriteFile("TAVREL.DAT", dat.data(), dat.size());
  fuzz::WriteFile("A.LOG", a.data(), a.size());
  fuzz::WriteFile("B.LOG", b.data(), b.size());
  fuzz::Session s;
  store::StoreState& st = s.p->store;
  bool done = false;
  try {
    store::OpenStockFile(st);
    store::BeginAction(st);
    store::ReadStock(st, 1, st.current_stock_record);
    store::OpenLogFile(st);
    LogRecord l;
    store::Decode(LogBytes(2, 5).data(), l);
    store::AppendLog(st, l);
    if (variant == 1) store::RebuildLogFileWithout(st, 1);
    // Taken after the append and the rebuild, so that the stock record counts the logs as they
    // then stand.
    st.current_stock_record.number_of_logs = int16_t(st.log_count);
    store::WriteStock(st, 1, st.current_stock_record);
    if (variant == 2) store::RenameLogFile(st, "B.LOG", "C.LOG");
    if (variant == 3) {
      store::RemoveLogFile(st, "B.LOG");
      store::RebuildStockFileWithout(st, 2);
    }
    // Armed only now, so n counts from the commit's first file operation and the changes above run
    // undisturbed.
    host::FailOperation(n, 28);
    store::CommitAction(st);
    done = true;
  } catch (const fuzz::Stopped&) {
  }
  host::FailOperation(0);
  if (done) return false;
  // Without a journal there is nothing to save, but a later n may still leave one, so the search
  // goes on.
  if (!host::FileExists(store::kJournalName)) return true;
  std::vector<uint8_t> j = FileBytes(store::kJournalName);
  if (j.size() < 16) return true;
  j.resize(j.size() - 16);  // the target adds the checksum and the end mark
  // flags: A.LOG (8) and B.LOG (16) present, TEMP.XXX and TAVREL.XXX not
  std::vector<uint8_t> in{uint8_t(8 | 16)};
  PutU16(in, j.size());
  Append(in, j);
  // A file that no longer exists goes in with length 0, which keeps the three blocks in their
  // places.
  for (const char* name : {"TAVREL.DAT", "A.LOG", "B.LOG"}) {
    std::vector<uint8_t> f = FileBytes(name);
    PutU16(in, f.size());
    Append(in, f);
  }
  Save("journal", in);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_make_seeds DIR\n");
    return 2;
  }
  // Made absolute before Init changes the current directory; a relative DIR would otherwise end up
  // inside the scratch directory.
  g_out = fs::absolute(argv[1]).string();
  fuzz::Init();
  ScreenSeeds();
  ProgramSeeds();
  for (int variant = 0; variant < 4; ++variant) {
    // n starts at 1 because 0 turns the injection off; the loop ends at the first n the commit
    // survives, or at 200.
    for (long n = 1; n < 200 && JournalSeed(n, variant); ++n) {
    }
  }
  std::printf("%d seeds in %s\n", g_count, g_out.c_str());
  return 0;
}
