// The developer self-tests that the main window runs itself (tests 4 to 6 of
// the developer test selection): formatted reading of large reals, the
// open-file dialog with the scan-file filter, and the message box with
// choices laid out as the dc/dt screen's multi-speed question.
#pragma once

namespace brunvel {

// Runs test 4, 5 or 6 once on the interface thread; false for any other number.
bool DeveloperTestRun(int test);

}  // namespace brunvel
