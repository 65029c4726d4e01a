// A whole Program for scripted-screen tests: a fresh temporary directory made
// current, the stock file opened there, the colour set, the tables and the
// divider line as start-up leaves them, keys from a fake host, and the screen
// of every key wait kept (waits) to look at what the user saw.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "program.h"
#include "support/console_fixture.h"
#include "support/temp_dir.h"

namespace testing_support {

class ProgramTest : public TempDirTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  void Push(std::initializer_list<host::Key> keys) { testing_support::Push(fake, keys); }
  void Type(std::string_view text) { testing_support::Type(fake, text); }
  std::string Row(int row) const { return testing_support::Row(p->con, row); }
  static std::string Row(const host::ScreenImage& image, int row) {
    return testing_support::Row(image, row);
  }
  // The text of len cells from (row, col) as UTF-8, of the screen or of an image.
  std::string At(int row, int col, int len) const;
  static std::string At(const host::ScreenImage& image, int row, int col, int len);
  uint8_t Attr(int row, int col) const;

  // Appends a security to the stock file as it stands (no name order kept)
  // and returns its record number; its log file is left alone.
  int32_t AddStock(const store::StockRecord& r);
  static store::StockRecord Stock(const std::string& name, const std::string& symbol);
  // Writes the logs as the whole log file of symbol.
  static void WriteLogs(const std::string& symbol, const std::vector<store::LogRecord>& logs);
  static store::LogRecord Log(int type, store::PackedDate date, double shares = 0, double price = 0,
                              double basis = 0);
  static std::vector<uint8_t> FileBytes(const std::string& name);

  // The stock file and REPORT.RPT gone, the report channel closed: the next
  // securities added make a new portfolio, the next report a new file.
  void StartWithNoFiles();
  // From here on an ESCAPE arrives just before look number `at` (from 1)
  // for a waiting key while `word` stands at row 15, column 37 (a report's
  // status word); 0: never.
  void EscapeAtLook(std::string_view word, int at);

  FakeHost fake;
  std::unique_ptr<Program> p;
  std::vector<host::ScreenImage> waits;

 private:
  std::function<bool(const host::ScreenImage&, host::Key&)> plain_peek_;
};

}  // namespace testing_support
