// tavrel_floor: the least work a run of the program over a portfolio has to
// do, for timing beside it (bench/floor.sh). It reads the files the run reads,
// each whole in blocks of 1 MiB, writes as many bytes as the run's report
// holds, and for a deletion rewrites each file the run changed once, at its
// new length, with one flush of the file system at the end. Nothing is
// decoded or formatted. Only C library calls, so that it starts as a C
// program starts.
//
//   tavrel_floor DIR MODE [-w FILE BYTES] [-u FILE BYTES]... [-d FILE]...
//
// MODE: which files are read. "stock" the stock file TAVREL.DAT; "first" the
// stock file and the log file of its first security; "all" the stock file
// and the log file of every security in it; "report FILE" the stock file and
// FILE (a report a viewer reads). -w writes BYTES bytes to a new FILE; -u
// rewrites FILE (read before) at BYTES bytes; -d deletes FILE. Exit status 0,
// or 1 when a file cannot be read or written (the message says which).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr size_t kBlock = 1 << 20;
constexpr size_t kStockSize = 135;
constexpr size_t kSymbolAt = 25, kSymbolWidth = 8;
char g_block[kBlock];

int Fail(const char* what, const char* name) {
  std::fprintf(stderr, "tavrel_floor: cannot %s %s\n", what, name);
  return 1;
}

// Reads the file whole in 1 MiB blocks; keeps its first block's bytes (up to
// keep_max) in keep when keep is given. False when it cannot be opened.
bool ReadWhole(int dir, const char* name, char* keep = nullptr, size_t keep_max = 0,
               size_t* kept = nullptr) {
  const int fd = openat(dir, name, O_RDONLY);
  if (fd < 0) return false;
  size_t total = 0;
  for (;;) {
    const ssize_t n = read(fd, g_block, kBlock);
    if (n <= 0) break;
    if (keep != nullptr && total < keep_max) {
      const size_t take = size_t(n) < keep_max - total ? size_t(n) : keep_max - total;
      std::memcpy(keep + total, g_block, take);
    }
    total += size_t(n);
  }
  close(fd);
  if (kept != nullptr) *kept = total < keep_max ? total : keep_max;
  return true;
}

bool WriteBytes(int dir, const char* name, long long bytes) {
  const int fd = openat(dir, name, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  while (bytes > 0) {
    const size_t n = bytes < (long long)kBlock ? size_t(bytes) : kBlock;
    if (write(fd, g_block, n) != ssize_t(n)) {
      close(fd);
      return false;
    }
    bytes -= (long long)n;
  }
  return close(fd) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr,
                 "usage: %s DIR stock|first|all|report FILE [-w|-u FILE BYTES]... [-d FILE]...\n",
                 argv[0]);
    return 2;
  }
  const int dir = open(argv[1], O_RDONLY | O_DIRECTORY);
  if (dir < 0) return Fail("open the directory", argv[1]);
  const char* mode = argv[2];
  int arg = 3;

  // The stock file, kept whole: the log file names come from it.
  static char stock[32767 * kStockSize];
  size_t stock_bytes = 0;
  if (!ReadWhole(dir, "TAVREL.DAT", stock, sizeof stock, &stock_bytes))
    return Fail("read", "TAVREL.DAT");
  size_t securities = 0;
  if (std::strcmp(mode, "first") == 0) securities = stock_bytes >= kStockSize ? 1 : 0;
  if (std::strcmp(mode, "all") == 0) securities = stock_bytes / kStockSize;
  for (size_t s = 0; s < securities; ++s) {
    const char* symbol = stock + s * kStockSize + kSymbolAt;
    size_t width = kSymbolWidth;
    while (width > 0 && symbol[width - 1] == ' ') --width;
    char name[kSymbolWidth + 8];
    std::memcpy(name, symbol, width);
    std::memcpy(name + width, ".LOG", 5);
    if (!ReadWhole(dir, name)) return Fail("read", name);
  }
  if (std::strcmp(mode, "report") == 0) {
    if (arg >= argc || !ReadWhole(dir, argv[arg]))
      return Fail("read", arg < argc ? argv[arg] : "?");
    ++arg;
  }

  bool rewrote = false;
  for (; arg < argc; ++arg) {
    const char* opt = argv[arg];
    if (std::strcmp(opt, "-d") == 0 && arg + 1 < argc) {
      if (unlinkat(dir, argv[++arg], 0) != 0) return Fail("delete", argv[arg]);
      rewrote = true;
    } else if ((std::strcmp(opt, "-w") == 0 || std::strcmp(opt, "-u") == 0) && arg + 2 < argc) {
      const char* name = argv[arg + 1];
      if (!WriteBytes(dir, name, std::atoll(argv[arg + 2]))) return Fail("write", name);
      rewrote = rewrote || opt[1] == 'u';
      arg += 2;
    } else {
      std::fprintf(stderr, "tavrel_floor: unknown argument %s\n", opt);
      return 2;
    }
  }
  if (rewrote && syncfs(dir) != 0) return Fail("flush", argv[1]);
  close(dir);
  return 0;
}
