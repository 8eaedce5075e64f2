// The equation lines that tie a component's concentration and ratios together.
#include "files/control/control_relation_lines.h"

#include <gtest/gtest.h>

namespace brunvel {
namespace {

TEST(ControlRelationLines, EachSourceAndUnit) {
  struct Case {
    const char* what;
    RelationLineInput in;
    std::vector<std::string> lines;
  };
  // Builds an input from zero-based indices, while the expected texts count from 1: data set 1
  // with species 2 appears as (2, 3).
  auto input = [](int32_t d, int32_t k, int32_t s, int32_t master, int32_t source, int32_t units, bool constant,
                  const char* mass) {
    RelationLineInput in;
    in.dataSet = d;
    in.component = k;
    in.species = s;
    // The ratios are taken to this species, which is why the second index of each reference term
    // is 1.
    in.firstSpecies = 0;
    in.masterDataSet = master;
    in.source = source;
    in.units = units;
    in.constantRatio = constant;
    in.molarMassSymbol = mass;
    return in;
  };
  // Texts are compared exactly, blanks and order included. In the ratio rows the missing ratio
  // comes first and the concentration last, as L is computed from rw; with unit 2 there is no
  // conversion line, only the one for L.
  const Case cases[] = {
      {"tied to data set 1", input(1, 1, 2, 0, 3, 0, false, "M"), {"L(2, 3)=L(1, 3)", "r(2, 3)=r(1, 3)", "rw(2, 3)=rw(1, 3)"}},
      {"component 1 given", input(0, 0, 0, -1, 0, 0, false, "M"), {"rw(1,1)=1.0", "r(1,1)=1.0"}},
      {"given in g/L", input(0, 1, 2, -1, 0, 0, false, "Mw"), {"rw(1,3)=L(1,3)/L(1,1)", "r(1, 3)=rw(1, 3)*Mw(1)/Mw(3)"}},
      {"given in mol/L", input(0, 1, 2, -1, 0, 1, false, "M"), {"r(1, 3)=L(1, 3)/L(1, 1)", "rw(1, 3)=r(1, 3)*M(3)/M(1)"}},
      {"ratio in g/L", input(1, 1, 2, -1, 3, 0, false, "M"), {"r(2, 3)=rw(2, 3)*M(1)/M(3)", "L(2, 3)=L(2, 1)*rw(2, 3)"}},
      {"ratio in mol/L", input(0, 1, 2, -1, 3, 1, false, "M"), {"rw(1, 3)=r(1, 3)*M(3)/M(1)", "L(1, 3)=L(1, 1)*rw(1, 3)"}},
      {"ratio, unknown unit", input(0, 1, 2, -1, 3, 2, false, "M"), {"L(1, 3)=L(1, 1)*rw(1, 3)"}},
      {"constant ratio", input(2, 1, 2, -1, 3, 0, true, "M"), {"r(3, 3)=r(1, 3)", "rw(3, 3)=rw(1, 3)", "L(3, 3)=L(3, 1)*rw(3, 3)"}},
  };
  for (const Case& c : cases) EXPECT_EQ(ComponentRelationLines(c.in), c.lines) << c.what;
  // The id holds both one-based indices, 1000 x (1 + 1) + (2 + 1) = 2003.
  EXPECT_EQ(SymbolIdCompose(1, 2), 2003);
}

}  // namespace
}  // namespace brunvel
