/*
 * Checks that only the first two characters of the command line decide: /Debug more asks for
 * progress boxes, while a leading space prevents it.
 */
#include "config/startup_checks.h"

#include <gtest/gtest.h>

namespace {

TEST(StartupChecks, OnlyASlashAndDAtTheStartAskForProgressBoxes) {
  struct Case {
    const char* line;
    bool asks;
  };
  const Case cases[] = {{"/d", true},   {"/D", true},   {"/Debug more", true}, {"-D", false},
                        {"/X", false},  {"", false},    {"/", false},          {" /D", false}};
  for (const Case& c : cases) EXPECT_EQ(brunvel::StartupProgressRequested(c.line), c.asks) << c.line;
}

}  // namespace
