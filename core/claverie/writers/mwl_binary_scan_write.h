// Binary multi-wavelength scan files of a simulated run (MWLBINSCANWRITE,
// MWLINTENSITYWRITE): one big-endian file per scan and channel, holding the
// sample's intensities or the constant reference intensity of every
// wavelength.
#pragma once

#include <cstdint>
#include <string>

namespace brunvel {

// The reference intensity of the binary files: the simulation's configured
// value (SIMOUTPUTHEADER), 10000 when none is set.
double MwlReferenceIntensity();

// "A00012.mws" for channel 0 of scan 12, "B00012.mws" for any other channel.
std::string MwlBinScanFileName(int32_t scan, int32_t channel);

}  // namespace brunvel

// Appends count values of one wavelength to out, big-endian: 16-bit integers
// when shortValues (signed when signedValues, else unsigned), else 32-bit
// floats when floatValues, else 32-bit integers. reference: every value is
// referenceIntensity; otherwise value i is referenceIntensity / 10^absorbance[i],
// integers rounded half away from zero and every value held to its type's
// range. Float blocks also trace their first five values.
void MWLINTENSITYWRITE(const int32_t& shortValues, const int32_t& floatValues, const int32_t& signedValues,
                       const int32_t& reference, const int32_t& count, std::string& out, const int32_t& wavelength,
                       const int32_t& scan, const double* absorbance, const double& referenceIntensity);

// Writes the binary scan file of scan `scan` of run 1 for channel 0 (sample:
// the signal SCANSEQHAT plus noise per wavelength NOISEYSTDDEV(k), drawn
// wavelength by wavelength, point by point) or any other channel (reference);
// the file goes beside the other simulated files (SimOutputPath).
void MWLBINSCANWRITE(const int32_t& scan, const int32_t& channel, const double& temperatureC, const double& omega2,
                     const double& speed, const double& time);
