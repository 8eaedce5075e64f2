// Text of the run-conditions report line.
#include "core/fit/run_conditions_line.h"

#include "core/data/text/fortran_format.h"

namespace FITDATA {

std::string RunConditionsText(char letter, int32_t speed, double wavelength, double temperature) {
  using brunvel::FortranWrite;
  const std::string speedText = "\\TSpeed = " + FortranWrite("(I0)", speed) + " RPM     Optics = ";
  switch (letter) {
    case 'E':
    case 'P':
      return speedText + "interference     Temperature =" + FortranWrite("(F6.2)", temperature) + " deg C";
    case 'I':
    case 'R':
      return speedText + (letter == 'I' ? "intensity" : "absorbance") + "; wavelength =" +
             FortranWrite("(F6.1)", wavelength) + " nm     Temperature  = " + FortranWrite("(F6.2)", temperature) +
             " deg C";
    case 'F':
      return speedText + "fluorescence; wavelength =" + FortranWrite("(F6.1)", wavelength) +
             " nm     Temperature =" + FortranWrite("(F6.2)", temperature) + " deg C";
    default:
      return {};
  }
}

}  // namespace FITDATA
