// Some tests check what a fresh process holds: memory not yet touched, the
// core's records at their initial values. Such a test says so in its name
// (...InAFreshProcess) and holds only as the first test of its process. ctest
// runs every test alone, so there it always runs; a run of a whole test
// executable (by hand, or shuffled) skips it unless it happens to come first.
//
//   TEST(Records, StartEmptyInAFreshProcess) {
//     if (OtherTestsRanInThisProcess()) GTEST_SKIP() << kFreshProcessOnly;
//     ...
#pragma once

namespace brunvel::testing {

inline constexpr const char* kFreshProcessOnly =
    "checks a fresh process: other tests ran before it here (ctest runs it alone)";

// Counts the tests started in this process; the test main installs it.
void TestStartCountInstall();

// Puts every record family of the core back to its initial value before each
// test, and clears the stop word and the allocation failures, as a job's start
// does: a test starts from the records
// of a fresh process whatever ran before it, so the tests pass in any order.
// The test main of the core and services tests installs it.
void TestRecordsFreshInstall();

// True when a test other than the running one started earlier in this process.
bool OtherTestsRanInThisProcess();

}  // namespace brunvel::testing
