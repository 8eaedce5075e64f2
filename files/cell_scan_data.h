// The in-memory run of one cell (CellScanData2): its scans with their
// centrifuge parameters and points at every wavelength column, the maps
// between columns and wavelengths, the selections, the marks of deleted
// points, the speed stages and adjustments, and the copies of every section
// of a cell data file. Accessors report a bad scan by -1, a bad column by -2
// and a bad point by -3 (null where they return a record); list outputs are
// emptied before they are filled. A run is used by one thread at a time.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/data/values/centrifuge_params.h"
#include "files/cell_info.h"
#include "files/cell_records.h"
#include "files/file_job_settings.h"
#include "files/mwl_format.h"

namespace brunvel {

// One point. In a multi-wavelength run of intensity data whose index flags
// have RawSignalInteger, the signal's four bytes hold a signed 32-bit count;
// SignalCount and SignalCountSet reach it bit for bit.
struct ScanPoint {
  float radius = 0.0f;  // cm
  float signal = 0.0f;
  float value3 = 0.0f;  // carried unchanged
  float stdDev = 0.0f;  // 0 when none

  int32_t SignalCount() const { return std::bit_cast<int32_t>(signal); }
  void SignalCountSet(int32_t count) { signal = std::bit_cast<float>(count); }
};

// The points of one wavelength column of a scan.
struct ScanColumn {
  int32_t column = 0;
  std::vector<ScanPoint> points;
  float jitterAdjust = 0.0f;  // subtracted from every signal when adjustments apply
  int8_t fringeShift = 0;     // integral fringes, subtracted with jitterAdjust
  uint8_t spare = 0;
  float timeOffset = 0.0f;  // seconds from the scan's own time to this column's reading
};

// (point index, column number) of a deleted point.
using PointMark = std::pair<int32_t, int32_t>;

// A mark as ScanRecord::BadPointsList lists it.
struct ScanMark {
  int32_t scanIndex = 0;
  int32_t point = 0;
  int32_t column = 0;
};

struct ScanRecord {
  uint16_t radiusFirst = 0;  // 0.001 cm
  uint16_t radiusStep = 0;   // 0.0001 cm; 0: linear from first to last
  uint16_t radiusLast = 0;   // 0.001 cm
  CentrifugeParams params;
  int32_t scanIndex = 0;  // position when appended; never renumbered
  bool badScan = false;
  std::vector<float> wavelengthValuesReal;  // dark values of a binary multi-wavelength file
  std::vector<int32_t> wavelengthValuesInt;
  std::vector<uint16_t> wavelengthValuesShort;
  std::vector<ScanColumn> columns;
  std::set<PointMark> deletedMarks;

  // Appends a column numbered `column` holding the first n of the points.
  int ColumnAdd(int32_t column, const std::vector<ScanPoint>& points, int n, std::pair<int32_t, float> offset);
  int PointCount(int col) const { return static_cast<int>(columns.at(col).points.size()); }
  int BadPointMarkRemove(int32_t column, int32_t point);
  int BadPointsList(int col, std::vector<ScanMark>& out) const;
  int BadPointsClear(int col);
  int BadPointsApply();
};

struct DeletedPointEntry {
  int32_t scan = 0;  // position in the run
  int32_t column = 0;
  int32_t point = 0;
  float radius = 0.0f;
  float signal = 0.0f;  // less the column's adjustments
};

struct PointTriple {
  float radius = 0.0f;
  float signal = 0.0f;
  float stdDev = 0.0f;
};

struct ColumnPair {
  int32_t column = 0;
  int32_t wavelength = 0;
};

struct ColumnTimeEntry {
  int32_t scan = 0;
  int32_t column = 0;
  uint16_t wavelength = 0;
  uint16_t pad = 0;
  float timeOffset = 0.0f;
};

// A point whose signal the time alignment of a multi-wavelength scan replaced.
struct InterpolationRecord {
  int32_t column = 0;
  float timePrevious = 0.0f;  // previous scan's reading of the column, s
  float timeThis = 0.0f;      // this scan's reading of the column, s
  float timeColumn0 = 0.0f;   // this scan's column 0, s
  float signalPrevious = 0.0f;
  float signalThis = 0.0f;
  float fraction = 0.0f;
  ScanPoint result;
};

// One running extreme of the preprocessor's plot scales.
struct ExtremeRecord {
  int32_t scan = 0;
  int32_t column = 0;
  int32_t point = 0;
  float value = 0.0f;
};

// Source kinds of a run.
enum CellDataSourceKind : int32_t {
  kSourceNone = 0,
  kSourceCentNormal = 1,
  kSourceCentIntSam = 2,
  kSourceCentIntRef = 3,
  kSourceCentIntSamAndRef = 4,
  kSourceMwlSam = 5,
  kSourceMwlSamAndRef = 7,
  kSourceRun = 8,
};

// The display name of a source kind ("Unk" for an unknown code).
std::string CellDataSourceKindName(int32_t code);

// "280.5" for 2805: a wavelength in units of 0.1 nm as text.
std::string WavelengthText(uint16_t wavelength);

// The n radii (cm) of equispaced points: first and last in 0.001 cm, step in
// 0.0001 cm (0: linear from first to last). 0; -2 unless 1 <= n <= 10,000.
int RadiiCompute(int n, uint16_t first, uint16_t last, uint16_t step, std::vector<float>& out);

struct ScanComparisonSettings;
class DebugOutputFile;

// Opens the file of a debugging entry and keeps it open in the entry (the dc/dt
// screens' debugging-file service); true when the file is open.
using DebugFileOpener = std::function<bool(DebugOutputFile& entry)>;

class CellScanData2 {
 public:
  static constexpr int kMaxDeconvSpecies = 10;
  static constexpr int kMaxPoints = 10000;
  static constexpr int kMwlHeaderBytes = 115;
  static constexpr int kMwlHeaderTextOffset = 29;

  // A new run whose plot shows the scan count as the preference
  // showNumberOfScans says: the preprocessor's empty run, made on the
  // interface thread. Readers build their runs from a CellInfo instead.
  CellScanData2();
  explicit CellScanData2(const CellInfo& info);
  struct WithOneScan {};
  CellScanData2(const CellInfo& info, WithOneScan);
  CellScanData2(const CellInfo& info, const CellFileIndex& index, const CellTitle& titleRecord,
                const CellEnvironment& environmentRecord);

  // Empties the run as a new one (reads the preference showNumberOfScans:
  // interface thread only).
  void Clear();
  void CopyFrom(const CellScanData2& source);

  // Descriptive members.
  std::string ScanRangeText() const;
  void MwlFormatSet(uint8_t code);
  bool IsMultiWavelength() const { return mwlFormat != kMwlSingle; }
  CellInfo& CellInfoGet() { return cellInfo; }
  void TitleDescriptionSet(std::string text);
  std::string DateTimeText() const;
  SimInfoRecord* SimInfoGet(SimInfoRecord& record, std::string& controlFilePath, std::string& modelName) const;
  void DeconvolutionTextSet(std::string text) { deconvText = std::move(text); }
  ExperimentInfo& ExperimentInfoReset();
  // databaseKinds: the kind of each field of the user's experiment database, in order.
  double ExperimentFieldValue(int32_t kind, std::span<const int32_t> databaseKinds) const;
  void ExperimentFieldSet(int32_t kind, int type, double value, bool flag, std::span<const int32_t> databaseKinds);
  // The solvent values of the experiment information (field kinds 3 density,
  // 2 viscosity ratio, 41 compressibility, 5 partial specific volume, 13 pH),
  // completed by SolventValueDefaultsFill; true when all five were present.
  bool SolventValuesGet(int analysisType, double& density, double& viscRatio, double& compressibility, double& psv,
                        double& pH, std::span<const int32_t> databaseKinds, const ScanReadSettings& settings) const;

  // Wavelength columns.
  int WavelengthCount() const;
  int ScanWavelengthCount(int s) const;
  std::string WavelengthTextAt(int col) const;
  int WavelengthOfColumn(int s, int col) const;
  int ScanHasWavelength(int s, int col) const;
  int WavelengthsGet(int s, std::vector<uint16_t>& out) const;
  int WavelengthPairsGet(std::vector<ColumnPair>& out) const;
  int WavelengthsFromMask(const std::vector<bool>& mask, std::vector<ColumnPair>& out) const;
  static int NextSetBit(const std::vector<bool>& bits, int i);
  ColumnPair NextSelectedWavelength(const std::vector<bool>& mask, int i) const;
  int WavelengthColumnGetOrAdd(uint16_t wavelength);
  int MaxPointCount() const;
  void ScanRadiiGet(int s, std::vector<std::vector<float>>& out) const;
  int WavelengthsSet(int n, const uint16_t* wavelengths);
  int WavelengthsSetFromVector(std::vector<uint16_t> wavelengths);
  int WavelengthMapsRebuild(std::set<uint16_t> wavelengths);
  void WavelengthMaskSet(std::vector<bool>& mask, int first, int last) const;
  int WavelengthMaskToggle(std::vector<bool>& mask, int col) const;
  int WavelengthMaskFromPairs(std::vector<bool>& mask, int k, const std::vector<ColumnPair>& otherPairs) const;
  double ScanTimeAtColumn(int s, int col) const;
  void ScanWavelengthRecordsList(std::vector<ColumnTimeEntry>& out, int s, int col) const;
  int ScanAllColumnsGet(int s, std::vector<int32_t>& wavelengths, std::vector<std::vector<float>>& columnSignals,
                        std::vector<ScanMark>& marks, std::vector<InterpolationRecord>& interpolations) const;
  int ScansKeepAtWavelength(float low, float high);

  // Scans.
  int ScanCount() const { return static_cast<int>(scans.size()); }
  bool HasScan(int s) const { return s >= 0 && s < ScanCount(); }
  ScanRecord* ScanAt(int s);
  const ScanRecord* ScanAt(int s) const;
  const CentrifugeParams* ScanParams(int s) const;
  ScanRecord& ScanAppend();
  int ScanDelete(int s);
  ScanColumn& ScanColumnAt(int s, int col) { return scans.at(s).columns.at(col); }
  int ScanNumber(int s) const;
  int ScanIndexOfNumber(int n) const;
  void ScanNumberBounds(int& first, int& last) const;

  // Columns, radii and signals.
  int WavelengthRecordAdd(int s, int32_t column, float w2t0, const CentrifugeParams& params,
                          const std::vector<PointTriple>& triples);
  int ScanColumnAppend(int s, int n, std::pair<int32_t, float> offset);
  int RadiiSetEquispaced(int s, uint16_t first, uint16_t last, uint16_t step);
  int ScanPointsSet(int s, int col, const std::vector<float>& radii);
  int ScanSignalsSet(int s, int col, const std::vector<float>& signalValues, const std::vector<float>& stdDevs);

  // Points.
  int PointCount(int s, int col) const;
  int PointGet(int s, int col, int i, float& radius, float& signal, float& stdDev) const;
  int PointRadiusGet(int s, int col, int i, float& radius) const;
  int PointsCopy(int s, int col, int i, float& radius, bool allowList, std::vector<float>& out) const;
  int PointAndAdjustmentGet(int s, int col, int i, float& signal, float& jitter, int8_t& fringe) const;
  int PointTriplesGet(int s, int col, bool adjust, bool trim, std::vector<PointTriple>& out) const;
  int ScanPointsGet(int s, int col, bool adjust, bool skipDeleted, bool absorbance, std::vector<ScanPoint>& points,
                    std::vector<int32_t>& indices, int& markCount, std::vector<uint32_t>* mask = nullptr) const;
  int ScanColumnPointsGet(int s, int col, bool adjust, bool absorbance, std::vector<ScanPoint>& points,
                          std::vector<int32_t>& indices, std::vector<ScanMark>& marks) const;
  void PositiveRangeGet(const ScanRecord& scan, int col, int& first, int& last) const;

  // Deleted points.
  int ScanMarkAdd(int s, int32_t column, int32_t point);
  int DeletedPointsClear(int s, int col);
  int BadPointsCollect(std::vector<DeletedPointEntry>& out) const;
  int BadPointsGet(int s, std::vector<ScanMark>& out) const;
  void BadScanFlagsUpdate();

  // Selection.
  void SelectionClear();
  void ScanDeselect(int s);
  void ScanRangeSelect(int first, int last);
  void SelectionSet(const std::vector<bool>& bits);
  int NextSelectedScan(int s) const;
  int SelectedScanCount() const;
  int SelectionToMask(std::vector<uint32_t>& words);
  int SelectedScanBounds(int& first, int& last) const;

  // Speeds and stages.
  int ScanSpeed(int s) const;
  int SpeedAverageSet(bool setNominal, int& lowest, int& highest);
  // speedTolerance: the preference speedTolerance (rpm; 0 or less counts as 1).
  int SpeedStagesFind(float& meanSpeed, int32_t speedTolerance);
  int SpeedIndexOfScan(int s) const;
  // The scan indices [start, end) of stage k (0 <= k < CellInfoStageCount).
  void StageBounds(int k, int& start, int& end) const;
  int StageScanCount(int k, bool leaveOutBad) const;
  int SelectedScansInStage(int k) const;

  // Adjustments.
  void AdjustmentColumnGet(int col, std::vector<float>& out) const;
  void AdjustmentColumnSet(int col, const std::vector<float>& values);
  void AdjustmentsClear();
  void FringeShiftColumnSet(int col, const std::vector<int8_t>& values);
  void FringeShiftsClear();
  void FringeShiftClear(int col, int s);

  // Sample and reference, extremes.
  int ScanSetsCompare(const CellScanData2& reference);
  void ScanExtremesUpdate(int s, int col, ExtremeRecord& radiusMin, ExtremeRecord& radiusMax, ExtremeRecord& signalMin,
                          ExtremeRecord& signalMax) const;

  // Every scan from first to last compared with the last of them (scan_comparison.cpp).
  // When the settings' copy of the debugging entry "Approach equilibrium
  // calculation details" is switched on, the comparison is listed in the file
  // that openDebugFile opens into a copy of it.
  int ScanComparisonCompute(ScanComparisonSettings& settings, int& firstScan, int& lastScan, double& radiusFrom,
                            double& radiusTo, std::vector<double>& rmsd, std::vector<double>& angles,
                            const DebugFileOpener& openDebugFile = {}) const;

  // True when the signals are held as integer counts.
  bool HoldsIntegerCounts() const;
  bool IsIntensity() const { return (cellInfo.flags & kCellIntensity) != 0; }

  std::vector<ScanRecord> scans;
  uint8_t mwlFormat = kMwlSingle;  // a MwlFormat
  int32_t scanFileType = 0;  // 1 "RA", 2 "IP", 3 "RI", 0 other
  CellFileIndex fileIndex;
  CellTitle title;
  CellEnvironment environment;
  CellInfo cellInfo;
  ExperimentInfo experimentalInfo;
  ExperimentInfoHeader experimentalInfoHdr;
  BlankInfo blankInfo;
  SimInfoRecord simInfo;
  std::string simControlFilePath;  // the control file the run was simulated from
  std::string simModelName;        // the model used
  std::map<uint16_t, uint16_t> columnWavelengths;
  std::map<uint16_t, uint16_t> wavelengthColumns;
  std::vector<bool> wavelengthsToPlot;
  std::vector<bool> wavelengthsToFit;
  std::vector<bool> selectedScans;
  int32_t nDeconvSpecies = 0;
  DeconvSpecies deconvSpecies[kMaxDeconvSpecies];
  std::string deconvText;
  std::string sourceName = "[unknown]";
  int32_t sourceKind = kSourceNone;
  std::array<uint8_t, kMwlHeaderBytes> mwlHeader{};

 private:
  // The signal of a point as a real: counts turned into reals.
  float SignalValue(const ScanPoint& point) const;
  void SelectionResize();
  // Clear without the preference: every field of a new run but showScansPlotted.
  void Reset();
};

// The first scan (index) of every speed stage of a run, however many: a stage
// starts where a scan's speed differs from the scan before it by more than
// the tolerance (rpm; 0 or less counts as 1), so a slow drift within it never
// starts one, nor do first scans within it of 0 rpm.
std::vector<int> SpeedStageStarts(const CellScanData2& run, int32_t speedTolerance);

// The value of the entry of info for the field of the kind: the first entry
// naming the first field of that kind among databaseKinds (the kind of each
// database field, in order); NO_VALUE when the database has no field of the
// kind or info no entry for it.
double ExperimentInfoFieldValue(const ExperimentInfo& info, int32_t kind, std::span<const int32_t> databaseKinds);

// Replaces each value that is the no-value mark by its default: density
// 0.99823, viscosity ratio 1, partial specific volume 0.725, pH 7 and
// compressibility 0, or the fixed value of the analysis type (1 dc/dt, 2 WDA,
// 3 equilibrium, 4 velocity) when its compressibility choice in settings is 2.
// False when any value was replaced.
bool SolventValueDefaultsFill(int analysisType, double& density, double& viscRatio, double& compressibility,
                              double& psv, double& pH, const ScanReadSettings& settings);

// -log10(I) for I > 0, else 0.
float AbsorbanceFromIntensity(float intensity);

}  // namespace brunvel
