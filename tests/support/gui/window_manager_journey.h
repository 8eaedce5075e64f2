// The journeys that run under a real window manager (their suites named
// ...WindowManagerJourney): a journey whose input goes through the X server
// (tests/support/gui/window_system_user.h). Started by hand without one, it
// skips itself.
#pragma once

#include "tests/support/gui/journey.h"
#include "tests/support/gui/window_system_user.h"

namespace brunvel::testing {

class WindowManagerJourneyTest : public JourneyTest {
 protected:
  void SetUp() override {
    JourneyTest::SetUp();
    if (!UnderWindowSystem())
      GTEST_SKIP() << "runs on an X server with a window manager: "
                      "tests/support/window_system/run_under_window_manager 1920x1080 <test program>";
  }
};

}  // namespace brunvel::testing
