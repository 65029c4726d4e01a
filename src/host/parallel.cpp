/*
 * Decides how many helper threads a piece of work deserves and starts them as raw pthreads. The
 * cap set by LimitHelpers bears only on HelperCount's answer; StartHelpers tries for whatever
 * count it is given. The threads it returns are joinable, so the caller must join them.
 */
#include "host/parallel.h"

#include <limits.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

namespace host {
namespace {

size_t g_most_helpers = ~size_t(0);

}  // namespace

size_t HelperCount(size_t items, size_t items_per_helper, size_t most) {
  const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
  const size_t others = online > 1 ? size_t(online) - 1 : 0;  // beside the calling thread
  // The smallest bound wins: 10 items at 4 per helper on 8 processors give min(2, 7, most, cap),
  // so at most 2; 3 items give 0.
  return std::min({items / std::max<size_t>(items_per_helper, 1), others, most, g_most_helpers});
}

void LimitHelpers(size_t most) {
  g_most_helpers = most;
}

bool ElsewhereThanHere(cpu_set_t& set) {
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) != 0) return false;
  const int here = ::sched_getcpu();
  if (here < 0 || here >= CPU_SETSIZE || !CPU_ISSET(size_t(here), &set) || CPU_COUNT(&set) < 2)
    return false;
  CPU_CLR(size_t(here), &set);
  return true;
}

std::vector<pthread_t> StartHelpers(size_t count, void* (*run)(void*),
                                    const std::function<void*(size_t)>& arg, size_t stack) {
  std::vector<pthread_t> started;
  if (count == 0) return started;
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  if (stack > 0) pthread_attr_setstacksize(&attr, std::max(stack, size_t(PTHREAD_STACK_MIN)));
  cpu_set_t elsewhere;
  if (ElsewhereThanHere(elsewhere))
    pthread_attr_setaffinity_np(&attr, sizeof elsewhere, &elsewhere);
  sigset_t all, old;
  sigfillset(&all);
  // A new thread inherits its creator's mask, so signals are blocked before the first create and
  // restored after the last.
  pthread_sigmask(SIG_BLOCK, &all, &old);
  for (size_t k = 0; k < count; ++k) {
    pthread_t helper;
    // arg(k) runs here, before the create, so it has been called even for the helper that fails to
    // start.
    if (pthread_create(&helper, &attr, run, arg(k)) != 0) break;
    started.push_back(helper);
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  pthread_attr_destroy(&attr);
  return started;
}

}  // namespace host
