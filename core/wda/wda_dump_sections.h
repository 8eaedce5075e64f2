// The sections of the WDA table file: each shows the data of one wavelength's
// analysis right after one of its steps, as a title line, a line of column
// names and one line per scan or grid point. s* is printed in Svedberg
// (1e13 s*), its logarithms of s* in S, dc/ds* and gHat per S.
#pragma once

#include <cstdint>

#include "core/wda/wda_analysis.h"
#include "core/wda/wda_table_file.h"

namespace brunvel {

// The local data of the radial point being analysed.
struct WdaRadialPointData {
  int32_t j = 0;                 // radial point
  double r = 0;                  // its radius, cm
  int32_t n = 0;                 // its scans
  const double* s = nullptr;     // s*(1..n), seconds
  const double* dcds = nullptr;  // dc/ds*(1..n), per second
  const double* y = nullptr;     // s* dc/ds*(1..n) after the plateau correction
  int32_t first = 0;             // filled grid range
  int32_t last = -1;
};

// True when the per-radius sections are written for radial point j: its
// radius is not negative and it is wdaDumpRadius, or wdaDumpSelectedOnly is
// off, or the user chose it.
bool WdaDumpRadiusGate(int32_t j, double radius);

}  // namespace brunvel

namespace WDA_ANALYSIS {

using brunvel::WdaRadialPointData;
using brunvel::WdaTableFile;

// Bit 0: scan number, cAvg, the meniscus (base) of the scan's speed and
// omega^2 t of every scan, one block per gated radial point.
void DUMPINPUTDATA(WdaTableFile& table, const int32_t& iWL, const RadiusOfSpeed& meniscusOfSpeed,
                   const RadiusOfSpeed& baseOfSpeed, const int32_t& nRadialPoints, const RadialPoints& radialPoints);
// Bit 1: s* and f = cAvg / sCorr of every scan with its speed's rpm.
void DUMPCAVGDATA(WdaTableFile& table, const WdaRadialPointData& point);
// Any bit: the smallest and largest positive s* over the first n scans of
// every radial point (the 1e-30 that stands in for a non-positive s* does not
// count) beside the ends of the grid.
void DUMPSSTARGRID(WdaTableFile& table, const int32_t& n, const int32_t& nRadialPoints);
// Bit 2: the log-uniform grid.
void DUMPSSTARLOGGRID(WdaTableFile& table);
// Bit 3: s*, f, dc/ds*, s* dc/ds* and omega^2 t of every scan.
void DUMPAFTERDERIV2(WdaTableFile& table, const WdaRadialPointData& point);
// Bit 4: ln s*, s* and the corrected s* dc/ds* of every scan.
void DUMPAFTERPLATEAU(WdaTableFile& table, const WdaRadialPointData& point);
// Bit 5: the interpolated s* gHat over the filled grid range.
void DUMPAFTERINTERP(WdaTableFile& table, const int32_t& iWL, const WdaRadialPointData& point);
// Bit 6: gHat and s* gHat after the smoothing over the filled grid range.
void DUMPAFTERSMOOTH(WdaTableFile& table, const int32_t& iWL, const WdaRadialPointData& point);
// Bit 7: the average over all radial points over the grid range first..last.
void DUMPAVG(WdaTableFile& table, const int32_t& iWL, const int32_t& first, const int32_t& last);

}  // namespace WDA_ANALYSIS
