// The per-user folders of a test process, inside the build tree.
#include "tests/support/test_home.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace brunvel::testing {

void TestHomeUse() {
  const std::filesystem::path home = BRUNVEL_TEST_HOME;
  const std::filesystem::path config = home / "config";
  const std::filesystem::path runtime = home / "runtime";
  std::filesystem::create_directories(config);
  std::filesystem::create_directories(runtime);
  ::chmod(runtime.c_str(), 0700);
  ::setenv("HOME", home.c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  const char* memory = "/dev/shm";
  if (std::getenv("TMPDIR") == nullptr && ::access(memory, W_OK | X_OK) == 0) ::setenv("TMPDIR", memory, 1);
}

}  // namespace brunvel::testing
