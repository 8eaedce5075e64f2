// Test main of the core and services tests: per-user folders inside the build tree.
#include <gtest/gtest.h>

#include "tests/support/fresh_process.h"
#include "tests/support/test_home.h"

int main(int argc, char** argv) {
  brunvel::testing::TestHomeUse();
  ::testing::InitGoogleTest(&argc, argv);
  brunvel::testing::TestStartCountInstall();
  brunvel::testing::TestRecordsFreshInstall();
  return RUN_ALL_TESTS();
}
