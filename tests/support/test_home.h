// Points the per-user folders of a test process into the build tree, so that no
// test reads or writes the real user's configuration.
#pragma once

namespace brunvel::testing {

// Sets HOME, XDG_CONFIG_HOME and XDG_RUNTIME_DIR below the test home folder of
// the build (created, the runtime folder with mode 0700); the configuration
// folder is the process's own, removed when it ends. Without a TMPDIR
// of the caller's, the tests' temporary folders go to the memory file system
// (/dev/shm) where there is one: the profile's writes flush to the disk every
// time, which on a busy disk costs a window test seconds.
void TestHomeUse();

}  // namespace brunvel::testing
