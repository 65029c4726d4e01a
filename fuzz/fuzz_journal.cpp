// The start-up recovery and checks over a damaged directory: a journal
// (its checksum made right, so that the decoding and the undo steps are
// reached; or left as the input has it), a damaged stock file, log files
// (one of them a directory), left-over copies. Then the log-count check and
// the stock list read every record. A clear fatal message is a sound end.
#include <sys/stat.h>

#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "store/journal.h"
#include "store/store.h"

namespace {

uint64_t Fnv1a(const uint8_t* p, size_t n) {
  uint64_t h = 14695981039346656037ull;
  for (size_t i = 0; i < n; ++i) {
    h ^= p[i];
    h *= 1099511628211ull;
  }
  return h;
}

const char* const kNames[] = {"TAVREL.DAT", "A.LOG", "B.LOG", "TEMP.XXX", "TAVREL.XXX"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Init();
  fuzz::Reset();
  fuzz::Input in(data, size);
  const uint8_t flags = in.Byte();
  // The journal: one segment's body; its length (after the magic) and the
  // trailer (checksum and end mark) are made right unless flag 1 says to
  // keep the bytes as they are.
  std::vector<uint8_t> journal = in.Bytes(in.U16() % 4096);
  if (!(flags & 1)) {
    if (journal.size() >= 16) {
      const uint64_t length = journal.size() + 16;
      for (int i = 0; i < 8; ++i) journal[8 + size_t(i)] = uint8_t(length >> (8 * i));
    }
    const uint64_t sum = Fnv1a(journal.data(), journal.size());
    for (int i = 0; i < 8; ++i) journal.push_back(uint8_t(sum >> (8 * i)));
    for (char ch : std::string("TAVRELJ1")) journal.push_back(uint8_t(ch));
  }
  if (!(flags & 2)) fuzz::WriteFile(store::kJournalName, journal.data(), journal.size());
  for (int k = 0; k < 5; ++k) {
    if (!(flags & (4 << (k % 4))) && k > 0) continue;  // present or not
    std::vector<uint8_t> bytes = in.Bytes(in.U16() % 2048);
    fuzz::WriteFile(kNames[k], bytes.data(), bytes.size());
  }
  if (flags & 0x40) ::mkdir("B.LOG", 0755);  // a log file that is a directory
  if (flags & 0x80) host::FailOperation(1 + in.Byte() % 40, in.Byte() & 1 ? 28 : 5);

  try {
    store::Recovery first = store::RecoverInterruptedAction();
    (void)first.Line();
    // Whatever the first run did, nothing is left for a second one.
    store::Recovery second = store::RecoverInterruptedAction();
    if (second.rolled_back || second.discarded_journal || !second.removed_copies.empty()) {
      if (!(flags & 0x80)) __builtin_trap();
    }
    fuzz::Session session;
    store::OpenStockFile(session.p->store);
    (void)store::CheckDataFiles(session.p->store);
  } catch (const fuzz::Stopped&) {
  }
  return 0;
}
