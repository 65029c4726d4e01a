// Running a command of the command line in the test process: its stdout and
// stderr caught in temporary files and read back as text.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "shell/command_line.h"

namespace testing_support {

struct CommandRun {
  int status = -1;
  std::string out;
  std::string err;
};

inline std::string ReadStream(std::FILE* f) {
  std::string text;
  std::rewind(f);
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  std::fclose(f);
  return text;
}

inline CommandRun RunCommandIn(shell::CommandFunction command,
                               const std::vector<std::string>& args) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  CommandRun r;
  r.status = command(args, out, err);
  std::fflush(out);
  r.out = ReadStream(out);
  r.err = ReadStream(err);
  return r;
}

}  // namespace testing_support
