/*
 * Builds a Program on a fake host inside the temporary directory and gives tests the means to read
 * its screen, make stock and log records, and inject a key. Set-up enters the directory before
 * opening the stock file there, and tear-down goes the opposite way. The helpers work on the same
 * Program, fake host and current directory.
 */
#include "support/program_fixture.h"

#include <cstdio>

#include "console/dates.h"
#include "console/window.h"
#include "dialogs/report_output.h"
#include "host/cp437.h"
#include "host/files.h"
#include "store/store.h"

namespace testing_support {

void ProgramTest::SetUp() {
  TempDirTest::SetUp();
  p = std::make_unique<Program>();
  AttachFakeHost(p->con, fake);
  // The fake host's own wait is copied before being replaced, so the wrapper can store the image
  // and then pass the call on.
  auto wait = p->con.host.wait_key;
  p->con.host.wait_key = [this, wait](const host::ScreenImage& image) {
    waits.push_back(image);
    return wait(image);
  };
  p->con.screen.colours = console::ColourSet();
  p->con.screen.divider_line = console::MakeDividerLine();
  console::SetNormalColours(p->con);
  console::ClearScreen(p->con);
  state::FillTables(p->tables);
  p->con.editor.today_year = console::YearOfToday(p->tables.today);
  store::OpenStockFile(p->store);
}

void ProgramTest::TearDown() {
  // The files are closed while the Program that holds the store still exists, and before their
  // directory is removed.
  store::CloseAll(p->store);
  p.reset();
  TempDirTest::TearDown();
}

std::string ProgramTest::At(const host::ScreenImage& image, int row, int col, int len) {
  std::string bytes;
  // Rows and columns count from 1 and cells from 0, so row 15, column 37 is cells[14][36]. Text
  // running past the last column is cut short there.
  for (int k = col; k < col + len && k <= host::kCols; ++k) {
    bytes += char(image.cells[row - 1][k - 1].ch);
  }
  return host::Cp437ToUtf8(bytes);
}

std::string ProgramTest::At(int row, int col, int len) const {
  return At(p->con.screen.image, row, col, len);
}

uint8_t ProgramTest::Attr(int row, int col) const {
  return p->con.screen.image.cells[row - 1][col - 1].attr;
}

void ProgramTest::StartWithNoFiles() {
  // The channel is closed before its file is removed, and the stock file is opened again only once
  // the old one is gone.
  reports::CloseReportChannel(p->report);
  p->report.report_file_open = false;
  std::remove("REPORT.RPT");
  std::remove("TAVREL.DAT");
  store::OpenStockFile(p->store);
}

void ProgramTest::EscapeAtLook(std::string_view word, int at) {
  // Over the fake host's own look, kept from the first call.
  if (!plain_peek_) plain_peek_ = p->con.host.peek_key;
  auto peek = plain_peek_;
  const std::string shown(word);
  // Each call wraps the plain look, not the previous wrapper, and starts a new count. Only looks
  // that show the word count: with at = 2, the second such look pushes the key before peeking, and
  // later ones push nothing.
  p->con.host.peek_key = [this, peek, shown, at, looks = 0](const host::ScreenImage& image,
                                                            host::Key& key) mutable {
    if (at > 0 && At(image, 15, 37, int(shown.size())) == shown && ++looks == at) Push({kKeyEsc});
    return peek(image, key);
  };
}

int32_t ProgramTest::AddStock(const store::StockRecord& r) {
  // The record goes in one past the current count, which rises only afterwards: with 4 records,
  // the new one is written as number 5 and 5 is returned.
  store::WriteStock(p->store, p->store.stock_count + 1, r);
  return ++p->store.stock_count;
}

store::StockRecord ProgramTest::Stock(const std::string& name, const std::string& symbol) {
  store::StockRecord r;
  r.company_name.Set(name);
  r.symbol.Set(symbol);
  return r;
}

void ProgramTest::WriteLogs(const std::string& symbol, const std::vector<store::LogRecord>& logs) {
  std::vector<uint8_t> bytes(logs.size() * store::LogRecord::kSize);
  for (size_t i = 0; i < logs.size(); ++i) {
    // Record i starts at byte i * kSize, with no header or gaps; an empty list writes an empty
    // file.
    store::Encode(logs[i], bytes.data() + i * store::LogRecord::kSize);
  }
  WriteBytes(symbol + ".LOG", bytes);
}

store::LogRecord ProgramTest::Log(int type, store::PackedDate date, double shares, double price,
                                  double basis) {
  store::LogRecord l;
  l.type = int16_t(type);
  l.date = date;
  l.shares = shares;
  l.price = price;
  l.basis = basis;
  return l;
}

std::vector<uint8_t> ProgramTest::FileBytes(const std::string& name) {
  return ReadBytes(name);
}

}  // namespace testing_support
