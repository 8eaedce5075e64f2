// What the X server shows of a window: its pixels read back from the screen
// (the root window), not rendered again by Qt, so that a window the server
// never received a drawing for is seen as a user sees it.
#pragma once

#include <gtest/gtest.h>

class QWidget;

namespace brunvel::testing {

// The window's inside, as the X server shows it, is drawn: at most half of
// its pixels are black. Waits for the drawing; fails with the black share.
::testing::AssertionResult DrawnOnTheServer(const QWidget& window);

}  // namespace brunvel::testing
