#include "host/parallel.h"

#include <unistd.h>

namespace host {
namespace {

size_t g_most_helpers = ~size_t(0);

}  // namespace

size_t HelperCount(size_t items, size_t items_per_helper, size_t most) {
  const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
  const size_t others = online > 1 ? size_t(online) - 1 : 0;  // beside the calling thread
  return std::min({items / std::max<size_t>(items_per_helper, 1), others, most, g_most_helpers});
}

void LimitHelpers(size_t most) {
  g_most_helpers = most;
}

}  // namespace host
