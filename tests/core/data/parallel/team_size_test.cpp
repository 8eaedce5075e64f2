// The team a parallel region of the core asks for: the calling thread alone
// inside an active region, the runtime's count unless the start-up asked for
// the free processors, and then never more than those.
#include "core/data/parallel/team_size.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <cstdlib>

namespace brunvel {
namespace {

TEST(TeamSize, RuntimeCountOrFreeProcessorsOutsideAParallelRegionOneInside) {
  const int before = omp_get_max_threads();
  omp_set_num_threads(3);
  unsetenv(kFreeProcessorTeams);
  EXPECT_EQ(TeamSize(), 3);

  setenv(kFreeProcessorTeams, "1", 1);
  const int32_t free = FreeProcessors();
  EXPECT_GE(free, 1);
  EXPECT_LE(free, omp_get_num_procs());
  const int32_t team = TeamSize();
  EXPECT_GE(team, 1);
  EXPECT_LE(team, 3);

  int32_t granted = 0, inside = 0;
#pragma omp parallel num_threads(2)
  {
#pragma omp master
    {
      granted = omp_get_num_threads();
      inside = TeamSize();
    }
  }
  EXPECT_EQ(granted, 2);
  EXPECT_EQ(inside, 1);
  unsetenv(kFreeProcessorTeams);
  omp_set_num_threads(before);
}

}  // namespace
}  // namespace brunvel
