// With no equation services installed every call leaves a trace line, and an
// equation's evaluation answers Cancel so that a fit stops.
#include "core/data/services/equation_services.h"

#include <gtest/gtest.h>

#include "core/data/services/log_services.h"

namespace brunvel {
namespace {

TEST(EquationServicesTable, EmptyEntriesFailWithATraceLine) {
  // Both tables are global and are put back by hand at the end. The trace entry refers to the
  // local lines, so leaving the test early, as a failing ASSERT would, must not skip that.
  const EquationServices savedEquations = equationServices();
  const LogServices savedLog = logServices();
  equationServices() = EquationServices{};
  std::vector<std::string> lines;
  logServices().trace = [&lines](std::string_view line) { lines.emplace_back(line); };

  EqnValueRecord record;
  // Starts non-zero so that the reset to 0 by the failed evaluation shows.
  record.type = 2;
  int32_t position = 1;
  // The area is a fixed-width text without a terminating zero: the 35 characters of the message
  // are followed by 5 blanks, which is why its size is given below.
  char area[40];
  EXPECT_EQ(CoreEqnValueOf("x = 1@", 1, position, record, area, sizeof area), 2);
  EXPECT_EQ(record.type, 0);
  EXPECT_EQ(std::string(area, sizeof area), "Equation services are not installed     ");
  CoreEqnSymbolsClear();
  CoreEqnSymbolSetReal("m(1)", 6.5);
  EXPECT_EQ(CoreEqnSymbolNameForParam(1, 1000, 0, 0, ""), "???");
  // Filled beforehand to prove that the dump leaves an empty string.
  char buffer[8] = "xxxxxxx";
  CoreEqnSymbolsDump(buffer, sizeof buffer, 1);
  EXPECT_EQ(buffer[0], '\0');
  EXPECT_EQ(lines, (std::vector<std::string>{"Equation service EqnValueOf is not installed",
                                             "Equation service EqnSymbolsClear is not installed",
                                             "Equation service EqnSymbolSetReal is not installed",
                                             "Equation service EqnSymbolNameForParam is not installed",
                                             "Equation service EqnSymbolsDump is not installed"}));
  equationServices() = savedEquations;
  logServices() = savedLog;
}

}  // namespace
}  // namespace brunvel
