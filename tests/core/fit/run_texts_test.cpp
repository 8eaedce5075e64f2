// The parameter-type brief names and the run-conditions line.
#include <gtest/gtest.h>

#include <string>

#include "core/fit/param_type_brief_name.h"
#include "core/fit/run_conditions_line.h"

namespace FITDATA {
namespace {

TEST(ParamTypeBriefName, NamedCodesAndTheRest) {
  struct Case {
    int32_t code;
    const char* name;
  };
  for (const Case& c : {Case{0, "unk   "}, Case{1, "T     "}, Case{42, "SBfrac"}, Case{15, "denInc"},
                        Case{81, "BM1   "}, Case{8, "???   "}, Case{13, "???   "}, Case{14, "???   "},
                        Case{19, "???   "}, Case{22, "???   "}, Case{77, "???   "}, Case{-1, "???   "},
                        Case{82, "???   "}}) {
    brunvel::FixedText<6> text("xxxxxx");
    const brunvel::FixedText<6> returned = PARAMTYPE_BRIEFNAME(text, c.code);
    EXPECT_EQ(text.view(), c.name) << c.code;
    EXPECT_EQ(returned.view(), c.name) << c.code;
  }
}

TEST(RunConditionsText, EachOpticalSystem) {
  struct Case {
    char letter;
    int32_t speed;
    double wavelength;
    double temperature;
    std::string line;
  };
  const Case cases[] = {
      {'R', 50000, 280.0, 20.0,
       "\\TSpeed = 50000 RPM     Optics = absorbance; wavelength = 280.0 nm     Temperature  =  20.00 deg C"},
      {'I', 3000, 230.25, -4.5,
       "\\TSpeed = 3000 RPM     Optics = intensity; wavelength = 230.2 nm     Temperature  =  -4.50 deg C"},
      {'F', 42000, 488.0, 4.0,
       "\\TSpeed = 42000 RPM     Optics = fluorescence; wavelength = 488.0 nm     Temperature =  4.00 deg C"},
      {'P', 60000, 675.0, 25.0, "\\TSpeed = 60000 RPM     Optics = interference     Temperature = 25.00 deg C"},
      {'E', 60000, 0.0, 25.0, "\\TSpeed = 60000 RPM     Optics = interference     Temperature = 25.00 deg C"},
      // A simulated run has no wavelength, and its line names none.
      {'R', 1000, 0.0, 20.0, "\\TSpeed = 1000 RPM     Optics = absorbance     Temperature  =  20.00 deg C"},
      {'F', 1000, 0.0, 20.0, "\\TSpeed = 1000 RPM     Optics = fluorescence     Temperature = 20.00 deg C"},
      {'X', 1000, 0.0, 20.0, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(RunConditionsText(c.letter, c.speed, c.wavelength, c.temperature), c.line);
}

}  // namespace
}  // namespace FITDATA
