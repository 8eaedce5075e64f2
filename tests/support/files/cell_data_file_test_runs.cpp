/*
 * Builds runs in memory for round trips through the cell data file and compares the run read back
 * with the one written. The builders start from BaseRun for the cell record and take each scan's
 * centrifuge values from Params, then add wavelengths, columns and marks;
 * SimulationAndExperimentAdd can extend a finished run with simulation and experiment records.
 * Request supplies the title and plot settings for writing, and StoredRunLoad brings a file back
 * for ExpectRunsEqual. Many values depend on scan, column or point, so that data stored in the
 * wrong place shows up.
 */
#include "tests/support/files/cell_data_file_test_runs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "files/cell_data_file_reader.h"
#include "files/simulation_info_section.h"

namespace brunvel::testruns {

namespace {

// s counts scans from 0 while scanNum starts at 1. Elapsed time and w2t grow with s, so each scan
// of a run differs from its neighbours.
CentrifugeParams Params(int s, int points) {
  CentrifugeParams params;
  params.speedRpm = 40000;
  params.speedRpmNominal = 40000;
  params.elapsedSec = 600 + 300 * s;
  params.tempDegC = 20.1f;
  params.w2t = 1.5e10f + 1e9f * static_cast<float>(s);
  params.waveLengthNm = 280.0f;
  params.waveLengthNum = 1;
  params.scanNum = static_cast<int16_t>(s + 1);
  params.nPoints = static_cast<int16_t>(points);
  params.iYMin = 2;
  params.iYMax = static_cast<int16_t>(points - 1);
  return params;
}

// The result has no scans or wavelengths yet; the callers add them and set numScansTaken to match.
CellScanData2 BaseRun(uint8_t flags) {
  CellScanData2 run;
  CellInfo& info = run.cellInfo;
  info.flags = flags;
  info.dataType = (flags & kCellIntensity) ? 'I' : 'R';
  info.nSpeeds = 1;
  info.speedForScans[0] = 40000;
  info.xMeniscus[0] = 6.0f;
  // This is 6.028, so the fit range from 6.01 to 6.02 lies between meniscus and cell base.
  info.xCellBase[0] = 6.0f + 40 * 0.0007f;
  info.xFitRange0 = 6.01f;
  info.xFitRange1 = 6.02f;
  info.viscRatio = 1.0f;
  info.density = 0.99823f;
  info.psv = 0.73f;
  info.cellNum = 2;
  info.channel = 'B';
  info.scan0Number = 1;
  info.scansToPlot[0] = 0x1F;
  std::strcpy(info.scanFilePath, "/data/run7/");
  return run;
}

// Radii that survive the stored 0.0001-cm offsets unchanged.
float RadiusAt(int k) { return 6.0f + static_cast<float>(k * 7) / 10000.0f; }

CellScanData2 SingleWavelengthRunOf(uint8_t flags, int points) {
  CellScanData2 run = BaseRun(flags);
  run.WavelengthsSetFromVector({2800});
  for (int s = 0; s < 5; ++s) {
    ScanRecord& scan = run.ScanAppend();
    scan.params = Params(s, points);
    ScanColumn& column = scan.columns.emplace_back();
    column.timeOffset = 0.0f;
    column.jitterAdjust = 0.01f * static_cast<float>(s);
    // Gives -1, 0, 1, -1, 0 over the five scans, so negative shifts are stored as well.
    column.fringeShift = static_cast<int8_t>(s % 3 - 1);
    for (int k = 0; k < points; ++k) {
      // Nonzero only if flags include kCellStdDev, and even then every seventh point, starting
      // with the first, has 0.
      const float stdDev = (flags & kCellStdDev) ? 0.001f * static_cast<float>(k % 7) : 0.0f;
      column.points.push_back({RadiusAt(k), std::sin(0.1f * static_cast<float>(k + s)), 0.0f, stdDev});
    }
  }
  run.cellInfo.numScansTaken = 5;
  run.ScanMarkAdd(1, 0, 3);
  run.ScanMarkAdd(3, 0, 10);
  // A bad scan is recorded both in the cell record's set and in the scan itself. ExpectRunsEqual
  // checks both places, so the two must agree.
  run.cellInfo.badScanSet = {2};
  run.scans[2].badScan = true;
  return run;
}

}  // namespace

CellScanData2 SingleWavelengthRun() { return SingleWavelengthRunOf(kCellStdDev, 50); }

// Adds blank and deconvolution records to the single-wavelength run. The counts must fit the
// entries filled in: one blank set of two scans, and two species.
CellScanData2 EquilibriumRun() {
  CellScanData2 run = SingleWavelengthRunOf(kCellEquilibrium, 60);
  BlankInfo& blank = run.blankInfo;
  blank.nDataScans = 3;
  blank.dataScansToAverage[0] = 0b101;
  blank.nBlankSets = 1;
  blank.nBlankScans = 2;
  blank.blankSets[0].nScans = 2;
  blank.blankSets[0].firstScanNumber = 7;
  blank.blankSets[0].scansToAverage[0] = 0b11;
  std::strcpy(blank.blankSets[0].sourcePath, "/data/blanks/");
  run.nDeconvSpecies = 2;
  std::strcpy(run.deconvSpecies[0].name, "BSA");
  std::strcpy(run.deconvSpecies[0].extCoeffPath, "/data/ext/bsa.txt");
  std::strcpy(run.deconvSpecies[0].outputFileName, "bsa.abr");
  std::strcpy(run.deconvSpecies[1].name, "Dye");
  std::strcpy(run.deconvSpecies[1].extCoeffPath, "/data/ext/dye.txt");
  std::strcpy(run.deconvSpecies[1].outputFileName, "dye.abr");
  run.deconvText = "two species";
  return run;
}

// Each column has radii of its own, shifted by 0.001 per column, so the first radius is 5.900,
// 5.901 or 5.902.
CellScanData2 Format3Run() {
  CellScanData2 run = BaseRun(kCellMultiWavelength);
  run.MwlFormatSet(3);
  run.WavelengthsSetFromVector({2300, 2600, 2800});
  for (int s = 0; s < 4; ++s) {
    ScanRecord& scan = run.ScanAppend();
    scan.params = Params(s, 30);
    for (int c = 0; c < 3; ++c) {
      std::vector<ScanPoint> points;
      for (int k = 0; k < 30; ++k) {
        points.push_back({5.9f + 0.01f * static_cast<float>(k) + 0.001f * static_cast<float>(c),
                          0.5f * static_cast<float>(c) + 0.01f * static_cast<float>(k * s), 0.0f, 0.0f});
      }
      scan.ColumnAdd(c, points, 30, {run.columnWavelengths[static_cast<uint16_t>(c)], 0.25f * static_cast<float>(c)});
      // ColumnAdd has just appended this column, so back() refers to it; the adjustments therefore
      // have to follow the call.
      scan.columns.back().jitterAdjust = 0.001f * static_cast<float>(10 * c + s);
      scan.columns.back().fringeShift = static_cast<int8_t>(c - s);
    }
  }
  run.cellInfo.numScansTaken = 4;
  run.ScanMarkAdd(1, 2, 5);
  run.ScanMarkAdd(1, 0, 6);
  return run;
}

// Stores signals as integer counts, with kIndexRawSignalInteger set in the file index to say so.
CellScanData2 Format4CountsRun() {
  CellScanData2 run = BaseRun(kCellMultiWavelength | kCellIntensity);
  run.MwlFormatSet(4);
  run.fileIndex.fileFormatFlags |= kIndexRawSignalInteger;
  run.WavelengthsSetFromVector({2500, 2800});
  for (int s = 0; s < 3; ++s) {
    ScanRecord& scan = run.ScanAppend();
    scan.params = Params(s, 40);
    scan.radiusFirst = 5900;
    scan.radiusStep = 0;
    scan.radiusLast = 7100;
    std::vector<float> radii;
    // The radii come from RadiiCompute with the same first, last and step values that the scan
    // stores, since ExpectRunsEqual later asks for exactly equal radii.
    RadiiCompute(40, 5900, 7100, 0, radii);
    for (int c = 0; c < 2; ++c) {
      // The second column is shorter than the scan's 40 points, and the mark added below falls on
      // its last point, index 34.
      const int n = c == 0 ? 40 : 35;
      std::vector<ScanPoint> points(n);
      for (int k = 0; k < n; ++k) {
        points[k].radius = radii[k];
        // Scan 2, column 1, point 3 gets 100000 + 1000 + 111 - 10 = 101101.
        points[k].SignalCountSet(100000 + 1000 * c + 37 * k - 5 * s);
      }
      scan.ColumnAdd(c, points, n, {run.columnWavelengths[static_cast<uint16_t>(c)], 0.5f * static_cast<float>(c)});
    }
  }
  run.cellInfo.numScansTaken = 3;
  run.ScanMarkAdd(0, 1, 34);
  return run;
}

void SimulationAndExperimentAdd(CellScanData2& run) {
  SimInfoRecord& r = run.simInfo;
  // Starting from a fresh record clears anything left from earlier use, which matters because the
  // records are later compared byte by byte.
  r = SimInfoRecord{};
  r.fixedPartLength = SimInfoRecord::kBytes;
  r.nRadii = 500;
  r.nGrid = 250;
  r.fracConcChg = 0.02;
  r.dtAdj0 = 0.1;
  r.noiseStdDev = 0.004;
  r.nRxns = 1;
  r.nSpecies = 2;
  r.parPerSpecies = 3;
  r.nComp = 1;
  r.loadConc[0] = 0.5;
  r.Keq[0] = 1e4;
  r.kf[0] = 1e-2;
  r.kr[0] = 1e-6;
  for (int p = 0; p < 3; ++p) {
    // Parameter 2 of species 1 becomes 301 and parameter 1 of species 0 becomes 200, so swapped
    // indices would be noticed.
    for (int s = 0; s < 2; ++s) r.molPars[p][s] = 100.0 * (p + 1) + s;
  }
  r.BrunvelVersion = 794;
  r.PTYPE[2] = 5;
  std::strcpy(r.parNames[0], "MW");
  r.temperatureDegC = 20.0;
  r.maxComp = 12;
  run.simControlFilePath = "/home/user/fits/dimer.abc";
  run.simModelName = "Monomer-dimer";
  // A nonzero length marks the simulation record as present; ExpectRunsEqual compares that record
  // only then.
  run.cellInfo.simInfoLength = SimInfoRecord::kBytes;

  ExperimentInfo& info = run.experimentalInfo;
  info = ExperimentInfo{};
  // The entries cover a positive code, a negative code with value and unit, the plain number code,
  // and free text under code 0.
  const struct {
    uint8_t field;
    int16_t code;
    double value;
    uint8_t unit;
    const char* text;
  } entries[] = {{0, 2, 0.0, 0, ""},
                 {8, -3, 0.15, 2, ""},
                 {17, kExperimentEntryNumber, 1.0042, 0, ""},
                 {19, 0, 0.0, 0, "Spun after dialysis against the buffer overnight"}};
  for (const auto& entry : entries) {
    const int e = info.n++;
    info.field[e] = entry.field;
    info.index[e] = entry.code;
    info.value[e] = entry.value;
    info.iUnit[e] = entry.unit;
    info.text[e] = entry.text;
  }
}

CellDataWriteRequest Request(bool compress) {
  CellDataWriteRequest request;
  request.description = "Round trip of a stored run";
  request.runTime = 1765700000;
  request.plotScaleXmin = 5.8f;
  request.plotScaleXmax = 7.3f;
  request.plotScaleYmin = -0.1f;
  request.plotScaleYmax = 1.5f;
  request.xGridType = 1;
  request.yGridType = 2;
  request.compress = compress;
  return request;
}

// Equality here allows for what storing changes: lengths, the version and some experiment fields
// are expected in their read-back form, and the rest must match as written.
void ExpectRunsEqual(const CellScanData2& written, const CellScanData2& read) {
  EXPECT_EQ(read.mwlFormat, written.mwlFormat);
  EXPECT_EQ(read.columnWavelengths, written.columnWavelengths);
  EXPECT_STREQ(read.title.descr, written.title.descr);
  EXPECT_EQ(std::memcmp(read.title.centrifugeRunDate, written.title.centrifugeRunDate, 8), 0);

  CellInfo expected = written.cellInfo;
  // The written run need not hold these three values itself, so they are set in a copy before the
  // disk images are compared.
  expected.length = CellInfo::kReadLength;
  expected.simInfoLength = written.cellInfo.simInfoLength != 0 ? SimInfoRecord::kBytes : 0;
  expected.inputCellInfoVersion = 19;
  EXPECT_EQ(CellInfoDiskImage(read.cellInfo), CellInfoDiskImage(expected));
  EXPECT_EQ(read.cellInfo.badScanSet, written.cellInfo.badScanSet);
  EXPECT_EQ(std::memcmp(&read.blankInfo, &written.blankInfo, sizeof(BlankInfo)), 0);
  EXPECT_EQ(read.nDeconvSpecies, written.nDeconvSpecies);
  for (int k = 0; k < written.nDeconvSpecies; ++k) {
    EXPECT_STREQ(read.deconvSpecies[k].name, written.deconvSpecies[k].name);
    EXPECT_STREQ(read.deconvSpecies[k].extCoeffPath, written.deconvSpecies[k].extCoeffPath);
    EXPECT_STREQ(read.deconvSpecies[k].outputFileName, written.deconvSpecies[k].outputFileName);
    // The builders never set this unit; reading is expected to give 99.
    EXPECT_EQ(read.deconvSpecies[k].concUnit, 99);
  }
  EXPECT_EQ(read.deconvText, written.deconvText);

  // The simulation information, with the stored form's length in the record.
  if (written.cellInfo.simInfoLength != 0) {
    SimInfoRecord stored = written.simInfo;
    // The length is replaced in a copy, so the byte comparison covers the rest of the record
    // unchanged.
    stored.fixedPartLength = SimInfoStoredLength(written.simInfo);
    EXPECT_EQ(std::memcmp(&read.simInfo, &stored, sizeof stored), 0);
    EXPECT_EQ(read.simControlFilePath, written.simControlFilePath);
    EXPECT_EQ(read.simModelName, written.simModelName);
  }
  const ExperimentInfo& e = written.experimentalInfo;
  // ASSERT leaves this function on a mismatch, so the loop never indexes entries the read run
  // lacks. The scan, column and point counts are guarded in the same way.
  ASSERT_EQ(read.experimentalInfo.n, e.n);
  for (int k = 0; k < e.n; ++k) {
    EXPECT_EQ(read.experimentalInfo.field[k], e.field[k]);
    EXPECT_EQ(read.experimentalInfo.instance[k], e.instance[k]);
    EXPECT_EQ(read.experimentalInfo.index[k], e.index[k]);
    // A value survives only with a negative code: code -3 brings back 0.15, while code 2 is
    // expected to give 0.
    EXPECT_EQ(read.experimentalInfo.value[k], e.index[k] < 0 ? e.value[k] : 0.0);
    // The unit needs a code from -32764 to -1; outside that range 0 is expected.
    EXPECT_EQ(read.experimentalInfo.iUnit[k], e.index[k] < 0 && e.index[k] >= -32764 ? e.iUnit[k] : 0);
    EXPECT_EQ(read.experimentalInfo.text[k], e.text[k]);
  }

  ASSERT_EQ(read.ScanCount(), written.ScanCount());
  for (int s = 0; s < written.ScanCount(); ++s) {
    SCOPED_TRACE("scan " + std::to_string(s));
    const ScanRecord& a = written.scans[s];
    const ScanRecord& b = read.scans[s];
    EXPECT_EQ(std::memcmp(&a.params, &b.params, sizeof(CentrifugeParams)), 0);
    EXPECT_EQ(b.radiusFirst, a.radiusFirst);
    EXPECT_EQ(b.radiusStep, a.radiusStep);
    EXPECT_EQ(b.radiusLast, a.radiusLast);
    EXPECT_EQ(b.badScan, a.badScan);
    EXPECT_EQ(b.deletedMarks, a.deletedMarks);
    ASSERT_EQ(b.columns.size(), a.columns.size());
    for (size_t c = 0; c < a.columns.size(); ++c) {
      const ScanColumn& x = a.columns[c];
      const ScanColumn& y = b.columns[c];
      EXPECT_EQ(y.column, x.column);
      EXPECT_EQ(y.timeOffset, x.timeOffset);
      EXPECT_EQ(y.jitterAdjust, x.jitterAdjust);
      EXPECT_EQ(y.fringeShift, x.fringeShift);
      ASSERT_EQ(y.points.size(), x.points.size());
      for (size_t k = 0; k < x.points.size(); ++k) {
        EXPECT_EQ(y.points[k].radius, x.points[k].radius) << k;
        // Comparing the four bytes demands the same bit pattern, which also suits integer counts.
        // A float comparison would accept -0.0 for 0.0 and reject two identical NaNs.
        EXPECT_EQ(std::memcmp(&y.points[k].signal, &x.points[k].signal, 4), 0) << k;
        EXPECT_EQ(y.points[k].stdDev, x.points[k].stdDev) << k;
      }
    }
  }
}

std::vector<uint8_t> FileBytes(const std::string& path) {
  // The buffer iterators take every byte as it is, white space included, and a file that cannot be
  // opened gives an empty vector.
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void FileBytesPut(const std::string& path, const std::vector<uint8_t>& bytes) {
  // Existing content is dropped first, so a shorter byte sequence leaves no old tail behind.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::unique_ptr<CellScanData2> StoredRunLoad(const std::string& path) {
  std::unique_ptr<CellScanData2> run;
  uint32_t tags = 0, status = 0;
  // ASSERT cannot be used in a function that returns a value, so a failed load is recorded and the
  // function still returns; the pointer is then null unless the loader set it.
  EXPECT_EQ(CellDataFileLoad(path, false, false, false, false, tags, run, status, nullptr), 0);
  return run;
}

}  // namespace brunvel::testruns
