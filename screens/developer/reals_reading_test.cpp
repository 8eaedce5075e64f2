// Written with "%e", read with strtof and strtod: a value beyond the single
// range reads as infinity into a single, never as undefined behaviour.
#include "screens/developer/reals_reading_test.h"

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

namespace brunvel {

namespace {

void ReadBack(const char* text, float (&singles)[5], double (&first)[5], double (&second)[5]) {
  const char* at = text;
  for (float& value : singles) {
    char* end = nullptr;
    value = std::strtof(at, &end);
    at = end;
  }
  for (double (*doubles)[5] : {&first, &second}) {
    at = text;
    for (double& value : *doubles) {
      char* end = nullptr;
      value = std::strtod(at, &end);
      at = end;
    }
  }
}

}  // namespace

RealsReadBack RealsReadingTest() {
  RealsReadBack read;
  // 3.4e38 rounded to single precision, and the largest single-precision number.
  const double singleRange[5] = {0.0, 3.3999999521443642e38, 3.4028234663852886e38, 3.3999999521443642e38,
                                 3.4028234663852886e38};
  const double beyond[5] = {0.0, 1.23e50, 1.23e50, 1.23e100, 1.23e100};
  char text[256];
  std::snprintf(text, sizeof text, "%e %e %e %e %e", singleRange[0], singleRange[1], singleRange[2], singleRange[3],
                singleRange[4]);
  ReadBack(text, read.singles[0], read.doubles[0][0], read.doubles[0][1]);
  std::snprintf(text, sizeof text, "%le %le %le %le %le", beyond[0], beyond[1], beyond[2], beyond[3], beyond[4]);
  ReadBack(text, read.singles[1], read.doubles[1][0], read.doubles[1][1]);
  return read;
}

}  // namespace brunvel
