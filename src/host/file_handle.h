// An open data file as the rest of the program holds it: the descriptor and
// the name it was opened under (the name of messages and of the journal).
// Plain data; the operations on it are in host/files.h.
#pragma once

#include <string>

namespace host {

struct File {
  int fd = -1;
  std::string name;
  bool IsOpen() const { return fd >= 0; }
};

}  // namespace host
