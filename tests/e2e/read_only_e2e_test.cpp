// Records the user cannot write (another user's directory, a backup): the
// program runs as a user without write rights on them (nobody, when the
// tests run as root), looks at them and refuses every change.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "store/store.h"
#include "support/crash_harness.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ReadOnlyEndToEnd : public testing_support::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    store::StoreState s;
    store::OpenStockFile(s);
    store::StockRecord r;
    r.company_name.Set("ACME WIDGETS");
    r.symbol.Set("ACME");
    r.number_of_logs = 1;
    r.shares_owned = 10;
    r.latest_price = 50;
    store::WriteStock(s, 1, r);
    s.current_stock_record = r;
    store::OpenLogFile(s);
    store::LogRecord l;
    l.type = 1;
    l.shares = 10;
    l.price = 50;
    store::AppendLog(s, l);
    store::CloseAll(s);
    fs::permissions(dir(), fs::perms(0555));
    for (const auto& e : fs::directory_iterator(dir())) fs::permissions(e.path(), fs::perms(0444));
  }
  void TearDown() override {
    fs::permissions(dir(), fs::perms(0755));
    TempDirTest::TearDown();
  }

  // Runs the program in the directory with the keys, as a user who cannot
  // write it; the exit status, the last screen in screen.
  int Run(const std::string& keys, std::string& screen, std::string& err) {
    const std::string base = dir().string() + "-" + std::to_string(getpid());
    const std::string keys_file = base + ".keys", screen_file = base + ".screen",
                      err_file = base + ".err";
    std::ofstream(keys_file, std::ios::binary) << keys;
    fs::permissions(keys_file, fs::perms(0644));
    fs::remove(screen_file);
    const std::string as_user =
        getuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    const std::string command = "cd '" + dir().string() + "' && " + as_user +
                                "env TAVREL_TODAY=06-01-2020 TAVREL_KEYS='" + keys_file +
                                "' TAVREL_SCREEN='" + screen_file + "' '" + TAVREL_BINARY +
                                "' </dev/null >/dev/null 2>'" + err_file + "'";
    const int st = std::system(command.c_str());
    screen = ReadText(screen_file);
    err = ReadText(err_file);
    for (const std::string& f : {keys_file, screen_file, err_file}) fs::remove(f);
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  }
};

TEST_F(ReadOnlyEndToEnd, MenuDisplaysAndASummaryWorkAndATransactionIsRefused) {
  if (getuid() == 0 && std::system("command -v setpriv >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "running as root without setpriv: no user without write rights to run as";
  }
  const testing_support::Directory before = testing_support::TakeDirectory();
  std::string screen, err;
  // A new transaction (Enter, 1): refused at once; the keys end at the panel.
  EXPECT_EQ(Run("SPACE SPACE ESC \"e\" \"1\"\n", screen, err), 3) << err;
  EXPECT_NE(screen.find("THESE RECORDS CAN ONLY BE LOOKED AT IN THIS RUN:"), std::string::npos)
      << screen;
  EXPECT_NE(screen.find("this directory cannot be written."), std::string::npos) << screen;

  // The main record displayed, then the summary at the file prices.
  EXPECT_EQ(Run("SPACE SPACE ESC \"e\" \"1\" SPACE ESC \"d\" \"1\" ENTER\n", screen, err), 3)
      << err;
  EXPECT_NE(screen.find("ACME WIDGETS"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Shares Owned:      10.0000"), std::string::npos) << screen;
  EXPECT_EQ(Run("SPACE SPACE ESC \"o\" \"1\" ENTER\n", screen, err), 3) << err;
  EXPECT_NE(screen.find("PORTFOLIO SUMMARY:     LATEST FILE PRICES"), std::string::npos) << screen;
  EXPECT_NE(screen.find("$500.00"), std::string::npos) << screen;

  // A report to the report file: it cannot be made here, and it says so.
  EXPECT_EQ(Run("SPACE SPACE ESC \"p\" \"2\"\n", screen, err), 3) << err;
  EXPECT_NE(screen.find("The report file cannot be opened:"), std::string::npos) << screen;

  // And out the ordinary way.
  EXPECT_EQ(Run("SPACE SPACE ESC \"q\" \"1\" SPACE\n", screen, err), 0) << err;
  EXPECT_EQ(testing_support::TakeDirectory(), before) << "nothing is created or changed";
}

}  // namespace
