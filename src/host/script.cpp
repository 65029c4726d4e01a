#include "host/script.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "host/cp437.h"
#include "host/fatal.h"
#include "host/signals.h"

namespace host {
namespace {

struct KeyName {
  const char* name;
  Key key;
};

constexpr KeyName kKeyNames[] = {
    {"ENTER", {13, 28}},      {"ESC", {27, 1}},         {"TAB", {9, 15}},
    {"BKSP", {8, 14}},        {"SPACE", {32, 57}},      {"UP", {0, kScanUp}},
    {"DOWN", {0, kScanDown}}, {"LEFT", {0, kScanLeft}}, {"RIGHT", {0, kScanRight}},
    {"HOME", {0, kScanHome}}, {"END", {0, kScanEnd}},   {"PGUP", {0, kScanPgUp}},
    {"PGDN", {0, kScanPgDn}}, {"INS", {0, kScanIns}},   {"DEL", {0, kScanDel}},
};

constexpr int kMaxRepeat = 10000;

bool SameWord(std::string_view word, const char* name) {
  if (word.size() != std::strlen(name)) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    char c = word[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != name[i]) return false;
  }
  return true;
}

// A typed character gives the key the keyboard gives for it, so that a
// quoted space or tab is the same key as SPACE or TAB.
Key KeyForCharacter(unsigned char ch) {
  switch (ch) {
    case 8:
      return {8, 14};
    case 9:
      return {9, 15};
    case 13:
      return {13, 28};
    case 27:
      return {27, 1};
    case 32:
      return {32, 57};
    default:
      return {ch, 0};
  }
}

// One UTF-8 character from text at i (i moves past it); false when the bytes
// are not UTF-8.
bool NextCharacter(std::string_view text, size_t& i, char32_t& u) {
  unsigned char b = static_cast<unsigned char>(text[i]);
  int extra;
  if (b < 0x80) {
    u = b;
    extra = 0;
  } else if ((b & 0xE0) == 0xC0) {
    u = b & 0x1F;
    extra = 1;
  } else if ((b & 0xF0) == 0xE0) {
    u = b & 0x0F;
    extra = 2;
  } else if ((b & 0xF8) == 0xF0) {
    u = b & 0x07;
    extra = 3;
  } else {
    return false;
  }
  ++i;
  for (int k = 0; k < extra; ++k, ++i) {
    if (i >= text.size()) return false;
    unsigned char c = static_cast<unsigned char>(text[i]);
    if ((c & 0xC0) != 0x80) return false;
    u = (u << 6) | (c & 0x3F);
  }
  return true;
}

std::string LineError(int line, const std::string& what) {
  return "line " + std::to_string(line) + ": " + what;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

}  // namespace

namespace {

// Quoted text from the opening quote at i: each character one key, up to
// the closing quote on the same line (i then after it).
bool ParseQuoted(std::string_view text, size_t& i, int line, std::vector<Key>& item,
                 std::string& error) {
  ++i;
  while (i < text.size() && text[i] != '\n') {
    if (text[i] == '"') {
      ++i;
      return true;
    }
    // A backslash escapes only a quote or a backslash; elsewhere it is
    // typed as it stands, so that C:\REPORT.RPT needs no doubling.
    if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == '"' || text[i + 1] == '\\')) {
      ++i;
    }
    char32_t u;
    if (!NextCharacter(text, i, u)) {
      error = LineError(line, "the text is not UTF-8");
      return false;
    }
    // ASCII as it stands (a tab is TAB); other characters by their byte
    // in the upper half (the symbols of the control range are not typed).
    unsigned char ch = static_cast<unsigned char>(u);
    if (u == 0 || (u >= 0x80 && (!UnicodeToCp437(u, ch) || ch < 0x80))) {
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(u));
      error = LineError(line, std::string("the character ") + code +
                                  " cannot be typed (it is not in code page 437)");
      return false;
    }
    item.push_back(KeyForCharacter(ch));
  }
  error = LineError(line, "the quoted text has no closing quote");
  return false;
}

// A key name at i, in any case (i then after it).
bool ParseKeyName(std::string_view text, size_t& i, int line, std::vector<Key>& item,
                  std::string& error) {
  const size_t start = i;
  while (i < text.size() && !IsBlank(text[i]) && text[i] != '*' && text[i] != '"' &&
         text[i] != '#') {
    ++i;
  }
  std::string_view word = text.substr(start, i - start);
  if (word.empty()) {
    error = LineError(line, "a repeat \"*\" must follow a key");
    return false;
  }
  const KeyName* found = nullptr;
  for (const KeyName& k : kKeyNames) {
    if (SameWord(word, k.name)) found = &k;
  }
  if (!found) {
    error = LineError(line, "unknown key name \"" + std::string(word) + "\" (type text in quotes)");
    return false;
  }
  item.push_back(found->key);
  return true;
}

// A repeat "*N" after a key or a text at i, if there is one (1 when not).
bool ParseRepeat(std::string_view text, size_t& i, int line, int& repeat, std::string& error) {
  repeat = 1;
  if (i >= text.size() || text[i] != '*') return true;
  ++i;
  const size_t start = i;
  long n = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9' && n <= kMaxRepeat) {
    n = n * 10 + (text[i] - '0');
    ++i;
  }
  if (i == start || n < 1 || n > kMaxRepeat) {
    error = LineError(
        line, "a repeat needs a count from 1 to " + std::to_string(kMaxRepeat) + " after \"*\"");
    return false;
  }
  repeat = static_cast<int>(n);
  return true;
}

}  // namespace

bool ParseKeyScript(std::string_view text, std::vector<Key>& keys, std::string& error) {
  std::vector<Key> out;
  int line = 1;
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '\n') {
      ++line;
      ++i;
      continue;
    }
    if (IsBlank(c)) {
      ++i;
      continue;
    }
    if (c == '#') {
      while (i < text.size() && text[i] != '\n') ++i;
      continue;
    }

    std::vector<Key> item;
    const bool parsed = c == '"' ? ParseQuoted(text, i, line, item, error)
                                 : ParseKeyName(text, i, line, item, error);
    if (!parsed) return false;
    int repeat = 1;
    if (!ParseRepeat(text, i, line, repeat, error)) return false;
    if (i < text.size() && !IsBlank(text[i]) && text[i] != '#') {
      error = LineError(line, "put a blank between two keys");
      return false;
    }
    for (int r = 0; r < repeat; ++r) out.insert(out.end(), item.begin(), item.end());
  }
  keys = std::move(out);
  return true;
}

void StartScript(Host& h, std::vector<Key> keys) {
  struct Queue {
    std::vector<Key> keys;
    size_t next = 0;
  };
  auto queue = std::make_shared<Queue>();
  queue->keys = std::move(keys);

  h.wait_key = [queue](const ScreenImage&) {
    ActOnPendingSignal();
    if (queue->next >= queue->keys.size()) {
      Shutdown(kScriptExhaustedStatus,
               "the keystroke script ran out of keys before the program ended; files closed.");
    }
    return queue->keys[queue->next++];
  };
  h.peek_key = [queue](const ScreenImage&, Key& key) {
    ActOnPendingSignal();
    if (queue->next >= queue->keys.size()) return false;
    key = queue->keys[queue->next];
    return true;
  };
  // Every key of a script was typed on purpose: none is thrown away.
  h.flush_keys = [] {};
  h.present = [](const ScreenImage&) {};
  h.beep = [] {};
  h.colour = true;
}

namespace {

struct ScreenDump {
  std::string path;
  ScreenImage last;
};

ScreenDump* dump = nullptr;

void WriteScreenDump() {
  if (!dump) return;
  std::string text = ScreenText(dump->last);
  int fd = ::open(dump->path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  bool ok = fd >= 0;
  int err = errno;
  for (size_t done = 0; ok && done < text.size();) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      err = errno;
    } else {
      done += static_cast<size_t>(n);
    }
  }
  if (fd >= 0 && ::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    std::string line =
        "TAVREL: cannot write the screen to " + dump->path + ": " + std::strerror(err) + "\n";
    ssize_t ignored = ::write(2, line.data(), line.size());
    (void)ignored;
  }
}

}  // namespace

void EnableScreenDump(Host& h, const std::string& path) {
  if (!dump) {
    dump = new ScreenDump;  // lives until the program ends
    AtShutdown(WriteScreenDump);
  }
  dump->path = path;

  auto wait_key = h.wait_key;
  auto peek_key = h.peek_key;
  auto present = h.present;
  h.wait_key = [wait_key](const ScreenImage& image) {
    dump->last = image;
    return wait_key(image);
  };
  h.peek_key = [peek_key](const ScreenImage& image, Key& key) {
    dump->last = image;
    return peek_key(image, key);
  };
  h.present = [present](const ScreenImage& image) {
    dump->last = image;
    present(image);
  };
}

std::string ScreenText(const ScreenImage& image) {
  std::string text;
  text.reserve(kRows * (kCols + 1));
  for (const auto& row : image.cells) {
    size_t start = text.size();
    for (const Cell& cell : row) text += Cp437ToUtf8(cell.ch);
    size_t end = text.size();
    while (end > start && text[end - 1] == ' ') --end;
    text.resize(end);
    text += '\n';
  }
  return text;
}

}  // namespace host
