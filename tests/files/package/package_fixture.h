// What the package tests share: a sender's and a receiver's folders in a
// fresh test folder, a scripted person at the screen, a small model, and
// the archive reader of the test support.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files/package/package_export.h"
#include "tests/support/files/zip_archive_build.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/temp_dir.h"

namespace brunvel::testing {

void FilePut(const std::filesystem::path& path, const std::string& bytes);
std::string FileGet(const std::filesystem::path& path);
// Every regular file below folder, as paths relative to it.
std::vector<std::string> FilesBelow(const std::filesystem::path& folder);

// The writer's options with the session files checked.
inline PackageOptions Sessions() {
  PackageOptions options;
  options.sessionFiles = true;
  return options;
}

// A two-species dimer model that the model file writer accepts.
ModelRecord DimerModel(const std::string& name);

class PackageTest : public ::testing::Test {
 protected:
  // userDataDir <side>/user, currentDataDir <side>/user/Data, modelDir
  // <side>/models and a preferences file in <side>/config, all created.
  PackagePlaces Places(const std::string& side) const;

  TempDir temp_;
  ScriptedAnswerer answerer_;
  ScopedCorePrompt prompts_{answerer_};
};

}  // namespace brunvel::testing
