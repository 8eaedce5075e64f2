// The report line of a run's conditions: rotor speed, optical system,
// wavelength and temperature.
#pragma once

#include <cstdint>
#include <string>

namespace FITDATA {

// The line in report markup for data-type letter `letter` ('E' or 'P'
// interference, 'I' intensity, 'R' absorbance, 'F' fluorescence; any other
// letter gives an empty line), the speed in rpm, the wavelength in nm and
// the temperature in degrees Celsius. A wavelength of 0 or less is none: the
// line names no wavelength.
std::string RunConditionsText(char letter, int32_t speed, double wavelength, double temperature);

}  // namespace FITDATA
