// tavrel_check MODE RUN_DIR SOURCE_DIR: reads back what a deletion run of
// bench/reports.sh left in RUN_DIR against the portfolio it started from.
//   no-dividends       every log file lost its cash dividends and kept the rest
//   no-prices          the first security lost its price entries (ENTER DATA)
//                      and kept the rest; the others are untouched
//   one-security-less  the first security and its log file are gone, the
//                      other main records are unchanged
// In every mode each main record counts the logs its file holds. Prints what
// differs and exits 1, or exits 0.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host/files.h"
#include "store/records.h"

namespace {

bool ReadAll(const std::string& name, std::vector<uint8_t>& bytes) {
  host::File f;
  uint64_t size = 0;
  bytes.clear();
  if (!host::FileOpen(f, name, host::OpenMode::kReadOnly)) return false;
  bool ok = host::FileSize(f, size);
  bytes.resize(size_t(size));
  ok = ok && (size == 0 || host::FileReadAt(f, 0, bytes.data(), bytes.size()));
  host::FileClose(f);
  return ok;
}

std::vector<store::StockRecord> Stocks(const std::string& dir) {
  std::vector<uint8_t> bytes;
  std::vector<store::StockRecord> out;
  if (!ReadAll(dir + "/TAVREL.DAT", bytes)) return out;
  for (size_t at = 0; at + store::StockRecord::kSize <= bytes.size();
       at += store::StockRecord::kSize) {
    out.emplace_back();
    store::Decode(bytes.data() + at, out.back());
  }
  return out;
}

// The records of a log file as raw 128-byte pieces, with their types.
struct Logs {
  bool exists = false;
  std::vector<std::vector<uint8_t>> records;
  std::vector<int16_t> types;
};

Logs ReadLogs(const std::string& dir, const store::StockRecord& s) {
  Logs l;
  std::vector<uint8_t> bytes;
  l.exists = ReadAll(dir + "/" + s.LogFileName(), bytes);
  for (size_t at = 0; at + store::LogRecord::kSize <= bytes.size(); at += store::LogRecord::kSize) {
    l.records.emplace_back(bytes.begin() + long(at),
                           bytes.begin() + long(at + store::LogRecord::kSize));
    store::LogRecord r;
    store::Decode(bytes.data() + at, r);
    l.types.push_back(r.type);
  }
  return l;
}

int failures = 0;
void Fail(const std::string& what) {
  if (++failures <= 10) std::fprintf(stderr, "tavrel_check: %s\n", what.c_str());
}

// The logs of `after` are those of `before` without the ones of type `gone`,
// in the same order and byte for byte.
void ExpectWithout(const std::string& name, const Logs& before, const Logs& after, int16_t gone) {
  std::vector<const std::vector<uint8_t>*> kept;
  for (size_t i = 0; i < before.records.size(); ++i)
    if (before.types[i] != gone) kept.push_back(&before.records[i]);
  if (kept.size() != after.records.size()) {
    Fail(name + ": " + std::to_string(after.records.size()) + " logs, expected " +
         std::to_string(kept.size()));
    return;
  }
  for (size_t i = 0; i < kept.size(); ++i)
    if (*kept[i] != after.records[i])
      return Fail(name + ": log " + std::to_string(i + 1) + " differs");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s no-dividends|no-prices|one-security-less RUN_DIR SOURCE_DIR\n",
                 argv[0]);
    return 2;
  }
  const std::string mode = argv[1], run = argv[2], source = argv[3];
  const std::vector<store::StockRecord> before = Stocks(source), after = Stocks(run);
  if (before.empty()) Fail("no securities in " + source);

  if (mode == "one-security-less") {
    if (after.size() + 1 != before.size()) Fail("stock count not one less");
    for (size_t i = 0; i + 1 < before.size() && i < after.size(); ++i) {
      store::StockBytes a, b;
      store::Encode(before[i + 1], a.data());
      store::Encode(after[i], b.data());
      if (a != b) Fail("main record " + std::to_string(i + 1) + " changed");
    }
    if (!before.empty() && ReadLogs(run, before[0]).exists)
      Fail("log file of the deleted security left");
  } else if (mode == "no-dividends" || mode == "no-prices") {
    const int16_t gone = mode == "no-dividends" ? store::kCashDividend : store::kEnterData;
    if (after.size() != before.size()) Fail("stock count changed");
    for (size_t i = 0; i < before.size() && i < after.size(); ++i) {
      const std::string name = before[i].LogFileName();
      const Logs was = ReadLogs(source, before[i]), is = ReadLogs(run, after[i]);
      if (mode == "no-dividends" || i == 0) {
        ExpectWithout(name, was, is, gone);
      } else if (was.records != is.records) {
        Fail(name + ": changed");
      }
      if (after[i].number_of_logs != int16_t(is.records.size()))
        Fail(name + ": the main record counts " + std::to_string(after[i].number_of_logs) +
             " logs");
    }
  } else {
    Fail("unknown mode " + mode);
  }
  return failures == 0 ? 0 : 1;
}
