// The core's reads of cell data files: summary counts, and one run handed
// over into the read buffers, RUNINFO and CELLDATAXFER.
#include "files/cell_data_core_read.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "core/data/records/run_cell_values.h"
#include "core/data/records/species_records.h"
#include "core/data/services/log_services.h"
#include "core/data/services/progress_services.h"
#include "core/fit/report/parameter_texts.h"
#include "files/blank_scans.h"
#include "files/cell_data_file_reader.h"

namespace brunvel {

namespace {

// Loads a cell data file and spreads one run over the global records and argument arrays the fit
// works from. CELLDATAFILEREAD builds the path, loads the run and passes it to
// CellDataRunHandOver, which first recomputes the blank-corrected scan, then fills the descriptive
// values, and last copies the selected scans into consecutive slots with their weights. That order
// matters, because the scan counts and the shift of the selection rely on the corrected scan being
// in place. The summary read stands apart: it only fills the caller's summary and touches none of
// the global records.
constexpr int kSelectionWords = CellInfo::kScansToPlotWords;  // 307
constexpr int kSelectionBits = CellInfo::kScansToPlotBits;    // 9824

using Selection = std::array<uint32_t, kSelectionWords>;

// Scan i is bit i % 32 of word i / 32, so scan 40 is bit 8 of word 1. An index outside the set
// reads as not selected, so callers need no range check of their own.
bool BitGet(const Selection& bits, int i) {
  return i >= 0 && i < kSelectionBits && (bits[static_cast<size_t>(i / 32)] >> (i % 32) & 1u) != 0;
}
void BitClear(Selection& bits, int i) {
  if (i >= 0 && i < kSelectionBits) bits[static_cast<size_t>(i / 32)] &= ~(uint32_t{1} << (i % 32));
}

// The set moved towards higher indices by n bits; bits moved past the end are lost.
Selection ShiftUp(const Selection& bits, int n) {
  Selection out{};
  // A negative shift gives an empty set, not a shift downwards.
  if (n <= 0) return n == 0 ? bits : out;
  // Starting at kSelectionBits - 1 - n keeps i + n inside the set, so the write needs no check.
  // With n = 9, bit 0 lands on bit 9 and the top nine bits are dropped.
  for (int i = kSelectionBits - 1 - n; i >= 0; --i) {
    if (BitGet(bits, i)) out[static_cast<size_t>((i + n) / 32)] |= uint32_t{1} << ((i + n) % 32);
  }
  return out;
}

// used is the offset of the empty text that ends the list, and the next item overwrites it. With
// used at 1490 an 8-character item just fits (its zero byte at 1498, the list's end at 1499),
// while one of 9 characters is left out and used stays as it was.
void Append(std::array<char, 1500>& list, size_t& used, const std::string& item) {
  // The item, its zero byte and the empty text that ends the list must fit.
  if (used + item.size() + 2 > list.size()) return;
  std::memcpy(list.data() + used, item.data(), item.size());
  used += item.size();
  list[used++] = '\0';
  list[used] = '\0';
}

// Cuts twice: snprintf stops at 511 characters, and the result is then held to 129, the same limit
// the joined items of the experiment list get.
std::string Formatted(const char* format, auto... values) {
  char text[512];
  std::snprintf(text, sizeof text, format, values...);
  return std::string(text).substr(0, 129);
}

const char* UnitText(uint8_t unit) {
  static constexpr const char* kUnits[] = {"mg/ml", "mol/L", "wt %", "vol %", "???"};
  return kUnits[std::min<uint8_t>(unit, 4)];
}

std::string ChoiceText(const ExperimentFieldText* field, int32_t code) {
  if (field == nullptr) return "???";
  const auto found = field->choices.find(code);
  return found == field->choices.end() ? "???" : found->second;
}

// The element of a column-major core array at 0-based indices, or null when
// an index lies outside the array's extents.
template <class Array, class... Index>
float* Element(Array* array, Index... index) {
  if (array == nullptr || !array->allocated()) return nullptr;
  const int64_t at[] = {static_cast<int64_t>(index)...};
  // The first index varies fastest. With extents 100, 2 and 10, the indices (3, 1, 2) give 3 + 1 *
  // 100 + 2 * 200 = 503. Each index is checked against its own extent, since a too large one could
  // otherwise land on another valid element.
  int64_t offset = 0, stride = 1;
  for (size_t d = 0; d < sizeof...(Index); ++d) {
    const int64_t extent = array->extent(static_cast<int>(d + 1));
    if (at[d] < 0 || at[d] >= extent) return nullptr;
    offset += at[d] * stride;
    stride *= extent;
  }
  return array->data() + offset;
}

// A value of the experiment information with six decimals, or, when those
// would hide it (a compressibility of 1e-10 Ba^-1), with six significant digits.
std::string ExperimentNumber(double value) {
  // An entry left empty holds the no-value mark, which as a number would read
  // as a (tiny negative) measured value: it reads as the reports' no value.
  if (!HasValue(value)) return ParameterValueText(value, 14, 5, false);
  // Below 1e-3 in size "%f" would keep few or no digits: 1e-10 would print as 0.000000. Exact zero
  // stays with "%f".
  return Formatted(value != 0.0 && std::fabs(value) < 1e-3 ? "%g" : "%f", value);
}

}  // namespace

void ExperimentTextListBuild(const ExperimentInfo& info, std::span<const ExperimentFieldText> fields,
                             std::array<char, 1500>& list) {
  list.fill('\0');
  size_t used = 0;
  std::string previous;  // the text of the last entry, which a further instance joins
  const int n = std::min<int>(info.n, ExperimentInfo::kMaxEntries);
  for (int k = 0; k < n; ++k) {
    const ExperimentFieldText* field = info.field[k] < fields.size() ? &fields[info.field[k]] : nullptr;
    const std::string name = field != nullptr ? field->name : "???";
    const int16_t index = info.index[k];
    std::string item;
    // The number and boolean marks are compared before the sign of index is looked at, so they are
    // never taken for choice codes. After them, 0 means a text, a positive index a choice without
    // a value, and a negative one a value with a unit whose choice code is -index (-3 looks up
    // choice 3).
    if (index == kExperimentEntryNumber) {
      item = Formatted("%s: %s", name.c_str(), ExperimentNumber(info.value[k]).c_str());
    } else if (index == kExperimentEntryBoolean) {
      // The boolean is kept in the storage of the double: only the lowest bit of its first byte
      // counts, so the entry must not be read as a number.
      item = Formatted("%s: %s", name.c_str(),
                       (*reinterpret_cast<const unsigned char*>(&info.value[k]) & 1) != 0 ? "yes" : "no");
    } else if (index == 0) {
      item = Formatted("%s: %s", name.c_str(), info.text[k].c_str());
    } else if (index > 0) {
      item = Formatted("%s: %s", name.c_str(), ChoiceText(field, index).c_str());
    } else if (info.instance[k] == 0) {
      item = Formatted("%s: %s %s %s", name.c_str(), ExperimentNumber(info.value[k]).c_str(), UnitText(info.iUnit[k]),
                       ChoiceText(field, -index).c_str());
    } else {
      // A further value of the same field follows its first as a new item
      // holding both, so each item of the list stays whole.
      item = (previous + Formatted("; %s %s %s", ExperimentNumber(info.value[k]).c_str(), UnitText(info.iUnit[k]),
                                   ChoiceText(field, -index).c_str()))
                 .substr(0, 129);
    }
    // Set even when Append leaves the item out for lack of room, so a further instance still joins
    // the full text of the entry before it.
    previous = item;
    Append(list, used, item);
  }
}

std::vector<float> PointWeights(std::span<const ScanPoint> points, bool pointWeights, double defaultStdDev) {
  const size_t n = points.size();
  std::vector<float> weights(n, 0.0f);
  const double defaultR = defaultStdDev * defaultStdDev;
  for (size_t k = 0; k < n; ++k) {
    double r = defaultR;
    if (pointWeights) {
      const double own = points[k].stdDev;
      if (own != 0.0) {
        r = own * own;
      } else {
        // Only the point directly before is looked at, with its own stored deviation, while the
        // search for the next one runs on to the first positive value. For 0.02, 0, 0, 0.04 the
        // first zero gets the mean 0.03 (R = 0.0009), but the second sees a zero before it and
        // takes 0.04 alone (R = 0.0016, weight 625). Without a positive neighbour R stays the
        // default.
        const double previous = k == 0 ? -1.0 : points[k - 1].stdDev;
        double next = -1.0;
        for (size_t m = k + 1; m < n; ++m) {
          if (points[m].stdDev > 0.0f) {
            next = points[m].stdDev;
            break;
          }
        }
        if (previous > 0.0 && next > 0.0) {
          r = (previous + next) / 2.0 * ((previous + next) / 2.0);
        } else if (next > 0.0) {
          r = next * next;
        } else if (previous > 0.0) {
          r = previous * previous;
        }
      }
    }
    // A deviation of zero would give an infinite weight.
    weights[k] = r > 0.0 && std::isfinite(r) ? static_cast<float>(1.0 / r) : 0.0f;
  }
  return weights;
}

double StdDevDefaultForCell(char dataType, int32_t weightingType, double recordStdDev,
                            const ScanReadSettings& settings) {
  switch (weightingType) {
    case 1:
      switch (dataType) {
        case 'R':
          return settings.stdDevAbsorbance;
        case 'P':
        case 'E':
          return settings.stdDevInterference;
        case 'I':
          return settings.stdDevIntensity;
        case 'F':
          return settings.stdDevFluorescence;
        default:
          return settings.stdDevOther;
      }
    case 2:
      // The negative results of kinds 2 and 4 are squared when PointWeights uses them as the
      // default, so they give weights of 1 and 0.25.
      return -1.0;
    case 3:
      return recordStdDev;
    case 4:
      return -2.0;
    default:
      return 1.0;
  }
}

void CellDataRunHandOver(CELLDATA::CellDataFileReadArgs& args, CellScanData2& run, const CellDataJobSettings& job) {
  using CELLDATA::CELLDATAXFER;
  const std::span<const ExperimentFieldText> fields = job.experimentFields;
  const int32_t r = args.run;
  CellInfo& info = run.cellInfo;
  CELLDATA::CellDataReaderWords unusedWords;
  CELLDATA::CellDataReaderWords& words = args.words != nullptr ? *args.words : unusedWords;
  const int32_t stage = args.option;
  const bool wholeRun = stage == -1 || stage == CellInfo::kMaxSpeeds;

  // Must come before the counts are taken: the recomputation may add the corrected scan or drop
  // scans behind it, and numScansTaken has to match what the run then holds.
  if ((info.flags & kCellEquilibrium) != 0 && run.blankInfo.nBlankScans >= 1)
    info.numScansTaken = static_cast<int16_t>(BlankCorrectedScanCompute(run.blankInfo, run));
  if (args.multiWavelengthBlock != nullptr) *args.multiWavelengthBlock = run.blankInfo;
  RUNINFO::ISMULTIWL(r) = run.mwlFormat;
  if (const auto& toolbar = progressServices().fitToolbarWavelengthPlotEnable) toolbar(run.mwlFormat != 0);

  // The scans of the stage, never more than the run holds or the hand-over arrays take.
  int32_t scanCount = run.StageScanCount(wholeRun ? -1 : stage, true);
  // Keeps the count before it is clamped, so it can be larger than the number of scans handed
  // over.
  words.word13 = scanCount;
  scanCount = std::clamp(scanCount, 0, std::min(run.ScanCount(), kMaxScans));

  ExperimentTextListBuild(run.experimentalInfo, fields, CELLDATAXFER.EXPERIMENTTEXT);
  words.word28 = wholeRun ? 0 : 1;
  words.word29 = run.ScanCount() > 0 ? run.scans[0].params.scanNum : 0;
  words.word30 = scanCount > 0 ? run.scans[static_cast<size_t>(scanCount - 1)].params.scanNum : words.word29;

  CELLDATAXFER.RUNDATEREAD = std::string_view(run.title.centrifugeRunDate, sizeof run.title.centrifugeRunDate);
  CELLDATAXFER.RUNTIMEREAD = std::string_view(run.title.centrifugeRunTime, sizeof run.title.centrifugeRunTime);
  const std::string_view scanPath(info.scanFilePath, strnlen(info.scanFilePath, sizeof info.scanFilePath));
  CELLDATAXFER.RUNTITLEPATH = scanPath.size() <= 260 ? scanPath : std::string_view();
  CELLDATAXFER.RUNDESCRREAD = std::string_view(run.title.descr, strnlen(run.title.descr, 85));

  // The weighting record is the core's; the user's weighting preferences are never touched here.
  RUNINFO::CELLWEIGHTTYPE localWeight;
  RUNINFO::CELLWEIGHTTYPE* weight = args.settings;
  if (weight == nullptr) weight = &localWeight;
  CELLDATAXFER.XF_DATATYPE = info.dataType;
  CELLDATAXFER.INTENSITYDATA = (info.flags & kCellIntensity) != 0 ? 1 : 0;
  const double defaultStdDev = StdDevDefaultForCell(info.dataType, weight->type, weight->stdDev, job.read);
  // Written back into the caller's record when there is one, so the fit sees the deviation
  // actually used. Kind 3 returns the record's own value and so leaves it unchanged.
  weight->stdDev = defaultStdDev;
  CELLDATAXFER.CELLNUM = info.cellNum;
  CELLDATAXFER.SCAN0NUMBER = info.scan0Number;
  CELLDATAXFER.NUMSCANSTAKEN = info.numScansTaken;
  for (int k = 0; k < CellInfo::kMaxSpeeds; ++k) {
    CELLDATAXFER.MENISCUSBYSPEED(k + 1) = info.xMeniscus[k];
    CELLDATAXFER.BASEBYSPEED(k + 1) = info.xCellBase[k];
  }
  CELLDATAXFER.SPEEDSTAGEREAD = 0;
  CELLDATAXFER.FITRANGE0READ = info.xFitRange0;
  CELLDATAXFER.FITRANGE1READ = info.xFitRange1;

  std::vector<int32_t> kinds;
  for (const ExperimentFieldText& field : fields) kinds.push_back(field.kind);
  const bool allPresent =
      run.SolventValuesGet(words.word33, RUNINFO::DENSITY(r), RUNINFO::VISCOSITYRATIO(r),
                           RUNINFO::RUNCOMPRESSIBILITY(r), RUNINFO::RUNPSV(r), RUNINFO::RUNPH(r), kinds, job.read);
  RUNINFO::SOLVENTSTATUS(r) = allPresent ? 1 : 0;
  // A solvent that compresses switches on the pressure correction of the
  // fit's s (never switched off here: another run may need it).
  if (!(RUNINFO::RUNCOMPRESSIBILITY(r) == 0.0)) COMMON_SPECIES::COMPRESSIBILITYUSED = -1;
  CELLDATAXFER.NWAVELENGTHSFILE = run.WavelengthCount();

  Selection selection{};
  // Copies only as many words as both sides have; scans beyond a shorter caller's selection stay
  // unselected.
  for (size_t w = 0; w < selection.size() && w < args.scanSelection.size(); ++w)
    selection[w] = static_cast<uint32_t>(args.scanSelection[w]);
  // For an equilibrium fit with blanks the caller's bit 0 means the corrected scan, which stands
  // behind all data and blank scans. With 6 data and 3 blank scans bit 0 moves to bit 9, the index
  // of that scan.
  if (args.equilibriumFit != 0 && run.blankInfo.nBlankSets >= 1)
    selection = ShiftUp(selection, run.blankInfo.nDataScans + run.blankInfo.nBlankScans);
  const int stageStart = wholeRun || stage < 0 || stage >= CellInfo::kMaxSpeeds ? 0 : info.scanAtSpeed[stage];
  if (args.readFlag == 0) {
    for (int16_t bad : info.badScanSet) {
      // Bad scans are numbered within the whole run, selection bits from the start of the stage:
      // with a stage starting at scan 40, bad scan 42 clears bit 2.
      if (bad >= stageStart && bad < stageStart + scanCount) BitClear(selection, bad - stageStart);
    }
  }

  CoreTrace(Formatted("\nCELLDATAFILEREAD: iRunF=%d cellWeight.type=%d XF_DATATYPE=%c stdDev=%le", r, weight->type,
                      info.dataType, defaultStdDev));

  // Gives the first slot a speed even when no scan is selected; the first selected scan overwrites
  // it.
  if (run.ScanCount() > 0) CELLDATAXFER.SCANSPEEDRPM(1) = run.scans[0].params.speedRpm;
  const bool pointsWanted = args.pointArraysCleared != 0;
  const bool skipDeleted = args.useDeletedPoints == 0;
  // s counts the scans handed over and i the positions in the stage, so the output has no gaps:
  // selected positions 2 and 5 fill slots 1 and 2 of the 1-based arrays.
  int32_t s = 0;
  for (int i = 0; i < scanCount && s < kMaxScans; ++i) {
    if (!BitGet(selection, i)) continue;
    const int scanIndex = stageStart + i;
    if (scanIndex >= run.ScanCount()) break;
    const CentrifugeParams& p = run.scans[static_cast<size_t>(scanIndex)].params;
    if (s == 0) CELLDATAXFER.SPEEDSTAGEREAD = std::max(run.SpeedIndexOfScan(scanIndex), 0);
    CELLDATAXFER.SCANNPOINTS(s + 1) = p.nPoints;
    CELLDATAXFER.SCANSPEEDRPM(s + 1) = p.speedRpm;
    CELLDATAXFER.SCANNUMBER(s + 1) = p.scanNum;
    CELLDATAXFER.SCANELAPSEDSEC(s + 1) = p.elapsedSec;
    CELLDATAXFER.SCANTEMPDEGC(s + 1) = p.tempDegC;
    CELLDATAXFER.SCANW2T(s + 1) = p.w2t;
    CELLDATAXFER.SCANWAVELENGTHNM(s + 1) = p.waveLengthNm;
    if (pointsWanted) {
      for (size_t j = 0; j < args.wavelengths.size(); ++j) {
        const auto column = run.wavelengthColumns.find(static_cast<uint16_t>(args.wavelengths[j] & 0xFFFF));
        // A wavelength the run does not have is passed over, but j still advances, so the other
        // wavelengths keep their places in the caller's arrays.
        if (column == run.wavelengthColumns.end()) continue;
        const int col = column->second;
        if (col >= static_cast<int>(run.scans[static_cast<size_t>(scanIndex)].columns.size())) continue;
        std::vector<ScanPoint> points;
        std::vector<int32_t> indices;
        int marks = 0;
        run.ScanPointsGet(scanIndex, col, true, skipDeleted, true, points, indices, marks);
        // Never more points than the nPoints reported in SCANNPOINTS. The weights are computed
        // from these n points alone, so a deviation beyond them is not used as a neighbour's.
        const size_t n = std::min(points.size(), static_cast<size_t>(std::max<int16_t>(p.nPoints, 0)));
        const std::vector<float> weights =
            PointWeights(std::span<const ScanPoint>(points.data(), n), weight->useError != 0, defaultStdDev);
        for (size_t k = 0; k < n; ++k) {
          // The radii have no wavelength index, so each wavelength of a scan writes the same
          // places and the last one copied stays.
          float* radius = Element(args.radii, k, s);
          float* signal = Element(args.values, k, j, s);
          float* pointWeight = Element(args.weights, k, j, s);
          // All three places are checked before any is written. On a misfit s still excludes the
          // current scan, so NSCANSREAD counts only the completed ones, though part of this scan
          // may already be in the arrays.
          if (radius == nullptr || signal == nullptr || pointWeight == nullptr) {
            args.status = kCellDataPointsDoNotFit;
            CELLDATAXFER.NSCANSREAD = s;
            return;
          }
          *radius = points[k].radius;
          *signal = points[k].signal;
          *pointWeight = weights[k];
        }
      }
    }
    ++s;
  }
  CELLDATAXFER.NSCANSREAD = s;
}

void CELLDATAFILEREAD(CELLDATA::CellDataFileReadArgs& args, const CellDataJobSettings& job) {
  std::string directory(args.directory.substr(0, std::min(args.directory.find('\0'), args.directory.size())));
  directory = directory.substr(0, 260);
  const std::string path = directory.empty() ? std::string(args.path) : directory + "/" + std::string(args.path);
  std::unique_ptr<CellScanData2> run;
  uint32_t tagBits = 0, statusBits = 0;
  args.status = CellDataFileLoad(path, true, args.useDeletedPoints == 0, true, false, tagBits, run, statusBits, nullptr,
                                 {}, job.experimentDatabase);
  if (args.status != 0 || run == nullptr) {
    if (args.words != nullptr) args.words->word28 = 0;
    // A load that reports success but delivers no run is turned into status 1, so the caller
    // cannot take it for a read run.
    if (args.status == 0) args.status = 1;
    return;
  }
  CellDataRunHandOver(args, *run, job);
}

void CellDataFileSummaryRead_Core(int32_t& status, const char* path, int32_t pathLength,
                                  CELLDATA::CELLDATASUMMARY& summary) {
  std::string_view text(path != nullptr ? path : "",
                        path != nullptr ? static_cast<size_t>(std::max(pathLength, 0)) : 0);
  text = text.substr(0, std::min(text.find('\0'), text.size())).substr(0, 260);
  // For a text of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, which leaves
  // the empty text.
  text = text.substr(0, text.find_last_not_of(' ') + 1);
  CellDataSummary read;
  status = CellDataFileSummaryRead(std::string(text), read);
  // The counts are copied whatever the status is, so a caller has to test status before using
  // them.
  summary.NTIMES = read.nTimes;
  summary.NWAVELENGTHS = read.nWavelengths;
  summary.MAXPOINTS = read.maxPoints;
  summary.MENISCUSTOBASE = read.meniscusToBasePoints;
  summary.NDATASCANS = read.nDataScans;
  summary.NBLANKSETS = read.nBlankSets;
  summary.NBLANKSCANS = read.nBlankScans;
  summary.FLAGS = read.flags;
}

}  // namespace brunvel
