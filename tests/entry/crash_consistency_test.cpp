// Every user action that changes more than one record or file, stopped at
// each of its file operations in turn (killed, or failed as by a full disk
// or a failing disk), then recovered as the next start recovers: the
// directory is byte for byte as before the action or as after it.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "book/update.h"
#include "entry/define_stock.h"
#include "maintenance/delete_transaction.h"
#include "store/store.h"
#include "support/crash_harness.h"
#include "support/program_fixture.h"

namespace entry {
using book::RecordChangedLog;
using book::RecordNewLog;
namespace {

using store::LogRecord;
using store::PackedDate;
using testing_support::Char;
using testing_support::Directory;
using testing_support::kKeyDel;
using testing_support::kKeyEnter;
using testing_support::TakeDirectory;

PackedDate D(int month, int day, int year) {
  return PackedDate::Pack(year, month, day);
}

// Three securities in name order: ACME (AC, 12 logs, one a month of 2000
// with prices), BETA (BE, 2 logs) and ZULU (ZU, no log file), their main
// records in step with their logs.
class CrashConsistencyTest : public testing_support::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    std::vector<LogRecord> ac;
    for (int m = 1; m <= 12; ++m) {
      LogRecord l = Log(m % 3 == 0 ? store::kEnterData : store::kBuy, D(m, 1, 2000),
                        m % 3 == 0 ? 0 : 10, 20 + m, m % 3 == 0 ? 0 : 200 + 10 * m);
      l.notes.Set("AC " + std::to_string(m));
      ac.push_back(l);
    }
    Add("ACME", "AC", ac);
    Add("BETA", "BE",
        {Log(store::kBuy, D(3, 3, 1999), 5, 10, 50), Log(store::kSell, D(4, 4, 1999), 2, 12, 20)});
    Add("ZULU", "ZU", {});
    store::CloseAll(p->store);
    before = TakeDirectory();
  }

  // A security whose main record follows its logs as the program makes it.
  void Add(const std::string& name, const std::string& symbol, const std::vector<LogRecord>& logs) {
    store::StoreState& s = p->store;
    s.current_stock_record = Stock(name, symbol);
    s.current_stock_number = AddStock(s.current_stock_record);
    if (logs.empty()) return;
    store::OpenLogFile(s);
    for (const LogRecord& l : logs) RecordNewLog(*p, l);
  }

  // The program as the main loop leaves it, security n current.
  void Reopen(int32_t n) {
    store::StoreState& s = p->store;
    store::CloseAll(s);
    store::OpenStockFile(s);
    fake.keys.clear();
    if (n == 0) return;
    s.current_stock_number = n;
    store::ReadStock(s, n, s.current_stock_record);
    store::OpenLogFile(s);
  }

  // Runs the action once for the state after it, then stopped at every file
  // operation, killed and failed.
  void Check(const std::function<void()>& prepare, const std::function<void()>& operation) {
    testing_support::RestoreDirectory(before);
    // Selecting a security makes its log file, empty, as the program does.
    prepare();
    const Directory ready = TakeDirectory();
    operation();
    store::CloseAll(p->store);
    const Directory after = TakeDirectory();
    ASSERT_NE(after, ready);
    for (int err : {0, ENOSPC, EIO}) {
      SCOPED_TRACE(err == 0 ? "killed" : err == ENOSPC ? "disk full" : "I/O error");
      const auto run = testing_support::StopAtEveryOperation(prepare, operation, ready, after, err);
      EXPECT_GT(run.found_before, 0);
      EXPECT_GT(run.found_after, 0);
      EXPECT_TRUE(run.damaged.empty());
    }
  }

  Directory before;
};

TEST_F(CrashConsistencyTest, NewLogsAppendedAndPlaced) {
  struct Case {
    const char* what;
    PackedDate date;
    double price;
  } cases[] = {
      {"last, a later price", D(1, 1, 2001), 40},
      {"back-dated to the middle", D(6, 15, 2000), 0},
      {"back-dated before every log, with a price", D(1, 1, 1990), 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Check([&] { Reopen(1); },
          [&] {
            LogRecord l = Log(store::kBuy, c.date, 3, c.price, 3 * c.price);
            l.notes.Set("NEW");
            RecordNewLog(*p, l);
          });
  }
  // The first log of a security without a log file: the file is made.
  Check([&] { Reopen(3); }, [&] { RecordNewLog(*p, Log(store::kBuy, D(1, 1, 2001), 1, 5, 5)); });
}

TEST_F(CrashConsistencyTest, LogChangedAndMovedToItsNewDate) {
  auto select = [&](int32_t n) {
    Reopen(1);
    p->store.current_log_number = n;
    store::ReadLog(p->store, n, p->store.pending_log_record);
    p->store.work_log_record = p->store.pending_log_record;
  };
  // A later date moves it up, an earlier one down; a new amount keeps it.
  Check([&] { select(2); },
        [&] {
          p->store.work_log_record.date = D(11, 20, 2000);
          RecordChangedLog(*p, p->store.work_log_record);
        });
  Check([&] { select(11); },
        [&] {
          p->store.work_log_record.date = D(1, 1, 1999);
          RecordChangedLog(*p, p->store.work_log_record);
        });
  Check([&] { select(5); },
        [&] {
          p->store.work_log_record.shares = 99;
          RecordChangedLog(*p, p->store.work_log_record);
        });
}

TEST_F(CrashConsistencyTest, SecuritiesDefinedRenamedAndMoved) {
  auto keys = [&](const std::vector<std::string>& fields) {
    for (const std::string& text : fields) {
      if (text != "=") {
        for (int i = 0; i < 30; ++i) Push({kKeyDel});
        Type(text);
      }
      Push({kKeyEnter});
    }
    Push({kKeyEnter, kKeyEnter, Char(' ')});  // ALL DONE, record, the closing key
  };
  const std::vector<std::string> keep(8, "=");
  // A new security that sorts first: every record moves down one place.
  Check(
      [&] {
        Reopen(0);
        keys({"AAA FIRST", "AAA", "=", "=", "=", "=", "=", "="});
      },
      [&] { DefineStock(*p, kCreateStock); });
  // ACME renamed to YANKEE with the symbol YA: its log file gets the new
  // name and its record moves behind BETA.
  Check(
      [&] {
        Reopen(1);
        keys({"YANKEE", "YA", "=", "=", "=", "=", "=", "="});
      },
      [&] { DefineStock(*p, kChangeStock); });
  // ZULU, which has no log file, takes a new symbol and sorts first.
  Check(
      [&] {
        Reopen(3);
        keys({"ABLE", "AB", "=", "=", "=", "=", "=", "="});
      },
      [&] { DefineStock(*p, kChangeStock); });
}

}  // namespace
}  // namespace entry
