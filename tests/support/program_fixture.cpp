#include "support/program_fixture.h"

#include "console/dates.h"
#include "console/window.h"
#include "host/cp437.h"
#include "host/files.h"
#include "store/store.h"

namespace testing_support {

void ProgramTest::SetUp() {
  TempDirTest::SetUp();
  p = std::make_unique<Program>();
  AttachFakeHost(p->con, fake);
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
  store::CloseAll(p->store);
  p.reset();
  TempDirTest::TearDown();
}

std::string ProgramTest::At(const host::ScreenImage& image, int row, int col, int len) {
  std::string bytes;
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

int32_t ProgramTest::AddStock(const store::StockRecord& r) {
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
