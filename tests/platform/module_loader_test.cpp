// Modules loaded at first use: found, or a message that names what is missing.
#include "platform/module_loader.h"

#include <gtest/gtest.h>

#include <string>

namespace brunvel {
namespace {

TEST(ModuleLoader, FindsAModuleEntryOrSaysWhichModuleOrEntryIsMissing) {
  std::string error;
  EXPECT_NE(ModuleEntry("brunvel_network_module", "BrunvelHttpsFetcherCreate", error), nullptr) << error;

  EXPECT_EQ(ModuleEntry("brunvel_absent_module", "BrunvelHttpsFetcherCreate", error), nullptr);
  EXPECT_EQ(error.rfind("the module libbrunvel_absent_module.so could not be loaded (", 0), 0u) << error;

  EXPECT_EQ(ModuleEntry("brunvel_network_module", "BrunvelAbsentEntry", error), nullptr);
  EXPECT_EQ(error, "the module libbrunvel_network_module.so has no entry BrunvelAbsentEntry");
}

}  // namespace
}  // namespace brunvel
