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

bool ElsewhereThanHere(cpu_set_t& set) {
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) != 0) return false;
  const int here = ::sched_getcpu();
  if (here < 0 || here >= CPU_SETSIZE || !CPU_ISSET(here, &set) || CPU_COUNT(&set) < 2)
    return false;
  CPU_CLR(here, &set);
  return true;
}

void StartElsewhere(pthread_attr_t& attr) {
  cpu_set_t set;
  if (ElsewhereThanHere(set)) pthread_attr_setaffinity_np(&attr, sizeof set, &set);
}

}  // namespace host
