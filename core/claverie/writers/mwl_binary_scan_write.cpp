// The binary multi-wavelength scan file writer.
#include "core/claverie/writers/mwl_binary_scan_write.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "core/claverie/writers/simulated_output_files.h"
#include "core/claverie/writers/simulated_signal.h"
#include "core/data/numerics/normal_deviates.h"
#include "core/data/records/claverie_records.h"
#include "core/data/records/objective_records.h"
#include "core/data/records/run_info.h"
#include "core/data/records/sim_info_record.h"
#include "core/data/records/simulated_output_records.h"
#include "core/data/services/log_services.h"

namespace brunvel {

namespace {

// Appends the low `bytes` bytes of value, most significant first.
void PutBigEndian(std::string& out, uint32_t value, int bytes) {
  // The shift starts at the top byte wanted and falls by 8: for two bytes it is 8, then 0, so
  // 0x0102 goes out as 01 02. Bits above the requested width are dropped, which lets a negative
  // number cast to uint32_t leave its two's complement low bytes. The counter must stay signed,
  // since it ends the loop at -8.
  for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

// Half away from zero, held to [lo, hi].
int64_t RoundedWithin(double x, double lo, double hi) {
  // NaN passes through clamp unchanged and has no defined conversion to an integer, so it is
  // caught first. Infinities need no test, as clamp turns them into lo or hi.
  if (std::isnan(x)) return 0;
  return static_cast<int64_t>(std::clamp(std::round(x), lo, hi));
}

float FiniteFloat(double x) {
  // The clamp comes before the narrowing because a double beyond float's range has no defined
  // conversion; an infinite intensity becomes the largest finite float.
  if (std::isnan(x)) return 0.0f;
  const double m = std::numeric_limits<float>::max();
  return static_cast<float>(std::clamp(x, -m, m));
}

void FloatTrace(const std::vector<float>& values, int32_t reference, int32_t scan, int32_t wavelength) {
  char line[160];
  // The wavelength number is raised to at least 1 for the lookup because the table counts from 1.
  std::snprintf(line, sizeof line, "\nRef = %c Scan %d Wavelength %d = %d", reference != 0 ? 'T' : 'F',
                static_cast<int>(scan), static_cast<int>(wavelength),
                static_cast<int>(SIMULATEDOUTPUT::WAVELENGTHTENTHS(std::max(wavelength, 1), 1)));
  CoreTrace(line);
  for (size_t i = 0; i < std::min<size_t>(5, values.size()); ++i) {
    // The bit pattern is shown as held in memory and again byte-swapped, so that a dump of the
    // big-endian file can be compared with the trace.
    const uint32_t bits = std::bit_cast<uint32_t>(values[i]);
    const uint32_t swapped = __builtin_bswap32(bits);
    std::snprintf(line, sizeof line, "\n%5zu %12.3E %08X %12.3E %08X", i + 1, static_cast<double>(values[i]), bits,
                  static_cast<double>(std::bit_cast<float>(swapped)), swapped);
    CoreTrace(line);
  }
}

}  // namespace

double MwlReferenceIntensity() {
  // This value is the numerator of every sample intensity, so zero, a negative number, NaN or
  // infinity in the header falls back to 10000 and does not spread through the whole file.
  const double configured = SIMOUTPUTHEADER.ReferenceIntensity();
  return std::isfinite(configured) && configured > 0.0 ? configured : 10000.0;
}

std::string MwlBinScanFileName(int32_t scan, int32_t channel) {
  char name[32];
  std::snprintf(name, sizeof name, "%c%05d.mws", channel == 0 ? 'A' : 'B', static_cast<int>(scan));
  return name;
}

}  // namespace brunvel

void MWLINTENSITYWRITE(const int32_t& shortValues, const int32_t& floatValues, const int32_t& signedValues,
                       const int32_t& reference, const int32_t& count, std::string& out, const int32_t& wavelength,
                       const int32_t& scan, const double* absorbance, const double& referenceIntensity) {
  using namespace brunvel;
  const auto intensity = [&](int32_t i) {
    // The reference test comes first so that absorbance is not touched for reference blocks, whose
    // callers may pass null. With a reference of 10000, absorbance 1 gives 1000 and absorbance 2
    // gives 100.
    return reference != 0 ? referenceIntensity : referenceIntensity / std::pow(10.0, absorbance[i]);
  };
  if (shortValues != 0) {
    // Strongly negative absorbance can exceed 16 bits: at -1 a reference of 10000 gives 100000,
    // which is stored as 65535 unsigned or 32767 signed.
    const double lo = signedValues != 0 ? -32768.0 : 0.0;
    const double hi = signedValues != 0 ? 32767.0 : 65535.0;
    for (int32_t i = 0; i < count; ++i)
      PutBigEndian(out, static_cast<uint32_t>(RoundedWithin(intensity(i), lo, hi)), 2);
  } else if (floatValues != 0) {
    // The block is collected before any byte is appended because the trace needs the values as
    // floats.
    std::vector<float> values(static_cast<size_t>(std::max(count, 0)));
    for (int32_t i = 0; i < count; ++i) values[static_cast<size_t>(i)] = FiniteFloat(intensity(i));
    FloatTrace(values, reference, scan, wavelength);
    for (const float v : values) PutBigEndian(out, std::bit_cast<uint32_t>(v), 4);
  } else {
    const double lo = std::numeric_limits<int32_t>::min();
    const double hi = std::numeric_limits<int32_t>::max();
    for (int32_t i = 0; i < count; ++i)
      PutBigEndian(out, static_cast<uint32_t>(RoundedWithin(intensity(i), lo, hi)), 4);
  }
}

void MWLBINSCANWRITE(const int32_t& scan, const int32_t& channel, const double& temperatureC, const double& omega2,
                     const double& speed, const double& time) {
  using namespace brunvel;
  using SIMULATEDOUTPUT::SIMSTARTDATETIME;
  std::lock_guard lock(SimulatedOutputLock());
  const int32_t nRadii = CLAVERIEINFO::NRADII;
  const int32_t nLambda = RUNINFO::NWAVELENGTHS(1);
  // A data length of 2 wins over the data type: type 3 means floats only with another length, and
  // type 2 matters only for 16-bit values, where it selects the signed range.
  const bool shortValues = SIMOUTPUTHEADER.dataLength == 2;
  const bool floatValues = !shortValues && SIMOUTPUTHEADER.dataType == 3;
  const bool signedValues = SIMOUTPUTHEADER.dataType == 2;
  const double referenceIntensity = MwlReferenceIntensity();

  std::string out;
  // From here on the fields follow each other without names or separators, so the order and byte
  // width of each one fix the position of all that come after it.
  out += "\x07\x07\x08\x07";
  PutBigEndian(out, 0x0102, 2);
  PutBigEndian(out, shortValues ? 2 : 4, 1);
  PutBigEndian(out, static_cast<uint32_t>(SIMOUTPUTHEADER.dataType), 1);
  PutBigEndian(out, 0, 1);
  for (int copy = 0; copy < 2; ++copy) {
    // Day, month, year since 1900, hour, minute and second take one byte each, so 2024 is stored
    // as 124. Element 4 is skipped because it holds the offset from UTC. The time was taken at
    // "INIT", so every scan of a simulation carries the same one.
    for (const int32_t field : {SIMSTARTDATETIME(3), SIMSTARTDATETIME(2), SIMSTARTDATETIME(1) - 1900,
                                SIMSTARTDATETIME(5), SIMSTARTDATETIME(6), SIMSTARTDATETIME(7)}) {
      PutBigEndian(out, static_cast<uint32_t>(field), 1);
    }
  }
  PutBigEndian(out, 123, 2);
  PutBigEndian(out, 1, 2);
  PutBigEndian(out, 1, 1);
  out += channel == 0 ? 'A' : 'B';
  PutBigEndian(out, static_cast<uint32_t>(scan), 2);
  // The description fills exactly 64 bytes: a longer one is cut, and one of 10 characters gets 54
  // blanks. The padding length is held at 64 or less so that the subtraction cannot wrap.
  out.append(SIMULATEDOUTPUT::SIMDESCRIPTION.view().substr(0, 64));
  out.append(64 - std::min<size_t>(64, SIMULATEDOUTPUT::SIMDESCRIPTION.view().size()), ' ');
  // The way through int64_t keeps negative numbers defined: a temperature of -0.5 degrees becomes
  // -5 tenths and is stored as its two's complement, whereas a negative double cast straight to
  // unsigned is undefined.
  const auto truncated = [](double x) { return static_cast<uint32_t>(static_cast<int64_t>(std::trunc(x))); };
  PutBigEndian(out, truncated(speed), 2);
  PutBigEndian(out, truncated(speed), 2);
  PutBigEndian(out, truncated(10.0 * temperatureC), 2);
  // Dividing by 10000 makes the integral fit four bytes: omega2 of 2e7 over 1000 s is 2e10 and is
  // stored as 2000000.
  PutBigEndian(out, truncated(omega2 * time / 10000.0), 4);
  PutBigEndian(out, truncated(time), 4);
  PutBigEndian(out, static_cast<uint32_t>(nRadii), 2);
  PutBigEndian(out, truncated(1000.0 * OBJECTIVE::SIMRADIUS(1, 1, 1)), 2);
  PutBigEndian(out, truncated(1000.0 * OBJECTIVE::SIMRADIUS(nRadii, 1, 1)), 2);
  PutBigEndian(out, static_cast<uint32_t>(nLambda), 2);
  for (int32_t k = 1; k <= nLambda; ++k)
    PutBigEndian(out, static_cast<uint32_t>(SIMULATEDOUTPUT::WAVELENGTHTENTHS(k, 1)), 2);

  // One zero value per wavelength (the dark values, already subtracted).
  for (int32_t k = 1; k <= nLambda; ++k) {
    // Asking for one reference value of intensity 0 writes the zero in the same type as the data
    // that follow, so this block takes two or four bytes per wavelength; the null absorbance is
    // not read on that path.
    MWLINTENSITYWRITE(shortValues, floatValues, signedValues, 1, 1, out, k, scan, nullptr, 0.0);
  }
  std::vector<double> values(static_cast<size_t>(std::max(nRadii, 0)));
  const AllocatableArray<double, 4>& signal = SimulatedSignal();
  for (int32_t k = 1; k <= nLambda; ++k) {
    // Only the sample channel draws deviates, so writing the reference file does not advance the
    // noise sequence. For other channels the zeros left in values are passed along but not read.
    if (channel == 0) {
      const double noiseStdDev = CLAVERIEINFO::NOISEYSTDDEV(k);
      for (int32_t i = 1; i <= nRadii; ++i) {
        float g = 0.0f;
        GAUSSIANDEVIATE(g);
        values[static_cast<size_t>(i - 1)] = signal(i, k, scan, 1) + g * noiseStdDev;
      }
    }
    MWLINTENSITYWRITE(shortValues, floatValues, signedValues, channel != 0, nRadii, out, k, scan, values.data(),
                      referenceIntensity);
  }
  // The whole scan is built in memory and handed over in one call.
  SimOutputFileWrite(SimOutputPath(MwlBinScanFileName(scan, channel), 1), out);
}
