// The crew that syncs a batch of minimum files beside the committing thread:
// every item of a round is done once and before the round returns, whatever
// the crew's size, round after round on the same threads.
#include "core/fit/report/sync_crew.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <functional>
#include <thread>
#include <vector>

namespace brunvel {
namespace {

TEST(SyncCrew, EveryItemOfEveryRoundIsDoneOnceBeforeTheRoundReturns) {
  SyncCrew crew;
  for (const size_t helpers : {0u, 7u, 3u, 7u, 1u}) {
    constexpr size_t kItems = 200;
    std::vector<std::atomic<int>> done(kItems);
    std::atomic<size_t> next = 0;
    const std::function<void()> work = [&] {
      for (size_t k = next++; k < kItems; k = next++) {
        std::this_thread::yield();  // room for the helpers to take their share
        done[k].fetch_add(1);
      }
    };
    crew.run(helpers, work);
    for (size_t k = 0; k < kItems; ++k) ASSERT_EQ(done[k].load(), 1) << "item " << k << ", helpers " << helpers;
  }
}

}  // namespace
}  // namespace brunvel
