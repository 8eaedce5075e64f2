// The developer self-test of formatted reading of large reals: values at and
// beyond the single-precision range are written in exponent form and read
// back into single- and double-precision numbers, the way the program's text
// files are read. Nothing is shown; the values read are handed back so that
// a test can look at them.
#pragma once

namespace brunvel {

struct RealsReadBack {
  // For each of the two texts: five singles, and the five doubles read twice.
  float singles[2][5] = {};
  double doubles[2][2][5] = {};
};

RealsReadBack RealsReadingTest();

}  // namespace brunvel
