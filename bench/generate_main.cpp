// tavrel_generate DIR SECURITIES LOGS [SEED]: writes a synthetic portfolio.
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "generate.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s DIR SECURITIES LOGS_PER_SECURITY [SEED]\n", argv[0]);
    return 2;
  }
  bench::PortfolioShape shape;
  shape.securities = std::atoi(argv[2]);
  shape.logs_per_security = std::atoi(argv[3]);
  if (argc > 4) shape.seed = uint32_t(std::strtoul(argv[4], nullptr, 10));
  try {
    bench::GeneratePortfolio(argv[1], shape);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
