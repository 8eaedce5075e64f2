// How a test process starts: its per-user folders in the build tree, so that
// no test reads or writes the real user's configuration, and its priority.
#pragma once

namespace brunvel::testing {

// Sets HOME, XDG_CONFIG_HOME and XDG_RUNTIME_DIR below the test home folder of
// the build (created, the runtime folder with mode 0700). Without a TMPDIR
// of the caller's, the tests' temporary folders go to the memory file system
// (/dev/shm) where there is one: the profile's writes flush to the disk every
// time, which on a busy disk costs a window test seconds.
void TestHomeUse();

// Puts the calling thread, and every thread it starts later, at the lowest
// priority. The program's computations run there so that they give way to
// the interface; a test process that runs there too keeps its computations
// from giving way to the other tests running beside it. Called first thing
// in main.
void TestPriorityLower();

}  // namespace brunvel::testing
