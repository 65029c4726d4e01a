#include "store/log_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <random>

#include "host/fatal.h"
#include "host/files.h"
#include "support/temp_dir.h"

namespace store {
namespace {

using testing_support::WriteBytes;

class LogReaderTest : public testing_support::TempDirTest {
 protected:
  void TearDown() override {
    CloseAll(s);
    TempDirTest::TearDown();
  }

  // A log file of n records of random bytes (any bytes decode), opened as the
  // current security's.
  void OpenRandomLogFile(int32_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> bytes(size_t(n) * LogRecord::kSize + seed % 7);  // a partial record too
    for (auto& b : bytes) b = uint8_t(rng());
    WriteBytes("TAVREL.DAT", {});
    WriteBytes("R.LOG", bytes);
    OpenStockFile(s);
    s.current_stock_record.symbol.Set("R");
    ASSERT_EQ(OpenLogFile(s), n);
  }

  static LogBytes Bytes(const LogRecord& r) {
    LogBytes b;
    Encode(r, b.data());
    return b;
  }

  StoreState s;
};

// Every way a procedure walks a log file (forward, backward from the end,
// forward then back, random jumps) on files around the block size gives the
// records ReadLog gives, and a walk over the whole file reads it in
// ceil(n / block) reads, not one a record.
TEST_F(LogReaderTest, GivesTheRecordsReadLogGivesInEveryOrder) {
  std::mt19937 rng(17);
  for (int32_t n : {1, 2, 7, 63, 64, 65, 200, 1000}) {
    OpenRandomLogFile(n, uint32_t(n));
    for (int32_t block : {1, 3, 64, 1024}) {
      std::vector<int32_t> order;
      for (int32_t k = 1; k <= n; ++k) order.push_back(k);  // forward
      for (int32_t k = n; k >= 1; --k) order.push_back(k);  // backward
      for (int i = 0; i < 3 * n; ++i) order.push_back(1 + int32_t(rng() % uint32_t(n)));
      LogBlockReader reader;
      StartLogBlocks(reader, s, block);
      LogRecord direct, blocked;
      for (int32_t k : order) {
        ReadLog(s, k, direct);
        ReadLogBlocked(reader, k, blocked);
        ASSERT_EQ(Bytes(direct), Bytes(blocked)) << n << " logs, block " << block << ", log " << k;
      }

      StartLogBlocks(reader, s, block);
      long before = host::OperationCount();
      for (int32_t k = 1; k <= n; ++k) ReadLogBlocked(reader, k, blocked);
      EXPECT_EQ(host::OperationCount() - before, (n + block - 1) / block) << n << " forward";
      StartLogBlocks(reader, s, block);
      before = host::OperationCount();
      for (int32_t k = n; k >= 1; --k) ReadLogBlocked(reader, k, blocked);
      EXPECT_EQ(host::OperationCount() - before, (n + block - 1) / block) << n << " backward";
    }
  }
}

// A file shortened behind the reader's back (by another program) reads as
// record by record would: the records still there come out, and the first
// missing one fails the way ReadLog fails.
TEST_F(LogReaderTest, ShortenedFileReadsAsRecordByRecordWould) {
  OpenRandomLogFile(100, 3);
  LogRecord direct, blocked;
  LogBlockReader reader;
  StartLogBlocks(reader, s, 64);
  ASSERT_EQ(truncate("R.LOG", 50 * LogRecord::kSize), 0);
  for (int32_t k = 1; k <= 50; ++k) {
    ReadLog(s, k, direct);
    ReadLogBlocked(reader, k, blocked);
    ASSERT_EQ(Bytes(direct), Bytes(blocked)) << k;
  }
  EXPECT_EXIT(ReadLogBlocked(reader, 51, blocked), testing::ExitedWithCode(host::kFatalExitStatus),
              "cannot read R.LOG");
  EXPECT_EXIT(ReadLogBlocked(reader, 0, blocked), testing::ExitedWithCode(host::kFatalExitStatus),
              "no record 0 in R.LOG");
}

}  // namespace
}  // namespace store
