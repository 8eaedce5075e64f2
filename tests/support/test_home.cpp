// The per-user folders of a test process, inside the build tree.
#include "tests/support/test_home.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace brunvel::testing {

namespace {

std::filesystem::path& ProcessConfigFolder() {
  static std::filesystem::path folder;
  return folder;
}

void ProcessConfigFolderRemove() {
  std::error_code ignored;
  std::filesystem::remove_all(ProcessConfigFolder(), ignored);
}

// A configuration folder of this process's own: test processes run side by
// side, and one that rewrites the shared profile (a setting, a last-used
// folder) would change what another reads between its write and its use.
// A child process the test starts inherits it, and so shares its profile.
std::filesystem::path ProcessConfigFolderMake(const std::filesystem::path& parent) {
  std::string pattern = (parent / "config-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) return parent / "config";
  ProcessConfigFolder() = pattern;
  std::atexit(ProcessConfigFolderRemove);
  return pattern;
}

}  // namespace

void TestHomeUse() {
  const std::filesystem::path home = BRUNVEL_TEST_HOME;
  const std::filesystem::path runtime = home / "runtime";
  std::filesystem::create_directories(home);
  std::filesystem::create_directories(runtime);
  ::chmod(runtime.c_str(), 0700);
  const std::filesystem::path config = ProcessConfigFolderMake(home);
  std::filesystem::create_directories(config);
  ::setenv("HOME", home.c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  const char* memory = "/dev/shm";
  if (std::getenv("TMPDIR") == nullptr && ::access(memory, W_OK | X_OK) == 0) ::setenv("TMPDIR", memory, 1);
}

}  // namespace brunvel::testing
