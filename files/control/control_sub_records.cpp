// Comparison and copy of the control data's sub-records, and the bit access of
// their scan and wavelength selections.
#include <algorithm>

#include "files/control/control_file_record.h"

namespace brunvel {

// Decides whether two control records differ and gives the scan and wavelength selections their
// bit access. Doubles in ClaverieParams and SimSettings go through ControlDoubleEqual, where a NaN
// equals nothing, so a record holding one differs even from its own copy. A ControlBitSet is sized
// by Reset before use, since Set ignores an index at or past bitCount; Count, Flags and FromFlags
// go through Test and Set, which hold the range checks.
bool ClaverieParams::Differs(const ClaverieParams& o) const {
  if (!ControlDoubleEqual(clavDtInitial, o.clavDtInitial) || !ControlDoubleEqual(clavConcChange, o.clavConcChange) ||
      !ControlDoubleEqual(clavConcFracLimit, o.clavConcFracLimit) ||
      !ControlDoubleEqual(clavDtChange0, o.clavDtChange0) || !ControlDoubleEqual(clavDtChange1, o.clavDtChange1))
    return true;
  if (negativeContinue != o.negativeContinue || nSpacings != o.nSpacings || nTimeStepTries != o.nTimeStepTries ||
      nPointsDefFitSE != o.nPointsDefFitSE || nPointsDefFitSV != o.nPointsDefFitSV ||
      nPointsDefSimSE != o.nPointsDefSimSE || nPointsDefSimSV != o.nPointsDefSimSV || nConcCheck0 != o.nConcCheck0 ||
      nConcCheck1 != o.nConcCheck1 || nAllowedBad != o.nAllowedBad)
    return true;
  // Compares all kGridRegions slots, also those past nSpacings, so a change in a slot beyond the
  // regions counted there still makes the settings differ.
  for (int i = 0; i < kGridRegions; ++i)
    if (!ControlDoubleEqual(fractDist[i], o.fractDist[i]) || gridDens[i] != o.gridDens[i]) return true;
  return false;
}

bool AddendumEntry::Differs(const AddendumEntry& a, const AddendumEntry& b) {
  if (a.title != b.title || a.kind != b.kind || a.second != b.second || a.matrix != b.matrix) return true;
  for (int i = 0; i < 5; ++i)
    if (a.values[i] != b.values[i]) return true;
  return false;
}

void ControlBitSet::Reset(int32_t n) {
  bitCount = n > 0 ? n : 0;
  // Rounds up to whole words: 33 bits give 1 + 1 = 2 words, 32 bits give 1 and 0 bits none. assign
  // also wipes the bits of an earlier use.
  words.assign(static_cast<size_t>(bitCount / 32 + (bitCount % 32 != 0)), 0u);
}

bool ControlBitSet::Test(int i) const {
  // Bit 37 is bit 5 of word 1. A negative i turns into a huge index here, but the i >= 0 test ends
  // the expression before words is read.
  const size_t word = static_cast<size_t>(i) / 32;
  return i >= 0 && i < bitCount && word < words.size() && ((words[word] >> (i % 32)) & 1u) != 0;
}

void ControlBitSet::Set(int i) {
  if (i < 0 || i >= bitCount) return;
  const size_t word = static_cast<size_t>(i) / 32;
  // words can be shorter than bitCount asks for; the added words are zero, so the other bits in
  // them stay clear, as Test already reported them.
  if (word >= words.size()) words.resize(word + 1, 0u);
  words[word] |= 1u << (i % 32);
}

int ControlBitSet::Count(int limit) const {
  int count = 0;
  for (int i = 0; i < std::min(limit, bitCount); ++i) count += Test(i) ? 1 : 0;
  return count;
}

std::vector<bool> ControlBitSet::Flags(int n) const {
  std::vector<bool> flags(static_cast<size_t>(std::max(n, 0)), false);
  // The result has n flags whatever bitCount is; stopping at the smaller of the two leaves the
  // flags past bitCount false.
  for (int i = 0; i < std::min(n, bitCount); ++i) flags[static_cast<size_t>(i)] = Test(i);
  return flags;
}

ControlBitSet ControlBitSet::FromFlags(const std::vector<bool>& flags) {
  ControlBitSet bits;
  bits.Reset(static_cast<int32_t>(flags.size()));
  for (size_t i = 0; i < flags.size(); ++i)
    if (flags[i]) bits.Set(static_cast<int>(i));
  return bits;
}

void SimSettingsCopy(SimSettings& destination, const SimSettings& source) {
  if (&destination != &source) destination = source;
}

bool SimSettingsIsEqual(const SimSettings& a, const SimSettings& b) {
  // da and db are compared by index, so both must list the same fields in the same order; a double
  // added to SimSettings needs an entry in each, or a change in it goes unnoticed.
  const double da[] = {a.temperature, a.pH,        a.density,      a.compressibility, a.viscRatio,
                       a.psv,         a.meniscus,  a.base,         a.time0,           a.timeInterval,
                       a.speed,       a.noiseStdDev, a.outputGridError, a.signalLimit0, a.signalLimit1};
  const double db[] = {b.temperature, b.pH,        b.density,      b.compressibility, b.viscRatio,
                       b.psv,         b.meniscus,  b.base,         b.time0,           b.timeInterval,
                       b.speed,       b.noiseStdDev, b.outputGridError, b.signalLimit0, b.signalLimit1};
  for (size_t i = 0; i < std::size(da); ++i)
    if (!ControlDoubleEqual(da[i], db[i])) return false;
  if (a.type != b.type || a.totalScans != b.totalScans || a.nOutputGridPts != b.nOutputGridPts ||
      a.optics != b.optics || a.multiWavelength != b.multiWavelength || a.isFlotation != b.isFlotation ||
      a.abrCompressed != b.abrCompressed || a.mwlScanFormat != b.mwlScanFormat || a.dataLength != b.dataLength ||
      a.dataType != b.dataType)
    return false;
  if (!ControlDoubleEqual(a.iRefFloat, b.iRefFloat)) return false;
  // The sizes must match first, because the loop indexes b.schedule by the length of a.schedule.
  if (a.schedule.size() != b.schedule.size()) return false;
  for (size_t i = 0; i < a.schedule.size(); ++i)
    for (int k = 0; k < 4; ++k)
      if (!ControlDoubleEqual(a.schedule[i].values[k], b.schedule[i].values[k])) return false;
  return true;
}

}  // namespace brunvel
