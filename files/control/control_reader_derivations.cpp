// The control-file reader's derivations: staged values into the working
// control data, before and after the model lookup.
#include "files/control/control_reader_derivations.h"

#include <fmt/printf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <sstream>

#include "config/run_dates.h"
#include "core/data/services/log_services.h"
#include "files/control/bit_set_text.h"
#include "files/control/control_data.h"
#include "files/control/control_file_format.h"
#include "files/control/control_file_services.h"

namespace brunvel {

namespace {

// Sizes of the selections that DataSetsDerive builds when the file holds none.
constexpr int32_t kAllScans = 9801;
constexpr int32_t kAllWavelengths = 2500;

// A fit code packs two flags: bit 0 for held, bit 1 for logarithmic. Code 3 means both, code 2 a
// fitted parameter on a log scale.
bool Held(uint8_t code) { return (code & 1U) != 0; }
bool LogScale(uint8_t code) { return (code & 2U) != 0; }

// Keeps loops over data sets inside the arrays, whatever count the file gave.
int32_t DataSetCount(const ControlFileRecord& c) { return std::clamp(c.numDataSets, 0, kControlDataSets); }

// Reads up to n integers of the given base into values; reading stops at the
// first item that is not a number, and the values after it keep what they held.
template <size_t N>
void PlotTextRead(const std::string& text, std::array<int32_t, N>& values, int base) {
  std::istringstream in(text);
  std::string item;
  for (size_t k = 0; k < N && in >> item; ++k) {
    size_t used = 0;
    long value = 0;
    try {
      // Text that is no number, or a number too large for long, throws and ends the reading.
      value = std::stol(item, &used, base);
    } catch (const std::exception&) {
      return;
    }
    // A number with trailing characters, such as "12x", also ends the reading, and its slot keeps
    // its old value.
    if (used != item.size()) return;
    // The detour through uint32_t keeps the low 32 bits. Where long has 64 bits, FF000000 in base
    // 16 is thus stored with the same bit pattern, as a negative number.
    values[k] = static_cast<int32_t>(static_cast<uint32_t>(value));
  }
}

// Every flag of a text, six to a character.
ControlBitSet BitSetFromText(const std::string& text) {
  ControlBitSet bits;
  // The word count is rounded up: 11 characters give 66 flags, which need 3 words of 32.
  bits.bitCount = static_cast<int32_t>(text.size()) * 6;
  BitFlagsDecode(bits.bitCount, text, (bits.bitCount + 31) / 32, bits.words);
  return bits;
}

// n flags, the first `set` of them set.
ControlBitSet BitSetFirst(int32_t n, int32_t set) {
  // The set is sized before any flag is set, and `set` must not exceed n.
  ControlBitSet bits;
  bits.Reset(n);
  for (int32_t i = 0; i < set; ++i) bits.Set(i);
  return bits;
}

// Index into the flat staging arrays, ordered by parameter, then species, then column. Columns
// below kControlDataSets belong to one data set each; column kControlDataSets holds the value that
// applies to all of them.
size_t Staged(int p, int s, int column) {
  return (static_cast<size_t>(p) * kControlSpecies + static_cast<size_t>(s)) * kStagedCellColumns +
         static_cast<size_t>(column);
}

void StagedValuesKeep(ControlFileRecord& c, const ControlReadStaging& s) {
  c.useDeletedPoints = s.useDeletedPoints ? 1 : 0;
  if (s.iRefIntLast) {
    // Copies the bits and does not convert the number: with a 32-bit float, the integer 1065353216
    // becomes 1.0. A plain assignment would give a wholly different value.
    std::memcpy(&c.simSettings.iRefFloat, &s.iRefInt, sizeof c.simSettings.iRefFloat);
  } else {
    c.simSettings.iRefFloat = s.iRefFloat;
  }
  for (int a = 0; a < kMaxSelfAssociations; ++a) {
    SelfAssociationSpec& spec = c.selfAssociation[a];
    // The coefficients lie in one flat array, four for each self-association, so association 1
    // starts at element 4.
    std::copy_n(s.expCoeffsS.begin() + 4 * a, 4, spec.expCoeffsS);
    spec.maxNMers = s.maxNMers[a];
    spec.polyMeth = s.polyMeth[a];
  }
  // Staging is ordered by data set first, the record by species first, so the indexes swap places
  // here.
  for (int d = 0; d < kControlDataSets; ++d)
    for (int sp = 0; sp < kControlSpecies; ++sp) c.extCoeffPath[sp][d] = s.extCoeffPath[d * kControlSpecies + sp];
  for (int slot = 0; slot < 2; ++slot) {
    const AddendumBlock& block = s.addenda[slot];
    AddendumEntry& entry = c.addendum[slot];
    entry.title = block.name;
    entry.kind = block.code;
    entry.second = block.code2;
    std::copy(std::begin(block.values), std::end(block.values), entry.values);
    entry.matrix = block.text;
  }
}

void WeightsDerive(ControlFileRecord& c, const ControlReadStaging& s) {
  // The first weight decides for the whole file which of the two forms is read.
  const bool olderFile = s.weightUser[0] != NO_VALUE;
  for (int d = 0; d < DataSetCount(c); ++d) {
    WeightSpec& w = c.weighting[d];
    w.weightUseError = s.weightUseError[d];
    if (!olderFile) {
      w.weightingChoice = s.weightingChoice[d];
      w.stdDevUser = s.stdDevUser[d];
      // Longer paths are cut to 260 characters.
      w.stdDevPath = s.stdDevPath[d].substr(0, 260);
      continue;
    }
    // Files from before standard deviations were stored hold a weight 1/sd^2.
    w.weightingChoice = WeightTypeCheck(s.weightingChoice[d]);
    // A weight of 4 gives a standard deviation of 0.5. Zero or a negative weight has no usable
    // root and gives 1.0.
    const double weight = s.weightUser[d];
    w.stdDevUser = weight > 0.0 ? 1.0 / std::sqrt(weight) : 1.0;
  }
}

// Unpacks the fit codes into separate held and log flags. This has to run before DataSetsDerive,
// which may replace the synthetic boundary set here with a scan index.
void FlagsFromCodes(ControlFileRecord& c, const ControlReadStaging& s) {
  for (int r = 0; r < kControlReactions; ++r) {
    c.KeqHeld[r] = Held(s.KeqCode[r]), c.KeqLog[r] = LogScale(s.KeqCode[r]);
    c.kfHeld[r] = Held(s.kfCode[r]), c.kfLog[r] = LogScale(s.kfCode[r]);
    c.krHeld[r] = Held(s.krCode[r]), c.krLog[r] = LogScale(s.krCode[r]);
  }
  for (int d = 0; d < kControlDataSets; ++d) {
    switch (s.syntheticBoundary[d]) {
      // Values from 0 up are scan indexes and negative ones are modes. Code 1 starts at scan 0
      // until a stored scan selection names another; unknown codes become -1.
      case 1: c.syntheticBoundary[d] = 0; break;
      case 2: c.syntheticBoundary[d] = -2; break;
      case 3: c.syntheticBoundary[d] = -3; break;
      default: c.syntheticBoundary[d] = -1; break;
    }
    for (int k = 0; k < kControlComponents; ++k) {
      const uint8_t code = s.loadConcCode[d * kControlComponents + k];
      c.loadConcHeld[d][k] = Held(code);
      c.loadConcLog[d][k] = LogScale(code);
      c.synBndyFracHeld[d][k] = Held(s.synBndyFracCode[d * kControlComponents + k]);
    }
    c.meniscusHeld[d] = Held(s.meniscusCode[d]), c.meniscusLog[d] = LogScale(s.meniscusCode[d]);
    c.baseHeld[d] = Held(s.baseCode[d]), c.baseLog[d] = LogScale(s.baseCode[d]);
    c.yOffsetHeld[d] = Held(s.yOffsetCode[d]), c.yOffsetLog[d] = LogScale(s.yOffsetCode[d]);
  }
}

// Moves the staged parameters into the record, first the value for all data sets, then, for the
// extinction row only, the value of each one. It compares rows with c.extCoeffPar, so the
// parameter rows must have been found for the current table.
void MolecularParamsDerive(ControlFileRecord& c, const ControlReadStaging& s) {
  for (int p = 0; p < kControlParams; ++p) {
    for (int sp = 0; sp < kControlSpecies; ++sp) {
      const size_t all = Staged(p, sp, kControlDataSets);
      c.molPar[p][sp] = s.molPar[all];
      c.molParLo[p][sp] = s.molParLo[all];
      c.molParHi[p][sp] = s.molParHi[all];
      c.molParFStatConfLev[p][sp] = s.molParFStat[all];
      // A parameter without its line is held: there is nothing to fit.
      const uint8_t code = s.molParCode[all];
      c.molParHeld[p][sp] = code == kFitCodeNotRead || Held(code);
      c.molParLog[p][sp] = code != kFitCodeNotRead && LogScale(code);
      if (p != c.extCoeffPar) continue;
      for (int d = 0; d < kControlDataSets; ++d) {
        const size_t cell = Staged(p, sp, d);
        // A data set without its own entry inherits the common one: if the common value is 1.2 and
        // the data set's is unset, it gets 1.2. The common values must therefore be stored first.
        const auto own = [](double value, double global) { return value == NO_VALUE ? global : value; };
        c.molParCell[sp][d] = own(s.molPar[cell], c.molPar[p][sp]);
        c.molParCellLo[sp][d] = own(s.molParLo[cell], c.molParLo[p][sp]);
        c.molParCellHi[sp][d] = own(s.molParHi[cell], c.molParHi[p][sp]);
        c.molParCellFStatConfLev[sp][d] = own(s.molParFStat[cell], c.molParFStatConfLev[p][sp]);
        const uint8_t cellCode = s.molParCode[cell];
        const bool read = cellCode != kFitCodeNotRead;
        // The two flags inherit as a pair, depending on whether a code was read. A code that says
        // "not held" is still a code and overrides a held common flag.
        c.molParCellHeld[sp][d] = read ? Held(cellCode) : c.molParHeld[p][sp];
        c.molParCellLog[sp][d] = read ? LogScale(cellCode) : c.molParLog[p][sp];
      }
    }
  }
}

namespace {

bool IsPathSeparator(char c) { return c == '/' || c == '\\'; }

// A run file in the standard data layout lies in a time folder ("hhmmss")
// inside a date folder ("mmddyy") directly below the user data folder.
bool InStandardLayout(const std::string& file, const std::string& dataFolder) {
  // With the data folder "/data", "/data/010203/040506/x.dat" leaves "/010203/040506/x.dat", with
  // separators at 0, 7 and 14. The data folder must come without a trailing separator, or these
  // positions are off by one. The comparison is case-sensitive.
  if (file.compare(0, dataFolder.size(), dataFolder) != 0) return false;
  const std::string rest = file.substr(dataFolder.size());
  if (rest.size() < 15 || !IsPathSeparator(rest[0]) || !IsPathSeparator(rest[7]) || !IsPathSeparator(rest[14]))
    return false;
  // No separator may follow position 14, so files in deeper folders are rejected.
  return DateTextCheck(rest.substr(1, 6)) && TimeTextCheck(rest.substr(8, 6)) &&
         std::none_of(rest.begin() + 15, rest.end(), IsPathSeparator);
}

}  // namespace

// Completes the file details and selections of each data set. Paths are moved to their new prefix
// first, because the layout check and the file time below need the place where the file is now.
void DataSetsDerive(ControlData& data, const ControlReadStaging& s, const std::string& path) {
  ControlFileRecord& c = data.record();
  const int32_t nSpecies = std::clamp(data.currentModel().speciesCount, 0, kControlSpecies);
  for (int d = 0; d < DataSetCount(c); ++d) {
    std::string file = s.cellDataFile[d];
    PathPrefixReplace(file, c.rebaseFrom, c.rebaseTo);
    for (int sp = 0; sp < nSpecies; ++sp) PathPrefixReplace(c.extCoeffPath[sp][d], c.rebaseFrom, c.rebaseTo);
    CFileInfo& info = c.cellFile[d];
    // Starting from a fresh entry keeps details of an earlier file from surviving where nothing is
    // assigned below.
    info = CFileInfo{};
    if (c.simulation) {
      info.PathSet(file);
    } else {
      info.PathSplit(file);
    }
    info.TypeSet(8);
    if (!c.simulation) info.outsideStandardLayout = !InStandardLayout(file, data.preferences().actualPathData);
    if (!c.simulation && file.empty()) {
      info.lastWriteTime = 0;
    } else if (!c.simulation) {
      std::tm written = FileModifiedTimeGet(file);
      // Day 0 does not occur in a real date and marks a time that could not be read; lastWriteTime
      // then keeps its initial value.
      if (written.tm_mday != 0) {
        // -1 lets mktime work out for itself whether daylight saving time applied.
        written.tm_isdst = -1;
        info.lastWriteTime = static_cast<int64_t>(std::mktime(&written));
      }
    }
    // A simulation's selections are read as well: they are written for it and must come back.
    if (!s.syntheticBoundaryScans[d].empty()) {
      const ControlBitSet scans = BitSetFromText(s.syntheticBoundaryScans[d]);
      // The first set flag becomes the scan index: with flags 3 and 7 set, the boundary is scan 3.
      // If none is set, the value from FlagsFromCodes stays.
      for (int32_t i = 0; i < scans.bitCount; ++i) {
        if (scans.Test(i)) {
          c.syntheticBoundary[d] = i;
          break;
        }
      }
    }
    // Without a stored selection, all scans are fitted.
    c.scansToFit[d] = s.scansToFit[d].empty() ? BitSetFirst(kAllScans, kAllScans) : BitSetFromText(s.scansToFit[d]);
    const std::string& wavelengths = s.wavelengthsToFit[d];
    // Unlike the scans, a missing wavelength selection means the first wavelength only.
    c.wavelengthsToFit[d] = wavelengths.empty() ? BitSetFirst(kAllWavelengths, 1) : BitSetFromText(wavelengths);
    CoreTrace(fmt::sprintf("\nControlFileRead: %s n=%d ecstf=\"%s\"", path, wavelengths.size(), wavelengths));
  }
}

// The first real number shows whether the file had these settings at all. If not, the whole block
// goes back to its defaults, so no older values are mixed in.
void NearBaseDerive(ControlFileRecord& c, const ControlReadStaging& s) {
  BaseAdjParams& b = c.baseAdj;
  if (s.baseAdjReal[0] == NO_VALUE) {
    b = BaseAdjParams{};
    return;
  }
  b.useCount = s.baseAdjLogical[0];
  std::copy(s.baseAdjLogical.begin() + 1, s.baseAdjLogical.end(), b.flags);
  b.nPoints = s.baseAdjInteger[0];
  b.polyDegree = s.baseAdjInteger[1];
  b.nSmooth = s.baseAdjInteger[2];
  // The first three integers are single settings; the rest are the smoothing coefficients, which
  // must fit into the target array.
  std::copy(s.baseAdjInteger.begin() + 3, s.baseAdjInteger.end(), b.smoothCoeffs);
  b.concLimitLo = s.baseAdjReal[0];
  b.concLimitHi = s.baseAdjReal[1];
  b.pointFraction = s.baseAdjReal[2];
}

// The first fraction is not taken from the file but is the remainder to 1: with three regions and
// 0.2 and 0.3 for the later ones, it is 0.5. A single region gets 1.0.
void GridFractionsDerive(ControlFileRecord& c) {
  for (int d = 0; d < DataSetCount(c); ++d) {
    const int32_t n = std::clamp(c.nSpacings[d], 1, kGridRegions);
    c.nSpacings[d] = n;
    double rest = 0.0;
    for (int g = 1; g < n; ++g) rest += c.fractDist[d][g];
    c.fractDist[d][0] = 1.0 - rest;
  }
}

}  // namespace

// Derives what does not need the model. The data set count is clamped first and written back, so
// the record itself holds a valid count from here on.
void ControlReadDeriveBeforeModel(ControlFileRecord& c, const ControlReadStaging& s) {
  c.numDataSets = DataSetCount(c);
  StagedValuesKeep(c, s);
  WeightsDerive(c, s);
  SimSettings& m = c.simSettings;
  // -1, fewer than 10 points, or more points than lie between meniscus and base all fall back to
  // that number. With 500 points there, both 800 and 5 become 500.
  if (m.nOutputGridPts == -1 || m.nOutputGridPts > c.ptsMenToBase || m.nOutputGridPts < 10) {
    m.nOutputGridPts = c.ptsMenToBase;
  }
  // -1 marks methods that were not given; the older single switch then chooses between 3 and 2 for
  // both the initial and the run equilibration.
  if (c.initialEquilKinMeth[0] == -1) {
    const int32_t method = s.useNREquilibration ? 3 : 2;
    c.initialEquilKinMeth = {method, 1};
    c.runEquilKinMeth = {method, 1};
    c.equilibFitEquilKinMeth[0] = 3;
  }
  AnalysisTypeCodeSet(c, false);
  // 3 stands for a grid type that was not given and is replaced for both axes by the older tick
  // setting.
  if (c.gridTypeX == 3) c.gridTypeX = c.gridTypeY = s.plotTicks ? 1 : 0;
  if (!s.plotColors.empty()) PlotTextRead(s.plotColors, c.plotColors, 16);
  if (!s.pointSize.empty()) PlotTextRead(s.pointSize, c.pointSize, 10);
  if (!s.calcCurveWidth.empty()) PlotTextRead(s.calcCurveWidth, c.calcCurveWidth, 10);
  for (int d = 0; d < kControlDataSets; ++d) {
    // Notes whether the position is present while an absent one can still be told by NO_VALUE.
    c.meniscusGiven[d] = c.meniscus[d] != NO_VALUE;
    c.baseGiven[d] = c.base[d] != NO_VALUE;
  }
}

// Finishes the record once the model is known. The order matters: parameter rows are found before
// the molecular values are sorted by them, and boundary codes are unpacked before scan selections
// refine them.
void ControlReadDeriveWithModel(ControlData& data, const ControlReadStaging& s, const std::string& path) {
  ControlFileRecord& c = data.record();
  FlagsFromCodes(c, s);
  const ModelParamTable& table = data.CurrentRecordGet();
  data.ParamRowsFind(table.paramCount, table);
  MolecularParamsDerive(c, s);
  DataSetsDerive(data, s, path);
  if (!c.simulation) {
    c.simSettings.multiWavelength = false;
    c.simSettings.mwlScanFormat = 0;
  }
  // Comes after the staged limits and molar masses are in the record: true asks for unset limits
  // only, so the file's own limits stay, and converting concentrations can need the masses.
  data.LimitsFromModel(true);
  if (!c.simSettings.multiWavelength) c.simSettings.mwlScanFormat = 0;
  NearBaseDerive(c, s);
  GridFractionsDerive(c);
}

}  // namespace brunvel
