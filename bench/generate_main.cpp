// tavrel_generate [--realistic|--weekly] [--to-2072] DIR SECURITIES LOGS [SEED]: writes a
// synthetic portfolio (all eight types at random, the realistic mix, or weekly
// payers); --to-2072 spreads the dates of the first two to 11/08/2072.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "generate.h"

int main(int argc, char** argv) {
  const char* program = argv[0];
  bool realistic = false, weekly = false, to_2072 = false;
  while (argc > 1 && std::strncmp(argv[1], "--", 2) == 0) {
    if (std::strcmp(argv[1], "--realistic") == 0) {
      realistic = true;
    } else if (std::strcmp(argv[1], "--weekly") == 0) {
      weekly = true;
    } else if (std::strcmp(argv[1], "--to-2072") == 0) {
      to_2072 = true;
    } else {
      break;
    }
    --argc;
    ++argv;
  }
  if (argc < 4 || (realistic && weekly)) {
    std::fprintf(stderr,
                 "usage: %s [--realistic|--weekly] [--to-2072] DIR SECURITIES LOGS_PER_SECURITY "
                 "[SEED]\n",
                 program);
    return 2;
  }
  bench::PortfolioShape shape;
  shape.securities = std::atoi(argv[2]);
  shape.logs_per_security = std::atoi(argv[3]);
  if (argc > 4) shape.seed = uint32_t(std::strtoul(argv[4], nullptr, 10));
  if (to_2072) shape.last_year = 2072;
  try {
    if (weekly) {
      bench::GenerateWeeklyPayers(argv[1], shape);
    } else if (realistic) {
      bench::GenerateRealisticPortfolio(argv[1], shape);
    } else {
      bench::GeneratePortfolio(argv[1], shape);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
