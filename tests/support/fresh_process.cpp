#include "tests/support/fresh_process.h"

#include <gtest/gtest.h>

#include <atomic>

#include "core/data/services/record_families.h"

namespace brunvel::testing {
namespace {

std::atomic<int> theTestsStarted{0};

class TestStartCounter : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo& /*test*/) override { ++theTestsStarted; }
};

class TestRecordsFresh : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo& /*test*/) override {
    RecordFamiliesReset(kFitJob | kDcdtJob | kWdaJob | kQuorbinJob | kDeconvolutionJob);
  }
};

}  // namespace

void TestRecordsFreshInstall() {
  ::testing::UnitTest::GetInstance()->listeners().Append(new TestRecordsFresh);
}

void TestStartCountInstall() {
  ::testing::UnitTest::GetInstance()->listeners().Append(new TestStartCounter);
}

bool OtherTestsRanInThisProcess() { return theTestsStarted.load() > 1; }

}  // namespace brunvel::testing
