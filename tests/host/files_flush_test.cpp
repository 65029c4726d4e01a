// The flush of a group of files against the lost-writes model of the file
// layer: what one SyncDataFiles call covers survives a power loss, what it
// does not cover (written after it) is lost.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/files.h"
#include "support/temp_dir.h"

namespace host {
namespace {

using testing_support::ReadBytes;
using testing_support::WriteBytes;

class FilesFlushTest : public testing_support::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    ASSERT_TRUE(OpenDataDirectory());
  }
  void TearDown() override {
    DropUnflushedAtKill(false);
    CloseDataDirectory();
    TempDirTest::TearDown();
  }
  static void Write(const std::string& name, const std::string& text, OpenMode mode) {
    File f;
    ASSERT_TRUE(FileOpen(f, name, mode));
    ASSERT_TRUE(FileWriteAt(f, 0, text.data(), text.size()));
    FileClose(f);
  }
  static std::string Text(const std::string& name) {
    const std::vector<uint8_t> b = ReadBytes(name);
    return std::string(b.begin(), b.end());
  }
};

TEST_F(FilesFlushTest, OneGroupFlushKeepsEveryFileAndNewNameItCovers) {
  WriteBytes("A.LOG", {'a', 'a'});
  WriteBytes("B.LOG", {'b', 'b'});
  DropUnflushedAtKill(true);
  Write("A.LOG", "A1", OpenMode::kExisting);
  Write("B.LOG", "B1", OpenMode::kExisting);
  Write("C.LOG", "C1", OpenMode::kReadWrite);  // a new file and a new entry
  ASSERT_TRUE(SyncDataFiles({"A.LOG", "B.LOG", "C.LOG"}));
  Write("B.LOG", "B2", OpenMode::kExisting);  // after the flush
  LosePowerNow();
  EXPECT_EQ(Text("A.LOG"), "A1");
  EXPECT_EQ(Text("B.LOG"), "B1");
  EXPECT_EQ(Text("C.LOG"), "C1");
}

TEST_F(FilesFlushTest, WithoutTheFlushEveryWriteAndNewNameIsLost) {
  WriteBytes("A.LOG", {'a', 'a'});
  DropUnflushedAtKill(true);
  Write("A.LOG", "A1", OpenMode::kExisting);
  Write("C.LOG", "C1", OpenMode::kReadWrite);
  LosePowerNow();
  EXPECT_EQ(Text("A.LOG"), "aa");
  EXPECT_FALSE(FileExists("C.LOG"));
}

TEST_F(FilesFlushTest, AGroupFlushIsOneCountedOperationAndCanFail) {
  WriteBytes("A.LOG", {'a'});
  const long before = OperationCount();
  ASSERT_TRUE(SyncDataFiles({"A.LOG"}));
  EXPECT_EQ(OperationCount(), before + 1);
  FailOperation(1, 5);
  EXPECT_FALSE(SyncDataFiles({"A.LOG"}));
  EXPECT_EQ(errno, 5);
}

}  // namespace
}  // namespace host
