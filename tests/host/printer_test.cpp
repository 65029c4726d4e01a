// The printer LPT1 on files, devices and commands named by TAVREL_LPT1: the
// status test, the output reaching its target, and failing printers coming
// back as errors (a closed pipe must not end the test program).
#include "host/printer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "host/signals.h"
#include "support/temp_dir.h"

namespace host {
namespace {

namespace fs = std::filesystem;

class PrinterTest : public testing_support::TempDirTest {
 protected:
  void TearDown() override {
    std::string ignored;
    PrinterClose(pr, ignored);
    unsetenv("TAVREL_LPT1");
    TempDirTest::TearDown();
  }
  void Set(const std::string& setting) { setenv("TAVREL_LPT1", setting.c_str(), 1); }
  std::string FileText(const std::string& name) {
    const auto bytes = testing_support::ReadBytes(name);
    return std::string(bytes.begin(), bytes.end());
  }

  Printer pr;
  std::string error;
};

TEST_F(PrinterTest, StatusOfPortOne) {
  testing_support::WriteBytes("EXISTS.PRN", {});
  struct Case {
    std::string setting;
    bool ready;
  } cases[] = {
      {(dir() / "NEW.PRN").string(), true},  // can be made
      {(dir() / "EXISTS.PRN").string(), true},
      {(dir() / "nodir" / "LPT").string(), false},
      {dir().string(), false},  // a directory cannot be written to
      {"|cat", true},
      {"|  lp -o raw", fs::exists("/usr/bin/lp") || fs::exists("/bin/lp")},
      {"|no-such-program-anywhere -x", false},
      {"|/bin/sh -c true", true},
      {"|", false},
  };
  for (const Case& c : cases) {
    Set(c.setting);
    EXPECT_EQ(ReadPrinterStatus(1), c.ready) << c.setting;
  }
  EXPECT_FALSE(fs::exists(dir() / "NEW.PRN")) << "the status test made a file";

  Set((dir() / "EXISTS.PRN").string());
  for (int port : {0, 2, 3, 4}) EXPECT_FALSE(ReadPrinterStatus(port)) << port;
}

TEST_F(PrinterTest, WritesToAFileAtItsEnd) {
  testing_support::WriteBytes("OUT.PRN", {'o', 'l', 'd'});
  Set((dir() / "OUT.PRN").string());
  ASSERT_TRUE(PrinterOpen(pr, error)) << error;
  EXPECT_TRUE(ReadPrinterStatus(1));  // while the connection is open
  ASSERT_TRUE(PrinterWrite(pr,
                           "\x12"
                           "AB\r\n",
                           error))
      << error;
  ASSERT_TRUE(PrinterClose(pr, error)) << error;
  EXPECT_EQ(FileText("OUT.PRN"),
            "old\x12"
            "AB\r\n");
}

TEST_F(PrinterTest, PipesIntoACommand) {
  // What the command says itself goes nowhere near the screen.
  Set("|cat > PIPED.TXT; echo $(readlink /proc/$$/fd/1) $(readlink /proc/$$/fd/2) > FDS.TXT");
  ASSERT_TRUE(PrinterOpen(pr, error)) << error;
  ASSERT_TRUE(PrinterWrite(pr, "LINE 1\r\nLINE 2\r\n", error)) << error;
  ASSERT_TRUE(PrinterClose(pr, error)) << error;  // the command has read it all
  EXPECT_EQ(FileText("PIPED.TXT"), "LINE 1\r\nLINE 2\r\n");
  if (fs::exists("/proc/self/fd")) {
    EXPECT_EQ(FileText("FDS.TXT"), "/dev/null /dev/null\n");
  }
}

TEST_F(PrinterTest, FailingPrintersComeBackAsErrors) {
  const std::string big(1 << 20, 'x');  // more than a pipe holds

  Set("|head -c 10");
  ASSERT_TRUE(PrinterOpen(pr, error)) << error;
  EXPECT_FALSE(PrinterWrite(pr, big, error));
  EXPECT_NE(error.find("stopped reading"), std::string::npos) << error;
  PrinterClose(pr, error);

  Set("|exit 3");
  ASSERT_TRUE(PrinterOpen(pr, error)) << error;
  PrinterWrite(pr, "x", error);
  EXPECT_FALSE(PrinterClose(pr, error));
  EXPECT_EQ(error, "the printer command ended with status 3");

  if (fs::exists("/dev/full")) {
    Set("/dev/full");
    ASSERT_TRUE(PrinterOpen(pr, error)) << error;
    EXPECT_FALSE(PrinterWrite(pr, "x", error));
    EXPECT_EQ(error, "No space left on device");
  }

  Set((dir() / "nodir" / "LPT").string());
  EXPECT_FALSE(PrinterOpen(pr, error));
  EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
  EXPECT_FALSE(PrinterWrite(pr, "x", error));
}

TEST_F(PrinterTest, PrintScreenSendsTheTextRows) {
  ScreenImage image;
  image.cells[0][0].ch = 0xC9;  // ╔ stays a code page 437 byte
  image.cells[24][79].ch = 'Z';
  image.cells[24][79].attr = 0x71;
  Set((dir() / "SCREEN.PRN").string());
  ASSERT_TRUE(PrinterOpen(pr, error)) << error;
  ASSERT_TRUE(PrintScreen(pr, image, error)) << error;
  PrinterClose(pr, error);

  std::string expected;
  for (int row = 1; row <= kRows; ++row) {
    std::string line(kCols, ' ');
    if (row == 1) line[0] = '\xC9';
    if (row == kRows) line[kCols - 1] = 'Z';
    expected += line + "\r\n";
  }
  EXPECT_EQ(FileText("SCREEN.PRN"), expected);
}

// A printer that takes nothing (a pipe whose reader never reads) holds the
// report's write; SIGTERM, SIGHUP and SIGINT still end the program at once,
// with 128 + the signal, through the clean-up steps.
TEST_F(PrinterTest, AnEndingSignalEndsAWriteThePrinterHolds) {
  ASSERT_EQ(mkfifo("LPT.FIFO", 0600), 0);
  for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(sig);
    const pid_t reader = fork();
    if (reader == 0) {
      const int fd = ::open("LPT.FIFO", O_RDONLY);  // opens, never reads
      pause();
      std::_Exit(fd < 0 ? 1 : 0);
    }
    const pid_t writer = fork();
    if (writer == 0) {
      InstallSignalHandlers();
      Set((fs::current_path() / "LPT.FIFO").string());
      std::string err;
      // Until the reader has opened its end, the open is refused at once.
      while (!PrinterOpen(pr, err)) usleep(1000);
      PrinterWrite(pr, std::string(1 << 22, 'x'), err);  // far more than a pipe holds
      std::_Exit(0);
    }
    usleep(300 * 1000);
    kill(writer, sig);
    int status = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    pid_t got = 0;
    while ((got = waitpid(writer, &status, WNOHANG)) == 0 &&
           std::chrono::steady_clock::now() < until)
      usleep(5000);
    if (got == 0) {
      kill(writer, SIGKILL);
      waitpid(writer, &status, 0);
      ADD_FAILURE() << "the signal did not end the blocked write";
    } else {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + sig) << status;
    }
    kill(reader, SIGKILL);
    waitpid(reader, nullptr, 0);
  }
}

}  // namespace
}  // namespace host
