#include "reports/sections_apart.h"

#include <algorithm>

#include "host/files.h"
#include "host/parallel.h"
#include "reports/left_out.h"
#include "reports/printed_files.h"
#include "store/store.h"

namespace reports {
namespace {

// Made ahead: up to 48 securities, and about 6 MB of log bytes and text in
// hand (a thread's wake-up costs more than a small security, so the helpers
// are given many at a time); a slot that held a large security gives its
// room back.
constexpr size_t kAhead = 48;
constexpr uint64_t kBudget = uint64_t(6) << 20;
constexpr size_t kKeptRoom = size_t(256) << 10;
// A helper for every 64 securities, at most 7.
constexpr size_t kSecuritiesPerHelper = 64;
constexpr size_t kMostHelpers = 7;

struct Slot {
  store::StockRecord record;
  bool named = false;  // its symbol names a log file
  bool made = false;   // made apart; false: done the ordinary way
  SecuritySection section;
};

// Whether the report on w is one whose parts may be made apart: to a report
// file (a printer's pages break by the line count, and it is written as it
// goes), not failed, and outside an action (whose changes only the store
// sees).
bool ReportFileWork(Program& p, const ReportWriter& w) {
  return !w.ToPrinter() && p.report.channel.state == ChannelState::kReportFile && !w.Failed() &&
         !store::ActionOpen(p.store);
}

}  // namespace

bool ReadSectionLogs(Program& p, const store::StockRecord& r, SecuritySection& section) {
  section.logs = 0;
  section.made.pending.clear();
  section.made.position = 1;
  section.made.failed = false;
  section.title.clear();
  if (!store::SymbolNamesAFile(r.symbol.View())) return false;
  const int32_t wanted = std::max<int32_t>(r.number_of_logs, 0);
  uint64_t length = 0;
  if (!host::ReadDataFileStart(r.LogFileName(), p.store.read_only,
                               size_t(wanted) * store::LogRecord::kSize, length, section.bytes))
    return false;
  // The record's count, at most what the file holds.
  section.logs = int32_t(std::min<uint64_t>(uint64_t(wanted), length / store::LogRecord::kSize));
  return true;
}

void SectionLog(const SecuritySection& section, int32_t j, store::LogRecord& l) {
  store::Decode(section.bytes.data() + size_t(j - 1) * store::LogRecord::kSize, l);
}

size_t ListingHelpers(Program& p, const ReportWriter& w, size_t lines) {
  if (!ReportFileWork(p, w) || lines < 4 * kChunkLines) return 0;
  return host::HelperCount((lines + kChunkLines - 1) / kChunkLines, 2, kMostHelpers);
}

SectionsEnd PrintSectionsApart(Program& p, ReportWriter& w, const SectionsOfAll& how) {
  const int32_t count = p.store.stock_count;
  // The helpers read the log files past the file layer's counting.
  if (!ReportFileWork(p, w) || host::FileLayerWatched()) return SectionsEnd::kNotApart;
  const size_t helpers =
      host::HelperCount(size_t(std::max(count, 0)), kSecuritiesPerHelper, kMostHelpers);
  if (helpers == 0) return SectionsEnd::kNotApart;

  store::StockBlocks blocks;
  int32_t left_out = 0;    // securities whose symbol names no log file
  int32_t last = 0;        // the last security looked at
  int32_t last_named = 0;  // the last whose section was written
  bool last_named_made = false;
  bool last_log_made = false;  // the last log read was read apart
  store::LogRecord last_log;
  std::string last_title;
  bool stopped = false;

  auto prepare = [&](size_t i, Slot& slot) -> uint64_t {
    slot.record = blocks.At(p.store, int32_t(i) + 1);
    slot.named = store::SymbolNamesAFile(slot.record.symbol.View());
    const uint64_t logs = uint64_t(std::max<int16_t>(slot.record.number_of_logs, 0));
    return slot.named ? logs * (store::LogRecord::kSize + 80) + 4096 : 0;
  };
  auto make = [&](size_t, Slot& slot) {
    slot.made = false;
    if (!slot.named) return;
    try {
      slot.made = how.make(slot.record, slot.section);
    } catch (...) {  // no room: the ordinary way, which needs less
      slot.made = false;
    }
  };
  auto take = [&](size_t i, Slot& slot) {
    const int32_t k = int32_t(i) + 1;
    ShowPrintingNumber(p, k);
    if (w.ShouldStop()) {
      stopped = true;
      return false;
    }
    last = k;
    if (!slot.named) {
      ++left_out;
      return true;
    }
    last_named = k;
    last_named_made = slot.made;
    SecuritySection& section = slot.section;
    if (slot.made) {
      w.Section(section.made);
      if (section.logs > 0) {
        last_log = section.last_log;
        last_log_made = true;
      }
      last_title = section.title;
    } else {
      store::SelectStock(p.store, k, blocks);
      how.ordinary();
      if (store::LogsToRead(p.store) > 0) last_log_made = false;
    }
    if (section.bytes.capacity() > kKeptRoom) std::vector<uint8_t>().swap(section.bytes);
    if (section.made.pending.capacity() > kKeptRoom) std::string().swap(section.made.pending);
    return true;
  };
  host::MakeAheadInOrder<Slot>(size_t(count), helpers, kAhead, kBudget, prepare, make, take);

  // The store as the ordinary loop leaves it: the last log file listed open,
  // the last log read as the current log record, the last security looked
  // at as the current one; and the title the last section left.
  if (last_named > 0 && last_named_made) {
    store::SelectStock(p.store, last_named, blocks);
    store::OpenLogFile(p.store);
    if (!last_title.empty()) p.report.report_title = last_title;
  }
  if (last_log_made) p.store.current_log_record = last_log;
  if (last > 0) store::SelectStock(p.store, last, blocks);
  if (stopped) return SectionsEnd::kStopped;
  if (left_out > 0 && !w.Failed()) {
    WriteLeftOutLine(w, left_out);
    w.PageEject();
  }
  return SectionsEnd::kDone;
}

}  // namespace reports
