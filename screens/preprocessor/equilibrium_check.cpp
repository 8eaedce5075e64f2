// The equilibrium check of a simulated run.
#include "screens/preprocessor/equilibrium_check.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "core/data/numerics/physical_constants.h"
#include "core/data/services/prompt_services.h"
#include "core/data/services/whole_file_writer.h"
#include "files/cell_scan_data.h"

namespace brunvel {
namespace {

// Tests whether the last scan of a simulated run obeys ln(c) + 2*BM1*c = sigma*xi + alpha, with xi
// half the squared radius. Parameters are looked up by type code, turned into sigma and, through
// the concentration at the meniscus, into alpha; then both sides are tabulated point by point. The
// report is built whole in memory before it is written, so a refusal before that step touches no
// file. Each refusal shows its message and hands back the empty result in one statement.
std::string Printed(const char* format, ...) {
  va_list args;
  va_start(args, format);
  char text[1024];
  // The size limit cuts a piece longer than 1023 characters instead of running past the buffer.
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

// The first species' value of the row of type code `type`, if the run has one.
std::optional<double> ParameterOf(const SimInfoRecord& info, int type) {
  for (int p = 0; p < SimInfoRecord::kMaxParPerSpecies; ++p) {
    if (info.PTYPE[p] == type) return info.molPars[p][0];
  }
  return std::nullopt;
}

std::nullopt_t Refuse(const std::string& what) {
  CoreMessageShow(PromptIcon::Warning, "The equilibrium check needs " + what + ".");
  return std::nullopt;
}

}  // namespace

std::optional<std::string> EquilibriumCheckWrite(const CellScanData2& run, const std::string& rootFolder) {
  SimInfoRecord info;
  std::string controlFile, model;
  // This call also fills info, controlFile and model, so it has to come before the parameter
  // lookups.
  if (run.SimInfoGet(info, controlFile, model) == nullptr || run.ScanCount() == 0)
    return Refuse("a simulated run with its simulation information");
  const int scans = run.ScanCount();
  // Presence counts here, not the value: a stored 0 for type 30 still makes it a velocity run, as
  // do five scans without either parameter. The result selects only the file name's letter and the
  // heading line.
  const bool velocity = ParameterOf(info, 30) || ParameterOf(info, 20) || scans >= 5;
  const auto molarMass = ParameterOf(info, 4);
  const auto densInc = ParameterOf(info, 15);
  const auto extCoeff = ParameterOf(info, 6);
  const auto sedCoeff = ParameterOf(info, 30);
  // These three are checked before use because zero would spoil a division: molar mass and density
  // increment make up g, which divides s, and the extinction coefficient divides each signal.
  if (!molarMass || *molarMass <= 0.0) return Refuse("the molar mass of the simulated species");
  if (!densInc || *densInc == 0.0) return Refuse("the density increment of the simulated species");
  if (!extCoeff || *extCoeff == 0.0) return Refuse("the extinction coefficient of the simulated species");
  // A missing coefficient counts as 0. Only BM1 enters the calculation; the other three are just
  // printed. With BM1 = 0 the test becomes the ideal case, ln(c) linear in xi.
  const double bm1 = ParameterOf(info, 81).value_or(0.0), cm1 = ParameterOf(info, 79).value_or(0.0);
  const double ks = ParameterOf(info, 80).value_or(0.0), ks2 = ParameterOf(info, 78).value_or(0.0);
  const double s = sedCoeff.value_or(0.0);

  const double t = info.temperatureDegC + kKelvinAtZeroCelsius;
  // The factor between sedimentation and diffusion, s = D * g, from which the next line gets the
  // diffusion coefficient. It needs the absolute temperature.
  const double g = *densInc * *molarMass / (t * kGasConstant);
  const double dO = s / g;
  const int rpm = run.cellInfo.speedForScans[0];
  const double omega = AngularVelocityFromRpm(rpm);
  const double w2 = omega * omega;
  const double sigma = w2 * g;
  const float meniscus = run.cellInfo.xMeniscus[0], base = run.cellInfo.xCellBase[0];

  std::vector<ScanPoint> points;
  std::vector<int32_t> indices;
  int marks = 0;
  run.ScanPointsGet(scans - 1, 0, false, true, false, points, indices, marks);
  const int n = static_cast<int>(points.size());
  // From here a becomes the first point at or beyond the meniscus and b the last one not beyond
  // the base. Both searches rely on the points running outward in radius.
  int a = 0;
  while (a < n && points[static_cast<size_t>(a)].radius < meniscus) ++a;
  int b = n - 1;
  while (b >= 0 && points[static_cast<size_t>(b)].radius > base) --b;
  std::vector<double> c(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) c[static_cast<size_t>(i)] = points[static_cast<size_t>(i)].signal / *extCoeff;
  // The test of a comes first so that a scan without points, or with none beyond the meniscus, is
  // refused before c is indexed. The logarithm of z below needs a positive value.
  if (a >= n || c[static_cast<size_t>(a)] <= 0.0)
    return Refuse("a point with a positive concentration at or beyond the meniscus of the last scan");
  const double cMen = c[static_cast<size_t>(a)];
  const float xiMen = meniscus * meniscus * 0.5f;
  // Chosen so that both sides agree at the meniscus: ln(z) = ln(cMen) + 2*BM1*cMen - sigma*xiMen.
  // A first point lying exactly at the meniscus therefore shows a difference near zero, and later
  // rows show the drift from there.
  const double z = cMen / std::exp(sigma * xiMen - 2.0 * bm1 * cMen);
  const double alpha = std::log(z);

  const std::filesystem::path folder = std::filesystem::path(rootFolder) / "SIM 1 COMP NONIDEAL";
  std::error_code error;
  // The folder must exist already; it is not created. The error argument makes a failed lookup a
  // refusal instead of an exception.
  if (!std::filesystem::is_directory(folder, error)) return Refuse("the output folder " + folder.string());
  const std::string path = (folder / (std::string("EquilibriumCheck_S") + (velocity ? "V" : "E") + ".txt")).string();

  std::string text = Printed("\nSimulated on %s using control file %s and model \"%s\"", run.DateTimeText().c_str(),
                             controlFile.c_str(), model.c_str());
  if (velocity) {
    text += Printed("\nScan %d SIMULATED SV with params  T=%f  M=%le  s=%le  Do=%le  DensInc=%le  extCoeff=%le", scans,
                    t, *molarMass, s, dO, *densInc, *extCoeff);
  } else {
    text += Printed("\nScan %d SIMULATED SE with params  T=%f  M=%le  DensInc=%le  extCoeff=%le", scans, t, *molarMass,
                    *densInc, *extCoeff);
  }
  text += Printed("\nBM1=%le  CM1=%le  Ks=%le  Ks2=%le\n", bm1, cm1, ks, ks2);
  text += Printed(
      "\nSpeed=%d RPM  w^2=%le  sigma=%le cMen=%le  xiMen=%le  z=cMen/exp(sigma*xiMen - 2 * BM1*concMen)=%le  "
      "alpha=ln(z)=%le",
      rpm, w2, sigma, cMen, static_cast<double>(xiMen), z, alpha);
  text += Printed("\nCHECKED using BM1=%le  CM1=%le   Ks=%le  Ks2=%le\n", bm1, cm1, ks, ks2);
  text += Printed("\n%5s %13s %13s %13s %13s %13s %13s %13s %13s %13s %13s", "iR", "r", "xi=r^2/2", "c", "ln(c)",
                  "2 BM1*c", "sigma*xi", "LHS", "RHS", "LHS - RHS", "(LHS - RHS)/LHS");
  for (int i = a; i < b; ++i) {
    const double ci = c[static_cast<size_t>(i)];
    // The logarithm needs a positive value. The printed iR is the point's index in the scan, so a
    // skipped point shows as a gap in the numbering.
    if (ci <= 0.0) continue;
    const float r = points[static_cast<size_t>(i)].radius;
    const float xi = r * r * 0.5f;
    const double lhs = std::log(ci) + 2.0 * bm1 * ci;
    const double rhs = sigma * xi + alpha;
    text += Printed("\n%5d % .6le % .6le % .6le % .6le % .6le % .6le % .6le % .6le % .6le % .6le", i,
                    static_cast<double>(r), static_cast<double>(xi), ci, std::log(ci), 2.0 * bm1 * ci, sigma * xi, lhs,
                    rhs, lhs - rhs, (lhs - rhs) / lhs);
  }
  const WholeFileResult written = WriteFileWhole(path, text);
  // A failed write is reported like a missing input, with the writer's own reason added.
  if (!written.ok) return Refuse("a file it can write: " + written.error);
  return path;
}

}  // namespace brunvel
