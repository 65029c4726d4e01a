#include "store/store.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <vector>

#include "host/fatal.h"

namespace store {
namespace {

void Check(bool ok, const host::File& f, const char* operation) {
  if (!ok) host::FatalFileError(f.name, operation, errno);
}

int32_t CountRecords(const host::File& f, size_t record_length) {
  uint64_t size = 0;
  Check(host::FileSize(f, size), f, "read the size of");
  int64_t count = RecordCount(size, record_length);
  // Far beyond what 16-bit record numbers reach, but never allowed to wrap.
  if (count > std::numeric_limits<int32_t>::max()) count = std::numeric_limits<int32_t>::max();
  return int32_t(count);
}

void OpenRecordFile(host::File& f, const std::string& name) {
  Check(host::FileOpen(f, name, host::OpenMode::kReadWrite), f, "open");
}

void ReadRecord(const host::File& f, int32_t n, size_t len, uint8_t* buf) {
  if (!f.IsOpen() || n < 1) host::Fatal("no record " + std::to_string(n) + " in " + f.name);
  Check(host::FileReadAt(f, uint64_t(n - 1) * len, buf, len), f, "read");
}

void WriteRecord(const host::File& f, int32_t n, size_t len, const uint8_t* buf) {
  if (!f.IsOpen() || n < 1) host::Fatal("no record " + std::to_string(n) + " in " + f.name);
  Check(host::FileWriteAt(f, uint64_t(n - 1) * len, buf, len), f, "write");
}

}  // namespace

void OpenStockFile(StoreState& s) {
  CloseLogFile(s);
  OpenRecordFile(s.stock_file, kStockFileName);
  s.stock_count = CountRecords(s.stock_file, StockRecord::kSize);
}

void ReadStock(StoreState& s, int32_t n, StockRecord& r) {
  StockBytes buf;
  ReadRecord(s.stock_file, n, buf.size(), buf.data());
  Decode(buf.data(), r);
}

void WriteStock(StoreState& s, int32_t n, const StockRecord& r) {
  StockBytes buf;
  Encode(r, buf.data());
  WriteRecord(s.stock_file, n, buf.size(), buf.data());
}

int32_t OpenLogFile(StoreState& s) {
  CloseLogFile(s);
  // A damaged stock file must not make a log file's name reach outside the
  // current directory.
  std::string_view symbol = s.current_stock_record.symbol.Trimmed();
  if (symbol.find_first_of(std::string_view("/\0", 2)) != std::string_view::npos) {
    host::Fatal(
        "cannot open the log file of \"" +
        std::string(s.current_stock_record.company_name.Trimmed()) +
        "\": its symbol holds a character no file name can have (the stock file is damaged)");
  }
  OpenRecordFile(s.log_file, s.current_stock_record.LogFileName());
  s.log_count = CountRecords(s.log_file, LogRecord::kSize);
  return s.log_count;
}

void CloseLogFile(StoreState& s) {
  host::FileClose(s.log_file);
}

bool LogFileOpen(const StoreState& s) {
  return s.log_file.IsOpen();
}

void ReadLog(StoreState& s, int32_t n, LogRecord& r) {
  LogBytes buf;
  ReadRecord(s.log_file, n, buf.size(), buf.data());
  Decode(buf.data(), r);
}

void WriteLog(StoreState& s, int32_t n, const LogRecord& r) {
  LogBytes buf;
  Encode(r, buf.data());
  WriteRecord(s.log_file, n, buf.size(), buf.data());
}

void AppendLog(StoreState& s, const LogRecord& r) {
  ++s.log_count;
  WriteLog(s, s.log_count, r);
}

bool LogFileHasRoom(const StoreState& s) {
  return s.log_count < kMaxRecords;
}
bool StockFileHasRoom(const StoreState& s) {
  return s.stock_count < kMaxRecords;
}

void ClearSpareRecords(StoreState& s) {
  s.stock_edit_record = StockRecord{};
  s.pending_log_record = LogRecord{};
}

void CloseAll(StoreState& s) {
  CloseLogFile(s);
  host::FileClose(s.stock_file);
}

void RebuildFile(const std::string& temp_name, const std::string& real_name, size_t record_length,
                 int32_t count, const std::function<void(int32_t, uint8_t*)>& fill) {
  host::File temp;
  Check(host::FileOpen(temp, temp_name, host::OpenMode::kCreateEmpty), temp, "create");
  // Written in batches: one system call per batch instead of per record.
  constexpr int32_t kBatch = 256;
  std::vector<uint8_t> buf(size_t(kBatch) * record_length);
  uint64_t offset = 0;
  for (int32_t i = 1; i <= count;) {
    int32_t n = std::min(kBatch, count - i + 1);
    for (int32_t k = 0; k < n; ++k) fill(i + k, buf.data() + size_t(k) * record_length);
    size_t bytes = size_t(n) * record_length;
    Check(host::FileWriteAt(temp, offset, buf.data(), bytes), temp, "write");
    offset += bytes;
    i += n;
  }
  Check(host::FileSync(temp), temp, "flush");
  host::FileClose(temp);
  if (!host::FileRename(temp_name, real_name)) {
    host::FatalFileError(temp_name + " to " + real_name, "rename", errno);
  }
  if (!host::SyncDirectory(".")) host::FatalFileError("the current directory", "flush", errno);
}

namespace {

// Reads the records of a file in order, a block of them per system call.
class BlockReader {
 public:
  BlockReader(const host::File& f, size_t record_length, int32_t count)
      : f_(f), len_(record_length), count_(count), buf_(size_t(kBlock) * record_length) {}

  // Copies record n (from 1; n only grows between calls) to out.
  void Copy(int32_t n, uint8_t* out) {
    if (n < first_ || n >= first_ + loaded_) {
      first_ = n;
      loaded_ = std::min(kBlock, count_ - n + 1);
      if (loaded_ < 1) host::Fatal("no record " + std::to_string(n) + " in " + f_.name);
      Check(host::FileReadAt(f_, uint64_t(n - 1) * len_, buf_.data(), size_t(loaded_) * len_), f_,
            "read");
    }
    std::memcpy(out, buf_.data() + size_t(n - first_) * len_, len_);
  }

 private:
  static constexpr int32_t kBlock = 256;
  const host::File& f_;
  size_t len_;
  int32_t count_;
  std::vector<uint8_t> buf_;
  int32_t first_ = 0;
  int32_t loaded_ = 0;
};

}  // namespace

void RebuildLogFileWithout(StoreState& s, int32_t n) {
  std::string name = s.current_stock_record.LogFileName();
  int32_t survivors = s.log_count - (n >= 1 && n <= s.log_count ? 1 : 0);
  BlockReader source(s.log_file, LogRecord::kSize, s.log_count);
  RebuildFile(kLogTempName, name, LogRecord::kSize, survivors, [&](int32_t i, uint8_t* out) {
    source.Copy(i < n ? i : i + 1, out);
  });
  OpenLogFile(s);
}

void RebuildStockFileWithout(StoreState& s, int32_t n) {
  int32_t survivors = s.stock_count - (n >= 1 && n <= s.stock_count ? 1 : 0);
  BlockReader source(s.stock_file, StockRecord::kSize, s.stock_count);
  RebuildFile(kStockTempName, kStockFileName, StockRecord::kSize, survivors,
              [&](int32_t i, uint8_t* out) { source.Copy(i < n ? i : i + 1, out); });
  host::FileClose(s.stock_file);
  OpenStockFile(s);
}

}  // namespace store
