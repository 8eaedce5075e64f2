// The run of one cell: construction, reset, copy and its descriptive members.
#include "files/cell_scan_data.h"

#include <algorithm>
#include <cstring>

#include "config/preference_set.h"
#include "core/data/numerics/physical_constants.h"
#include "util/value_text_formats.h"  // NO_VALUE (the preference headers bring it)

namespace brunvel {

namespace {
constexpr char kMwlHeaderPlaceholder[] = "Header not available for .abr, only .mws files";
}

// Takes a plain integer because a run holds its kind as one. The codes skip 6, which therefore
// gives "Unk".
std::string CellDataSourceKindName(int32_t code) {
  switch (code) {
    case kSourceNone:
      return "None";
    case kSourceCentNormal:
      return "CentNormal";
    case kSourceCentIntSam:
      return "CentIntSam";
    case kSourceCentIntRef:
      return "CentIntRef";
    case kSourceCentIntSamAndRef:
      return "CentIntSamAndRef";
    case kSourceMwlSam:
      return "MWLSam";
    case kSourceMwlSamAndRef:
      return "MWLSamAndRef";
    case kSourceRun:
      return "Run";
    default:
      return "Unk";
  }
}

CellScanData2::CellScanData2(const CellInfo& info) {
  blankInfo.blankFlags = 1;
  // The 46 characters fill bytes 29 to 74 of the 115. The terminator is left out, and the bytes
  // around the text stay 0 from the member's initialiser.
  std::memcpy(mwlHeader.data() + kMwlHeaderTextOffset, kMwlHeaderPlaceholder, sizeof kMwlHeaderPlaceholder - 1);
  Reset();
  // Must follow Reset, which blanks cellInfo. The caller's record replaces it whole, including the
  // developerValues[0] of 1 that Reset sets.
  cellInfo = info;
}

// The delegated constructor ends with the blank CellInfo, whose developerValues[0] is 0. Clear
// then restores the 1 and applies the preference.
CellScanData2::CellScanData2() : CellScanData2(CellInfo{}) { Clear(); }

CellScanData2::CellScanData2(const CellInfo& info, WithOneScan) : CellScanData2(info) { ScanAppend(); }

CellScanData2::CellScanData2(const CellInfo& info, const CellFileIndex& index, const CellTitle& titleRecord,
                             const CellEnvironment& environmentRecord)
    : CellScanData2(info) {
  // Assigned after the delegated constructor because its Reset empties the index and the title.
  fileIndex = index;
  title = titleRecord;
  environment = environmentRecord;
}

void CellScanData2::Clear() {
  Reset();
  // Has to come after Reset, which sets this field to 0.
  cellInfo.showScansPlotted = thePreferences.showNumberOfScans ? 1 : 0;
}

void CellScanData2::Reset() {
  scans.clear();
  fileIndex = CellFileIndex{};
  title = CellTitle{};
  simInfo = SimInfoRecord{};
  columnWavelengths.clear();
  wavelengthColumns.clear();
  wavelengthsToPlot.clear();
  wavelengthsToFit.clear();
  selectedScans.clear();
  mwlFormat = 0;
  scanFileType = 0;
  CellInfoReset(cellInfo);
  // CellInfoReset has just zeroed this value, so the order of the two lines matters.
  cellInfo.developerValues[0] = 1.0f;
  nDeconvSpecies = 0;
  deconvText.clear();
  sourceName = "[unknown]";
  sourceKind = kSourceNone;
}

void CellScanData2::CopyFrom(const CellScanData2& source) {
  // Without this test, copying a run onto itself would empty it, since Reset clears the target
  // before anything is read from the source.
  if (&source == this) return;
  Reset();
  cellInfo = source.cellInfo;
  fileIndex = source.fileIndex;
  title = source.title;
  environment = source.environment;
  scans = source.scans;
  mwlFormat = source.mwlFormat;
  scanFileType = source.scanFileType;
  experimentalInfo.CopyFrom(source.experimentalInfo);
  experimentalInfoHdr = source.experimentalInfoHdr;
  blankInfo = source.blankInfo;
  simInfo = source.simInfo;
  simControlFilePath = source.simControlFilePath;
  simModelName = source.simModelName;
  columnWavelengths = source.columnWavelengths;
  wavelengthColumns = source.wavelengthColumns;
  wavelengthsToPlot = source.wavelengthsToPlot;
  wavelengthsToFit = source.wavelengthsToFit;
  selectedScans = source.selectedScans;
  // A run keeps at most ten species; a larger count from elsewhere is held to the slots.
  nDeconvSpecies = std::clamp(source.nDeconvSpecies, 0, kMaxDeconvSpecies);
  // Slots beyond the count keep their old contents, so readers have to go by nDeconvSpecies.
  for (int k = 0; k < nDeconvSpecies; ++k) deconvSpecies[k] = source.deconvSpecies[k];
  deconvText = source.deconvText;
  sourceName = source.sourceName;
  sourceKind = source.sourceKind;
}

// Scan numbers appear only for runs with a scan-file kind. For kinds None and Run that part is
// empty and the text ends in a space, as in "[unknown] None ".
std::string CellScanData2::ScanRangeText() const {
  std::string scanPart;
  if (sourceKind != kSourceNone && sourceKind != kSourceRun) {
    int first = -1, last = -1;
    ScanNumberBounds(first, last);
    scanPart = "scans " + std::to_string(first) + " - " + std::to_string(last);
  }
  return sourceName + " " + CellDataSourceKindName(sourceKind) + " " + scanPart;
}

void CellScanData2::MwlFormatSet(uint8_t code) {
  mwlFormat = code;
  // Clears the three format bits, 4 to 6, before entering the new code, so the old one cannot mix
  // in. Code 4 gives 0x40. The mask also keeps a code above 7 from reaching other flags, while
  // mwlFormat holds it in full.
  fileIndex.fileFormatFlags = (fileIndex.fileFormatFlags & ~kIndexMwlFormatMask) |
                              ((uint64_t{code} << kIndexMwlFormatShift) & kIndexMwlFormatMask);
  // This only adds the flag; for other codes it stays as it was.
  if (code == 1 || code == 2 || code == 4) fileIndex.fileFormatFlags |= kIndexRawRadiiEquispaced;
}

void CellScanData2::TitleDescriptionSet(std::string text) {
  // Clearing the whole field first removes the tail of a longer earlier text. At most 85 bytes are
  // then copied, so a terminator remains.
  std::memset(title.descr, 0, sizeof title.descr);
  const size_t n = std::min<size_t>(text.size(), sizeof title.descr - 1);
  std::memcpy(title.descr, text.data(), n);
}

// Separators go in from the back so that the earlier positions still hold: "20240131" becomes
// "202401-31", then "2024-01-31". After two spaces the time starts at 12, which puts the colons at
// 16 and 14 and gives "2024-01-31  23:59:59" for "235959". The limits on each position keep insert
// from throwing on short text; an empty title yields "--  ::".
std::string CellScanData2::DateTimeText() const {
  std::string text(title.centrifugeRunDate, strnlen(title.centrifugeRunDate, sizeof title.centrifugeRunDate));
  text.insert(std::min<size_t>(text.size(), 6), "-");
  text.insert(std::min<size_t>(text.size(), 4), "-");
  text += "  ";
  text.append(title.centrifugeRunTime, strnlen(title.centrifugeRunTime, sizeof title.centrifugeRunTime));
  text.insert(std::min<size_t>(text.size(), 16), ":");
  text.insert(std::min<size_t>(text.size(), 14), ":");
  return text;
}

// The returned pointer is the caller's own record, filled with a copy, so it does not depend on
// the life of the run. On null the three outputs are left untouched.
SimInfoRecord* CellScanData2::SimInfoGet(SimInfoRecord& record, std::string& controlFilePath,
                                         std::string& modelName) const {
  if (cellInfo.simInfoLength == 0) return nullptr;
  record = simInfo;
  controlFilePath = simControlFilePath;
  modelName = simModelName;
  return &record;
}

ExperimentInfo& CellScanData2::ExperimentInfoReset() {
  experimentalInfo = ExperimentInfo{};
  return experimentalInfo;
}

namespace {
// Position of the first database field of the kind, -1 when none.
int DatabaseFieldOfKind(int32_t kind, std::span<const int32_t> databaseKinds) {
  const auto found = std::find(databaseKinds.begin(), databaseKinds.end(), kind);
  return found == databaseKinds.end() ? -1 : static_cast<int>(found - databaseKinds.begin());
}
}  // namespace

// Looks up in two steps, because entries name a database position and not a kind. With
// databaseKinds {5, 3, 2}, kind 3 is position 1, and the first entry whose field is 1 gives the
// value.
double ExperimentInfoFieldValue(const ExperimentInfo& info, int32_t kind, std::span<const int32_t> databaseKinds) {
  const int p = DatabaseFieldOfKind(kind, databaseKinds);
  if (p < 0) return NO_VALUE;
  // The count is a byte and could say up to 255, but the arrays have 25 slots.
  const int n = std::min<int>(info.n, ExperimentInfo::kMaxEntries);
  for (int k = 0; k < n; ++k) {
    if (info.field[k] == p) return info.value[k];
  }
  return NO_VALUE;
}

double CellScanData2::ExperimentFieldValue(int32_t kind, std::span<const int32_t> databaseKinds) const {
  return ExperimentInfoFieldValue(experimentalInfo, kind, databaseKinds);
}

// Overwrites the first entry for the field or appends a new one. Nothing happens when the database
// lacks the kind, or when a new entry is needed and all 25 slots are taken.
void CellScanData2::ExperimentFieldSet(int32_t kind, int type, double value, bool flag,
                                       std::span<const int32_t> databaseKinds) {
  const int p = DatabaseFieldOfKind(kind, databaseKinds);
  if (p < 0) return;
  // Type 1 stores a number and type 3 a yes/no value; any other type leaves the value alone.
  auto setValue = [&](int k) {
    if (type == 1) {
      experimentalInfo.value[k] = value;
    } else if (type == 3) {
      // Only the first byte carries a yes/no value; the other seven stay.
      auto* bytes = reinterpret_cast<unsigned char*>(&experimentalInfo.value[k]);
      bytes[0] = flag ? 1 : 0;
    }
  };
  const int n = std::min<int>(experimentalInfo.n, ExperimentInfo::kMaxEntries);
  for (int k = 0; k < n; ++k) {
    if (experimentalInfo.field[k] == p) {
      setValue(k);
      return;
    }
  }
  if (n >= ExperimentInfo::kMaxEntries) return;
  experimentalInfo.field[n] = static_cast<uint8_t>(p);
  // Only a new entry gets its code here; an existing one keeps the index it had.
  if (type == 1) experimentalInfo.index[n] = kExperimentEntryNumber;
  if (type == 3) experimentalInfo.index[n] = kExperimentEntryBoolean;
  setValue(n);
  experimentalInfo.instance[n] = 0;
  experimentalInfo.iUnit[n] = 0;
  experimentalInfo.text[n].clear();
  // Raised last, once the slot is filled, since the count is what makes the entry visible to
  // lookups.
  experimentalInfo.n = static_cast<uint8_t>(n + 1);
}

bool CellScanData2::SolventValuesGet(int analysisType, double& density, double& viscRatio, double& compressibility,
                                     double& psv, double& pH, std::span<const int32_t> databaseKinds,
                                     const ScanReadSettings& settings) const {
  // A missing field arrives as NO_VALUE, which is how the fill step recognises what to replace.
  density = ExperimentFieldValue(3, databaseKinds);
  viscRatio = ExperimentFieldValue(2, databaseKinds);
  compressibility = ExperimentFieldValue(41, databaseKinds);
  psv = ExperimentFieldValue(5, databaseKinds);
  pH = ExperimentFieldValue(13, databaseKinds);
  return SolventValueDefaultsFill(analysisType, density, viscRatio, compressibility, psv, pH, settings);
}

bool SolventValueDefaultsFill(int analysisType, double& density, double& viscRatio, double& compressibility,
                              double& psv, double& pH, const ScanReadSettings& settings) {
  bool allPresent = true;
  // Replacing even one value turns the result false, and values that are present are never
  // overwritten.
  auto fill = [&allPresent](double& value, double fallback) {
    if (value != NO_VALUE) return;
    value = fallback;
    allPresent = false;
  };
  fill(density, kWaterDensity);
  fill(viscRatio, 1.0);
  fill(psv, 0.725);
  fill(pH, 7.0);
  double fixedCompressibility = 0.0;
  // The range test comes first because it guards the index: types 1 to 4 use slots 0 to 3, and any
  // other type falls back to 0. The fixed value is only a fallback, so a compressibility from the
  // experiment information takes precedence.
  if (analysisType >= 1 && analysisType <= 4 && settings.compressibilityChoice[analysisType - 1] == 2)
    fixedCompressibility = settings.compressibilityValue[analysisType - 1];
  fill(compressibility, fixedCompressibility);
  return allPresent;
}

}  // namespace brunvel
