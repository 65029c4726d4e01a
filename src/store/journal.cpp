#include "store/journal.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "host/fatal.h"
#include "store/store.h"

namespace store {
namespace {

// ---------------------------------------------------------------------------
// Checked file operations: a failure ends the program naming the file.

void Check(bool ok, const std::string& name, const char* operation) {
  if (!ok) host::FatalFileError(name, operation, errno);
}

void OpenChecked(host::File& f, const std::string& name, host::OpenMode mode) {
  Check(host::FileOpen(f, name, mode), name, "open");
}

uint64_t SizeChecked(const host::File& f) {
  uint64_t size = 0;
  Check(host::FileSize(f, size), f.name, "read the size of");
  return size;
}

void SyncDirectoryChecked() {
  if (!host::SyncDirectory(".")) host::FatalFileError("the current directory", "flush", errno);
}

// ---------------------------------------------------------------------------
// The pending changes.

PendingFile* Find(ActionState& a, const std::string& name) {
  const auto it = a.by_name.find(name);
  return it == a.by_name.end() ? nullptr : &a.files[it->second];
}

// True when a disk file of this name no longer stands for itself in the
// action: it was renamed away.
bool RenamedAway(const ActionState& a, const std::string& name) {
  const auto it = a.by_disk_name.find(name);
  return it != a.by_disk_name.end() && a.files[it->second].name != name;
}

PendingFile& Add(ActionState& a, PendingFile p) {
  const size_t at = a.files.size();
  a.by_name[p.name] = at;
  if (!p.disk_name.empty()) a.by_disk_name[p.disk_name] = at;
  a.files.push_back(std::move(p));
  return a.files.back();
}

PendingFile& AddFromDisk(ActionState& a, const std::string& name, size_t record_length,
                         uint64_t length) {
  PendingFile p;
  p.name = name;
  p.disk_name = name;
  p.record_length = record_length;
  p.disk_length = p.kept = p.length = length;
  return Add(a, std::move(p));
}

void Forget(ActionState& a, const PendingFile* p) {
  a.files.erase(a.files.begin() + (p - a.files.data()));
  a.by_name.clear();
  a.by_disk_name.clear();
  for (size_t i = 0; i < a.files.size(); ++i) {
    a.by_name[a.files[i].name] = i;
    if (!a.files[i].disk_name.empty()) a.by_disk_name[a.files[i].disk_name] = i;
  }
}

// The pending entry of an open file, made on its first change.
PendingFile& Touch(ActionState& a, const host::File& f, size_t record_length) {
  if (PendingFile* p = Find(a, f.name)) {
    if (p->record_length == 0) p->record_length = record_length;
    if (p->record_length != record_length) host::Fatal("mixed record lengths in " + f.name);
    return *p;
  }
  if (!f.IsOpen()) host::Fatal("no open file " + f.name);
  return AddFromDisk(a, f.name, record_length, SizeChecked(f));
}

// The new record at index, or null when the file's record there is not new.
const uint8_t* FindRecord(const PendingFile& p, uint64_t index, uint64_t* run_end = nullptr) {
  auto it = p.records.upper_bound(index);
  if (it == p.records.begin()) return nullptr;
  --it;
  const uint64_t end = it->first + it->second.size() / p.record_length;
  if (index >= end) return nullptr;
  if (run_end) *run_end = end;
  return it->second.data() + size_t(index - it->first) * p.record_length;
}

// The index of the first new record at or after index; UINT64_MAX: none.
uint64_t NextRecord(const PendingFile& p, uint64_t index) {
  if (FindRecord(p, index)) return index;
  const auto it = p.records.upper_bound(index);
  return it == p.records.end() ? UINT64_MAX : it->first;
}

// count records from buf become the new records from index first on; the
// runs they overlap or touch become one. Writing on at the end of a run
// grows it in place.
void PutRecords(PendingFile& p, uint64_t first, const uint8_t* buf, uint64_t count) {
  const size_t rl = p.record_length;
  const uint64_t last = first + count;
  auto it = p.records.upper_bound(first);
  if (it != p.records.begin()) {
    auto before = std::prev(it);
    if (before->first + before->second.size() / rl >= first) it = before;
  }
  // it: the first run that overlaps or touches [first, last).
  auto stop = it;
  uint64_t held = 0, end = last;
  while (stop != p.records.end() && stop->first <= last) {
    const uint64_t n = stop->second.size() / rl;
    held += n;
    end = std::max(end, stop->first + n);
    ++stop;
  }
  const uint64_t start = it != stop && it->first < first ? it->first : first;
  p.record_count += (end - start) - held;
  if (it != stop && it->first <= first) {
    // The first run takes the others and the new records.
    std::vector<uint8_t>& run = it->second;
    run.resize(size_t(end - start) * rl);
    for (auto o = std::next(it); o != stop; ++o) {
      std::memcpy(run.data() + size_t(o->first - start) * rl, o->second.data(), o->second.size());
    }
    std::memcpy(run.data() + size_t(first - start) * rl, buf, size_t(count) * rl);
    p.records.erase(std::next(it), stop);
  } else {
    std::vector<uint8_t> run(size_t(end - first) * rl);
    for (auto o = it; o != stop; ++o) {
      std::memcpy(run.data() + size_t(o->first - first) * rl, o->second.data(), o->second.size());
    }
    std::memcpy(run.data(), buf, size_t(count) * rl);
    p.records.erase(it, stop);
    p.records.emplace(first, std::move(run));
  }
}

// The new records from index keep on are dropped.
void CutRecords(PendingFile& p, uint64_t keep) {
  const size_t rl = p.record_length;
  auto it = p.records.lower_bound(keep);
  for (auto o = it; o != p.records.end(); ++o) p.record_count -= o->second.size() / rl;
  p.records.erase(it, p.records.end());
  if (p.records.empty()) return;
  auto& [start, run] = *std::prev(p.records.end());
  if (start + run.size() / rl > keep) {
    p.record_count -= start + run.size() / rl - keep;
    run.resize(size_t(keep - start) * rl);
  }
}

void DropRecords(PendingFile& p) {
  p.records.clear();
  p.record_count = 0;
}

// ---------------------------------------------------------------------------
// The journal's encoding: little-endian integers, names with a 16-bit length.

constexpr char kMagic[8] = {'T', 'A', 'V', 'R', 'E', 'L', 'J', '2'};
// The journal of the earlier format, which did not say which files it was
// written for: never applied, set aside like one that does not belong.
constexpr char kOldMagic[8] = {'T', 'A', 'V', 'R', 'E', 'L', 'J', '1'};
enum EntryKind : uint8_t { kRemoved = 1, kRenamed = 2, kContent = 3 };

struct Writer {
  std::vector<uint8_t> out;
  void U8(uint8_t v) { out.push_back(v); }
  void U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
  }
  void U64(uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(uint8_t(v >> (8 * i)));
  }
  void Bytes(const uint8_t* p, size_t n) { out.insert(out.end(), p, p + n); }
  void Name(const std::string& s) {
    out.push_back(uint8_t(s.size()));
    out.push_back(uint8_t(s.size() >> 8));
    Bytes(reinterpret_cast<const uint8_t*>(s.data()), s.size());
  }
};

struct Reader {
  const std::vector<uint8_t>& in;
  size_t at = 0;
  bool ok = true;
  bool Have(size_t n) {
    if (!ok || in.size() - at < n) ok = false;
    return ok;
  }
  uint64_t Int(int bytes) {
    if (!Have(size_t(bytes))) return 0;
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= uint64_t(in[at + size_t(i)]) << (8 * i);
    at += size_t(bytes);
    return v;
  }
  std::string Name() {
    size_t n = size_t(Int(2));
    if (!Have(n)) return {};
    std::string s(reinterpret_cast<const char*>(in.data() + at), n);
    at += n;
    return s;
  }
  const uint8_t* Bytes(size_t n) {
    if (!Have(n)) return nullptr;
    const uint8_t* p = in.data() + at;
    at += n;
    return p;
  }
};

uint64_t Checksum(const uint8_t* p, size_t n) {
  uint64_t h = 14695981039346656037ull;  // FNV-1a
  for (size_t i = 0; i < n; ++i) {
    h ^= p[i];
    h *= 1099511628211ull;
  }
  return h;
}

// A run of bytes at an offset: a before-image.
struct Run {
  uint64_t offset = 0;
  std::vector<uint8_t> bytes;
};

void AddToRuns(std::vector<Run>& runs, uint64_t offset, const uint8_t* p, size_t n) {
  if (!runs.empty() && runs.back().offset + runs.back().bytes.size() == offset) {
    runs.back().bytes.insert(runs.back().bytes.end(), p, p + n);
  } else {
    runs.push_back(Run{offset, std::vector<uint8_t>(p, p + n)});
  }
}

// New bytes at an offset, where the action's pending records hold them.
struct Piece {
  uint64_t offset = 0;
  const uint8_t* bytes = nullptr;
  size_t size = 0;
};

void AddToPieces(std::vector<Piece>& pieces, uint64_t offset, const uint8_t* p, size_t n) {
  if (!pieces.empty()) {
    Piece& last = pieces.back();
    if (last.offset + last.size == offset && last.bytes + last.size == p) {
      last.size += n;
      return;
    }
  }
  pieces.push_back(Piece{offset, p, n});
}

// One step of the commit, with what is needed to undo it.
struct Step {
  EntryKind kind;
  std::string name;  // removed, content: the file; renamed: the old name
  std::string to;    // renamed: the new name
  bool existed = false;
  // The file the step was written for, as it stood then (0, 0: it did not
  // exist): the next start applies the journal only to that very file.
  uint64_t device = 0, inode = 0;
  uint64_t old_length = 0;
  uint64_t new_length = 0;
  uint64_t kept = 0;
  std::vector<Run> before;    // content: before-images; removed: the whole file
  std::vector<Piece> writes;  // content: the new bytes, in the action's pending records
};

void ReadRunChecked(const host::File& f, uint64_t offset, uint8_t* buf, size_t n) {
  if (n == 0) return;
  Check(host::FileReadAt(f, offset, buf, n), f.name, "read");
}

// The content step of a file that stays: the records that differ from the
// disk, the cut of a shortened file, and their before-images.
Step ContentStep(const PendingFile& p) {
  Step st;
  st.kind = kContent;
  st.name = p.name;
  st.existed = !p.disk_name.empty();
  st.old_length = p.disk_length;
  st.new_length = p.length;
  st.kept = p.kept;
  host::File disk;
  if (st.existed) {
    OpenChecked(disk, p.disk_name, host::OpenMode::kReadOnly);
    Check(host::FileIdentity(disk, st.device, st.inode), p.disk_name, "read the identity of");
  }
  const size_t rl = p.record_length;
  // The old bytes under the new records, one read a run.
  std::vector<uint8_t> old;
  for (const auto& [first, bytes] : p.records) {
    const uint64_t off = first * rl;
    const size_t have = off < p.kept ? size_t(std::min<uint64_t>(bytes.size(), p.kept - off)) : 0;
    old.resize(have);
    ReadRunChecked(disk, off, old.data(), have);
    for (size_t k = 0; k < bytes.size(); k += rl) {
      const uint64_t at = off + k;
      if (k < have) {
        // The disk holds old bytes here: journal them, unless nothing changes.
        const size_t n = std::min(rl, have - k);
        if (n == rl && std::memcmp(old.data() + k, bytes.data() + k, rl) == 0) continue;
        AddToRuns(st.before, at, old.data() + k, n);
      }
      AddToPieces(st.writes, at, bytes.data() + k, rl);
    }
  }
  if (p.kept < p.disk_length) {
    // Everything past the kept bytes goes: its before-image whole.
    std::vector<uint8_t> tail(size_t(p.disk_length - p.kept));
    ReadRunChecked(disk, p.kept, tail.data(), tail.size());
    AddToRuns(st.before, p.kept, tail.data(), tail.size());
  }
  host::FileClose(disk);
  return st;
}

Step RemovedStep(const PendingFile& p) {
  Step st;
  st.kind = kRemoved;
  st.name = p.disk_name;
  host::File disk;
  OpenChecked(disk, p.disk_name, host::OpenMode::kReadOnly);
  Check(host::FileIdentity(disk, st.device, st.inode), p.disk_name, "read the identity of");
  std::vector<uint8_t> all(size_t(SizeChecked(disk)));
  ReadRunChecked(disk, 0, all.data(), all.size());
  host::FileClose(disk);
  st.existed = true;
  st.old_length = st.new_length = st.kept = all.size();
  st.before.push_back(Run{0, std::move(all)});
  return st;
}

// One segment of the journal: the magic, the segment's length, its steps,
// a checksum of all before it and the magic again. A journal is one segment
// per commit of an action; an action that commits part of its changes along
// the way (a long multiple delete) appends a segment each time.
std::vector<uint8_t> EncodeSegment(const std::vector<Step>& steps) {
  Writer w;
  size_t size = sizeof kMagic + 8 + 4 + 8 + sizeof kMagic;
  for (const Step& st : steps) {
    size += 1 + 2 + st.name.size() + 2 + st.to.size() + 16 + 1 + 24 + 4;
    for (const Run& r : st.before) size += 12 + r.bytes.size();
  }
  w.out.reserve(size);
  w.Bytes(reinterpret_cast<const uint8_t*>(kMagic), sizeof kMagic);
  w.U64(0);  // the length, filled in below
  w.U32(uint32_t(steps.size()));
  for (const Step& st : steps) {
    w.U8(st.kind);
    w.Name(st.name);
    if (st.kind == kRenamed) w.Name(st.to);
    w.U64(st.device);
    w.U64(st.inode);
    if (st.kind == kRenamed) continue;
    w.U8(st.existed ? 1 : 0);
    w.U64(st.old_length);
    w.U64(st.new_length);
    w.U64(st.kept);
    w.U32(uint32_t(st.before.size()));
    for (const Run& r : st.before) {
      w.U64(r.offset);
      w.U32(uint32_t(r.bytes.size()));
      w.Bytes(r.bytes.data(), r.bytes.size());
    }
  }
  const uint64_t length = w.out.size() + 8 + sizeof kMagic;
  for (int i = 0; i < 8; ++i) w.out[sizeof kMagic + size_t(i)] = uint8_t(length >> (8 * i));
  w.U64(Checksum(w.out.data(), w.out.size()));
  w.Bytes(reinterpret_cast<const uint8_t*>(kMagic), sizeof kMagic);
  return std::move(w.out);
}

// The segment that starts at `at`, its steps appended; false when it is
// incomplete or damaged. next: where the segment after it starts.
bool DecodeSegment(const std::vector<uint8_t>& all, size_t at, std::vector<Step>& all_steps,
                   size_t& next) {
  std::vector<Step> steps;
  constexpr size_t kTrailer = 8 + sizeof kMagic;
  if (all.size() - at < sizeof kMagic + 8 + 4 + kTrailer) return false;
  if (std::memcmp(all.data() + at, kMagic, sizeof kMagic) != 0) return false;
  uint64_t length = 0;
  for (int i = 0; i < 8; ++i) length |= uint64_t(all[at + sizeof kMagic + size_t(i)]) << (8 * i);
  if (length < sizeof kMagic + 8 + 4 + kTrailer || length > all.size() - at) return false;
  const std::vector<uint8_t> in(all.begin() + ptrdiff_t(at), all.begin() + ptrdiff_t(at + length));
  if (std::memcmp(in.data() + in.size() - sizeof kMagic, kMagic, sizeof kMagic) != 0) return false;
  const size_t body = in.size() - kTrailer;
  uint64_t sum = 0;
  for (int i = 0; i < 8; ++i) sum |= uint64_t(in[body + size_t(i)]) << (8 * i);
  if (sum != Checksum(in.data(), body)) return false;

  Reader r{in, sizeof kMagic + 8};
  // Only the data files of this directory are ever journalled: any other
  // name ("..", a path, another file) is not ours to write or delete.
  auto data_file = [](const std::string& name) {
    if (name == "TAVREL.DAT") return true;
    if (name.size() <= 4 || name.compare(name.size() - 4, 4, ".LOG") != 0) return false;
    const std::string_view symbol = std::string_view(name).substr(0, name.size() - 4);
    return symbol.back() != ' ' && SymbolNamesAFile(symbol);
  };
  const uint64_t count = r.Int(4);
  for (uint64_t i = 0; i < count && r.ok; ++i) {
    Step st;
    st.kind = EntryKind(r.Int(1));
    st.name = r.Name();
    if (st.kind == kRenamed) st.to = r.Name();
    st.device = r.Int(8);
    st.inode = r.Int(8);
    if (st.kind == kRemoved || st.kind == kContent) {
      st.existed = r.Int(1) != 0;
      st.old_length = r.Int(8);
      st.new_length = r.Int(8);
      st.kept = r.Int(8);
      const uint64_t runs = r.Int(4);
      for (uint64_t k = 0; k < runs && r.ok; ++k) {
        Run run;
        run.offset = r.Int(8);
        const size_t n = size_t(r.Int(4));
        if (const uint8_t* p = r.Bytes(n)) run.bytes.assign(p, p + n);
        // A before-image lies inside the file's old length.
        if (run.offset > st.old_length || n > st.old_length - run.offset) return false;
        st.before.push_back(std::move(run));
      }
    } else if (st.kind != kRenamed) {
      return false;
    }
    if (!data_file(st.name) || (st.kind == kRenamed && !data_file(st.to))) return false;
    steps.push_back(std::move(st));
  }
  if (!r.ok || r.at != body) return false;
  all_steps.insert(all_steps.end(), std::make_move_iterator(steps.begin()),
                   std::make_move_iterator(steps.end()));
  next = at + size_t(length);
  return true;
}

void WriteRunsChecked(const host::File& f, const std::vector<Run>& runs) {
  for (const Run& r : runs) {
    Check(host::FileWriteAt(f, r.offset, r.bytes.data(), r.bytes.size()), f.name, "write");
  }
}

void TruncateChecked(const host::File& f, uint64_t length) {
  Check(host::FileTruncate(f, length), f.name, "set the length of");
}

void Apply(const Step& st) {
  switch (st.kind) {
    case kRemoved:
      Check(host::FileRemove(st.name), st.name, "delete");
      return;
    case kRenamed:
      if (host::FileExists(st.to))
        host::Fatal("cannot rename " + st.name + ": " + st.to + " exists");
      Check(host::FileRename(st.name, st.to), st.name + " to " + st.to, "rename");
      return;
    case kContent: {
      host::File f;
      OpenChecked(f, st.name, st.existed ? host::OpenMode::kExisting : host::OpenMode::kReadWrite);
      if (st.kept < st.old_length) TruncateChecked(f, st.kept);
      for (const Piece& w : st.writes) {
        Check(host::FileWriteAt(f, w.offset, w.bytes, w.size), f.name, "write");
      }
      if (SizeChecked(f) != st.new_length) TruncateChecked(f, st.new_length);
      // Flushed with the other files of the commit (CommitPending).
      host::FileClose(f);
      return;
    }
  }
}

// The old length a step puts back, once it is known to fit: every byte up to
// it is either still in the file or in a before-image (a cut tail is
// journalled whole). A journal that would make a file longer than that does
// not describe these files; nothing more is undone.
uint64_t CheckedOldLength(const Step& st, const host::File& f) {
  uint64_t covered = SizeChecked(f);
  for (const Run& r : st.before) covered = std::max<uint64_t>(covered, r.offset + r.bytes.size());
  if (st.old_length > covered) {
    host::Fatal(std::string(kJournalName) + " does not fit " + st.name + " (it would make it " +
                std::to_string(st.old_length) + " bytes long); nothing more was undone. Move " +
                kJournalName + " away and compare the files with a backup copy");
  }
  return st.old_length;
}

// Puts back what the step changed; harmless when the step never ran or was
// undone already, so that an interrupted recovery can simply run again.
void Undo(const Step& st) {
  switch (st.kind) {
    case kRemoved: {
      host::File f;
      OpenChecked(f, st.name, host::OpenMode::kReadWrite);
      const uint64_t length = CheckedOldLength(st, f);
      WriteRunsChecked(f, st.before);
      TruncateChecked(f, length);
      Check(host::FileSync(f), f.name, "flush");
      host::FileClose(f);
      return;
    }
    case kRenamed:
      if (host::FileExists(st.to) && !host::FileExists(st.name)) {
        Check(host::FileRename(st.to, st.name), st.to + " to " + st.name, "rename");
      }
      return;
    case kContent: {
      if (!host::FileExists(st.name)) return;  // not made yet, or not renamed to this name yet
      if (!st.existed) {
        Check(host::FileRemove(st.name), st.name, "delete");
        return;
      }
      host::File f;
      OpenChecked(f, st.name, host::OpenMode::kExisting);
      const uint64_t length = CheckedOldLength(st, f);
      WriteRunsChecked(f, st.before);
      TruncateChecked(f, length);
      Check(host::FileSync(f), f.name, "flush");
      host::FileClose(f);
      return;
    }
  }
}

// Whether the journal was written for the files that stand in the directory
// now: every file it names that exists is the very file (device and inode)
// it was written for, with a length the interrupted change could have left,
// and no before-image would make it longer than the journal and the file
// can fill. A journal left by a kill and then a backup copied over the
// files, or one made up by hand, fails this and is applied to nothing.
bool BelongsToTheseFiles(const std::vector<Step>& steps) {
  // The lengths each file passes through, over every step that names it.
  struct Span {
    uint64_t low = UINT64_MAX, high = 0;
  };
  std::map<std::pair<uint64_t, uint64_t>, Span> spans;
  std::map<std::string, uint64_t> made;  // files the change created: their longest length
  for (const Step& st : steps) {
    if (st.kind == kRenamed) continue;
    if (!st.existed) {
      made[st.name] = std::max(made[st.name], st.new_length);
      continue;
    }
    Span& span = spans[{st.device, st.inode}];
    span.low = std::min({span.low, st.old_length, st.new_length, st.kept});
    span.high = std::max({span.high, st.old_length, st.new_length});
  }
  auto is_the_file = [&](const host::NameInfo& info, const Step& st) {
    return info.kind == host::NameKind::kOrdinaryFile && info.device == st.device &&
           info.inode == st.inode;
  };
  for (const Step& st : steps) {
    const host::NameInfo info = host::LookAtName(st.name);
    if (st.kind == kRenamed) {
      const host::NameInfo moved = host::LookAtName(st.to);
      if (info.kind != host::NameKind::kMissing && !is_the_file(info, st)) return false;
      if (info.kind == host::NameKind::kMissing && moved.kind != host::NameKind::kMissing &&
          !is_the_file(moved, st))
        return false;
      continue;
    }
    if (info.kind == host::NameKind::kMissing) continue;  // removed, or not renamed to it yet
    if (info.kind != host::NameKind::kOrdinaryFile) return false;
    if (!st.existed) {
      // Made by the change: no longer than the change made it, unless the
      // same name also stands for a file that existed (removed, then made).
      if (info.size > made[st.name]) {
        bool other = false;
        for (const Step& o : steps) other |= o.existed && o.name == st.name && is_the_file(info, o);
        if (!other) return false;
      }
      continue;
    }
    if (!is_the_file(info, st)) {
      // Another step may name this file under the same name (made by the
      // change after this one's file was removed).
      if (made.count(st.name) && info.size <= made[st.name]) continue;
      return false;
    }
    const Span& span = spans[{st.device, st.inode}];
    if (info.size < span.low || info.size > span.high) return false;
    uint64_t covered = info.size;
    for (const Run& r : st.before) covered = std::max<uint64_t>(covered, r.offset + r.bytes.size());
    if (st.old_length > covered) return false;
  }
  return true;
}

// TAVREL.JNL given the first free name of TAVREL.JN1 to TAVREL.JN9 (the last
// replaced when all are taken); the name it got.
std::string SetJournalAside() {
  std::string name;
  for (char digit = '1'; digit <= '9'; ++digit) {
    name = std::string("TAVREL.JN") + digit;
    if (!host::FileExists(name)) break;
  }
  Check(host::FileRename(kJournalName, name), std::string(kJournalName) + " to " + name, "rename");
  SyncDirectoryChecked();
  return name;
}

}  // namespace

// ---------------------------------------------------------------------------
// The data-file operations.

void DataOpen(ActionState& a, host::File& f, const std::string& name) {
  if (a.depth == 0) {
    Check(host::FileOpen(f, name, host::OpenMode::kReadWrite), name, "open");
    return;
  }
  host::FileClose(f);
  f.name = name;
  PendingFile* p = Find(a, name);
  if (p && p->removed) {
    // Opened again after its removal: it starts empty.
    p->removed = false;
    p->length = p->kept = 0;
    DropRecords(*p);
    return;
  }
  if (p) {
    if (!p->disk_name.empty()) OpenChecked(f, p->disk_name, host::OpenMode::kExisting);
    return;
  }
  if (!RenamedAway(a, name) && host::FileExists(name)) {
    OpenChecked(f, name, host::OpenMode::kExisting);
    return;
  }
  // A new file: made by the commit.
  PendingFile created;
  created.name = name;
  Add(a, std::move(created));
}

uint64_t DataSize(ActionState& a, const host::File& f) {
  if (a.depth > 0) {
    if (PendingFile* p = Find(a, f.name)) return p->length;
  }
  return SizeChecked(f);
}

void DataRead(ActionState& a, const host::File& f, size_t record_length, uint64_t offset,
              uint8_t* buf, size_t n) {
  PendingFile* p = a.depth > 0 ? Find(a, f.name) : nullptr;
  if (!p || (p->records.empty() && offset + n <= p->kept)) {
    Check(host::FileReadAt(f, offset, buf, n), f.name, "read");
    return;
  }
  if (offset % record_length != 0 || n % record_length != 0 || offset + n > p->length) {
    errno = EIO;
    Check(false, f.name, "read");
  }
  // Record by record: a new one from memory, an unchanged one from the disk
  // (consecutive ones in one read), one past the kept bytes as zeros.
  uint64_t index = offset / record_length;
  const uint64_t end = (offset + n) / record_length;
  while (index < end) {
    uint8_t* out = buf + (index * record_length - offset);
    uint64_t run_end = 0;
    if (const uint8_t* rec = FindRecord(*p, index, &run_end)) {
      const uint64_t last = std::min(end, run_end);
      std::memcpy(out, rec, size_t(last - index) * record_length);
      index = last;
      continue;
    }
    if ((index + 1) * record_length > p->kept) {
      std::memset(out, 0, record_length);
      ++index;
      continue;
    }
    uint64_t last = index + 1;
    const uint64_t stop = std::min(end, NextRecord(*p, index));
    while (last < stop && (last + 1) * record_length <= p->kept) ++last;
    Check(host::FileReadAt(f, index * record_length, out, size_t(last - index) * record_length),
          f.name, "read");
    index = last;
  }
}

void DataWrite(ActionState& a, const host::File& f, size_t record_length, uint64_t offset,
               const uint8_t* buf, size_t n) {
  if (a.depth == 0) {
    Check(host::FileWriteAt(f, offset, buf, n), f.name, "write");
    return;
  }
  if (offset % record_length != 0 || n % record_length != 0) {
    host::Fatal("a write of part of a record of " + f.name);
  }
  PendingFile& p = Touch(a, f, record_length);
  if (n > 0) PutRecords(p, offset / record_length, buf, n / record_length);
  p.length = std::max(p.length, offset + n);
}

void DataTruncate(ActionState& a, const host::File& f, size_t record_length, uint64_t length) {
  if (a.depth == 0) {
    TruncateChecked(f, length);
    return;
  }
  PendingFile& p = Touch(a, f, record_length);
  CutRecords(p, (length + record_length - 1) / record_length);
  p.kept = std::min(p.kept, length);
  p.length = length;
}

bool DataExists(ActionState& a, const std::string& name) {
  if (a.depth > 0) {
    if (PendingFile* p = Find(a, name)) return !p->removed;
    if (RenamedAway(a, name)) return false;
  }
  return host::FileExists(name);
}

void DataRename(ActionState& a, const std::string& from, const std::string& to,
                size_t record_length) {
  if (a.depth == 0) {
    Check(host::FileRename(from, to), from + " to " + to, "rename");
    return;
  }
  if (DataExists(a, to) || host::FileExists(to)) {
    host::Fatal("cannot rename " + from + ": " + to + " exists");
  }
  PendingFile* p = Find(a, from);
  if (!p || p->removed) {
    if (p || RenamedAway(a, from) || !host::FileExists(from)) {
      errno = ENOENT;
      Check(false, from + " to " + to, "rename");
    }
    host::File f;
    OpenChecked(f, from, host::OpenMode::kReadOnly);
    p = &AddFromDisk(a, from, record_length, SizeChecked(f));
    host::FileClose(f);
  }
  a.by_name.erase(p->name);
  a.by_name[to] = size_t(p - a.files.data());
  p->name = to;
}

void DataRemove(ActionState& a, const std::string& name, size_t record_length) {
  if (a.depth == 0) {
    Check(host::FileRemove(name), name, "delete");
    return;
  }
  PendingFile* p = Find(a, name);
  if (!p) {
    if (RenamedAway(a, name) || !host::FileExists(name)) return;
    host::File f;
    OpenChecked(f, name, host::OpenMode::kReadOnly);
    p = &AddFromDisk(a, name, record_length, SizeChecked(f));
    host::FileClose(f);
  }
  if (p->disk_name.empty()) {
    Forget(a, p);  // made by the action: nothing of it reaches the disk
    return;
  }
  p->removed = true;
  DropRecords(*p);
}

// ---------------------------------------------------------------------------
// The commit.

uint64_t PendingBytes(const ActionState& a) {
  uint64_t bytes = 0;
  // Each new record is held here; its commit adds its before-image and the
  // journal's copy of that.
  for (const PendingFile& p : a.files)
    bytes += p.record_count * p.record_length * 3 + p.records.size() * 64;
  return bytes;
}

void CommitPending(ActionState& a, bool last) {
  std::vector<Step> steps;
  // Removals first, then the renames, then the contents under their new names.
  for (const PendingFile& p : a.files) {
    if (p.removed) steps.push_back(RemovedStep(p));
  }
  for (const PendingFile& p : a.files) {
    if (!p.removed && !p.disk_name.empty() && p.disk_name != p.name) {
      Step st;
      st.kind = kRenamed;
      st.name = p.disk_name;
      st.to = p.name;
      const host::NameInfo info = host::LookAtName(p.disk_name);
      st.device = info.device;
      st.inode = info.inode;
      steps.push_back(std::move(st));
    }
  }
  for (const PendingFile& p : a.files) {
    if (p.removed) continue;
    Step st = ContentStep(p);
    if (st.existed && st.before.empty() && st.writes.empty() && st.new_length == st.old_length)
      continue;
    steps.push_back(std::move(st));
  }
  // The content steps write from the pending records: they are forgotten
  // once the steps have run.
  auto forget_pending = [&a] {
    a.files.clear();
    a.by_name.clear();
    a.by_disk_name.clear();
  };
  if (steps.empty()) {
    forget_pending();
    if (last && a.journal_length > 0) {
      // The segments committed along the way are the whole action now.
      Check(host::FileRemove(kJournalName), kJournalName, "delete");
      SyncDirectoryChecked();
      a.journal_length = 0;
    }
    return;
  }

  const std::vector<uint8_t> segment = EncodeSegment(steps);
  host::File j;
  OpenChecked(j, kJournalName,
              a.journal_length > 0 ? host::OpenMode::kExisting : host::OpenMode::kCreateEmpty);
  Check(host::FileWriteAt(j, a.journal_length, segment.data(), segment.size()), kJournalName,
        "write");
  Check(host::FileSync(j), kJournalName, "flush");
  host::FileClose(j);
  if (a.journal_length == 0) SyncDirectoryChecked();
  a.journal_length += segment.size();

  // The removals and renames reach the disk before any content under the
  // new names: a content step is undone under its file's new name, so a
  // power loss must not keep new contents under an old name.
  bool names_flushed = true;
  std::vector<std::string> written;
  for (const Step& st : steps) {
    if (st.kind == kContent && !names_flushed) {
      SyncDirectoryChecked();
      names_flushed = true;
    }
    Apply(st);
    if (st.kind != kContent) names_flushed = false;
    if (st.kind == kContent) written.push_back(st.name);
  }
  steps.clear();
  forget_pending();
  // Every file written, then one flush for all of them (and the entries of
  // the files the change made), before the journal may go.
  if (!written.empty() && !host::SyncDataFiles(written)) {
    host::FatalFileError(written.size() == 1 ? written[0] : "the changed files", "flush", errno);
  }
  // The files the change made need no flush of their names of their own: until
  // the journal's removal is flushed with them, it removes them again.
  if (!last) return;  // the journal stays until the action's last commit

  Check(host::FileRemove(kJournalName), kJournalName, "delete");
  SyncDirectoryChecked();
  a.journal_length = 0;
}

// ---------------------------------------------------------------------------
// Recovery at start-up.

std::string Recovery::Line() const {
  if (rolled_back) return "An interrupted change was undone: the files are as they were before it.";
  if (!set_aside_as.empty()) {
    return "Interrupted change does not belong to these files: set aside as " + set_aside_as + ".";
  }
  if (restored_stock_file)
    return "TAVREL.XXX, the complete copy of the stock file, became TAVREL.DAT.";
  if (discarded_journal) return "An interrupted change had changed no file yet; nothing was lost.";
  if (!removed_copies.empty()) {
    std::string names;
    for (const auto& n : removed_copies) names += (names.empty() ? "" : " and ") + n;
    return "The unfinished copy " + names + " of an interrupted run was removed.";
  }
  return {};
}

Recovery RecoverInterruptedAction() {
  Recovery result;
  // What is not an ordinary file under one of these names is no journal and
  // no copy of ours: it is named and left alone (nothing is read or written
  // through a link, nothing waits on a pipe, a directory is not removed).
  const host::NameKind journal_kind = host::KindOfName(kJournalName);
  if (journal_kind != host::NameKind::kMissing && journal_kind != host::NameKind::kOrdinaryFile) {
    result.left_alone.push_back(std::string(kJournalName) + " " + host::NameKindText(journal_kind));
    result.journal_unusable = true;
  }
  if (journal_kind == host::NameKind::kOrdinaryFile) {
    host::File j;
    OpenChecked(j, kJournalName, host::OpenMode::kReadOnly);
    std::vector<uint8_t> bytes(size_t(SizeChecked(j)));
    ReadRunChecked(j, 0, bytes.data(), bytes.size());
    host::FileClose(j);
    // Each complete segment was on disk before the first change it
    // describes; an incomplete last one changed nothing yet.
    std::vector<Step> steps;
    for (size_t at = 0, next = 0; DecodeSegment(bytes, at, steps, next); at = next) {
    }
    // A complete journal of the earlier format begins and ends with its magic
    // (an unfinished one changed nothing yet and goes like any other).
    const bool old_format = bytes.size() >= 2 * sizeof kOldMagic &&
                            std::memcmp(bytes.data(), kOldMagic, sizeof kOldMagic) == 0 &&
                            std::memcmp(bytes.data() + bytes.size() - sizeof kOldMagic, kOldMagic,
                                        sizeof kOldMagic) == 0;
    if (old_format || (!steps.empty() && !BelongsToTheseFiles(steps))) {
      result.set_aside_as = SetJournalAside();
    } else if (!steps.empty()) {
      // Every change the journal may have seen is put back, the last first.
      for (auto it = steps.rbegin(); it != steps.rend(); ++it) Undo(*it);
      SyncDirectoryChecked();
      result.rolled_back = true;
      Check(host::FileRemove(kJournalName), kJournalName, "delete");
      SyncDirectoryChecked();
    } else {
      result.discarded_journal = true;
      Check(host::FileRemove(kJournalName), kJournalName, "delete");
      SyncDirectoryChecked();
    }
  }

  // The rebuilds write a copy whole and rename it over the real file, so a
  // copy left behind was never the only one; but should the real stock file
  // be missing, its copy is all there is.
  const char* kStockName = "TAVREL.DAT";
  const char* kStockCopy = "TAVREL.XXX";
  const char* kLogCopy = "TEMP.XXX";
  if (host::KindOfName(kStockCopy) == host::NameKind::kOrdinaryFile &&
      !host::FileExists(kStockName)) {
    Check(host::FileRename(kStockCopy, kStockName), std::string(kStockCopy) + " to " + kStockName,
          "rename");
    result.restored_stock_file = true;
  }
  for (const char* copy : {kLogCopy, kStockCopy}) {
    // A link under the name goes like a copy (the link, never what it names).
    if (const host::NameKind kind = host::KindOfName(copy); kind == host::NameKind::kDirectory) {
      result.left_alone.push_back(std::string(copy) + " " + host::NameKindText(kind));
    } else if (kind != host::NameKind::kMissing) {
      Check(host::FileRemove(copy), copy, "delete");
      result.removed_copies.push_back(copy);
    }
  }
  if (result.restored_stock_file || !result.removed_copies.empty()) SyncDirectoryChecked();
  return result;
}

}  // namespace store
