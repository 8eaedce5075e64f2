// Symbol names of parameters, by type code and identifier.
#include "equations/param_symbol_names.h"

#include <gtest/gtest.h>

namespace brunvel {
namespace {

TEST(ParamSymbolNames, NamesByType) {
  struct Case {
    int32_t type;
    int32_t id;
    const char* symbol;
    const char* name;
  };
  // Identifiers pack two numbers as 1000 * first + second: 2004 prints as (2, 4), while type 16
  // prints just the quotient of 3005 and type 30 just the remainder of 1002.
  const Case cases[] = {
      {16, 3005, "", "m(3)"},  {15, 2004, "d", "d(2, 4)"}, {7, 12, "L", "L(12)"},     {7, 2003, "L", "L(2, 3)"},
      {30, 1002, "s", "s(2)"}, {10, 5, "", "kf(5)"},       {12, -1, "", "K"},         {11, 0, "", "kr(0)"},
      {1, 4000, "", "T(4)"},   {4, 7, "M", "M(7)"},        {99, 2, "x", "\?\?\?(2)"},
  };
  for (const Case& c : cases) EXPECT_EQ(EqnSymbolName(c.type, c.id, c.symbol), c.name) << c.type;
  // Room for four characters and the terminator, so "d(2, 4)" is cut and the cut length is
  // returned.
  char out[5];
  EXPECT_EQ(EqnSymbolNameForParamText(15, 2004, 0, 0, "d", out, sizeof out), 4);
  EXPECT_STREQ(out, "d(2,");
}

}  // namespace
}  // namespace brunvel
