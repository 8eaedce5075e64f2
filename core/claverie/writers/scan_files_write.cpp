// The simulated scan file writer.
#include "core/claverie/writers/scan_files_write.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "core/claverie/writers/simulated_job_files.h"
#include "core/claverie/writers/simulated_output_files.h"
#include "core/claverie/writers/simulated_signal.h"
#include "core/data/numerics/normal_deviates.h"
#include "core/data/records/claverie_records.h"
#include "core/data/records/data_transfer_control.h"
#include "core/data/records/model_records.h"
#include "core/data/records/objective_records.h"
#include "core/data/records/run_info.h"
#include "core/data/records/simulated_output_records.h"
#include "core/data/text/fortran_format.h"
#include "core/data/text/xli_real_text.h"

namespace brunvel {

namespace {

using namespace SIMULATEDOUTPUT;

// Turns one scan of the simulated signal into the text of a scan file: a description line, a
// parameter line and one data line per radius. SCANFILESWRITE collects the radii and the clamped
// signal, thins them to rising radii, may resample them onto a coarser grid, adds noise and builds
// the whole text in memory before it is handed on for writing. Noise and radius errors both come
// from GAUSSIANDEVIATE, so the order of the draws (leading noise, radius errors, signal noise)
// decides which number lands where. MWLSCANFILESWRITE calls it once per wavelength with shifted
// times.
constexpr int32_t kMaxFilePoints = 10000;

struct Point {
  double radius;
  double signal;
};

// The signal is read off the curve at sampling but written beside nominal, which is how a radius
// error shows up in the file.
struct OutputPoint {
  double nominal;
  double sampling;
  double signal;
};

// Only the first character of the extension counts: R selects the three-column layout and the R of
// the parameter line, anything else the two-column layout and P.
bool Absorbance() { return SIMFILEEXT.view().front() == 'R'; }

// The radii of the scan: the run's species-1 grid, or the ascending union of
// the species' grids, which stops as soon as one species' grid is used up.
std::vector<double> ScanRadii(int32_t run) {
  const int32_t nRadii = CLAVERIEINFO::NRADII;
  std::vector<double> radii;
  if (CLAVERIEINFO::VARIABLEGRID == 0) {
    for (int32_t i = 1; i <= nRadii; ++i) radii.push_back(OBJECTIVE::SIMRADIUS(i, 1, run));
    return radii;
  }
  const int32_t nSpecies = MODELINFO::MODEL.NSPECIES;
  // Without species the index vector would be empty, and the loop below would dereference its end.
  if (nSpecies < 1) return radii;
  std::vector<int32_t> next(static_cast<size_t>(nSpecies), 1);
  // The lowest index steers the loop, so it goes on while some species still has an index below
  // nRadii; the size test caps the union at kMaxFilePoints.
  while (*std::min_element(next.begin(), next.end()) < nRadii && static_cast<int32_t>(radii.size()) < kMaxFilePoints) {
    double smallest = 1e10;
    int32_t chosen = 0;
    for (int32_t s = 1; s <= nSpecies; ++s) {
      const int32_t i = next[static_cast<size_t>(s - 1)];
      // A species past its last radius no longer competes. The strict comparison gives a tie to
      // the lower species number, and the equal radius of the other species follows on the next
      // pass, so a shared radius comes out twice.
      if (i <= nRadii && OBJECTIVE::SIMRADIUS(i, s, run) < smallest) {
        smallest = OBJECTIVE::SIMRADIUS(i, s, run);
        chosen = s;
      }
    }
    radii.push_back(smallest);
    ++next[static_cast<size_t>(chosen - 1)];
  }
  return radii;
}

// Three-point Lagrange interpolation at ascending x, the centre found by a
// search that only moves forward.
class Sampler {
 public:
  // Keeps a reference, so the points must outlive the sampler and stay unchanged while it is in
  // use. At least three points are needed.
  explicit Sampler(const std::vector<Point>& points) : p_(points) {}
  double at(double x) {
    const size_t n = p_.size();
    while (c_ + 1 < n && std::abs(p_[c_ + 1].radius - x) <= std::abs(p_[c_].radius - x)) ++c_;
    // Both neighbours of the centre must exist. With points at 6.0, 6.1 and 6.2, x = 6.16 is
    // nearest to index 2, which is pulled back to 1. An x beyond either end is extrapolated from
    // the last three points there.
    const size_t k = std::clamp<size_t>(c_, 1, n - 2);
    c_ = k;
    const Point& a = p_[k - 1];
    const Point& b = p_[k];
    const Point& d = p_[k + 1];
    // The denominators are differences of radii, so no two of the three may be equal;
    // RisingRadiiKeep has removed repeated radii by then.
    return a.signal * (x - b.radius) * (x - d.radius) / ((a.radius - b.radius) * (a.radius - d.radius)) +
           b.signal * (x - a.radius) * (x - d.radius) / ((b.radius - a.radius) * (b.radius - d.radius)) +
           d.signal * (x - a.radius) * (x - b.radius) / ((d.radius - a.radius) * (d.radius - b.radius));
  }

 private:
  const std::vector<Point>& p_;
  size_t c_ = 0;
};

double ScanSignalClamped(double signal) { return std::min(std::max(signal, SIGNALLIMITLO), SIGNALLIMITHI); }

// Resamples the points onto n equally spaced nominal radii, each sampled at
// its own radius plus a drawn radius error and written at the nominal radius.
void OutputGridResample(std::vector<Point>& points, int32_t n) {
  const double r1 = points.front().radius;
  const double rn = points.back().radius;
  std::vector<OutputPoint> q(static_cast<size_t>(n));
  for (int32_t j = 1; j <= n; ++j) {
    // The two ends are copied, not computed, so rounding cannot move them. From 6.0 to 7.2 with n
    // = 5 the step is 0.3: 6.0, 6.3, 6.6, 6.9, 7.2.
    q[static_cast<size_t>(j - 1)].nominal = j == 1 ? r1 : j == n ? rn : r1 + (j - 1) * (rn - r1) / (n - 1);
  }
  for (OutputPoint& o : q) {
    float g = 0.0f;
    // One deviate is drawn per output point even when the standard deviation is zero, so that
    // setting does not shift the noise draws that follow.
    GAUSSIANDEVIATE(g);
    const float e = static_cast<float>(g * RADIUSNOISESTDDEV(1));
    o.sampling = o.nominal + e;
  }
  // Radius errors can make neighbours change places, while the sampler needs ascending x. The
  // second sort, by nominal radius, restores the order of the file.
  std::stable_sort(q.begin(), q.end(),
                   [](const OutputPoint& a, const OutputPoint& b) { return a.sampling < b.sampling; });
  // The clamp holds for what is written: a curve through clamped points
  // overshoots the limits where it bends.
  Sampler sample(points);
  for (OutputPoint& o : q) o.signal = ScanSignalClamped(sample.at(o.sampling));
  std::stable_sort(q.begin(), q.end(),
                   [](const OutputPoint& a, const OutputPoint& b) { return a.nominal < b.nominal; });
  // Sampler reads this very vector, so it may be emptied only after the last signal has been
  // taken.
  points.clear();
  for (const OutputPoint& o : q) points.push_back({o.nominal, o.signal});
}

// Readers take a scan's radii as rising, as they are written (four
// decimals). Where the species' grids of a variable grid meet, the merged
// grid holds a radius twice, both with the signal there: the first is kept.
void RisingRadiiKeep(std::vector<Point>& points) {
  // Radii are compared in units of 0.0001: 6.00001 and 6.00004 both become 60000, so the second is
  // dropped.
  const auto written = [](double radius) { return std::llround(radius * 1e4); };
  std::vector<Point> rising;
  rising.reserve(points.size());
  for (const Point& p : points)
    if (rising.empty() || written(p.radius) > written(rising.back().radius)) rising.push_back(p);
  points = std::move(rising);
}

void DataLine(std::string& out, double radius, double value, double noiseStdDev) {
  if (Absorbance()) {
    out += FortranWrite("(1X,F9.4,2ES15.5E4)", radius, value, noiseStdDev);
  } else {
    out += FortranWrite("(1X,F9.4,ES15.5E4)", radius, value);
  }
  out += '\n';
}

float NoiseDraw() {
  float g = 0.0f;
  GAUSSIANDEVIATE(g);
  return static_cast<float>(g * CLAVERIEINFO::NOISEYSTDDEV(1));
}

// Integer division drops the tenths: 2805 gives 280.
int32_t WavelengthNm(int32_t wavelengthIndex, int32_t run) { return WAVELENGTHTENTHS(wavelengthIndex, run) / 10; }

std::string ParameterLine(double temperatureC, double omega2t, double rpm, double time, int32_t wavelength) {
  const long long t = std::llround(time);
  const int digits = static_cast<int>(std::to_string(t < 0 ? -t : t).size());
  // The field is at least eight wide and one wider than the digits, leaving room for a blank or a
  // minus sign. Time 1234 gives I8.7 and is written as 0001234 after a blank; a nine-digit time
  // gives I10.9.
  const int w = std::max(8, digits + 1);
  char timeFormat[32];
  std::snprintf(timeFormat, sizeof timeFormat, "(I%d.%d)", w, w - 1);
  // The speed is cut to whole rpm, whereas the time above is rounded.
  return FortranWrite("(A1,1X,I1,F5.1,I6)", Absorbance() ? "R" : "P", 1, temperatureC,
                      static_cast<int64_t>(std::trunc(rpm))) +
         FortranWrite(timeFormat, static_cast<int64_t>(t)) + " " + SimScanOmegaSqTText(omega2t) +
         FortranWrite("(I4,I2)", wavelength, 1) + "\n";
}

}  // namespace

std::string SimScanOmegaSqTText(double omega2t) {
  char buffer[12];
  XLIREALTEXT(6, 12, 5, omega2t, buffer, 12);
  // With a one-digit positive exponent the last character moves onto the plus sign: " 1.23456E+08"
  // yields "1.23456E8" in the nine characters returned.
  if (std::memcmp(buffer + 8, "E+0", 3) == 0) {
    buffer[9] = buffer[11];
  } else {
    XLIREALTEXT(5, 12, 4, omega2t, buffer, 12);
    if (std::memcmp(buffer + 8, "E+", 2) == 0) {
      buffer[9] = buffer[10];
      buffer[10] = buffer[11];
    } else {
      XLIREALTEXT(1, 10, 3, omega2t, buffer, 10);
      buffer[10] = buffer[11] = ' ';
    }
  }
  return std::string(buffer + 1, 9);
}

std::string SimScanFileName(int32_t scan, int32_t speedStep, int32_t run, int32_t wavelengthIndex) {
  const std::string ext(SIMFILEEXT.view());
  char name[96];
  // The zero padding is a minimum width, so scan 12345 is written in full. Outside format 3
  // neither speed step, run nor wavelength enters the name; the run then counts only through
  // SimOutputPath.
  if (MWLSCANFORMAT() == 3) {
    std::snprintf(name, sizeof name, "RunId001-s%04d-c1-s%04d-w%d-n1.%s", static_cast<int>(speedStep),
                  static_cast<int>(scan), static_cast<int>(WavelengthNm(wavelengthIndex, run)), ext.c_str());
  } else {
    std::snprintf(name, sizeof name, "%05d.%s", static_cast<int>(scan), ext.c_str());
  }
  return name;
}

// Fixed to speed step 1 and the first wavelength, so under format 3 it names just that one of a
// scan's files.
std::string SimScanFilePath(int32_t scan, int32_t run) { return SimOutputPath(SimScanFileName(scan, 1, run, 1), run); }

}  // namespace brunvel

void SCANFILESWRITE(const int32_t& deleteFlag, const int32_t& scan, const double& temperatureC, const double& omega2t,
                    const int32_t& speedStep, const double& rpm, const double& time, const int32_t& run,
                    const int32_t& wavelengthIndex) {
  using namespace brunvel;
  using namespace SIMULATEDOUTPUT;
  std::lock_guard lock(SimulatedOutputLock());
  const std::string path = SimOutputPath(SimScanFileName(scan, speedStep, run, wavelengthIndex), run);
  // Removal finds the file by its rebuilt name, so the caller must pass the same scan, speed step,
  // run and wavelength as for the write.
  if (deleteFlag != 0) {
    SimOutputFileRemove(path);
    return;
  }
  std::string out;
  const std::string description(SIMDESCRIPTION.view());
  out += (description.find_first_not_of(' ') == std::string::npos ? std::string("(Put your description here)")
                                                                  : description) +
         "\n";
  // The search for asterisks starts here, so one in the user's description is not taken for an
  // overflowing number.
  const size_t numbersStart = out.size();
  // A RunId file names its own wavelength; a single-wavelength run the one it has.
  const int32_t wavelength = MWLSCANFORMAT() == 3   ? WavelengthNm(wavelengthIndex, run)
                             : MWLSCANFORMAT() == 0 ? SINGLEWAVELENGTHTENTHS() / 10
                                                    : 278;
  out += ParameterLine(temperatureC, omega2t, rpm, time, wavelength);

  const std::vector<double> radii = ScanRadii(run);
  const double noiseStdDev = CLAVERIEINFO::NOISEYSTDDEV(1);
  // Noise alone over the 0.1 cm before the first radius.
  const double dr = CLAVERIEINFO::DR(1, run);
  // Leaves space for NRADII points, so that these and the leading noise points together stay
  // within kMaxFilePoints.
  const int32_t room = kMaxFilePoints - CLAVERIEINFO::NRADII;
  // With dr = 0.003 the quotient 33.3 is cut to 33 points, from 0.099 before the first radius up
  // to 0.003 before it. The minimum is taken in double because a tiny dr would give a quotient too
  // large for int32_t.
  const int32_t m =
      !radii.empty() && dr > 0.0 && room > 0 ? static_cast<int32_t>(std::min(0.1 / dr, static_cast<double>(room))) : 0;
  for (int32_t k = -m; k <= -1; ++k) {
    const float noise = NoiseDraw();
    DataLine(out, radii.front() + k * dr, noise, noiseStdDev);
  }

  const auto& signal = SimulatedSignal();
  std::vector<Point> points;
  points.reserve(radii.size());
  for (size_t i = 0; i < radii.size(); ++i) {
    // The signal is indexed by position in the list, not by radius, so ScanRadii must return the
    // radii in the order in which the signal was stored.
    const double s = signal(static_cast<int64_t>(i + 1), wavelengthIndex, scan, run);
    points.push_back({radii[i], ScanSignalClamped(s)});
  }
  // Must come before the resampling, whose interpolation divides by differences of neighbouring
  // radii.
  RisingRadiiKeep(points);
  const int32_t nOutput = DATAXFERCONTROL::XF_NOUTPUTGRIDPTS;
  // Resampling only ever thins: with 1000 points, 500 output points are resampled, while 1000 or
  // more leave the grid as it is.
  if (nOutput >= 2 && nOutput < static_cast<int32_t>(points.size()) && points.size() >= 3) {
    OutputGridResample(points, nOutput);
  }
  for (const Point& p : points) {
    const double s = std::abs(p.signal) < 1e-99 ? 0.0 : p.signal;
    // Noise is added after the clamp, so a written value may lie outside the signal limits.
    const float noise = NoiseDraw();
    DataLine(out, p.radius, s + noise, noiseStdDev);
  }
  // A number wider than its field comes out as asterisks, which no reader
  // takes for a number: such a file is refused, not written.
  const size_t overflow = out.find('*', numbersStart);
  if (overflow != std::string::npos) {
    const size_t lineStart = out.rfind('\n', overflow) + 1;
    const int64_t line = std::count(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(lineStart), '\n') + 1;
    SimOutputWriteFailed("The simulated scan file " + path + " was not written: a number of its line " +
                         std::to_string(line) + " does not fit its field:\n" +
                         out.substr(lineStart, out.find('\n', lineStart) - lineStart));
    return;
  }
  SimOutputFileWrite(path, out);
}

void MWLSCANFILESWRITE(const int32_t& scan, const double& time, const double& temperatureC, const double& omega2,
                       const int32_t& speedStep) {
  const int32_t nWavelengths = RUNINFO::NWAVELENGTHS(1);
  const auto& schedule = RUNINFO::RUNRECORDS;
  const int64_t scheduled = schedule.allocated() ? schedule.extent(1) : 0;
  float before = 0.0f;  // the schedule's own single-precision sum
  // The last wavelength's delays are left out, since the scan's time belongs to it. With delays of
  // 10, 20 and 30 and a scan time of 1000, before is 30 and the files carry 970, 980 and 1000.
  // Without a schedule all carry the scan's time.
  for (int32_t i = 1; i < nWavelengths && i <= scheduled; ++i) before += schedule(i, 1).DELAY0 + schedule(i, 1).DELAY1;
  double t = time - before;
  for (int32_t i = 1; i <= nWavelengths; ++i) {
    SCANFILESWRITE(0, scan, temperatureC, t * omega2, speedStep, RUNINFO::RPM(1), t, 1, i);
    if (i <= scheduled) t += static_cast<double>(schedule(i, 1).DELAY0) + static_cast<double>(schedule(i, 1).DELAY1);
  }
}
