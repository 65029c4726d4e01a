// TAVREL's entry point.
#include <cstdio>

#include "shell/program.h"

int main() {
  std::fputs("TAVREL: the program is not ready yet; only its data store and formatting are built.\n",
             stderr);
  return 1;
}
