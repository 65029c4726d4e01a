// A portfolio with one damaged record among good ones: its symbol "../EVIL"
// names no log file (and would name one outside the directory). Every menu
// choice that reaches the logs is run through the real program with a
// keystroke script: none stops the program, the damaged security is left
// out with a note or shown with its panel, nothing is written for it (the
// file outside stays as it is), and the good securities come out as before.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "store/records.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kNote = "1 security left out: its symbol names no log file.";
constexpr const char* kPanel = "THE LOG FILE OF THIS SECURITY CANNOT BE OPENED:";

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteText(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

store::LogRecord Log(int type, int year, int month, int day, double shares, double price,
                     double basis, double amount = 0) {
  store::LogRecord l;
  l.type = int16_t(type);
  l.date = store::PackedDate::Pack(year, month, day);
  l.shares = shares;
  l.price = price;
  l.basis = basis;
  l.profit_or_dividend = amount;
  l.category.Set(type == store::kSell ? "L" : type == store::kCashDividend ? "O" : " ");
  return l;
}

std::string Encoded(const std::vector<store::LogRecord>& logs) {
  std::string bytes(logs.size() * store::LogRecord::kSize, '\0');
  for (size_t i = 0; i < logs.size(); ++i)
    store::Encode(logs[i], reinterpret_cast<uint8_t*>(bytes.data()) + i * store::LogRecord::kSize);
  return bytes;
}

class DamagedSymbolEndToEnd : public testing_support::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    data_ = dir() / "data";
    fs::create_directory(data_);
    std::string stocks;
    auto add = [&](const char* name, const char* symbol, double shares, double basis,
                   const std::vector<store::LogRecord>& logs) {
      store::StockRecord s;
      s.company_name.Set(name);
      s.symbol.Set(symbol);
      s.number_of_logs = int16_t(logs.size());
      s.shares_owned = shares;
      s.total_basis = basis;
      s.basis_per_share = float(shares != 0 ? basis / shares : 0);
      s.latest_price = 12;
      s.latest_price_date = store::PackedDate::Pack(2020, 6, 1);
      s.dividend_rate = 1;
      s.dividends_per_year = 4;
      std::string bytes(store::StockRecord::kSize, '\0');
      store::Encode(s, reinterpret_cast<uint8_t*>(bytes.data()));
      stocks += bytes;
      const fs::path log = std::string(symbol) == "../EVIL"
                               ? dir() / "EVIL.LOG"
                               : data_ / (std::string(symbol) + ".LOG");
      WriteText(log, Encoded(logs));
    };
    add("ALPHA CORP", "AL", 10, 100,
        {Log(store::kBuy, 2020, 1, 2, 10, 10, 100),
         Log(store::kCashDividend, 2020, 3, 1, 0, 0, 0, 3),
         Log(store::kEnterData, 2020, 6, 1, 0, 12, 0)});
    // The damaged record, with logs that stand (by its bytes) outside.
    add("BETA DAMAGED", "../EVIL", 5, 50,
        {Log(store::kBuy, 2020, 1, 5, 5, 10, 50),
         Log(store::kCashDividend, 2020, 4, 1, 0, 0, 0, 7)});
    add("GAMMA INC", "GA", 15, 60,
        {Log(store::kBuy, 2020, 1, 3, 20, 4, 80), Log(store::kSell, 2020, 5, 1, 5, 9, 20, 25),
         Log(store::kCashDividend, 2020, 5, 15, 0, 0, 0, 4)});
    WriteText(data_ / "TAVREL.DAT", stocks);
  }

  // Runs the program in the data directory with the keys; the exit status,
  // the last screen and stderr.
  int Run(const std::string& keys, std::string& screen, std::string& err) {
    const fs::path keys_file = dir() / "run.keys", screen_file = dir() / "run.screen",
                   err_file = dir() / "run.err";
    WriteText(keys_file, keys);
    fs::remove(screen_file);
    const std::string command =
        "cd '" + data_.string() + "' && env TAVREL_TODAY=06-01-2020 TAVREL_KEYS='" +
        keys_file.string() + "' TAVREL_SCREEN='" + screen_file.string() + "' '" + TAVREL_BINARY +
        "' </dev/null >/dev/null 2>'" + err_file.string() + "'";
    const int st = std::system(command.c_str());
    screen = ReadText(screen_file);
    err = ReadText(err_file);
    for (const fs::path& f : {keys_file, screen_file, err_file}) fs::remove(f);
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  }

  // Every file of the data directory and the one outside, by name.
  std::map<std::string, std::string> Files() const {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(data_))
      files[e.path().filename().string()] = ReadText(e.path());
    files["../EVIL.LOG"] = ReadText(dir() / "EVIL.LOG");
    return files;
  }

  fs::path data_;
};

// The keys of the two title screens and the start-up check window, which
// names the damaged security once.
constexpr const char* kStart = "SPACE SPACE SPACE\n";

TEST_F(DamagedSymbolEndToEnd, StartUpNamesItOnce) {
  std::string screen, err;
  EXPECT_EQ(Run("SPACE SPACE\n", screen, err), 3) << err;
  EXPECT_NE(screen.find("BETA DAMAGED"), std::string::npos) << screen;
  EXPECT_NE(screen.find("names no log file"), std::string::npos) << screen;
}

struct Case {
  const char* what;
  const char* keys;      // after kStart; the script ends inside the choice
  const char* screen;    // on the last screen, or nullptr
  const char* report;    // in REPORT.RPT, or nullptr (no report file is written)
  const char* good;      // also in the report or on the screen: a good security's figure
  bool changes = false;  // the good securities' files may change (not the damaged one's)
};

TEST_F(DamagedSymbolEndToEnd, EveryChoiceThatReachesTheLogsGoesOn) {
  const Case cases[] = {
      {"1 display its main record", "\"d\" \"1\" \"2\" ENTER", "BETA DAMAGED", nullptr, nullptr},
      {"2 display its logs", "\"d\" \"2\" \"2\" ENTER", kPanel, nullptr, "BETA DAMAGED"},
      {"2 display its logs, then its main record", "\"d\" \"2\" \"2\" ENTER SPACE",
       "Shares Owned:", nullptr, "BETA DAMAGED"},
      {"11 a transaction for it", "\"e\" \"1\" \"2\" ENTER", kPanel, nullptr, nullptr},
      {"13 the price pass", "\"e\" \"3\" SPACE \"06/02/2020\" ENTER ENTER \"13\" ENTER",
       "Its log file cannot be opened: its symbol names no file.", nullptr, nullptr, true},
      {"13 the price pass past it",
       "\"e\" \"3\" SPACE \"06/02/2020\" ENTER ENTER \"13\" ENTER SPACE \"14\" ENTER", "All done.",
       nullptr, nullptr, true},
      {"14 a hypothetical transaction", "\"e\" \"4\" \"2\" ENTER", "BETA DAMAGED", nullptr,
       nullptr},
      {"21.3 a summary on a date", "\"o\" \"1\" DOWN DOWN ENTER \"03/01/2020\" ENTER", kNote,
       nullptr, "PORTFOLIO SUMMARY:"},
      {"22.1 transaction summary", "\"o\" \"2\" ENTER DOWN DOWN ENTER", kNote, nullptr,
       "SUMMARY OF TRANSACTIONS"},
      {"22.2 transactions by company", "\"o\" \"2\" DOWN ENTER DOWN DOWN ENTER \"C\" ENTER SPACE",
       nullptr, kNote, "GAMMA INC"},
      {"22.4 sales by profit and loss", "\"o\" \"2\" DOWN*3 ENTER DOWN DOWN ENTER ENTER SPACE",
       nullptr, kNote, "GAMMA INC"},
      {"22.5 capital gains", "\"o\" \"2\" DOWN*4 ENTER DOWN DOWN ENTER ENTER SPACE", nullptr, kNote,
       "GAMMA INC"},
      {"23.1 dividend summary", "\"o\" \"3\" ENTER DOWN DOWN ENTER", kNote, nullptr,
       "TOTAL OF ALL DIVIDENDS:"},
      {"23.2 dividend listing", "\"o\" \"3\" DOWN ENTER DOWN DOWN ENTER \"C\" ENTER SPACE", nullptr,
       kNote, "ALPHA CORP"},
      {"23.3 dividends by company", "\"o\" \"3\" DOWN DOWN ENTER DOWN DOWN ENTER ENTER SPACE",
       nullptr, kNote, "GAMMA INC"},
      {"23.4 dividends by category", "\"o\" \"3\" DOWN*3 ENTER DOWN DOWN ENTER ENTER SPACE",
       nullptr, kNote, "GAMMA INC"},
      {"24.1 history of it", "\"o\" \"4\" ENTER \"2\" ENTER", kPanel, nullptr, nullptr},
      {"24.2 history of all", "\"o\" \"4\" DOWN ENTER SPACE", nullptr, kNote,
       "CAPITAL TRANSACTION HISTORY FOR GAMMA INC"},
      {"31 complete files of all", "\"p\" \"1\" SPACE", nullptr, kNote, "TRANSACTION LOGS"},
      {"33 the complete file of it", "\"p\" \"3\" \"2\" ENTER", nullptr,
       "ITS LOG FILE CANNOT BE OPENED: ITS SYMBOL NAMES NO FILE.", "BETA DAMAGED"},
      {"41 change a transaction of it", "\"c\" \"1\" \"2\" ENTER", kPanel, nullptr, nullptr},
      {"42 change its main record", "\"c\" \"2\" \"2\" ENTER", "CHANGING A MAIN STOCK FILE",
       nullptr, nullptr},
      {"51 delete a transaction of it", "ESC LEFT \"1\" \"2\" ENTER", kPanel, nullptr, nullptr},
      {"53 multiple delete of its logs",
       "ESC LEFT \"3\" ENTER \"x\" \"2\" ENTER DOWN DOWN ENTER \"Y\" \"Y\" \"Y\"",
       "1 SECURITY WAS LEFT OUT: ITS SYMBOL NAMES NO LOG FILE.", nullptr, nullptr},
      {"53 multiple delete of all", "ESC LEFT \"3\" ENTER ENTER DOWN DOWN ENTER \"Y\" \"Y\" \"Y\"",
       "1 SECURITY WAS LEFT OUT: ITS SYMBOL NAMES NO LOG FILE.", nullptr, "2 LOGS WERE DELETED.",
       true},
  };
  const auto before = Files();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string screen, err;
    EXPECT_EQ(Run(std::string(kStart) + c.keys + "\n", screen, err), 3) << err << screen;
    EXPECT_EQ(
        err,
        "TAVREL: the keystroke script ran out of keys before the program ended; files closed.\n");
    if (c.screen) {
      EXPECT_NE(screen.find(c.screen), std::string::npos) << screen;
    }
    const std::string report = ReadText(data_ / "REPORT.RPT");
    if (c.report) {
      EXPECT_NE(report.find(c.report), std::string::npos) << report;
      EXPECT_EQ(report.find("BETA DAMAGED") == std::string::npos, c.report == kNote) << report;
    }
    if (c.good) {
      EXPECT_NE((c.report ? report : screen).find(c.good), std::string::npos)
          << (c.report ? report : screen);
    }
    auto after = Files();
    after.erase("REPORT.RPT");
    if (!c.changes) {
      EXPECT_EQ(after, before);
    } else {
      EXPECT_EQ(after["../EVIL.LOG"], before.at("../EVIL.LOG"));
      EXPECT_EQ(after["TAVREL.DAT"].substr(135, 135), before.at("TAVREL.DAT").substr(135, 135));
    }
    // Back as before for the next choice.
    for (const auto& e : fs::directory_iterator(data_)) fs::remove(e.path());
    for (const auto& [name, bytes] : before)
      WriteText(name == "../EVIL.LOG" ? dir() / "EVIL.LOG" : data_ / name, bytes);
  }
}

// Deleting the damaged security removes its main record only: no file is
// looked at through its symbol, the good ones keep theirs.
TEST_F(DamagedSymbolEndToEnd, DeletingItRemovesOnlyItsMainRecord) {
  const auto before = Files();
  std::string screen, err;
  EXPECT_EQ(Run(std::string(kStart) + "ESC LEFT \"2\" \"2\" ENTER \"Y\"\n", screen, err), 3);
  EXPECT_NE(screen.find("(its symbol names no log file: no file is deleted)"), std::string::npos)
      << screen;
  EXPECT_EQ(
      Run(std::string(kStart) + "ESC LEFT \"2\" \"2\" ENTER \"Y\" \"Y\" \"Y\"\n", screen, err), 3);
  EXPECT_NE(screen.find("File successfully deleted."), std::string::npos) << screen;
  auto expected = before;
  const std::string& stocks = before.at("TAVREL.DAT");
  expected["TAVREL.DAT"] = stocks.substr(0, 135) + stocks.substr(270, 135);
  EXPECT_EQ(Files(), expected);
}

// A new symbol of letters and digits repairs the record: only its main
// record changes, and no file is renamed into the directory from where the
// damaged symbol pointed.
TEST_F(DamagedSymbolEndToEnd, ANewSymbolRepairsItsMainRecordOnly) {
  const auto before = Files();
  std::string screen, err;
  EXPECT_EQ(Run(std::string(kStart) + "\"c\" \"2\" \"2\" ENTER ENTER \"BETAONE1\" ENTER*9\n",
                screen, err),
            3);
  EXPECT_NE(screen.find("Change accepted."), std::string::npos) << screen;
  auto expected = before;
  std::string& stocks = expected["TAVREL.DAT"];
  stocks.replace(135 + 25, 8, "BETAONE1");  // typed over the old symbol
  EXPECT_EQ(Files(), expected);
  EXPECT_EQ(Run(std::string(kStart) + "\"d\" \"2\" \"2\" ENTER\n", screen, err), 3);
  EXPECT_EQ(screen.find(kPanel), std::string::npos) << screen;
}

}  // namespace
