/*
 * Hooks two listeners into googletest's event list, one counting test starts and one resetting the
 * core's records. Both act at test start, before the fixture is constructed, and do nothing until
 * installed.
 */
#include "tests/support/fresh_process.h"

#include <gtest/gtest.h>

#include <atomic>

#include "core/data/records/common_unclassified.h"
#include "core/data/services/alloc_status_check.h"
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
    // What a job's start clears besides: the stop word and the allocation failures.
    COMMON_UNCLASSIFIED::STOPWANTED = 0;
    ALLOCFAILURE_CLEAR();
  }
};

}  // namespace

// The listener list takes ownership of the object, so it is not deleted here.
void TestRecordsFreshInstall() {
  ::testing::UnitTest::GetInstance()->listeners().Append(new TestRecordsFresh);
}

void TestStartCountInstall() {
  ::testing::UnitTest::GetInstance()->listeners().Append(new TestStartCounter);
}

// The running test has already counted itself: the first test sees 1 and gets false, the second
// sees 2.
bool OtherTestsRanInThisProcess() { return theTestsStarted.load() > 1; }

}  // namespace brunvel::testing
