// The user equations' fuzz entry over mutated statements, the kinds a control
// file's equations and a script's MODIFY hold.
#include <gtest/gtest.h>

#include "tests/fuzz/fuzz_seeds.h"
#include "tests/fuzz/reader_fuzz_entries.h"

namespace brunvel {
namespace {

TEST(UserEquationsFuzz, MutatedStatementsNeverBreakTheEvaluator) {
  testing::FuzzOverSeeds("user_equations",
                         {"K(1) = kf(1)/kr(1)\nkf(2) = 2.5e-3 * K(1)\ns(2) = s(1) * (2/1)^(2/3)\n",
                          "t = \"text\" + \"more\"\nn(3, 4) = 7\nx = sin(0.5) + exp(1) - sqrt(2)\ny = n(3, 4) / 2\n",
                          "q1(99999,99999,99999)=1.0\nq2(99999,99999,99999)=1.0\nb = true\nd = $pi\n"},
                         UserEquationsFuzzOne, 400);
}

}  // namespace
}  // namespace brunvel
