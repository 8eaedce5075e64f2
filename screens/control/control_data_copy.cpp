// Copying the working control data into the stored copy, and the comparison
// that tells which group of fields changed first.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "screens/control/control_screen_model.h"

namespace brunvel {
namespace {

// Short name for ControlDoubleEqual, the same test CellFieldValueShow uses before it overwrites a
// stored value, so a value that it leaves alone as equal is not reported as a change here either.
bool Eq(double a, double b) { return ControlDoubleEqual(a, b); }

// Compares the raw bytes of the two specs, padding included. OutputFileSpec therefore has to stay
// plain data: a std::string or pointer member would be compared by its internals or its address,
// not by the text it holds.
bool OutputDiffers(const OutputFileSpec& a, const OutputFileSpec& b) { return std::memcmp(&a, &b, sizeof a) != 0; }

// Word w of a selection with only its first bitCount flags kept.
uint32_t SelectedWord(const ControlBitSet& bits, size_t w) {
  // Index of the word's first flag: word 0 starts at flag 0, word 1 at flag 32. Computed in 64
  // bits so the multiplication cannot overflow.
  const int64_t first = static_cast<int64_t>(w) * 32;
  // A word past the storage or past the bit count reads as all clear, which lets the shorter of
  // two selections be compared as if it were padded with clear flags.
  if (w >= bits.words.size() || bits.bitCount <= first) return 0U;
  // With bitCount 40 and w = 1, first is 32 and kept is 8, so the mask below is 0xFF and flags 40
  // to 63 are dropped.
  const int64_t kept = bits.bitCount - first;
  // A full word is returned without a mask, because shifting the 32-bit 1U by 32 or more is
  // undefined.
  return kept >= 32 ? bits.words[w] : bits.words[w] & ((1U << kept) - 1U);
}

// Two selections differ only when they select different flags. A file holds
// six flags a character and is read back that way, while a run sizes its
// selection to its own scans or wavelengths: the same choice arrives with
// different bit counts, and the clear flags past the shorter count say nothing.
bool BitSetDiffers(const ControlBitSet& working, const ControlBitSet& stored) {
  // Runs over the longer storage so that a flag set only there is still found. A selection of 40
  // flags and one of 42 are equal when flags 0 to 39 match and flags 40 and 41 are clear.
  const size_t words = std::max(working.words.size(), stored.words.size());
  for (size_t w = 0; w < words; ++w)
    if (SelectedWord(working, w) != SelectedWord(stored, w)) return true;
  return false;
}

// The clamp keeps the loops over molPar inside its kControlParams rows, whatever count the
// parameter table carries; a negative count gives 0.
int ParamCount(const ControlScreenModel& screen) {
  return std::clamp(screen.CurrentRecordGet().paramCount, 0, kControlParams);
}

}  // namespace

// Copies field by field, with the loop limits taken from the source's model and data set count.
// Entries past those limits keep what the destination held before. A field added here normally
// needs its test in CompareControlData too, and one tested there needs its copy here, or the two
// screens go on being reported as different.
void ControlScreenModel::CopyControlData(const ControlScreenModel& source, ControlScreenModel& destination) {
  // Source and destination may be the same screen. The paths, cell files and selections are then
  // skipped, since assigning them to themselves would change nothing.
  const bool same = &source == &destination;
  const ControlFileRecord& s = source.record();
  ControlFileRecord& d = destination.record();
  const ModelRecord& model = source.currentModel();
  // Each count is clamped to the size of the record's arrays, so a model with a larger or negative
  // count cannot lead the loops outside them.
  const int nSpecies = std::clamp(model.speciesCount, 0, kControlSpecies);
  const int nReactions = std::clamp(model.reactionCount, 0, kControlReactions);
  const int nComponents = std::clamp(model.componentCount, 0, kControlComponents);
  const int nSelf = std::clamp(model.selfAssociationCount, 0, kMaxSelfAssociations);
  const int nParams = ParamCount(source);
  const int nSets = std::clamp(s.numDataSets, 0, kControlDataSets);

  if (!same) d.controlFilePath = s.controlFilePath;
  d.developerOptions = s.developerOptions;
  d.debugOutputs = s.debugOutputs;
  d.developerParams = s.developerParams;
  d.developerPaths = s.developerPaths;

  d.simulation = s.simulation;
  d.simSettings.multiWavelength = s.simSettings.multiWavelength;
  d.numDataSets = s.numDataSets;
  d.ptsMenToBase = s.ptsMenToBase;
  d.fitType = s.fitType;
  d.useDeletedPoints = s.useDeletedPoints;
  d.claverie = s.claverie;
  d.minimize = s.minimize;
  d.maxIter = s.maxIter;
  // Just the slot number is copied, not the model in it. This relies on both screens looking into
  // the same model slots, as CompanionFileWrite also does.
  destination.currentSlot = source.currentSlot;

  for (int i = 0; i < nSpecies; ++i) {
    d.speciesName[i] = s.speciesName[i];
    // Outside the kinetic calculator the destination keeps its old concentrations.
    // CompareControlData looks at them under the same condition, so such leftovers are not
    // reported as a change.
    if (s.kineticCalculator) d.initConc[i] = s.initConc[i];
  }
  for (int i = 0; i < nReactions; ++i) {
    d.rxnName[i] = s.rxnName[i];
    d.Keq[i] = s.Keq[i], d.KeqHeld[i] = s.KeqHeld[i], d.KeqLog[i] = s.KeqLog[i], d.KeqLo[i] = s.KeqLo[i],
    d.KeqHi[i] = s.KeqHi[i];
    d.kf[i] = s.kf[i], d.kfHeld[i] = s.kfHeld[i], d.kfLog[i] = s.kfLog[i], d.kfLo[i] = s.kfLo[i], d.kfHi[i] = s.kfHi[i];
    d.kr[i] = s.kr[i], d.krHeld[i] = s.krHeld[i], d.krLog[i] = s.krLog[i], d.krLo[i] = s.krLo[i], d.krHi[i] = s.krHi[i];
    d.KeqFStatConfLev[i] = s.KeqFStatConfLev[i];
    d.kfFStatConfLev[i] = s.kfFStatConfLev[i];
    d.krFStatConfLev[i] = s.krFStatConfLev[i];
  }
  for (int p = 0; p < nParams; ++p)
    for (int j = 0; j < nSpecies; ++j) {
      d.molPar[p][j] = s.molPar[p][j], d.molParLo[p][j] = s.molParLo[p][j], d.molParHi[p][j] = s.molParHi[p][j];
      d.molParHeld[p][j] = s.molParHeld[p][j], d.molParLog[p][j] = s.molParLog[p][j];
      d.molParFStatConfLev[p][j] = s.molParFStatConfLev[p][j];
      // Values per data set exist for the extinction coefficient row alone; the other rows are
      // finished at this point.
      if (p != s.extCoeffPar) continue;
      // Runs over the full kControlDataSets, also past numDataSets, so a set brought into use
      // later finds its coefficients. The comparison stops at the sets in use.
      for (int c = 0; c < kControlDataSets; ++c) {
        d.molParCell[j][c] = s.molParCell[j][c], d.molParCellLo[j][c] = s.molParCellLo[j][c];
        d.molParCellHi[j][c] = s.molParCellHi[j][c], d.molParCellHeld[j][c] = s.molParCellHeld[j][c];
        d.molParCellLog[j][c] = s.molParCellLog[j][c];
        d.molParCellFStatConfLev[j][c] = s.molParCellFStatConfLev[j][c];
      }
    }
  for (int k = 0; k < nComponents; ++k) {
    d.component[k] = s.component[k];
    d.constantRatio[k] = s.constantRatio[k];
  }
  for (int r = 0; r < nSets; ++r) {
    d.masterCell[r] = s.masterCell[r];
    if (!same) {
      d.cellFile[r] = s.cellFile[r];
      d.scansToFit[r] = s.scansToFit[r];
      d.wavelengthsToFit[r] = s.wavelengthsToFit[r];
    }
    // Indexed by species first and data set second, the reverse of the loading concentrations
    // below.
    for (int j = 0; j < nSpecies; ++j) d.extCoeffPath[j][r] = s.extCoeffPath[j][r];
    for (int k = 0; k < nComponents; ++k) {
      d.loadConc[r][k] = s.loadConc[r][k], d.loadConcLo[r][k] = s.loadConcLo[r][k];
      d.loadConcHi[r][k] = s.loadConcHi[r][k], d.loadConcHeld[r][k] = s.loadConcHeld[r][k];
      d.loadConcLog[r][k] = s.loadConcLog[r][k], d.loadConcType[r][k] = s.loadConcType[r][k];
      d.loadConcUnits[r][k] = s.loadConcUnits[r][k], d.loadConcFStatConfLev[r][k] = s.loadConcFStatConfLev[r][k];
      d.synBndyFrac[r][k] = s.synBndyFrac[r][k], d.synBndyFracLo[r][k] = s.synBndyFracLo[r][k];
      d.synBndyFracHi[r][k] = s.synBndyFracHi[r][k], d.synBndyFracHeld[r][k] = s.synBndyFracHeld[r][k];
      d.synBndyFracFStatCL[r][k] = s.synBndyFracFStatCL[r][k];
    }
    d.meniscus[r] = s.meniscus[r], d.meniscusLo[r] = s.meniscusLo[r], d.meniscusHi[r] = s.meniscusHi[r];
    d.meniscusHeld[r] = s.meniscusHeld[r], d.meniscusLog[r] = s.meniscusLog[r];
    d.meniscusFStatConfLev[r] = s.meniscusFStatConfLev[r];
    d.base[r] = s.base[r], d.baseLo[r] = s.baseLo[r], d.baseHi[r] = s.baseHi[r];
    d.baseHeld[r] = s.baseHeld[r], d.baseLog[r] = s.baseLog[r], d.baseFStatConfLev[r] = s.baseFStatConfLev[r];
    d.yOffset[r] = s.yOffset[r], d.yOffsetLo[r] = s.yOffsetLo[r], d.yOffsetHi[r] = s.yOffsetHi[r];
    d.yOffsetHeld[r] = s.yOffsetHeld[r], d.yOffsetLog[r] = s.yOffsetLog[r];
    d.yOffsetFStatConfLev[r] = s.yOffsetFStatConfLev[r];
    d.syntheticBoundary[r] = s.syntheticBoundary[r];
    d.syntheticBoundaryInit[r] = s.syntheticBoundaryInit[r];
  }
  d.eqnU = s.eqnU;
  // Description 0 is the one entry that is copied, and also the one entry that CompareControlData
  // tests.
  d.runDescription[0] = s.runDescription[0];

  SimSettingsCopy(d.simSettings, s.simSettings);
  d.simulationWritesAbr = s.simulationWritesAbr;
  d.simulationWritesScans = s.simulationWritesScans;
  d.simulationWritesControl = s.simulationWritesControl;
  d.controlFileCopy = s.controlFileCopy;
  if (!same) d.simulationAbrPath = s.simulationAbrPath;

  for (int a = 0; a < nSelf; ++a) d.selfAssociation[a] = s.selfAssociation[a];
  // The ratio limits are assigned as whole arrays, not up to the model's species count; the
  // comparison runs over all kControlSpecies entries to match.
  d.sRatioLimit = s.sRatioLimit;
  d.DRatioLimit = s.DRatioLimit;
  d.maxKIntSteps = s.maxKIntSteps, d.NRfChgMin = s.NRfChgMin, d.NRChgMin = s.NRChgMin;
  d.kIntAccuracy = s.kIntAccuracy, d.minKIntStep = s.minKIntStep, d.krEquilibrium = s.krEquilibrium;
  d.equilMaxChg = s.equilMaxChg, d.stepChgLimit = s.stepChgLimit, d.stepSizeHalved = s.stepSizeHalved;
  d.numSteps = s.numSteps, d.initialEquilKinMeth = s.initialEquilKinMeth, d.runEquilKinMeth = s.runEquilKinMeth;
  d.equilibFitEquilKinMeth = s.equilibFitEquilKinMeth;
  d.fitMethod = s.fitMethod, d.perturbMin = s.perturbMin, d.perturbMax = s.perturbMax;
  d.perturbFractChg = s.perturbFractChg;
  // Assigns just the ControlDisplaySettings base part of the record. The cast on the left is what
  // limits it: a plain d = s would overwrite every field, including those deliberately left alone
  // above. A member added to that base is copied here without further edits.
  static_cast<ControlDisplaySettings&>(d) = s;
  d.simplexInitMethod = s.simplexInitMethod, d.relStdDevToExit = s.relStdDevToExit, d.LMScale = s.LMScale;
  d.relParToExit = s.relParToExit, d.relErrorInFunc = s.relErrorInFunc, d.relStdSSQ = s.relStdSSQ;
  d.orthogToExit = s.orthogToExit, d.LMStepBound = s.LMStepBound;

  for (int r = 0; r < nSets; ++r) {
    // The region arrays are copied whole, unused regions included, while the comparison looks only
    // at the first nSpacings regions.
    d.nSpacings[r] = s.nSpacings[r];
    d.fractDist[r] = s.fractDist[r];
    d.gridDens[r] = s.gridDens[r];
    d.weighting[r] = s.weighting[r];
  }
  d.ErrEstMeth = s.ErrEstMeth, d.FStatistics = s.FStatistics, d.FFormula = s.FFormula;
  d.monteCarloMean = s.monteCarloMean, d.monteCarloStdDev = s.monteCarloStdDev;
  d.confidenceLevel = s.confidenceLevel, d.triesMax = s.triesMax, d.nSubsets = s.nSubsets;
  d.FStatErrInConf = s.FStatErrInConf, d.FInc = s.FInc;
  d.reportOutput = s.reportOutput, d.minOutput = s.minOutput, d.concROutput = s.concROutput;
  d.concTOutput = s.concTOutput, d.logsOutput = s.logsOutput;
  d.minScanPairPrint = s.minScanPairPrint;
  d.dcdtInMinCount = s.dcdtInMinCount;
  // The count is copied as it stands, but at most six entries follow it: a count of 9 copies
  // entries 0 to 5, and a negative count copies none.
  for (int i = 0; i < std::clamp(s.dcdtInMinCount, 0, 6); ++i) d.dcdtInMin[i] = s.dcdtInMin[i];
  d.addendumCount = s.addendumCount;
  // Both entries are copied whatever addendumCount says, because the derived-value code reads
  // their kind without looking at the count.
  for (int i = 0; i < 2; ++i) AddendumEntry::Copy(d.addendum[i], s.addendum[i]);
}

// Returns 0 when no tested field differs, otherwise the number of the first group found to differ;
// later differences stay unseen. The numbers are labels and do not rise steadily with the order of
// the tests, so moving a test changes which number is returned when several groups differ.
int ControlScreenModel::CompareControlData(const ControlScreenModel& working, const ControlScreenModel& stored) {
  const ControlFileRecord& a = working.record();
  const ControlFileRecord& b = stored.record();
  const ModelRecord& model = working.currentModel();
  const int nSpecies = std::clamp(model.speciesCount, 0, kControlSpecies);
  const int nReactions = std::clamp(model.reactionCount, 0, kControlReactions);
  const int nComponents = std::clamp(model.componentCount, 0, kControlComponents);
  const int nSelf = std::clamp(model.selfAssociationCount, 0, kMaxSelfAssociations);
  const int nParams = ParamCount(working);
  // Taken from the working screen alone. That is enough because differing data set counts return 4
  // before any loop over the sets starts.
  const int nSets = std::clamp(a.numDataSets, 0, kControlDataSets);

  if (a.controlFilePath != b.controlFilePath) return 1;
  if (a.developerOptions != b.developerOptions || a.debugOutputs != b.debugOutputs ||
      a.developerPaths != b.developerPaths)
    return 2;
  for (int i = 0; i < 6; ++i)
    if (!Eq(a.developerParams[i], b.developerParams[i])) return 2;
  // The multi-wavelength switch is tested here, ahead of the other simulation settings, so that a
  // change of it is reported as 3 and not as 58.
  if (a.simulation != b.simulation || a.simSettings.multiWavelength != b.simSettings.multiWavelength) return 3;
  if (a.numDataSets != b.numDataSets) return 4;
  if (a.ptsMenToBase != b.ptsMenToBase) return 5;
  if (a.fitType != b.fitType || a.useDeletedPoints != b.useDeletedPoints) return 6;
  if (a.claverie.Differs(b.claverie)) return 7;
  if (a.minimize != b.minimize) return 8;
  if (a.maxIter != b.maxIter) return 9;
  // Has to come before the loops below: their limits come from the working screen's model, and
  // they fit the stored data only when both screens use the same slot.
  if (working.currentSlot != stored.currentSlot) return 10;
  for (int i = 0; i < nSpecies; ++i)
    if (a.speciesName[i] != b.speciesName[i]) return 11;
  // The copy transfers these concentrations only in this mode, so testing them at other times
  // would report old values as changes.
  if (a.kineticCalculator)
    for (int i = 0; i < nSpecies; ++i)
      if (!Eq(a.initConc[i], b.initConc[i])) return 12;
  for (int i = 0; i < nReactions; ++i) {
    if (a.rxnName[i] != b.rxnName[i]) return 13;
    // Value, held flag and log flag make one group and the limits the next. The pattern repeats
    // for kf (16, 17) and kr (18, 19), while the three confidence levels share 20.
    if (!Eq(a.Keq[i], b.Keq[i]) || a.KeqHeld[i] != b.KeqHeld[i] || a.KeqLog[i] != b.KeqLog[i]) return 14;
    if (!Eq(a.KeqLo[i], b.KeqLo[i]) || !Eq(a.KeqHi[i], b.KeqHi[i])) return 15;
    if (!Eq(a.kf[i], b.kf[i]) || a.kfHeld[i] != b.kfHeld[i] || a.kfLog[i] != b.kfLog[i]) return 16;
    if (!Eq(a.kfLo[i], b.kfLo[i]) || !Eq(a.kfHi[i], b.kfHi[i])) return 17;
    if (!Eq(a.kr[i], b.kr[i]) || a.krHeld[i] != b.krHeld[i] || a.krLog[i] != b.krLog[i]) return 18;
    if (!Eq(a.krLo[i], b.krLo[i]) || !Eq(a.krHi[i], b.krHi[i])) return 19;
    if (!Eq(a.KeqFStatConfLev[i], b.KeqFStatConfLev[i]) || !Eq(a.kfFStatConfLev[i], b.kfFStatConfLev[i]) ||
        !Eq(a.krFStatConfLev[i], b.krFStatConfLev[i]))
      return 20;
  }
  for (int p = 0; p < nParams; ++p)
    for (int j = 0; j < nSpecies; ++j) {
      if (!Eq(a.molPar[p][j], b.molPar[p][j]) || a.molParHeld[p][j] != b.molParHeld[p][j] ||
          a.molParLog[p][j] != b.molParLog[p][j])
        return 21;
      if (!Eq(a.molParLo[p][j], b.molParLo[p][j]) || !Eq(a.molParHi[p][j], b.molParHi[p][j])) return 22;
      if (!Eq(a.molParFStatConfLev[p][j], b.molParFStatConfLev[p][j])) return 23;
      if (p != a.extCoeffPar) continue;
      // Stops at the sets in use, so a coefficient left over in an unused set does not count as a
      // change.
      for (int c = 0; c < nSets; ++c) {
        if (!Eq(a.molParCell[j][c], b.molParCell[j][c]) || a.molParCellHeld[j][c] != b.molParCellHeld[j][c] ||
            a.molParCellLog[j][c] != b.molParCellLog[j][c])
          return 24;
        if (!Eq(a.molParCellLo[j][c], b.molParCellLo[j][c]) || !Eq(a.molParCellHi[j][c], b.molParCellHi[j][c]))
          return 25;
        if (!Eq(a.molParCellFStatConfLev[j][c], b.molParCellFStatConfLev[j][c])) return 26;
      }
    }
  for (int k = 0; k < nComponents; ++k) {
    if (a.component[k] != b.component[k]) return 27;
    if (a.constantRatio[k] != b.constantRatio[k]) return 28;
  }
  for (int r = 0; r < nSets; ++r) {
    if (a.masterCell[r] != b.masterCell[r]) return 29;
    // Only the path of scan 0 stands for the whole cell file here, although the copy takes the
    // complete entry.
    if (a.cellFile[r].ScanFilePath(0) != b.cellFile[r].ScanFilePath(0)) return 30;
    // Selections are compared by the flags they select and not by their bit counts, which may
    // differ for the same choice.
    if (BitSetDiffers(a.scansToFit[r], b.scansToFit[r])) return 31;
    if (BitSetDiffers(a.wavelengthsToFit[r], b.wavelengthsToFit[r])) return 32;
    for (int j = 0; j < nSpecies; ++j)
      if (a.extCoeffPath[j][r] != b.extCoeffPath[j][r]) return 96;
    // Shared fractions are data set 1's; the other sets' own copies are never written or used.
    const size_t f = SynBndyFracSource(a, static_cast<size_t>(r));
    for (int k = 0; k < nComponents; ++k) {
      if (!Eq(a.loadConc[r][k], b.loadConc[r][k])) return 33;
      if (!Eq(a.loadConcLo[r][k], b.loadConcLo[r][k])) return 34;
      if (!Eq(a.loadConcHi[r][k], b.loadConcHi[r][k])) return 35;
      if (a.loadConcHeld[r][k] != b.loadConcHeld[r][k]) return 36;
      if (a.loadConcLog[r][k] != b.loadConcLog[r][k]) return 37;
      if (a.loadConcType[r][k] != b.loadConcType[r][k]) return 38;
      if (a.loadConcUnits[r][k] != b.loadConcUnits[r][k]) return 39;
      if (!Eq(a.loadConcFStatConfLev[r][k], b.loadConcFStatConfLev[r][k])) return 40;
      // These five tests use row f, while the loading concentrations above use the set's own row
      // r. Using r here would report differences in fractions that are not in use.
      if (!Eq(a.synBndyFrac[f][k], b.synBndyFrac[f][k])) return 100;
      if (!Eq(a.synBndyFracLo[f][k], b.synBndyFracLo[f][k])) return 101;
      if (!Eq(a.synBndyFracHi[f][k], b.synBndyFracHi[f][k])) return 102;
      if (a.synBndyFracHeld[f][k] != b.synBndyFracHeld[f][k]) return 103;
      if (!Eq(a.synBndyFracFStatCL[f][k], b.synBndyFracFStatCL[f][k])) return 104;
    }
    if (!Eq(a.meniscus[r], b.meniscus[r])) return 41;
    if (!Eq(a.meniscusLo[r], b.meniscusLo[r]) || !Eq(a.meniscusHi[r], b.meniscusHi[r])) return 42;
    if (a.meniscusHeld[r] != b.meniscusHeld[r] || a.meniscusLog[r] != b.meniscusLog[r]) return 43;
    if (!Eq(a.base[r], b.base[r])) return 44;
    if (!Eq(a.baseLo[r], b.baseLo[r]) || !Eq(a.baseHi[r], b.baseHi[r])) return 45;
    if (a.baseHeld[r] != b.baseHeld[r] || a.baseLog[r] != b.baseLog[r]) return 46;
    if (!Eq(a.meniscusFStatConfLev[r], b.meniscusFStatConfLev[r]) ||
        !Eq(a.baseFStatConfLev[r], b.baseFStatConfLev[r]))
      return 47;
    if (!Eq(a.yOffset[r], b.yOffset[r])) return 48;
    if (!Eq(a.yOffsetLo[r], b.yOffsetLo[r]) || !Eq(a.yOffsetHi[r], b.yOffsetHi[r])) return 49;
    if (!Eq(a.yOffsetFStatConfLev[r], b.yOffsetFStatConfLev[r])) return 50;
    if (a.yOffsetHeld[r] != b.yOffsetHeld[r] || a.yOffsetLog[r] != b.yOffsetLog[r]) return 51;
    if (a.syntheticBoundary[r] != b.syntheticBoundary[r] || a.syntheticBoundaryInit[r] != b.syntheticBoundaryInit[r])
      return 97;
  }
  // Equation lists can differ in three ways. With two working equations and one stored, i = 1
  // returns 52, as does a pair of different length. Equal lengths with different text return 53.
  // One working and two stored equations pass the loop and return 54 after it.
  for (size_t i = 0; i < a.eqnU.size(); ++i) {
    // The index test must stand first: it keeps b.eqnU[i] from being read past the end of a
    // shorter stored list.
    if (i >= b.eqnU.size() || a.eqnU[i].size() != b.eqnU[i].size()) return 52;
    if (a.eqnU[i] != b.eqnU[i]) return 53;
  }
  if (b.eqnU.size() > a.eqnU.size()) return 54;
  if (a.runDescription[0] != b.runDescription[0]) return 55;
  if (!SimSettingsIsEqual(a.simSettings, b.simSettings)) return 58;
  if (a.simulationWritesAbr != b.simulationWritesAbr || a.simulationWritesScans != b.simulationWritesScans ||
      a.simulationWritesControl != b.simulationWritesControl)
    return 59;
  if (a.controlFileCopy != b.controlFileCopy) return 92;
  if (a.simulationAbrPath != b.simulationAbrPath) return 108;
  for (int s = 0; s < nSelf; ++s) {
    const SelfAssociationSpec& x = a.selfAssociation[s];
    const SelfAssociationSpec& y = b.selfAssociation[s];
    // The coefficients are fractions compared part by part, so 1/2 and 2/4 count as different
    // although their values are equal.
    for (int i = 0; i < 4; ++i)
      if (x.expCoeffsS[i].NUMERATOR != y.expCoeffsS[i].NUMERATOR ||
          x.expCoeffsS[i].DENOMINATOR != y.expCoeffsS[i].DENOMINATOR)
        return 60;
    if (x.maxNMers != y.maxNMers || x.polyMeth != y.polyMeth) return 61;
  }
  for (int i = 0; i < kControlSpecies; ++i)
    if (!Eq(a.sRatioLimit[i], b.sRatioLimit[i]) || !Eq(a.DRatioLimit[i], b.DRatioLimit[i])) return 106;
  if (a.maxKIntSteps != b.maxKIntSteps || !Eq(a.kIntAccuracy, b.kIntAccuracy) || !Eq(a.minKIntStep, b.minKIntStep))
    return 62;
  if (!Eq(a.krEquilibrium, b.krEquilibrium)) return 63;
  if (!Eq(a.equilMaxChg, b.equilMaxChg) || !Eq(a.stepChgLimit, b.stepChgLimit) ||
      a.stepSizeHalved != b.stepSizeHalved || a.numSteps != b.numSteps || !Eq(a.NRfChgMin, b.NRfChgMin) ||
      !Eq(a.NRChgMin, b.NRChgMin))
    return 64;
  if (a.initialEquilKinMeth != b.initialEquilKinMeth || a.runEquilKinMeth != b.runEquilKinMeth ||
      a.equilibFitEquilKinMeth != b.equilibFitEquilKinMeth)
    return 65;
  if (a.fitMethod != b.fitMethod || a.perturbMin != b.perturbMin || a.perturbMax != b.perturbMax ||
      !Eq(a.perturbFractChg, b.perturbFractChg) || a.maximizeFitWindow != b.maximizeFitWindow ||
      a.maxRunsToPlot != b.maxRunsToPlot || a.gridTypeX != b.gridTypeX || a.gridTypeY != b.gridTypeY)
    return 66;
  if (a.simplexInitMethod != b.simplexInitMethod || !Eq(a.relStdDevToExit, b.relStdDevToExit)) return 67;
  if (a.LMScale != b.LMScale || !Eq(a.relParToExit, b.relParToExit) || !Eq(a.relErrorInFunc, b.relErrorInFunc) ||
      !Eq(a.relStdSSQ, b.relStdSSQ) || !Eq(a.orthogToExit, b.orthogToExit) || !Eq(a.LMStepBound, b.LMStepBound))
    return 68;
  for (int r = 0; r < nSets; ++r) {
    // The region counts must agree before the regions are compared, since the loop's limit comes
    // from the working side alone.
    if (a.nSpacings[r] != b.nSpacings[r]) return 70;
    // Regions past nSpacings are not in use, and what they hold is ignored.
    for (int g = 0; g < std::clamp(a.nSpacings[r], 0, kGridRegions); ++g)
      if (!Eq(a.fractDist[r][g], b.fractDist[r][g]) || a.gridDens[r][g] != b.gridDens[r][g]) return 71;
    if (a.weighting[r].weightingChoice != b.weighting[r].weightingChoice ||
        !Eq(a.weighting[r].stdDevUser, b.weighting[r].stdDevUser))
      return 72;
  }
  if (a.nSubsets != b.nSubsets) return 73;
  if (!Eq(a.monteCarloMean, b.monteCarloMean)) return 74;
  if (!Eq(a.monteCarloStdDev, b.monteCarloStdDev)) return 75;
  if (a.ErrEstMeth != b.ErrEstMeth) return 76;
  if (a.FStatistics != b.FStatistics) return 77;
  if (a.FFormula != b.FFormula) return 94;
  if (!Eq(a.confidenceLevel, b.confidenceLevel) || !Eq(a.FStatErrInConf, b.FStatErrInConf) ||
      a.triesMax != b.triesMax)
    return 78;
  // All values are tested before any flag, so a value that differs at index 15 hides a flag that
  // differs at index 0. Indexes 0 to 5 return 79, 6 to 10 return 80 and the rest 81.
  for (int i = 0; i < kControlFIncrements; ++i)
    if (!Eq(a.FInc[i].value, b.FInc[i].value)) return i < 6 ? 79 : i < 11 ? 80 : 81;
  // The flags are grouped with other bounds than the values: index 12 returns 83 for its flag but
  // 81 for its value.
  for (int i = 0; i < kControlFIncrements; ++i)
    if (a.FInc[i].flag != b.FInc[i].flag) return i < 6 ? 82 : i < 14 ? 83 : 84;
  if (OutputDiffers(a.reportOutput, b.reportOutput)) return 85;
  if (OutputDiffers(a.minOutput, b.minOutput)) return 86;
  if (a.minScanPairPrint != b.minScanPairPrint) return 93;
  // Once the counts are known to agree, the working count can limit the loop for both sides; as in
  // the copy, six entries are the most it reads.
  if (a.dcdtInMinCount != b.dcdtInMinCount) return 87;
  for (int i = 0; i < std::clamp(a.dcdtInMinCount, 0, 6); ++i)
    if (a.dcdtInMin[i] != b.dcdtInMin[i]) return 88;
  if (OutputDiffers(a.concROutput, b.concROutput)) return 89;
  if (OutputDiffers(a.concTOutput, b.concTOutput)) return 90;
  if (OutputDiffers(a.logsOutput, b.logsOutput)) return 91;
  if (a.addendumCount != b.addendumCount) return 94;
  for (int i = 0; i < 2; ++i)
    if (AddendumEntry::Differs(a.addendum[i], b.addendum[i])) return 95;
  // Reached when every test passed. Fields that are copied but not tested, such as the
  // coefficients of unused data sets, may still differ.
  return 0;
}

}  // namespace brunvel
