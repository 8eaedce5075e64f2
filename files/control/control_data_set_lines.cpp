// The data-set blocks of a fitting control file: file, selections, synthetic
// boundary, loading concentrations with their relation lines, grid, meniscus,
// base, y offset and weighting of each data set.
#include <fmt/format.h>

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

std::string SourceName(int32_t source) {
  switch (source) {
    case 0: return "input";
    case 3: return "ratio";
    default: return "???";
  }
}

int32_t SyntheticBoundaryCode(int32_t stored) {
  if (stored >= 0) return 1;
  if (stored == -2) return 2;
  if (stored == -3) return 3;
  return 0;
}

void SyntheticBoundaryLines(const ControlFileRecord& c, int32_t d, int32_t nComponents, ControlFileLines& out) {
  const int32_t code = SyntheticBoundaryCode(c.syntheticBoundary[d]);
  out.Line(fmt::format("syntheticBoundary\t{}\t0=not SB 1=scan from set 2=scan file 3=conc file", code));
  if (code == 2 || code == 3) {
    out.Line("syntheticBoundaryInit\t" + out.Quoted(c.syntheticBoundaryInit[d], "syntheticBoundaryInit") +
             "\tInitial scan or concs for synthetic boundary simulation");
  }
  if (code == 1) {
    const int32_t index = c.syntheticBoundary[d];
    std::vector<bool> bits(static_cast<size_t>(index) + 1, false);
    bits.back() = true;
    out.Line("syntheticBoundaryScans\t\"" + BitVectorToText(index + 1, bits) + "\"\tmap of synthetic boundary initial scans");
  }
  if (code != 1 && code != 2) return;
  out.Line(fmt::format("SBPerCell\t{}\tSB fraction params same for all cells", Bool(c.SBPerCell)));
  if (!c.SBPerCell && d != 0) return;
  const size_t from = static_cast<size_t>(d);  // shared fractions are data set 1's own
  for (int32_t k = 0; k < nComponents; ++k) {
    const auto& f = c.synBndyFrac[from];
    out.Line(fmt::format("synBndyFrac({},{})\t{} {}\tInitial guess for ratio of component {} to component 1", d + 1, k + 1,
                         Real(f[k]), c.synBndyFracHeld[from][k] ? "CONST" : "FIT", k + 1));
    out.Line(fmt::format("synBndyFracLo({},{})\t{}\tMinimum ratio of component {} to component 1", d + 1, k + 1,
                         Real(c.synBndyFracLo[from][k]), k + 1));
    out.Line(fmt::format("synBndyFracHi({},{})\t{}\tMaximum ratio of component {} to component 1", d + 1, k + 1,
                         Real(c.synBndyFracHi[from][k]), k + 1));
    out.Line(fmt::format("synBndyFracFStatCL({},{})\t{}\t>0 is confidence level for F-statistics for component {}", d + 1,
                         k + 1, Real(c.synBndyFracFStatCL[from][k]), k + 1));
  }
}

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
  in.molarMassSymbol = c.paramRowM >= 0 && c.paramRowM < table.paramCount ? table.symbols[c.paramRowM] : "M";
  for (const std::string& line : ComponentRelationLines(in)) out.Line("eqn\t" + line);
  const int32_t f = d + 1;
  const int32_t n = k + 1;
  out.Line(fmt::format("loadConcType({},{})\t{} {}\tHow the loading concentration of component {} is specified", f, n,
                       SourceName(in.source), ConcUnitsShortName(in.units), n));
  out.Line(fmt::format("loadConc({},{})\t{} {}\tInitial guess for the loading concentration of component {}", f, n,
                       Real(c.loadConc[d][k]), State(c.loadConcHeld[d][k], c.loadConcLog[d][k]), n));
  out.Line(fmt::format("loadConcLo({},{})\t{}\tMinimum loading concentration of component {}", f, n,
                       Real(c.loadConcLo[d][k]), n));
  out.Line(fmt::format("loadConcHi({},{})\t{}\tMaximum loading concentration of component {}", f, n,
                       Real(c.loadConcHi[d][k]), n));
  out.Line(fmt::format("loadConcFStatConfLev({},{})\t{}\t>0 is confidence level for F-statistics for component {}", f, n,
                       Real(c.loadConcFStatConfLev[d][k]), n));
}

void DataSetBlock(ControlData& data, const std::string& path, int32_t d, ControlFileLines& out) {
  ControlFileRecord& c = data.record();
  const ModelRecord& model = data.currentModel();
  const int32_t f = d + 1;
  out.Line(fmt::format("sample#\t{}\tThe order in which this cell data appeared: 1,2,...,10", f));
  if (c.masterCell[d] >= 0) {
    out.Line(fmt::format("masterCell\t{}\tCell {} is physically identical to cell {}", c.masterCell[d] + 1, f,
                         c.masterCell[d] + 1));
  }
  const CFileInfo& file = c.cellFile[d];
  const std::string dataPath = file.baseName.empty() && file.names.empty() ? std::string() : file.ScanFilePath(0);
  out.Line("cellDataFile\t" + out.Quoted(dataPath, "cellDataFile"));

  CellScanData2* run = c.cellRun[d].get();
  if (run != nullptr) {
    const bool multiWavelength =
        run->IsMultiWavelength() || (c.simulation && (run->CellInfoGet().flags & kCellMultiWavelength) != 0);
    if (multiWavelength) {
      out.Line("// Extinction coeffs (multi-wavelength data only)");
      for (int32_t s = 0; s < model.speciesCount; ++s) {
        out.Line(fmt::format("extCoeffPath({},{})\t{}\text coeff file for {} in cell {}", f, s + 1,
                             out.Quoted(c.extCoeffPath[s][d], "extCoeffPath"), c.speciesName[s], f));
      }
    } else {
      // A single-wavelength run fits its one wavelength.
      c.wavelengthsToFit[d].Reset(1);
      c.wavelengthsToFit[d].Set(0);
    }
    out.Line("// Wavelengths to fit or simulate (multi-wavelength data only)");
    const int32_t count = run->WavelengthCount();
    const std::string packed = BitSetToText(count, c.wavelengthsToFit[d].words);
    CoreTrace(fmt::format("\nControlFileWrite: {} nWavelengths={} ecstf=\"{}\"", path, count, packed));
    out.Line("wavelengthsToFit\t\"" + packed + "\"");
  }
  SyntheticBoundaryLines(c, d, model.componentCount, out);
  const int32_t scans = c.simulation || run == nullptr ? c.simSettings.totalScans : run->ScanCount();
  out.Line("scansToFit\t\"" + BitSetToText(scans, c.scansToFit[d].words) + "\"");
  for (int32_t k = 0; k < model.componentCount; ++k) ComponentLines(data, d, k, out);

  out.Line(fmt::format("nSpacings({})\t{}\tNumber of different grid densities", f, c.nSpacings[d]));
  for (int32_t g = 0; g < c.nSpacings[d] && g < kGridRegions; ++g) {
    out.Line(fmt::format("fractDist({},{})\t{}\tFraction meniscus-base for density {}", f, g + 1,
                         Real(c.fractDist[d][g]), g + 1));
    out.Line(fmt::format("gridDens({},{})\t{}\tRelative density in region {}", f, g + 1, c.gridDens[d][g], g + 1));
  }
  out.Line(fmt::format("meniscus({})\t{} {}\tInitial guess for the meniscus (blank to use preprocessor value)", f,
                       Real(c.meniscusGiven[d] ? c.meniscus[d] : NO_VALUE), State(c.meniscusHeld[d], c.meniscusLog[d])));
  out.Line(fmt::format("meniscusLo({})\t{}\tMinimum meniscus", f, Real(c.meniscusLo[d])));
  out.Line(fmt::format("meniscusHi({})\t{}\tMaximum meniscus", f, Real(c.meniscusHi[d])));
  out.Line(fmt::format("meniscusFStatConfLev({})\t{}\t>0 is confidence level for F-statistics", f,
                       Real(c.meniscusFStatConfLev[d])));
  out.Line(fmt::format("base({})\t{} {}\tInitial guess for the cell base (blank to use preprocessor value)", f,
                       Real(c.baseGiven[d] ? c.base[d] : NO_VALUE), State(c.baseHeld[d], c.baseLog[d])));
  out.Line(fmt::format("baseLo({})\t{}\tMinimum base", f, Real(c.baseLo[d])));
  out.Line(fmt::format("baseHi({})\t{}\tMaximum base", f, Real(c.baseHi[d])));
  out.Line(fmt::format("baseFStatConfLev({})\t{}\t>0 is confidence level for F-statistics", f,
                       Real(c.baseFStatConfLev[d])));
  out.Line(fmt::format("yOffset({})\t{} {}\tInitial guess for the y offset", f, Real(c.yOffset[d]),
                       State(c.yOffsetHeld[d], c.yOffsetLog[d])));
  out.Line(fmt::format("yOffsetLo({})\t{}\tMinimum y offset", f, Real(c.yOffsetLo[d])));
  out.Line(fmt::format("yOffsetHi({})\t{}\tMaximum y offset", f, Real(c.yOffsetHi[d])));
  out.Line(fmt::format("yOffsetFStatConfLev({})\t{}\t>0 is confidence level for F-statistics", f,
                       Real(c.yOffsetFStatConfLev[d])));
  const WeightSpec& w = c.weighting[d];
  out.Line(fmt::format("weightingChoice({})\t{}\tWhich option to use for weighting", f, w.weightingChoice));
  out.Line(fmt::format("stdDevUser({})\t{}\tStd dev to be used for all points in this cell (choice 3 only)", f,
                       Real(w.stdDevUser)));
  out.Line(fmt::format("weightUseError({})\t{}\tUse error estimates from scan files?", f, Bool(w.weightUseError)));
  out.Line(fmt::format("stdDevPath({})\t{}\tPath to std dev by wavelength file (MWL only)", f,
                       out.Quoted(w.stdDevPath, "stdDevPath")));
}

std::string SpeciesArrayText(const ControlFileRecord::PerSpecies<double>& values, int32_t n) {
  std::string text = std::to_string(n);
  for (int32_t s = 0; s < n; ++s) text += " " + Real(values[s]);
  return text;
}

}  // namespace

void ControlDataSetLinesWrite(ControlData& data, const std::string& path, ControlFileLines& out) {
  ControlFileRecord& c = data.record();
  const int32_t sets = std::clamp(c.numDataSets, 0, kControlDataSets);
  for (int32_t d = 0; d < sets; ++d) DataSetBlock(data, path, d, out);

  const int32_t n = data.currentModel().speciesCount;
  out.Line(fmt::format("sRatioLimit\t{}\tMax s/so for {} species", SpeciesArrayText(c.sRatioLimit, n), n));
  out.Line(fmt::format("DRatioLimit\t{}\tMax D/Do for {} species", SpeciesArrayText(c.DRatioLimit, n), n));
  const BaseAdjParams& b = c.baseAdj;
  std::string logical = "6 " + Bool(b.useCount);
  for (bool flag : b.flags) logical += " " + Bool(flag);
  out.Line("baseAdjLogical\t" + logical +
           "\tCount Do: calc # pts, fit exp, fit poly, lo conc limit, hi conc limit, smooth");
  std::string integers = fmt::format("24 {} {} {}", b.nPoints, b.polyDegree, b.nSmooth);
  for (int32_t coefficient : b.smoothCoeffs) integers += " " + std::to_string(coefficient);
  out.Line("baseAdjInteger\t" + integers + "\tCount # points, polyDeg, # smooth pts, 21 smoothing coeffs");
  out.Line(fmt::format("baseAdjReal\t3 {} {} {}\tCount lo conc limit, hi conc limit, fract of points", Real(b.concLimitLo),
                       Real(b.concLimitHi), Real(b.pointFraction)));
}

}  // namespace brunvel
