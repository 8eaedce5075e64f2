// Layouts of the WDA table file's sections.
#include "core/wda/wda_dump_sections.h"

#include <cmath>
#include <limits>

#include "core/data/numerics/physical_constants.h"
#include "core/data/text/fortran_format.h"
#include "core/dcdt/dcdt_arrays.h"

namespace {

using brunvel::FortranWrite;
using brunvel::kLnSvedbergsPerSecond;
using brunvel::kSecondsPerSvedberg;
using brunvel::kSvedbergsPerSecond;

// Divisor that turns a natural logarithm into a base-10 one. Log10Svedberg adds 13 afterwards
// because 1 S is 1e-13 s: ln(1e-12) = -27.631 gives -12 + 13 = 1, the logarithm of 10 S.
const double kLn10 = std::log(10.0);

// ln s* (seconds) as log10 of s* in S.
double Log10Svedberg(double lnSeconds) { return lnSeconds / kLn10 + 13; }

// The title of a per-radius section: its lead text, which ends in
// "jRadius = ", then the radial point, its radius and its scan count.
std::string RadiusTitle(std::string_view lead, const brunvel::WdaRadialPointData& point) {
  // The A descriptor has no width, so the lead is printed whole and its closing blank still
  // separates "jRadius =" from the number.
  return FortranWrite("(A,I0,3X,'Actual radius =',G13.4,3X,'nScans = ',I0)", lead, point.j, point.r, point.n);
}

}  // namespace

namespace brunvel {

// DUMPINPUTDATA asks this for each radial point it visits. The sections that take a
// WdaRadialPointData do not ask, so their caller has to decide before calling them.
bool WdaDumpRadiusGate(int32_t j, double radius) {
  using namespace WDA_ANALYSIS;
  // A negative radius marks a skipped point and overrules the rest. With wdaDumpRadius = 7 and
  // wdaDumpSelectedOnly set, an unchosen point 7 at 6.2 cm passes, an unchosen point 8 fails, and
  // point 7 with radius -1 fails too.
  return radius >= 0 && (j == wdaDumpRadius || !wdaDumpSelectedOnly || wdaRadiusSelected(j) != 0);
}

}  // namespace brunvel

namespace WDA_ANALYSIS {

// Needs speedOfScan and scanNumberOfScan filled beforehand; DCDT_WIDEDISTRIBUTION does so before
// it starts the wavelength loop.
void DUMPINPUTDATA(WdaTableFile& table, const int32_t& iWL, const RadiusOfSpeed& meniscusOfSpeed,
                   const RadiusOfSpeed& baseOfSpeed, const int32_t& nRadialPoints, const RadialPoints& radialPoints) {
  // The same choice as in the s* formula of the driver, so the column shows the radius that the
  // logarithm was really taken against.
  const RadiusOfSpeed& reference = flotation ? baseOfSpeed : meniscusOfSpeed;
  // Both labels are ten characters long, so the right-justified A25 heading starts in the same
  // column in either mode.
  const std::string_view label = flotation ? "base      " : "meniscus  ";
  for (int32_t j = 1; j <= std::min(nRadialPoints, kMaxRadialPoints); ++j) {
    const double r = radialPoints(j);
    if (!brunvel::WdaDumpRadiusGate(j, r)) continue;
    const int32_t n = DCDT::nScans(j);
    table.Line(FortranWrite("('Input data: jRadius = ',I0,3X,'Actual radius  = ',G13.4,3X,'nScans = ',I0)", j, r, n));
    table.Line(FortranWrite("(1X,A5,3X,A5,3(3X,A25))", "iScan", "Scan#", "cAvg", label, "OmSqT"));
    for (int32_t i = 1; i <= n; ++i) {
      table.Line(FortranWrite("(1X,I5,3X,I5,3(3X,ES25.16))", i, scanNumberOfScan(i), DCDT::cAvg(i, j, iWL),
                              reference(speedOfScan(i)), DCDT::omSqT(i)));
    }
  }
}

// Scans without a usable s* are listed as well, which keeps the row number equal to the scan
// index.
void DUMPCAVGDATA(WdaTableFile& table, const WdaRadialPointData& point) {
  table.Line(RadiusTitle("Transform cAvg, w2t to (s*, f): jRadius = ", point));
  table.Line(FortranWrite("(A5,2(3X,A25),3X,A10)", "iScan", "sStar,_S", "f=cAvg/sCorr", "Speed,_RPM"));
  for (int32_t i = 1; i <= point.n; ++i) {
    table.Line(FortranWrite("(I5,2(3X,ES25.16),3X,I10)", i, kSvedbergsPerSecond * DCDT::sStar(i, point.j),
                            f(i, point.j), rpmOfSpeed(speedOfScan(i))));
  }
}

// Searches sStar anew instead of taking over the driver's extremes, so the table can show scan
// data and grid ends as independent values.
void DUMPSSTARGRID(WdaTableFile& table, const int32_t& n, const int32_t& nRadialPoints) {
  double sMin = std::numeric_limits<double>::max(), sMax = -sMin;
  int32_t minScan = 0, minRadius = 0, maxScan = 0, maxRadius = 0;
  // An unallocated sStar gives zero scans and zero radial points, so its extents are not asked for
  // and the search loop does not run.
  const int32_t scans = DCDT::sStar.allocated() ? std::min<int32_t>(n, DCDT::sStar.extent(1)) : 0;
  const int32_t radial = DCDT::sStar.allocated() ? std::min<int32_t>(nRadialPoints, DCDT::sStar.extent(2)) : 0;
  for (int32_t j = 1; j <= radial; ++j) {
    for (int32_t i = 1; i <= scans; ++i) {
      const double s = DCDT::sStar(i, j);
      // The placeholder is itself positive, so the sign test alone would let it win as the
      // minimum.
      if (s <= 0 || s == kNoSStar) continue;
      if (s < sMin) {
        sMin = s;
        minScan = i;
        minRadius = j;
      }
      // Not an else branch: the first accepted value must set both ends. For 5e-13 followed by
      // 3e-13, an else would leave the maximum unset. Strict comparisons keep the first scan and
      // radius among equal values.
      if (s > sMax) {
        sMax = s;
        maxScan = i;
        maxRadius = j;
      }
    }
  }
  table.Line("Grid params, units of sec");
  table.Line(
      FortranWrite("('Min at iScan=',I0,2X,' jRadius=',I0/'min=',ES25.16,3X,'LOG(min)=',ES25.16,3X,"
                   "'LOG grid min=',ES25.16,' [natural logs]')",
                   minScan, minRadius, sMin, std::log(sMin), sLogGrid0));
  table.Line(
      FortranWrite("('Max at iScan=',I0,2X,' jRadius=',I0/'max=',ES25.16,3X,'LOG(max)=',ES25.16,3X,"
                   "'LOG grid max=',ES25.16,' [natural logs]')",
                   maxScan, maxRadius, sMax, std::log(sMax), sLogGrid1));
}

void DUMPSSTARLOGGRID(WdaTableFile& table) {
  // The two ends are printed as stored, in ln of seconds, while the rows below are shifted to S.
  // The increment is a difference of logarithms and is the same in both units.
  table.Line(
      FortranWrite("('Log-uniform s* grid: nGridPoints =',I5,3X,'sLogGrid0 =',ES25.16,3X,'sLogGrid1 =',"
                   "ES25.16,3X,'sLogGridInc =',ES25.16)",
                   nGridPoints, sLogGrid0, sLogGrid1, sLogGridInc));
  table.Line(FortranWrite("(A5,2(3X,A25))", "iGrid", "sStarLogGrid_(s*_ln(S))", "sStarGrid,_S"));
  for (int32_t k = 1; k <= nGridPoints; ++k) {
    // Scaling s* by 1e13 becomes an addition in the logarithm: 1e-13 s has ln -29.934, and adding
    // ln 1e13 = 29.934 gives 0, the logarithm of 1 S.
    table.Line(FortranWrite("(I5,2(3X,ES25.16))", k, DCDT::sStarLogGrid(k) + kLnSvedbergsPerSecond,
                            kSvedbergsPerSecond * DCDT::sStarGrid(k)));
  }
}

void DUMPAFTERDERIV2(WdaTableFile& table, const WdaRadialPointData& point) {
  table.Line(RadiusTitle("After Derivative2: jRadius = ", point));
  table.Line(FortranWrite("(A5,5(3X,A25))", "iScan", "sStar,_S", "f", "dcds,_1/S", "sStar*dcds", "OmSqT"));
  for (int32_t i = 1; i <= point.n; ++i) {
    const double s = point.s[i - 1], dcds = point.dcds[i - 1];
    // The product s* dc/ds* needs no conversion because the factors cancel: 2e-13 s times 3e12 per
    // s is 0.6, and so is 2 S times 0.3 per S.
    table.Line(FortranWrite("(I5,5(3X,ES25.16))", i, kSvedbergsPerSecond * s, f(i, point.j), kSecondsPerSvedberg * dcds,
                            s * dcds, DCDT::omSqT(i)));
  }
}

void DUMPAFTERPLATEAU(WdaTableFile& table, const WdaRadialPointData& point) {
  table.Line(RadiusTitle("After Wide_plateau: jRadius = ", point));
  table.Line(FortranWrite("(A5,3(3X,A25))", "iScan", "LOG(sStar)_(s*_in_S)", "sStar,_S", "sxgs"));
  for (int32_t i = 1; i <= point.n; ++i) {
    const double s = point.s[i - 1];
    table.Line(FortranWrite("(I5,3(3X,ES25.16))", i, std::log(s) + kLnSvedbergsPerSecond, kSvedbergsPerSecond * s,
                            point.y[i - 1]));
  }
}

// Reads the same array as DUMPAFTERSMOOTH, so what it shows depends on when it is called: it must
// run before smoothing overwrites the interpolated values.
void DUMPAFTERINTERP(WdaTableFile& table, const int32_t& iWL, const WdaRadialPointData& point) {
  table.Line(RadiusTitle("After Interp4: jRadius = ", point) +
             FortranWrite("(' nGridPts = ',I0,' [ order now reverse of scans]')", nGridPoints));
  table.Line(FortranWrite("(A5,2(3X,A25))", "iGrid", "sStarLog10Grid_(s*_in_S)", "sxgsGrid"));
  // An empty range writes no rows, both for the default 0..-1 and for the m + 1..m that INTERP4
  // returns when no scan is usable.
  for (int32_t k = point.first; k <= point.last; ++k) {
    table.Line(FortranWrite("(I5,2(3X,ES25.16))", k, Log10Svedberg(DCDT::sStarLogGrid(k)),
                            DCDT::sStarGrid_x_gHatGrid(k, point.j, iWL)));
  }
}

void DUMPAFTERSMOOTH(WdaTableFile& table, const int32_t& iWL, const WdaRadialPointData& point) {
  table.Line(RadiusTitle("After Smooth3: jRadius = ", point) +
             FortranWrite("(3X,'Smooth % =',G10.3,1X,'nPasses = ',I0,1X,'nSmoothPoints = ',I0,' points')", smoothPct,
                          nPasses, nSmoothPoints));
  table.Line(FortranWrite("(A5,3(3X,A25))", "iGrid", "sStarLogGrid_(log10_S)", "gHatGrid,_units_of_S",
                          "sStarGrid_x_gHatGrid"));
  for (int32_t k = point.first; k <= point.last; ++k) {
    // gHat is a density in s*, so it is multiplied by seconds per Svedberg where s* itself is
    // divided by it; s* gHat stays as it is.
    table.Line(FortranWrite("(I5,3(3X,ES25.16))", k, Log10Svedberg(DCDT::sStarLogGrid(k)),
                            kSecondsPerSvedberg * DCDT::gHatGrid(k, point.j, iWL),
                            DCDT::sStarGrid_x_gHatGrid(k, point.j, iWL)));
  }
}

void DUMPAVG(WdaTableFile& table, const int32_t& iWL, const int32_t& first, const int32_t& last) {
  table.Line("Averages over all radii (not just selected):");
  table.Line(FortranWrite("(A5,3X,A10,4(3X,A25))", "iGrid", "nPointsAvg", "sStar_x_gGridAvg", "s*,_units_of_S",
                          "ln(s*),_units_of_S", "Log10(s*),_units_of_S"));
  for (int32_t k = first; k <= last; ++k) {
    // One stored logarithm feeds two columns: -27.631 prints as ln 2.303 and log10 1, beside s* =
    // 10 S.
    const double lnS = DCDT::sStarLogGrid(k);
    table.Line(FortranWrite("(I5,3X,I10,4(3X,ES25.16))", k, nPointsAvg[k], DCDT::sStarGrid_x_gHatGridAvg(k, iWL),
                            kSvedbergsPerSecond * DCDT::sStarGrid(k), lnS + kLnSvedbergsPerSecond, Log10Svedberg(lnS)));
  }
}

}  // namespace WDA_ANALYSIS
