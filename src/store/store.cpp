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

bool IsOpen(const host::File& f) {
  return !f.name.empty();
}

// A read-only run never changes a file: a write that reaches the store
// there is a fault of the program, stopped before it does anything.
void RefuseInReadOnlyRun(const StoreState& s, const std::string& what) {
  if (s.read_only) host::Fatal("no change can be made (" + s.read_only_reason + "): " + what);
}

int32_t CountRecords(StoreState& s, const host::File& f, size_t record_length) {
  if (s.read_only && !f.IsOpen()) return 0;  // a missing file, not made
  int64_t count = RecordCount(DataSize(s.action, f), record_length);
  // Far beyond what 16-bit record numbers reach, but never allowed to wrap.
  if (count > std::numeric_limits<int32_t>::max()) count = std::numeric_limits<int32_t>::max();
  return int32_t(count);
}

void ReadRecord(StoreState& s, const host::File& f, int32_t n, size_t len, uint8_t* buf) {
  if (!IsOpen(f) || n < 1) host::Fatal("no record " + std::to_string(n) + " in " + f.name);
  DataRead(s.action, f, len, uint64_t(n - 1) * len, buf, len);
}

}  // namespace

bool ReadLogRun(StoreState& s, int32_t first, int32_t count, uint8_t* out) {
  if (first < 1 || count < 1 || first > s.log_count - count + 1) return false;
  const uint64_t offset = uint64_t(first - 1) * LogRecord::kSize;
  const size_t bytes = size_t(count) * LogRecord::kSize;
  if (ActionOpen(s)) {
    // The action's changes are in memory and its lengths are exact.
    DataRead(s.action, s.log_file, LogRecord::kSize, offset, out, bytes);
    return true;
  }
  return s.log_file.IsOpen() && host::FileReadAt(s.log_file, offset, out, bytes);
}

namespace {

void WriteRecord(StoreState& s, const host::File& f, int32_t n, size_t len, const uint8_t* buf) {
  RefuseInReadOnlyRun(s, "a write of " + f.name);
  if (!IsOpen(f) || n < 1) host::Fatal("no record " + std::to_string(n) + " in " + f.name);
  DataWrite(s.action, f, len, uint64_t(n - 1) * len, buf, len);
}

}  // namespace

bool SymbolNamesAFile(std::string_view symbol) {
  while (!symbol.empty() && symbol.back() == ' ') symbol.remove_suffix(1);
  if (symbol.empty() || symbol.size() > 8) return false;
  return std::all_of(symbol.begin(), symbol.end(),
                     [](char ch) { return (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9'); });
}

void BeginAction(StoreState& s) {
  RefuseInReadOnlyRun(s, "a change was begun");
  ++s.action.depth;
}

namespace {

// A log file the action created exists only after a commit: the channel
// takes it up.
void TakeUpCreatedLogFile(StoreState& s) {
  if (IsOpen(s.log_file) && !s.log_file.IsOpen()) {
    const std::string name = s.log_file.name;
    Check(host::FileOpen(s.log_file, name, host::OpenMode::kExisting), s.log_file, "open");
  }
}

}  // namespace

void CommitAction(StoreState& s) {
  if (s.action.depth < 1) host::Fatal("a change was committed that was never begun");
  if (--s.action.depth > 0) return;
  CommitPending(s.action);
  TakeUpCreatedLogFile(s);
}

void CheckpointAction(StoreState& s) {
  if (s.action.depth != 1 || PendingBytes(s.action) <= s.checkpoint_bytes) return;
  CommitPending(s.action, /*last=*/false);
  TakeUpCreatedLogFile(s);
}

bool ActionOpen(const StoreState& s) {
  return s.action.depth > 0;
}

namespace {

// Only a symbol of letters and digits names a log file; a damaged record's
// symbol ("..", "/", blanks, controls) must never reach the file system.
// Reaching here with such a name is a fault of the program, stopped before
// anything is done.
void RefuseNameOfNoLogFile(const std::string& name) {
  const bool log_name = name.size() > 4 && name.compare(name.size() - 4, 4, ".LOG") == 0 &&
                        name[name.size() - 5] != ' ' &&
                        SymbolNamesAFile(std::string_view(name).substr(0, name.size() - 4));
  if (!log_name) host::Fatal("\"" + host::VisibleText(name) + "\" is not the name of a log file");
}

}  // namespace

void RenameLogFile(StoreState& s, const std::string& from, const std::string& to) {
  RefuseNameOfNoLogFile(from);
  RefuseNameOfNoLogFile(to);
  RefuseInReadOnlyRun(s, "a rename of " + from);
  DataRename(s.action, from, to, LogRecord::kSize);
}

void RemoveLogFile(StoreState& s, const std::string& name) {
  RefuseNameOfNoLogFile(name);
  RefuseInReadOnlyRun(s, "a removal of " + name);
  DataRemove(s.action, name, LogRecord::kSize);
}

bool LogFileExists(StoreState& s, const std::string& name) {
  RefuseNameOfNoLogFile(name);
  return DataExists(s.action, name);
}

DataFileCheck CheckDataFiles(StoreState& s) {
  DataFileCheck check;
  if (s.stock_count < 1) return check;
  std::vector<uint8_t> all(size_t(s.stock_count) * StockRecord::kSize);
  DataRead(s.action, s.stock_file, StockRecord::kSize, 0, all.data(), all.size());
  StockRecord r;
  // Outside an action, one look at each log file's name, links not
  // followed (a pipe is never opened), the looks made together.
  std::vector<host::NameInfo> infos;
  if (!ActionOpen(s)) {
    // Each name made from the symbol's bytes by the thread that looks.
    infos = host::LookAtNames(size_t(s.stock_count), [&all](size_t i, std::string& name) {
      std::string_view symbol(reinterpret_cast<const char*>(all.data()) + i * StockRecord::kSize +
                                  StockRecord::kSymbolOffset,
                              decltype(StockRecord::symbol)::width());
      if (!SymbolNamesAFile(symbol)) return false;
      name = LogFileNameOf(symbol);
      return true;
    });
  }
  for (int32_t n = 1; n <= s.stock_count; ++n) {
    Decode(all.data() + size_t(n - 1) * StockRecord::kSize, r);
    auto company = [&r] { return std::string(r.company_name.Trimmed()); };
    if (!SymbolNamesAFile(r.symbol.View())) {
      check.unusable_logs.push_back("\"" + host::VisibleText(company()) + "\": its symbol \"" +
                                    host::VisibleText(r.symbol.View()) + "\" names no log file.");
      continue;
    }
    int64_t count = 0;
    if (ActionOpen(s)) {
      const std::string name = r.LogFileName();
      if (DataExists(s.action, name)) {
        host::File f;
        Check(host::FileOpen(f, name, host::OpenMode::kReadOnly), f, "open");
        count = RecordCount(DataSize(s.action, f), LogRecord::kSize);
        host::FileClose(f);
      }
    } else {
      const host::NameInfo& info = infos[size_t(n - 1)];
      if (info.kind != host::NameKind::kMissing && info.kind != host::NameKind::kOrdinaryFile) {
        check.unusable_logs.push_back(r.LogFileName() + " " + host::NameKindText(info.kind) +
                                      " (\"" + host::VisibleText(company()) +
                                      "\"): it is not opened.");
        continue;
      }
      count = RecordCount(info.size, LogRecord::kSize);
    }
    if (count != r.number_of_logs) check.count_mismatches.push_back(company());
  }
  return check;
}

namespace {

// A read-only run opens a file for reading only, and a missing one not at
// all (it counts as empty).
void OpenForReading(host::File& f, const std::string& name) {
  host::FileClose(f);
  f.name = name;
  if (!host::FileExists(name)) return;
  Check(host::FileOpen(f, name, host::OpenMode::kReadOnly), f, "open");
}

}  // namespace

void OpenStockFile(StoreState& s) {
  CloseLogFile(s);
  if (s.read_only) {
    OpenForReading(s.stock_file, kStockFileName);
  } else {
    DataOpen(s.action, s.stock_file, kStockFileName);
  }
  s.stock_count = CountRecords(s, s.stock_file, StockRecord::kSize);
}

void ReadStock(StoreState& s, int32_t n, StockRecord& r) {
  StockBytes buf;
  ReadRecord(s, s.stock_file, n, buf.size(), buf.data());
  Decode(buf.data(), r);
}

void ReadStocks(StoreState& s, int32_t first, int32_t count, StockRecord* out) {
  if (!IsOpen(s.stock_file) || first < 1 || count < 1)
    host::Fatal("no records " + std::to_string(first) + " to " +
                std::to_string(int64_t(first) + count - 1) + " in " + s.stock_file.name);
  uint8_t bytes[size_t(kStockBlockRecords) * StockRecord::kSize];
  for (int32_t done = 0; done < count;) {
    const int32_t take = std::min(count - done, kStockBlockRecords);
    DataRead(s.action, s.stock_file, StockRecord::kSize,
             uint64_t(first - 1 + done) * StockRecord::kSize, bytes,
             size_t(take) * StockRecord::kSize);
    for (int32_t k = 0; k < take; ++k)
      Decode(bytes + size_t(k) * StockRecord::kSize, out[done + k]);
    done += take;
  }
}

void WriteStock(StoreState& s, int32_t n, const StockRecord& r) {
  StockBytes buf;
  Encode(r, buf.data());
  WriteRecord(s, s.stock_file, n, buf.size(), buf.data());
}

void SelectStock(StoreState& s, int32_t n) {
  s.current_stock_number = n;
  ReadStock(s, n, s.current_stock_record);
}

int32_t OpenLogFile(StoreState& s) {
  CloseLogFile(s);
  s.log_count = 0;
  // A damaged stock file must not make the program open or create a file
  // named by whatever bytes stand in the symbol ("..", blanks, controls):
  // such a security has no log file, and every write to it is refused.
  if (!SymbolNamesAFile(s.current_stock_record.symbol.View())) return 0;
  if (s.read_only) {
    OpenForReading(s.log_file, s.current_stock_record.LogFileName());
  } else {
    DataOpen(s.action, s.log_file, s.current_stock_record.LogFileName());
  }
  s.log_count = CountRecords(s, s.log_file, LogRecord::kSize);
  return s.log_count;
}

void CloseLogFile(StoreState& s) {
  host::FileClose(s.log_file);
  s.log_file.name.clear();
}

bool LogFileOpen(const StoreState& s) {
  return IsOpen(s.log_file);
}

void ReadLog(StoreState& s, int32_t n, LogRecord& r) {
  LogBytes buf;
  ReadRecord(s, s.log_file, n, buf.size(), buf.data());
  Decode(buf.data(), r);
}

void WriteLog(StoreState& s, int32_t n, const LogRecord& r) {
  // Its screens refuse a change first; reaching here is a fault of the
  // program, stopped before anything is written.
  if (!IsOpen(s.log_file) && !SymbolNamesAFile(s.current_stock_record.symbol.View())) {
    host::Fatal("cannot write a log of \"" +
                std::string(s.current_stock_record.company_name.Trimmed()) + "\": its symbol \"" +
                std::string(s.current_stock_record.symbol.View()) +
                "\" is not 1 to 8 letters and digits (the stock file is damaged)");
  }
  LogBytes buf;
  Encode(r, buf.data());
  WriteRecord(s, s.log_file, n, buf.size(), buf.data());
}

void AppendLog(StoreState& s, const LogRecord& r) {
  ++s.log_count;
  WriteLog(s, s.log_count, r);
}

int32_t LogsToRead(const StoreState& s) {
  return std::clamp<int32_t>(s.current_stock_record.number_of_logs, 0, s.log_count);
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

namespace {

// Inside an action: the new records become the pending content of the file,
// taken whole from fill before any of them is written.
void RebuildInAction(StoreState& s, const std::string& real_name, size_t record_length,
                     int32_t count, const std::function<void(int32_t, uint8_t*)>& fill) {
  std::vector<uint8_t> all(size_t(std::max(count, 0)) * record_length);
  for (int32_t i = 1; i <= count; ++i) fill(i, all.data() + size_t(i - 1) * record_length);
  host::File other;
  host::File* f = &other;
  if (real_name == s.stock_file.name) {
    f = &s.stock_file;
  } else if (real_name == s.log_file.name) {
    f = &s.log_file;
  } else {
    DataOpen(s.action, other, real_name);
  }
  if (!all.empty()) DataWrite(s.action, *f, record_length, 0, all.data(), all.size());
  DataTruncate(s.action, *f, record_length, all.size());
  host::FileClose(other);
}

}  // namespace

void RebuildFile(StoreState& s, const std::string& temp_name, const std::string& real_name,
                 size_t record_length, int32_t count,
                 const std::function<void(int32_t, uint8_t*)>& fill) {
  RefuseInReadOnlyRun(s, "a rebuild of " + real_name);
  if (ActionOpen(s)) {
    RebuildInAction(s, real_name, record_length, count, fill);
    return;
  }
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

// Reads the records of a file in order, a block of them per system call
// (inside an action as the action has changed them).
class BlockReader {
 public:
  BlockReader(StoreState& s, const host::File& f, size_t record_length, int32_t count)
      : s_(s), f_(f), len_(record_length), count_(count), buf_(size_t(kBlock) * record_length) {}

  // Copies record n (from 1; n only grows between calls) to out.
  void Copy(int32_t n, uint8_t* out) {
    if (n < first_ || n >= first_ + loaded_) {
      first_ = n;
      loaded_ = std::min(kBlock, count_ - n + 1);
      if (loaded_ < 1) host::Fatal("no record " + std::to_string(n) + " in " + f_.name);
      DataRead(s_.action, f_, len_, uint64_t(n - 1) * len_, buf_.data(), size_t(loaded_) * len_);
    }
    std::memcpy(out, buf_.data() + size_t(n - first_) * len_, len_);
  }

 private:
  static constexpr int32_t kBlock = 256;
  StoreState& s_;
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
  RefuseNameOfNoLogFile(name);
  int32_t survivors = s.log_count - (n >= 1 && n <= s.log_count ? 1 : 0);
  BlockReader source(s, s.log_file, LogRecord::kSize, s.log_count);
  RebuildFile(s, kLogTempName, name, LogRecord::kSize, survivors,
              [&](int32_t i, uint8_t* out) { source.Copy(i < n ? i : i + 1, out); });
  OpenLogFile(s);
}

void RebuildStockFileWithout(StoreState& s, int32_t n) {
  int32_t survivors = s.stock_count - (n >= 1 && n <= s.stock_count ? 1 : 0);
  BlockReader source(s, s.stock_file, StockRecord::kSize, s.stock_count);
  RebuildFile(s, kStockTempName, kStockFileName, StockRecord::kSize, survivors,
              [&](int32_t i, uint8_t* out) { source.Copy(i < n ? i : i + 1, out); });
  host::FileClose(s.stock_file);
  OpenStockFile(s);
}

}  // namespace store
