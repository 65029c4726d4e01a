// tavrel_generate [--realistic|--weekly] DIR SECURITIES LOGS [SEED]: writes a synthetic
// portfolio (all eight types at random, the realistic mix, or weekly payers).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "generate.h"

int main(int argc, char** argv) {
  const bool realistic = argc > 1 && std::strcmp(argv[1], "--realistic") == 0;
  const bool weekly = argc > 1 && std::strcmp(argv[1], "--weekly") == 0;
  if (realistic || weekly) {
    --argc;
    ++argv;
  }
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s [--realistic|--weekly] DIR SECURITIES LOGS_PER_SECURITY [SEED]\n",
                 argv[0]);
    return 2;
  }
  bench::PortfolioShape shape;
  shape.securities = std::atoi(argv[2]);
  shape.logs_per_security = std::atoi(argv[3]);
  if (argc > 4) shape.seed = uint32_t(std::strtoul(argv[4], nullptr, 10));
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
