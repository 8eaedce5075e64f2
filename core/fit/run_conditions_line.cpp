// Text of the run-conditions report line.
#include "core/fit/run_conditions_line.h"

#include "core/data/text/fortran_format.h"

namespace FITDATA {

std::string RunConditionsText(char letter, int32_t speed, double wavelength, double temperature) {
  using brunvel::FortranWrite;
  const std::string speedText = "\\TSpeed = " + FortranWrite("(I0)", speed) + " RPM     Optics = ";
  // A run without a wavelength (a simulated one is given none) names none,
  // as an interference run does: "0.0 nm" would read as a wavelength.
  const std::string wavelengthText = wavelength > 0.0 ? "; wavelength =" + FortranWrite("(F6.1)", wavelength) + " nm" : "";
  switch (letter) {
    case 'E':
    case 'P':
      return speedText + "interference     Temperature =" + FortranWrite("(F6.2)", temperature) + " deg C";
    case 'I':
    case 'R':
      return speedText + (letter == 'I' ? "intensity" : "absorbance") + wavelengthText + "     Temperature  = " +
             FortranWrite("(F6.2)", temperature) + " deg C";
    case 'F':
      return speedText + "fluorescence" + wavelengthText + "     Temperature =" + FortranWrite("(F6.2)", temperature) +
             " deg C";
    default:
      return {};
  }
}

}  // namespace FITDATA
