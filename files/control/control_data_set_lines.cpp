// The data-set blocks of a fitting control file: file, selections, synthetic
// boundary, loading concentrations with their relation lines, grid, meniscus,
// base, y offset and weighting of each data set.
#include <fmt/format.h>
#include <fmt/printf.h>

#include <algorithm>

#include "core/data/services/log_services.h"
#include "files/cell_info.h"
#include "files/control/bit_set_text.h"
#include "files/control/control_data.h"
#include "files/control/control_file_lines.h"
#include "files/control/control_relation_lines.h"
#include "util/program_texts.h"

namespace brunvel {

namespace {

// Turns the record's data sets into lines of a control file, a key, a value and often a note
// separated by tabs. ControlDataSetLinesWrite runs DataSetBlock for the data sets in order, and
// that calls SyntheticBoundaryLines once and ComponentLines for each component of the current
// model; the species limits and base adjustment follow after the last block. Indices count from 0
// in the record and from 1 in the file. Writing is not purely a read: for a single-wavelength run
// the wavelength selection in the record is set on the way.
std::string SourceName(int32_t source) {
  switch (source) {
    case 0: return "input";
    case 3: return "ratio";
    default: return "???";
  }
}

// The record keeps one number for two facts: 0 or more is the index of the initial scan, negative
// values are kinds. A stored 4 gives code 1, -2 gives 2, -3 gives 3, and -1, the default, gives 0.
int32_t SyntheticBoundaryCode(int32_t stored) {
  if (stored >= 0) return 1;
  if (stored == -2) return 2;
  if (stored == -3) return 3;
  return 0;
}

// The code decides how much is written. Code 0 gives the first line only; 1 adds the scan map and
// the fractions; 2 adds the initial file and the fractions; 3 adds the initial file but no
// fractions.
void SyntheticBoundaryLines(const ControlFileRecord& c, int32_t d, int32_t nComponents, ControlFileLines& out) {
  const int32_t code = SyntheticBoundaryCode(c.syntheticBoundary[d]);
  out.Line(fmt::sprintf("syntheticBoundary\t%d\t0=not SB 1=scan from set 2=scan file 3=conc file", code));
  if (code == 2 || code == 3) {
    out.Line("syntheticBoundaryInit\t" + out.Quoted(c.syntheticBoundaryInit[d], "syntheticBoundaryInit") +
             "\tInitial scan or concs for synthetic boundary simulation");
  }
  if (code == 1) {
    const int32_t index = c.syntheticBoundary[d];
    // The map ends at the chosen scan: index 4 gives five bits with only the last set. Code 1
    // means index is at least 0, so bits is not empty and back() is valid.
    std::vector<bool> bits(static_cast<size_t>(index) + 1, false);
    bits.back() = true;
    out.Line("syntheticBoundaryScans\t\"" + BitVectorToText(index + 1, bits) + "\"\tmap of synthetic boundary initial scans");
  }
  if (code != 1 && code != 2) return;
  out.Line(fmt::sprintf("SBPerCell\t%s\tSB fraction params same for all cells", Bool(c.SBPerCell)));
  // With SBPerCell false the fractions are written once, in the block of data set 0.
  if (!c.SBPerCell && d != 0) return;
  const size_t from = static_cast<size_t>(d);  // shared fractions are data set 1's own
  for (int32_t k = 0; k < nComponents; ++k) {
    const auto& f = c.synBndyFrac[from];
    out.Line(fmt::sprintf("synBndyFrac(%d,%d)\t%s %s\tInitial guess for ratio of component %d to component 1", d + 1,
                          k + 1, Real(f[k]), c.synBndyFracHeld[from][k] ? "CONST" : "FIT", k + 1));
    out.Line(fmt::sprintf("synBndyFracLo(%d,%d)\t%s\tMinimum ratio of component %d to component 1", d + 1, k + 1,
                          Real(c.synBndyFracLo[from][k]), k + 1));
    out.Line(fmt::sprintf("synBndyFracHi(%d,%d)\t%s\tMaximum ratio of component %d to component 1", d + 1, k + 1,
                          Real(c.synBndyFracHi[from][k]), k + 1));
    out.Line(fmt::sprintf("synBndyFracFStatCL(%d,%d)\t%s\t>0 is confidence level for F-statistics for component %d",
                          d + 1, k + 1, Real(c.synBndyFracFStatCL[from][k]), k + 1));
  }
}

// Writes the relations of component k, then its own values. The "eqn" lines are worked out anew
// from the type, units, ratio and master data set, so they follow the present settings and are not
// taken from a stored text.
void ComponentLines(ControlData& data, int32_t d, int32_t k, ControlFileLines& out) {
  const ControlFileRecord& c = data.record();
  const ModelParamTable& table = data.CurrentRecordGet();
  RelationLineInput in;
  in.dataSet = d;
  in.component = k;
  in.species = c.component[k];
  in.firstSpecies = c.component[0];
  in.masterDataSet = c.masterCell[d];
  in.source = c.loadConcType[d][k];
  in.units = c.loadConcUnits[d][k];
  in.constantRatio = c.constantRatio[k];
  // paramRowM may be negative or lie past the current table; the check keeps the index in range
  // and "M" stands in.
  in.molarMassSymbol = c.paramRowM >= 0 && c.paramRowM < table.paramCount ? table.symbols[c.paramRowM] : "M";
  for (const std::string& line : ComponentRelationLines(in)) out.Line("eqn\t" + line);
  const int32_t f = d + 1;
  const int32_t n = k + 1;
  out.Line(fmt::sprintf("loadConcType(%d,%d)\t%s %s\tHow the loading concentration of component %d is specified", f, n,
                        SourceName(in.source), ConcUnitsShortName(in.units), n));
  out.Line(fmt::sprintf("loadConc(%d,%d)\t%s %s\tInitial guess for the loading concentration of component %d", f, n,
                        Real(c.loadConc[d][k]), State(c.loadConcHeld[d][k], c.loadConcLog[d][k]), n));
  out.Line(fmt::sprintf("loadConcLo(%d,%d)\t%s\tMinimum loading concentration of component %d", f, n,
                        Real(c.loadConcLo[d][k]), n));
  out.Line(fmt::sprintf("loadConcHi(%d,%d)\t%s\tMaximum loading concentration of component %d", f, n,
                        Real(c.loadConcHi[d][k]), n));
  out.Line(fmt::sprintf("loadConcFStatConfLev(%d,%d)\t%s\t>0 is confidence level for F-statistics for component %d", f,
                        n, Real(c.loadConcFStatConfLev[d][k]), n));
}

void DataSetBlock(ControlData& data, const std::string& path, int32_t d, ControlFileLines& out) {
  ControlFileRecord& c = data.record();
  const ModelRecord& model = data.currentModel();
  const int32_t f = d + 1;
  out.Line(fmt::sprintf("sample#\t%i\tThe order in which this cell data appeared: 1,2,...,10", f));
  // A negative masterCell means no master and writes nothing. For data set index 1 with masterCell
  // 0 the line says that cell 2 is identical to cell 1.
  if (c.masterCell[d] >= 0) {
    out.Line(fmt::sprintf("masterCell\t%d\tCell %d is physically identical to cell %d", c.masterCell[d] + 1, f,
                          c.masterCell[d] + 1));
  }
  const CFileInfo& file = c.cellFile[d];
  // A path is asked for only when the file entry has a base name or names; otherwise the line
  // carries an empty path.
  const std::string dataPath = file.baseName.empty() && file.names.empty() ? std::string() : file.ScanFilePath(0);
  out.Line("cellDataFile\t" + out.Quoted(dataPath, "cellDataFile"));

  CellScanData2* run = c.cellRun[d].get();
  if (run != nullptr) {
    // In a simulation the cell's flag also counts, even when the run itself does not report
    // several wavelengths.
    const bool multiWavelength =
        run->IsMultiWavelength() || (c.simulation && (run->CellInfoGet().flags & kCellMultiWavelength) != 0);
    if (multiWavelength) {
      out.Line("// Extinction coeffs (multi-wavelength data only)");
      for (int32_t s = 0; s < model.speciesCount; ++s) {
        // In the format, "\text" is a tab followed by the word "ext".
        out.Line(fmt::format("extCoeffPath({},{})\t{}\text coeff file for {} in cell {}", f, s + 1,
                             out.Quoted(c.extCoeffPath[s][d], "extCoeffPath"), c.speciesName[s], f));
      }
    } else {
      // A single-wavelength run fits its one wavelength.
      c.wavelengthsToFit[d].Reset(1);
      // Bit 0 stands for the one wavelength. This replaces any earlier selection in the record
      // itself, so the packed text below and later readers see the same choice.
      c.wavelengthsToFit[d].Set(0);
    }
    out.Line("// Wavelengths to fit or simulate (multi-wavelength data only)");
    const int32_t count = run->WavelengthCount();
    const std::string packed = BitSetToText(count, c.wavelengthsToFit[d].words);
    CoreTrace(fmt::sprintf("\nControlFileWrite: %s nWavelengths=%d ecstf=\"%s\"", path, count, packed));
    out.Line("wavelengthsToFit\t\"" + packed + "\"");
  }
  SyntheticBoundaryLines(c, d, model.componentCount, out);
  // A simulation, or a data set with no run loaded, takes the number of scans from the simulation
  // settings; otherwise the run's own count sets the length of the map.
  const int32_t scans = c.simulation || run == nullptr ? c.simSettings.totalScans : run->ScanCount();
  out.Line("scansToFit\t\"" + BitSetToText(scans, c.scansToFit[d].words) + "\"");
  for (int32_t k = 0; k < model.componentCount; ++k) ComponentLines(data, d, k, out);

  out.Line(fmt::sprintf("nSpacings(%d)\t%d\tNumber of different grid densities", f, c.nSpacings[d]));
  // The count line above carries nSpacings unchanged; the pairs stop at kGridRegions, the size of
  // the arrays.
  for (int32_t g = 0; g < c.nSpacings[d] && g < kGridRegions; ++g) {
    out.Line(fmt::sprintf("fractDist(%d,%d)\t%s\tFraction meniscus-base for density %d", f, g + 1,
                          Real(c.fractDist[d][g]), g + 1));
    out.Line(fmt::sprintf("gridDens(%d,%d)\t%d\tRelative density in region %d", f, g + 1, c.gridDens[d][g], g + 1));
  }
  // A position that was not given goes out as NO_VALUE even if the record holds a number, so a
  // value found elsewhere is not saved as the user's. The held and log state is written either
  // way.
  out.Line(fmt::sprintf("meniscus(%d)\t%s %s\tInitial guess for the meniscus (blank to use preprocessor value)", f,
                        Real(c.meniscusGiven[d] ? c.meniscus[d] : NO_VALUE),
                        State(c.meniscusHeld[d], c.meniscusLog[d])));
  out.Line(fmt::sprintf("meniscusLo(%d)\t%s\tMinimum meniscus", f, Real(c.meniscusLo[d])));
  out.Line(fmt::sprintf("meniscusHi(%d)\t%s\tMaximum meniscus", f, Real(c.meniscusHi[d])));
  out.Line(fmt::sprintf("meniscusFStatConfLev(%d)\t%s\t>0 is confidence level for F-statistics", f,
                        Real(c.meniscusFStatConfLev[d])));
  out.Line(fmt::sprintf("base(%d)\t%s %s\tInitial guess for the cell base (blank to use preprocessor value)", f,
                        Real(c.baseGiven[d] ? c.base[d] : NO_VALUE), State(c.baseHeld[d], c.baseLog[d])));
  out.Line(fmt::sprintf("baseLo(%d)\t%s\tMinimum base", f, Real(c.baseLo[d])));
  out.Line(fmt::sprintf("baseHi(%d)\t%s\tMaximum base", f, Real(c.baseHi[d])));
  out.Line(fmt::sprintf("baseFStatConfLev(%d)\t%s\t>0 is confidence level for F-statistics", f,
                        Real(c.baseFStatConfLev[d])));
  // Unlike the meniscus and base, the y offset has no given mark, so its value goes out as it
  // stands.
  out.Line(fmt::sprintf("yOffset(%d)\t%s %s\tInitial guess for the y offset", f, Real(c.yOffset[d]),
                        State(c.yOffsetHeld[d], c.yOffsetLog[d])));
  out.Line(fmt::sprintf("yOffsetLo(%d)\t%s\tMinimum y offset", f, Real(c.yOffsetLo[d])));
  out.Line(fmt::sprintf("yOffsetHi(%d)\t%s\tMaximum y offset", f, Real(c.yOffsetHi[d])));
  out.Line(fmt::sprintf("yOffsetFStatConfLev(%d)\t%s\t>0 is confidence level for F-statistics", f,
                        Real(c.yOffsetFStatConfLev[d])));
  // All four lines are written whatever the choice, which keeps the settings of the options not in
  // use.
  const WeightSpec& w = c.weighting[d];
  out.Line(fmt::sprintf("weightingChoice(%d)\t%d\tWhich option to use for weighting", f, w.weightingChoice));
  out.Line(fmt::sprintf("stdDevUser(%d)\t%s\tStd dev to be used for all points in this cell (choice 3 only)", f,
                        Real(w.stdDevUser)));
  out.Line(fmt::sprintf("weightUseError(%d)\t%s\tUse error estimates from scan files?", f, Bool(w.weightUseError)));
  out.Line(fmt::format("stdDevPath({})\t{}\tPath to std dev by wavelength file (MWL only)", f,
                       out.Quoted(w.stdDevPath, "stdDevPath")));
}

// Writes the count first, then the values: n = 3 gives "3" and three numbers separated by blanks.
// n must not exceed the size of the species array.
std::string SpeciesArrayText(const ControlFileRecord::PerSpecies<double>& values, int32_t n) {
  std::string text = std::to_string(n);
  for (int32_t s = 0; s < n; ++s) text += " " + Real(values[s]);
  return text;
}

}  // namespace

void ControlDataSetLinesWrite(ControlData& data, const std::string& path, ControlFileLines& out) {
  ControlFileRecord& c = data.record();
  // Keeps the loop inside the fixed arrays when numDataSets is negative or too large.
  const int32_t sets = std::clamp(c.numDataSets, 0, kControlDataSets);
  for (int32_t d = 0; d < sets; ++d) DataSetBlock(data, path, d, out);

  const int32_t n = data.currentModel().speciesCount;
  out.Line(fmt::sprintf("sRatioLimit\t%s\tMax s/so for %d species", SpeciesArrayText(c.sRatioLimit, n), n));
  out.Line(fmt::sprintf("DRatioLimit\t%s\tMax D/Do for %d species", SpeciesArrayText(c.DRatioLimit, n), n));
  const BaseAdjParams& b = c.baseAdj;
  // The leading 6 counts useCount and the entries of flags, so flags must hold five for the count
  // to be right.
  std::string logical = "6 " + Bool(b.useCount);
  for (bool flag : b.flags) logical += " " + Bool(flag);
  out.Line("baseAdjLogical\t" + logical +
           "\tCount Do: calc # pts, fit exp, fit poly, lo conc limit, hi conc limit, smooth");
  // 24 is the three numbers here plus the 21 smoothing coefficients.
  std::string integers = fmt::format("24 {} {} {}", b.nPoints, b.polyDegree, b.nSmooth);
  for (int32_t coefficient : b.smoothCoeffs) integers += " " + std::to_string(coefficient);
  out.Line("baseAdjInteger\t" + integers + "\tCount # points, polyDeg, # smooth pts, 21 smoothing coeffs");
  out.Line(fmt::format("baseAdjReal\t3 {} {} {}\tCount lo conc limit, hi conc limit, fract of points", Real(b.concLimitLo),
                       Real(b.concLimitHi), Real(b.pointFraction)));
}

}  // namespace brunvel
