// Trace records of the kinetic integration.
#include "core/kinetics/kinetic_traces.h"

#include "core/data/records/species_records.h"
#include "core/ode/ode_trace.h"

namespace KINETICSTEPMODULE {

// Provides the integrator trace switch and lays out new concentrations as text, built from
// half-lines that each hold one point. The table code does not consult the switch; it formats G
// and returns a string without a final newline.
bool OdeTraceOn() { return ODE_INTEGRATORS::ODEDEBUG != 0; }

namespace {

std::string HeaderHalf(int32_t nSpecies) {
  std::string half = "iRadius";
  for (int32_t j = 1; j <= nSpecies; ++j)
    half += std::string(10, ' ') + "c(" + std::to_string(j) + ")" + std::string(11, ' ');
  return half + "   ";
}

std::string PointHalf(const KineticSlab& G, int32_t i, int32_t nSpecies) {
  std::string half = std::to_string(i);
  half.insert(0, half.size() < 5 ? 5 - half.size() : 0, ' ');
  for (int32_t j = 1; j <= nSpecies; ++j) half += brunvel::TraceReal(G(i, j), 23, 16);
  return half + "   ";
}

}  // namespace

std::string ConcentrationTable(const KineticSlab& G, int32_t n, bool rightHalfForOdd) {
  const int32_t nSpecies = COMMON_SPECIES::NSPECIES;
  if (n == 1 && !rightHalfForOdd) return HeaderHalf(nSpecies) + "\n" + PointHalf(G, 1, nSpecies);
  std::string table = HeaderHalf(nSpecies) + HeaderHalf(nSpecies);
  // For n = 5 half is 2: point 1 shares a line with 3, 2 with 4, and 5 is left over.
  const int32_t half = n / 2;
  for (int32_t i = 1; i <= half; ++i) table += "\n" + PointHalf(G, i, nSpecies) + PointHalf(G, i + half, nSpecies);
  if (n % 2 == 1) {
    table += "\n";
    // The pad is as wide as one PointHalf, 54 blanks for two species, which moves the last point
    // under the right-hand header.
    if (rightHalfForOdd) table += std::string(static_cast<size_t>(5 + 23 * nSpecies + 3), ' ');
    table += PointHalf(G, n, nSpecies);
  }
  return table;
}

}  // namespace KINETICSTEPMODULE
