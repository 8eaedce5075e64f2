// Centrifuge text scan files: line ends, signal columns, standard deviations,
// deleted points, the description, numbers beyond a double's range and the
// return codes with their messages.
#include "files/centrifuge_scan_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "tests/support/scripted_answerer.h"
#include "tests/support/temp_dir.h"

namespace brunvel {
namespace {

// Writes lines joined by the line end (and ended by it).
std::string WriteScan(const testing::TempDir& dir, const std::string& name, const std::vector<std::string>& lines,
                      const std::string& end = "\n") {
  const std::string path = (dir / name).string();
  std::ofstream out(path, std::ios::binary);
  for (const std::string& line : lines) out << line << end;
  return path;
}

ScanFileReadRequest Request(const std::string& path, int32_t sourceKind, int32_t scanIndex = 0) {
  ScanFileReadRequest request;
  request.path = path;
  request.scanIndex = scanIndex;
  request.sourceKind = sourceKind;
  request.wavelengthColumn = -1;
  request.wavelengthMin = 200.0f;
  request.wavelengthMax = 800.0f;
  return request;
}

struct Read {
  int32_t code = -99;
  int32_t interference = 0;
  float w2t = 0.0f;
};

Read ReadInto(CellScanData2& run, const ScanFileReadRequest& request, ScanFileScreen* screen = nullptr) {
  WindowlessScanFileScreen windowless;
  Read read;
  read.code = CentrifugeScanFileRead(screen ? *screen : windowless, request, run, read.interference, read.w2t);
  return read;
}

const std::vector<ScanPoint>& Points(const CellScanData2& run, int s = 0, int col = 0) {
  return run.scans.at(s).columns.at(col).points;
}

struct LineEnd {
  const char* name;
  const char* end;
};
constexpr LineEnd kLineEnds[] = {{"LF", "\n"}, {"CRLF", "\r\n"}, {"CR", "\r"}};

// One file of each signal kind, in each line-end form.
TEST(CentrifugeScanFile, SignalKindsInEveryLineEndForm) {
  struct Kind {
    const char* extension;
    int32_t sourceKind;
    std::vector<std::string> points;
    std::vector<float> signals;
    std::vector<float> stdDevs;
    char type;
  };
  const std::vector<Kind> kinds = {
      // Absorbance, CentNormal: the third value is the standard deviation; -1 deletes the point.
      {"RA1",
       kSourceCentNormal,
       {"6.00 0.50 0.01", "6.01 0.60 -1", "6.02 0.70 0"},
       {0.5f, 0.6f, 0.7f},
       {0.01f, 0.0f, 0.0f},
       'R'},
      // Interference, CentNormal: a positive third value is counted, not a deviation.
      {"IP2", kSourceCentNormal, {"6.00 1.25 0.02", "6.01 1.50 0.03"}, {1.25f, 1.5f}, {0.0f, 0.0f}, 'P'},
      // Intensity sample: the signal is in the third column.
      {"RI3", kSourceCentIntSam, {"6.00 100 2000 1", "6.01 120 2200 1"}, {2000.0f, 2200.0f}, {0, 0}, 'I'},
      // Intensity reference: the second column.
      {"RI3", kSourceCentIntRef, {"6.00 100 2000 1", "6.01 120 2200 1"}, {100.0f, 120.0f}, {0, 0}, 'I'},
      // Sample and reference: their quotient.
      {"RI3", kSourceCentIntSamAndRef, {"6.00 100 2000 1", "6.01 110 2200 1"}, {0.05f, 0.05f}, {0, 0}, 'I'},
      {"FI4", kSourceCentNormal, {"6.00 12.5", "6.01 13.5"}, {12.5f, 13.5f}, {0, 0}, 'F'},
  };
  for (const LineEnd& lineEnd : kLineEnds) {
    for (const Kind& kind : kinds) {
      SCOPED_TRACE(std::string(lineEnd.name) + " " + kind.extension + " kind " + std::to_string(kind.sourceKind));
      testing::TempDir dir;
      std::vector<std::string> lines = {"Sample 1 description",
                                        std::string(1, kind.type) + " 3 20.1 42000 1234 1.5E+10 280 1"};
      lines.insert(lines.end(), kind.points.begin(), kind.points.end());
      const std::string path = WriteScan(dir, std::string("00001.") + kind.extension, lines, lineEnd.end);
      CellScanData2 run;
      const Read read = ReadInto(run, Request(path, kind.sourceKind));
      ASSERT_EQ(read.code, 0);
      ASSERT_EQ(run.ScanCount(), 1);
      const auto& points = Points(run);
      ASSERT_EQ(points.size(), kind.signals.size());
      for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_FLOAT_EQ(points[i].radius, 6.0f + 0.01f * static_cast<float>(i));
        EXPECT_FLOAT_EQ(points[i].signal, kind.signals[i]);
        EXPECT_FLOAT_EQ(points[i].stdDev, kind.stdDevs[i]);
      }
      const CentrifugeParams& p = run.scans[0].params;
      EXPECT_EQ(p.speedRpm, 42000);
      EXPECT_EQ(p.speedRpmNominal, 42000);
      EXPECT_EQ(p.elapsedSec, 1234);
      EXPECT_FLOAT_EQ(p.tempDegC, 20.1f);
      EXPECT_FLOAT_EQ(p.w2t, 1.5e10f);
      EXPECT_FLOAT_EQ(read.w2t, 1.5e10f);
      EXPECT_FLOAT_EQ(p.waveLengthNm, 280.0f);
      EXPECT_EQ(p.waveLengthNum, 1);
      EXPECT_EQ(p.nPoints, static_cast<int16_t>(points.size()));
      EXPECT_EQ(run.cellInfo.dataType, kind.type);
      EXPECT_EQ(run.cellInfo.cellNum, 3);
      EXPECT_EQ(run.wavelengthColumns.at(2800), 0);
      EXPECT_EQ(std::string(run.title.descr), "Sample 1 description");
      const bool absorbance = std::string(kind.extension) == "RA1";
      EXPECT_EQ((run.cellInfo.flags & kCellStdDev) != 0, absorbance);
      EXPECT_EQ(run.scans[0].deletedMarks.size(), absorbance ? 1u : 0u);
      if (absorbance) {
        EXPECT_EQ(*run.scans[0].deletedMarks.begin(), PointMark(1, 0));
      }
      EXPECT_EQ(read.interference, std::string(kind.extension) == "IP2" ? 2 : 0);
      EXPECT_EQ(run.scanFileType, absorbance ? 1 : std::string(kind.extension) == "IP2" ? 2 : kind.type == 'I' ? 3 : 0);
    }
  }
}

// A long first line in a file with LF line ends is still only line 1: the
// data after it are read, and the description is cut to 85 characters.
TEST(CentrifugeScanFile, LongFirstLineOfAnLfFileKeepsItsData) {
  testing::TempDir dir;
  const std::string longLine(200, 'd');
  for (const LineEnd& lineEnd : kLineEnds) {
    SCOPED_TRACE(lineEnd.name);
    const std::string path =
        WriteScan(dir, "00002.RA1", {longLine, "R 1 20.0 3000 10 1.0E+08 260 1", "6.5 0.25"}, lineEnd.end);
    CellScanData2 run;
    ASSERT_EQ(ReadInto(run, Request(path, kSourceCentNormal)).code, 0);
    ASSERT_EQ(Points(run).size(), 1u);
    EXPECT_FLOAT_EQ(Points(run)[0].signal, 0.25f);
    EXPECT_EQ(std::string(run.title.descr), std::string(85, 'd'));
  }
}

TEST(CentrifugeScanFile, DescriptionPixelSizeTag) {
  EXPECT_EQ(DescriptionPixelSizeRemove("Cell 2 cm/pixel: 0.0007, lysozyme"), "Cell 2 lysozyme");
  EXPECT_EQ(DescriptionPixelSizeRemove("Cell 2 cm/pixel: 0.0007"), "Cell 2 ");
  EXPECT_EQ(DescriptionPixelSizeRemove("no tag here"), "no tag here");

  // The screen gets the trimmed description without its tag.
  testing::TempDir dir;
  const std::string path =
      WriteScan(dir, "00003.RA1", {"  \tRun 7 cm/pixel: 0.001, BSA\t ", "R 1 20.0 3000 10 1.0E+08 260 1"});
  CellScanData2 run;
  WindowlessScanFileScreen screen;
  EXPECT_EQ(ReadInto(run, Request(path, kSourceCentNormal), &screen).code, 0);
  EXPECT_EQ(screen.description, "Run 7 BSA");
  EXPECT_EQ(std::string(run.title.descr), "Run 7 BSA");
  // Two lines only: a scan without points.
  EXPECT_EQ(run.ScanCount(), 1);
  EXPECT_TRUE(Points(run).empty());
}

// Rule A passes over not-a-number signals, caps large ones and finds the
// extremes; a second file of the same scan is a further wavelength.
TEST(CentrifugeScanFile, ExtremesCapsAndFurtherWavelength) {
  testing::TempDir dir;
  const std::string first = WriteScan(
      dir, "s1w280.ra2",
      {"d", "R 2 20.0 40000 100 2.0E+09 280 1", "6.0 0.5", "6.1 nan", "6.2 2500000", "6.3 -0.0", "6.4 2500000"});
  const std::string second = WriteScan(dir, "s1w230.ra2", {"d", "R 2 20.0 40000 105 2.2E+09 230 2", "6.0 0.9"});
  CellScanData2 run;
  const Read one = ReadInto(run, Request(first, kSourceMwlSam));
  ASSERT_EQ(one.code, 0);
  const auto& points = Points(run);
  ASSERT_EQ(points.size(), 4u);
  EXPECT_FLOAT_EQ(points[1].signal, 1.0e6f);
  EXPECT_FALSE(std::signbit(points[2].signal));
  EXPECT_EQ(run.scans[0].params.iYMax, 1);  // the first of equal largest values
  EXPECT_EQ(run.scans[0].params.iYMin, 2);

  ScanFileReadRequest further = Request(second, kSourceMwlSam, 0);
  further.mwlFormat = 3;
  further.nWavelengths = 2;
  Read two;
  two.w2t = one.w2t;
  WindowlessScanFileScreen screen;
  ASSERT_EQ(CentrifugeScanFileRead(screen, further, run, two.interference, two.w2t), 0);
  ASSERT_EQ(run.ScanCount(), 1);
  EXPECT_EQ(run.mwlFormat, 3);
  EXPECT_EQ(run.wavelengthColumns.at(2300), 1);
  ASSERT_EQ(run.scans[0].columns.size(), 2u);
  EXPECT_FLOAT_EQ(run.scans[0].columns[1].points[0].signal, 0.9f);
  // The scan keeps the first file's omega-squared-t; the column's time offset is the difference.
  EXPECT_FLOAT_EQ(run.scans[0].params.w2t, 2.0e9f);
  const double omega = 40000 * 2.0 * M_PI / 60.0;
  EXPECT_NEAR(run.scans[0].columns[1].timeOffset, 2.0e8 / (omega * omega), 1e-3);
}

TEST(CentrifugeScanFile, ReturnCodesAndMessages) {
  testing::TempDir dir;
  testing::ScriptedAnswerer answerer;
  testing::ScopedCorePrompt prompt(answerer);
  const std::string params = "R 1 20.0 3000 10 1.0E+08 260 1";

  CellScanData2 run;
  EXPECT_EQ(ReadInto(run, Request((dir / "absent.RA1").string(), kSourceCentNormal)).code, 1);
  EXPECT_EQ(run.ScanCount(), 0);

  EXPECT_EQ(ReadInto(run, Request(WriteScan(dir, "empty.RA1", {}), kSourceCentNormal)).code, 7);
  EXPECT_EQ(run.ScanCount(), 1);

  // Outside the wavelengths asked for: an empty scan record and no column.
  CellScanData2 outside;
  ScanFileReadRequest narrow = Request(WriteScan(dir, "w.RA1", {"d", params, "6.0 0.1"}), kSourceCentNormal);
  narrow.wavelengthMin = 270.0f;
  EXPECT_EQ(ReadInto(outside, narrow).code, 2);
  EXPECT_EQ(outside.ScanCount(), 1);
  EXPECT_TRUE(outside.scans[0].columns.empty());
  EXPECT_TRUE(outside.wavelengthColumns.empty());
  EXPECT_TRUE(answerer.messages().empty());

  // Six fields: silent for interference data of type E, a message otherwise.
  const std::string six = WriteScan(dir, "six.IP1", {"d", "E 1 20.0 3000 10 1.0E+08", "6.0 0.1", "6.1"});
  CellScanData2 e;
  e.cellInfo.dataType = 'E';
  EXPECT_EQ(ReadInto(e, Request(six, kSourceCentNormal)).code, 0);
  EXPECT_FLOAT_EQ(e.scans[0].params.waveLengthNm, 280.0f);
  EXPECT_EQ(e.scans[0].params.waveLengthNum, 1);
  EXPECT_EQ(Points(e).size(), 1u);  // the line with only a radius is passed over
  EXPECT_TRUE(answerer.messages().empty());
  CellScanData2 other;
  ScanFileReadRequest anyWavelength = Request(six, kSourceCentNormal);
  anyWavelength.wavelengthMin = 0.0f;  // the six fields give no wavelength
  EXPECT_EQ(ReadInto(other, anyWavelength).code, 5);
  ASSERT_EQ(answerer.messages().size(), 1u);
  EXPECT_EQ(answerer.messages()[0].text,
            "Unexpected centrifuge parameter format in file six.IP1\nE 1 20.0 3000 10 1.0E+08");
  EXPECT_EQ(answerer.messages()[0].icon, PromptIcon::Error);

  // A bad radius ends the data (and replaces code 5); under rule B four zeros end them quietly.
  const std::string zeros =
      WriteScan(dir, "zeros.RI1", {"d", "I 1 20.0 3000 10 1.0E+08 280", "6.0 5 7 1", "0 0 0 0", "6.2 5 9 1"});
  CellScanData2 ruleA;
  EXPECT_EQ(ReadInto(ruleA, Request(zeros, kSourceCentIntRef)).code, 8);
  EXPECT_EQ(Points(ruleA).size(), 1u);
  ASSERT_EQ(answerer.messages().size(), 3u);
  EXPECT_EQ(
      answerer.messages()[2].text,
      "Bad radius 0 seen in file zeros.RI1 at line 4:\n\"0 0 0 0\"\nRemaining points in this scan will be ignored");
  CellScanData2 ruleB;
  EXPECT_EQ(ReadInto(ruleB, Request(zeros, kSourceCentIntSam)).code, 5);
  EXPECT_EQ(Points(ruleB).size(), 1u);
  EXPECT_FLOAT_EQ(Points(ruleB)[0].signal, 7.0f);

  // Only the first 10,000 points are kept; the message names the first line
  // left out by its number (the description, the parameters, then points).
  std::vector<std::string> many = {"d", params};
  for (int i = 0; i < 10001; ++i) many.push_back(std::to_string(6.0 + 0.0001 * i) + " " + std::to_string(i));
  CellScanData2 big;
  EXPECT_EQ(ReadInto(big, Request(WriteScan(dir, "big.RA1", many), kSourceCentNormal)).code, 3);
  EXPECT_EQ(Points(big).size(), 10000u);
  EXPECT_EQ(answerer.messages().back().text,
            "Maximum number of points (10000) exceeded in file big.RA1\n at line 10003\nRemaining points will be "
            "ignored");
}

// A number too small for a double reads as 0 with its sign, in a point line and
// in line 2; one too large stays infinite and meets the reader's own checks.
TEST(CentrifugeScanFile, UnderflowReadsAsSignedZeroOverflowAsBefore) {
  const std::string params = "R 1 20.0 3000 10 1.0E+08 260 1";
  struct PointCase {
    const char* line;
    int32_t code;
    float signal;
    float stdDev;
    bool deleted;
  };
  const PointCase points[] = {
      {"6.0 1.00000E-0400 0.01", 0, 0.0f, 0.01f, false},
      {"6.0 0.5 1.00000E-0400", 0, 0.5f, 0.0f, false},
      // A tiny negative deviation is a zero one, not the -1 that deletes a point.
      {"6.0 0.5 -1.00000E-0400", 0, 0.5f, 0.0f, false},
      {"6.0 0.00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
       "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
       "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
       "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000001",
       0, 0.0f, 0.0f, false},
      {"6.0 1.0E+0400", 0, 1.0e6f, 0.0f, false},  // held at the bound, and told (below)
      {"6.0 0.5 -1.0E+0400", 0, 0.5f, 0.0f, true},
      {"1.0E+0400 0.5", kScanFileBadRadius, 0.0f, 0.0f, false},
  };
  for (const PointCase& c : points) {
    SCOPED_TRACE(c.line);
    testing::TempDir dir;
    testing::ScriptedAnswerer answerer;
    testing::ScopedCorePrompt prompt(answerer);
    CellScanData2 run;
    const Read read = ReadInto(run, Request(WriteScan(dir, "00001.RA1", {"d", params, c.line}), kSourceCentNormal));
    ASSERT_EQ(read.code, c.code);
    if (c.code == kScanFileBadRadius) {
      ASSERT_EQ(answerer.messages().size(), 1u);
      EXPECT_EQ(answerer.messages()[0].text.rfind("Bad radius inf seen in file 00001.RA1 at line 3:", 0), 0u);
      EXPECT_TRUE(Points(run).empty());
      continue;
    }
    // An infinite signal is held at the bound with one message naming its line.
    if (std::string(c.line) == "6.0 1.0E+0400") {
      ASSERT_EQ(answerer.messages().size(), 1u);
      EXPECT_EQ(answerer.messages()[0].text,
                "Some values in file 00001.RA1 are not numbers a scan can hold.\nStored at the bound -1000000 or "
                "1000000, as their signal is infinite: line 3.");
    } else {
      EXPECT_TRUE(answerer.messages().empty());
    }
    ASSERT_EQ(Points(run).size(), 1u);
    const ScanPoint& point = Points(run)[0];
    EXPECT_EQ(point.signal, c.signal);
    EXPECT_FALSE(std::signbit(point.signal));
    EXPECT_EQ(point.stdDev, c.stdDev);
    EXPECT_EQ(run.scans[0].deletedMarks.size(), c.deleted ? 1u : 0u);
  }

  struct ParameterCase {
    const char* line;
    float temperature;
    bool temperatureNegative;
    float w2t;
    int32_t code;
  };
  const ParameterCase parameters[] = {
      {"R 1 -1.0E-0400 3000 10 1.00000E-0400 260 1", 0.0f, true, 0.0f, kScanFileRead},
      {"R 1 1.0E-0400 3000 10 -1.00000E-0400 260 1", 0.0f, false, 0.0f, kScanFileRead},
      // An omega-squared-t beyond a double's range no instrument writes.
      {"R 1 20.0 3000 10 1.0E+0400 260 1", 20.0f, false, 0.0f, kScanFileImplausibleHeader},
      // A wavelength that overflows lies outside every range asked for.
      {"R 1 20.0 3000 10 1.0E+08 1.0E+0400 1", 20.0f, false, 1.0e8f, kScanFileWavelengthOutside},
  };
  for (const ParameterCase& c : parameters) {
    SCOPED_TRACE(c.line);
    testing::TempDir dir;
    CellScanData2 run;
    const Read read = ReadInto(run, Request(WriteScan(dir, "00001.RA1", {"d", c.line, "6.0 0.5"}), kSourceCentNormal));
    ASSERT_EQ(read.code, c.code);
    if (c.code != kScanFileRead) {
      EXPECT_TRUE(run.scans[0].columns.empty());
      continue;
    }
    const CentrifugeParams& p = run.scans[0].params;
    EXPECT_EQ(p.tempDegC, c.temperature);
    EXPECT_EQ(std::signbit(p.tempDegC), c.temperatureNegative);
    EXPECT_EQ(p.w2t, c.w2t);
    EXPECT_EQ(read.w2t, c.w2t);
  }
}

// Line-2 values no instrument writes, and radii that do not rise, refuse the
// file by name with the value, leaving no points; the widest values an
// instrument (or the program's own simulation) writes still read.
TEST(CentrifugeScanFile, ImplausibleHeadersAndRadiiThatDoNotRiseAreRefusedByName) {
  const std::vector<std::string> rising = {"6.0 0.1", "6.1 0.2", "6.2 0.3"};
  struct Case {
    std::string line2;
    std::vector<std::string> points;
    int32_t code;
    std::string told;  // what the message says after "Scan file 00001.RA1 is not read: "
  };
  const std::vector<Case> cases = {
      {"R 1 20.0 99999999999 10 1.0E+08 260 1", rising, kScanFileImplausibleHeader,
       "its line 2 gives a speed of 99999999999 rpm (outside 0 - 999999 rpm), which no centrifuge writes."},
      {"R 1 20.0 -3000 10 1.0E+08 260 1", rising, kScanFileImplausibleHeader,
       "its line 2 gives a speed of -3000 rpm (outside 0 - 999999 rpm)"},
      {"R 1 20.0 3000 99999999999999999999 1.0E+08 260 1", rising, kScanFileImplausibleHeader,
       "its line 2 gives an elapsed time of "},
      {"R 1 20.0 3000 -5 1.0E+08 260 1", rising, kScanFileImplausibleHeader,
       "its line 2 gives an elapsed time of -5 s (outside 0 - 2147483647 s)"},
      {"R 1 20.0 3000 10 1E308 260 1", rising, kScanFileImplausibleHeader,
       "its line 2 gives an omega-squared-t of inf (outside 0 - 2.36e19)"},
      {"R 1 20.0 3000 10 -1.0E+08 260 1", rising, kScanFileImplausibleHeader,
       "its line 2 gives an omega-squared-t of -1e+08 (outside 0 - 2.36e19)"},
      {"R 1 1e30 3000 10 1.0E+08 260 1", rising, kScanFileImplausibleHeader,
       "its line 2 gives a temperature of 1e+30 deg C (outside -100 - 200 deg C)"},
      {"R 1 -500 3000 10 1.0E+08 260 1", rising, kScanFileImplausibleHeader,
       "its line 2 gives a temperature of -500 deg C"},
      {"R 1 20.0 3000 10 1.0E+08 260 1", {"6.2 0.1", "6.1 0.2", "6.0 0.3"}, kScanFileRadiiNotIncreasing,
       "its radii do not increase (line 4 gives 6.1 cm after 6.2 cm of line 3)."},
      {"R 1 20.0 3000 10 1.0E+08 260 1", {"6.0 0.1", "6.0 0.1", "6.1 0.2", "6.1 0.2"}, kScanFileRadiiNotIncreasing,
       "its radii do not increase (line 4 repeats the radius 6 cm of line 3)."},
      {"R 1 20.0 3000 10 1.0E+08 260 1", std::vector<std::string>(1700, "6.5 0.4"), kScanFileRadiiNotIncreasing,
       "line 4 repeats the radius 6.5 cm"},
      // The bounds themselves, and a stopped rotor at the start of a run, read.
      {"R 1 -100 999999 2147483647 2.3E+19 260 1", rising, kScanFileRead, ""},
      {"R 1 200 0 0 0 260 1", rising, kScanFileRead, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line2 + " / " + c.points.front());
    testing::TempDir dir;
    testing::ScriptedAnswerer answerer;
    testing::ScopedCorePrompt prompt(answerer);
    std::vector<std::string> lines = {"d", c.line2};
    lines.insert(lines.end(), c.points.begin(), c.points.end());
    CellScanData2 run;
    ASSERT_EQ(ReadInto(run, Request(WriteScan(dir, "00001.RA1", lines), kSourceCentNormal)).code, c.code);
    if (c.code == kScanFileRead) {
      EXPECT_TRUE(answerer.messages().empty());
      EXPECT_EQ(Points(run).size(), 3u);
      continue;
    }
    ASSERT_EQ(answerer.messages().size(), 1u);
    EXPECT_EQ(answerer.messages()[0].icon, PromptIcon::Error);
    const std::string text = answerer.messages()[0].text;
    EXPECT_EQ(text.rfind("Scan file 00001.RA1 is not read: ", 0), 0u) << text;
    EXPECT_NE(text.find(c.told), std::string::npos) << text;
    EXPECT_TRUE(run.scans[0].columns.empty()) << "a refused file leaves no points";
  }
}

// The core's road: absorbance from intensity, deleted points left out.
TEST(CentrifugeScanFile, CoreRoad) {
  testing::TempDir dir;
  const std::string path = WriteScan(
      dir, "00001.RA1", {"d", "R 1 20.0 3000 10 1.0E+08 260 1", "6.0 0.5 0.01", "6.1 0.6 -1", "6.2 0.7 0.01"});
  std::vector<double> radii(10000), signals(10000);
  CentrifugeParams params;
  int32_t count = 0, interference = 0;
  EXPECT_EQ(CentrifugeScanFileReadCore(path.c_str(), 0, 10000, count, radii.data(), signals.data(), params,
                                       interference, CellInfo{}),
            2);
  EXPECT_EQ(count, 2);
  EXPECT_DOUBLE_EQ(radii[1], static_cast<double>(6.2f));
  EXPECT_DOUBLE_EQ(signals[1], static_cast<double>(0.7f));
  EXPECT_EQ(params.speedRpm, 3000);
  EXPECT_FLOAT_EQ(params.w2t, 1.0e8f);
  // A scan longer than the arrays fills them and reports its whole length.
  radii.assign(2, -1.0);
  EXPECT_EQ(CentrifugeScanFileReadCore(path.c_str(), 0, 1, count, radii.data(), signals.data(), params, interference,
                                       CellInfo{}),
            2);
  EXPECT_DOUBLE_EQ(radii[0], static_cast<double>(6.0f));
  EXPECT_EQ(radii[1], -1.0);
  radii.resize(10000);

  const std::string far = WriteScan(dir, "00002.RA1", {"d", "R 1 20.0 3000 10 1.0E+08 150 1", "6.0 0.5"});
  EXPECT_EQ(CentrifugeScanFileReadCore(far.c_str(), 0, 10000, count, radii.data(), signals.data(), params, interference,
                                       CellInfo{}),
            0);
  const std::string absent = (dir / "none.RA1").string();
  EXPECT_EQ(CentrifugeScanFileReadCore(absent.c_str(), 0, 10000, count, radii.data(), signals.data(), params,
                                       interference, CellInfo{}),
            -1);
}

}  // namespace
}  // namespace brunvel
