// Work made ahead by a few helper threads and taken in order by the calling
// thread: a long report forms the text of each security apart from the
// others while the program's own thread writes them out one after another.
// Invariant: the calling thread takes the items in their order, each once;
// the helpers touch only the slot of the item they make (and what stays
// unchanged while the work runs), never the screen, the keyboard, the store
// or the report channel. Every helper has ended when the call returns or
// leaves by an exception.
#pragma once

#include <pthread.h>
#include <sched.h>
#include <signal.h>

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace host {

// Helpers worth starting beside the calling thread for `items` items of
// about equal work: one for every items_per_helper, at most `most`, and
// fewer than the processors.
size_t HelperCount(size_t items, size_t items_per_helper, size_t most);
// At most `most` helpers from here on (0: every piece of work is done on the
// calling thread, the way a test compares the two).
void LimitHelpers(size_t most);

// The processors the calling thread may run on, less the one it runs on now,
// for a helper about to be started: a new thread is otherwise often queued
// behind its creator and runs only once the scheduler moves it (up to a
// millisecond on this kind of machine). False, and no change, when there is
// no other.
bool ElsewhereThanHere(cpu_set_t& set);
// Starts up to `count` helper threads, helper k running run(arg(k)), each
// with every signal blocked (a signal always reaches the program's own thread
// and its ending path), on one of those processors, with `stack` bytes of
// stack (0: the default). Fewer, or none, when no more threads can be had.
std::vector<pthread_t> StartHelpers(size_t count, void* (*run)(void*),
                                    const std::function<void*(size_t)>& arg, size_t stack = 0);

// Makes item i (0 .. n - 1) into a slot with make(i, slot) on the helpers
// and hands the slot to take(i, slot) on the calling thread, in the order of
// i. prepare(i, slot), on the calling thread before the item is given out,
// puts into the slot what make needs and returns the item's weight. At most
// `ahead` items are given out but not yet taken, and their weights add up to
// at most `budget`, so the memory held stays bounded; an item heavier than
// the budget is made alone. take returns false to stop: the items made ahead
// are then dropped. Slots are reused, their room kept. make must not throw;
// it runs with every signal blocked, so a signal always reaches the calling
// thread. With no helper each item is prepared and made on the calling
// thread just before it is taken; with helpers, an item that no helper has
// begun when its turn comes is made on the calling thread as well.
template <class Slot, class Prepare, class Make, class Take>
void MakeAheadInOrder(size_t n, size_t helpers, size_t ahead, uint64_t budget, Prepare prepare,
                      Make make, Take take) {
  auto one_by_one = [&](Slot& slot) {
    for (size_t i = 0; i < n; ++i) {
      prepare(i, slot);
      make(i, slot);
      if (!take(i, slot)) return;
    }
  };
  if (helpers == 0 || n < 2) {
    Slot slot;
    one_by_one(slot);
    return;
  }
  ahead = std::max<size_t>(ahead, 1);
  std::vector<Slot> slots(ahead);
  std::vector<char> made(ahead, 0);
  std::deque<size_t> waiting;  // given out, not yet begun by a helper
  std::mutex m;
  std::condition_variable work_given, item_made;
  bool closing = false;
  size_t awaited = n;  // the item the calling thread waits for; n: none

  auto help = [&] {
    std::unique_lock<std::mutex> lock(m);
    for (;;) {
      work_given.wait(lock, [&] { return closing || !waiting.empty(); });
      if (closing) return;
      const size_t i = waiting.front();
      waiting.pop_front();
      lock.unlock();
      make(i, slots[i % ahead]);
      lock.lock();
      made[i % ahead] = 1;
      if (awaited == i) item_made.notify_one();
    }
  };

  // Ends the helpers however the calling thread leaves: the items begun are
  // finished, the rest dropped.
  struct Helpers {
    std::vector<std::thread> threads;
    std::mutex& m;
    std::condition_variable& work_given;
    bool& closing;
    ~Helpers() {
      {
        std::lock_guard<std::mutex> lock(m);
        closing = true;
      }
      work_given.notify_all();
      for (std::thread& t : threads) t.join();
    }
  } started{{}, m, work_given, closing};

  sigset_t all, old;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &old);
  cpu_set_t elsewhere;
  const bool move = ElsewhereThanHere(elsewhere);
  try {
    for (size_t k = 0; k < helpers; ++k) {
      started.threads.emplace_back(help);
      if (move) {
        pthread_setaffinity_np(started.threads.back().native_handle(), sizeof elsewhere,
                               &elsewhere);
      }
    }
  } catch (...) {
    // No more threads to be had: the ones started do the work.
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  if (started.threads.empty()) {
    one_by_one(slots[0]);
    return;
  }

  size_t given = 0;      // items given out so far
  uint64_t in_hand = 0;  // the weight of the items given out and not yet taken
  std::vector<uint64_t> weights(ahead, 0);
  bool held = false;  // item `given` is prepared, waiting for room in the budget
  for (size_t i = 0; i < n; ++i) {
    Slot& slot = slots[i % ahead];
    // Items are given out in batches, when what is in hand has fallen to
    // half, so that a helper is woken for many items rather than for each (a
    // thread's wake-up costs more than a short item). They are prepared
    // here, outside the lock: a helper only ever touches the slot of an item
    // given out.
    size_t gave = 0;
    if (given == i || given - i <= ahead / 2 || in_hand <= budget / 2) {
      while (given < n && given - i < ahead) {
        if (!held) weights[given % ahead] = prepare(given, slots[given % ahead]);
        held = false;
        const uint64_t w = weights[given % ahead];
        if (given > i && in_hand + w > budget) {
          held = true;
          break;
        }
        in_hand += w;
        {
          std::lock_guard<std::mutex> lock(m);
          waiting.push_back(given++);
        }
        ++gave;
      }
    }
    if (gave > 1) {
      work_given.notify_all();
    } else if (gave == 1) {
      work_given.notify_one();
    }
    {
      std::unique_lock<std::mutex> lock(m);
      if (!made[i % ahead] && !waiting.empty() && waiting.front() == i) {
        // No helper has begun it: made here rather than waited for.
        waiting.pop_front();
        lock.unlock();
        make(i, slot);
        lock.lock();
        made[i % ahead] = 1;
      }
      if (!made[i % ahead]) {
        awaited = i;
        item_made.wait(lock, [&] { return made[i % ahead] != 0; });
        awaited = n;
      }
      made[i % ahead] = 0;
    }
    const bool go_on = take(i, slot);
    in_hand -= weights[i % ahead];
    if (!go_on) return;
  }
}

}  // namespace host
