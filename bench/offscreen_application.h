// One offscreen Qt application for a benchmark process that builds or paints
// windows.
#pragma once

#include <QApplication>

namespace brunvel::bench {

// Made at the first call and never destroyed: it would go after the static
// data the windows' libraries still hold at exit.
QApplication& OffscreenApplication();

}  // namespace brunvel::bench
