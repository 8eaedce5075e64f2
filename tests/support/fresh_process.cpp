#include "tests/support/fresh_process.h"

#include <gtest/gtest.h>

#include <atomic>

namespace brunvel::testing {
namespace {

std::atomic<int> theTestsStarted{0};

class TestStartCounter : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo& /*test*/) override { ++theTestsStarted; }
};

}  // namespace

void TestStartCountInstall() {
  ::testing::UnitTest::GetInstance()->listeners().Append(new TestStartCounter);
}

bool OtherTestsRanInThisProcess() { return theTestsStarted.load() > 1; }

}  // namespace brunvel::testing
