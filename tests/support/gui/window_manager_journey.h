// The journeys that run under a real window manager (their suites named
// ...WindowManagerJourney): a journey whose input goes through the X server
// (tests/support/gui/window_system_user.h). Started by hand without one, it
// skips itself.
#pragma once

#include "tests/support/gui/journey.h"
#include "tests/support/gui/window_system_user.h"

namespace brunvel::testing {

// Base: the journey kit the journey uses (JourneyTest, or one of its roads
// such as FitJourneyTest).
template <class Base>
class UnderWindowManager : public Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    if (!UnderWindowSystem())
      GTEST_SKIP() << "runs on an X server with a window manager: "
                      "tests/support/window_system/run_under_window_manager 1920x1080 <test program>";
  }
};

using WindowManagerJourneyTest = UnderWindowManager<JourneyTest>;

}  // namespace brunvel::testing
