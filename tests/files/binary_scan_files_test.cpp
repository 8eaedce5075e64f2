// Binary multi-wavelength scan files, built here by a big-endian writer of the
// three forms and read back: radii, signals, gap filling, dark values and the
// checks of the header against the file.
#include "files/binary_scan_files.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <fstream>
#include <vector>

#include "tests/support/big_endian_file.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/temp_dir.h"

namespace brunvel {
namespace {

using testing::BigEndianFile;

// A run set up as the preprocessor sets it before the first file.
CellScanData2 MwlRun(uint8_t format) {
  CellScanData2 run;
  run.MwlFormatSet(format);
  run.cellInfo.flags |= kCellIntensity;
  run.cellInfo.dataType = 'I';
  // Set above the scan numbers used in these files, so the first scan read replaces it; the set
  // file below leaves 17 here.
  run.cellInfo.scan0Number = 9999;
  return run;
}

// Reads the points in their integer form, so it suits runs with integer signals. The at() calls
// throw on a missing scan or column, which fails the test instead of reading past the end.
std::vector<int32_t> Counts(const CellScanData2& run, int s, int col) {
  std::vector<int32_t> out;
  for (const ScanPoint& p : run.scans.at(s).columns.at(col).points) out.push_back(p.SignalCount());
  return out;
}

TEST(BinaryScanFiles, MwrsSetFile) {
  testing::TempDir dir;
  // A header of 26 bytes is followed by the wavelengths in whole nanometres and then by all values
  // of the first wavelength before those of the second.
  BigEndianFile f(26);
  f.U8(0, 3).U8(1, 1).U16(2, 17).U16(4, 50000).U16(6, 49990).U16(8, static_cast<uint16_t>(-15));
  f.U32(10, std::bit_cast<uint32_t>(2.5e10f)).U32(14, 3600).U16(18, 4).U16(20, 5800).U16(22, 10).U16(24, 2);
  f.Append16(280);
  f.Append16(230);
  for (uint16_t v : {100, 200, 300, 400}) f.Append16(v);
  // Read as a signed number, 60000 would become -5536. The zero lies midway between 60000 and 7,
  // and 30003.5 is cut to 30003.
  for (uint16_t v : {60000, 0, 7, 8}) f.Append16(v);
  CellScanData2 run = MwlRun(1);
  ASSERT_EQ(MwlScanFileRead(run, f.Write(dir, "cell3_017.mwrs")), 0);
  ASSERT_EQ(run.ScanCount(), 1);
  const ScanRecord& scan = run.scans[0];
  // The first radius is in thousandths and the step in ten-thousandths: 5800 and 10 give 5.800 + 3
  // * 0.001 = 5.803.
  EXPECT_FLOAT_EQ(scan.columns[0].points[3].radius, 5.803f);
  EXPECT_EQ(Counts(run, 0, 0), (std::vector<int32_t>{100, 200, 300, 400}));
  // Unsigned 16-bit values stay unsigned; an inner zero is interpolated.
  EXPECT_EQ(Counts(run, 0, 1), (std::vector<int32_t>{60000, 30003, 7, 8}));
  // The map is keyed in tenths of a nanometre, so the 280 in this file is found under 2800. The MW
  // form below stores tenths already.
  EXPECT_EQ(run.wavelengthColumns.at(2800), 0);
  EXPECT_EQ(run.wavelengthColumns.at(2300), 1);
  EXPECT_EQ(scan.params.speedRpm, 49990);
  EXPECT_EQ(scan.params.speedRpmNominal, 50000);
  EXPECT_FLOAT_EQ(scan.params.tempDegC, -1.5f);
  EXPECT_FLOAT_EQ(scan.params.w2t, 2.5e10f);
  EXPECT_EQ(scan.params.elapsedSec, 3600);
  EXPECT_EQ(scan.params.scanNum, 17);
  EXPECT_FLOAT_EQ(scan.params.waveLengthNm, 230.0f);
  EXPECT_EQ(scan.params.waveLengthNum, 2);
  EXPECT_EQ(scan.params.nPoints, 4);
  EXPECT_EQ(scan.params.iYMax, 0);  // of the last wavelength
  // Position 1 held the raw zero. After gap filling the smallest value would be the 7 at position
  // 2, so the extremes are those of the values as stored.
  EXPECT_EQ(scan.params.iYMin, 1);
  EXPECT_EQ(scan.radiusFirst, 5800);
  EXPECT_EQ(scan.radiusStep, 10);
  // This form gives a first radius and a step but no last radius, so the field stays 0.
  EXPECT_EQ(scan.radiusLast, 0);
  EXPECT_EQ(run.cellInfo.cellNum, 3);
  EXPECT_EQ(run.cellInfo.channel, 1);
  EXPECT_EQ(run.cellInfo.scan0Number, 17);
  EXPECT_EQ(run.cellInfo.numScansTaken, 1);
  EXPECT_NE(run.fileIndex.fileFormatFlags & kIndexRawSignalInteger, 0u);
  EXPECT_FLOAT_EQ(run.ScanParams(0)->waveLengthNm, 230.0f);
}

// MW file: leading zeros take the first value, inner runs are interpolated,
// trailing zeros dropped; an all-zero wavelength gives an empty column.
TEST(BinaryScanFiles, MwFileGapFilling) {
  testing::TempDir dir;
  BigEndianFile f(100);
  f.U8(4, 1).U8(5, 1).U8(12, 2).U16(14, 5).U16(80, 40000).U16(82, 200).U32(84, 123456).U32(88, 77);
  f.U16(92, 9).U16(94, 5900).U16(96, 7100).U16(98, 2);
  f.Append16(2600);
  f.Append16(2805);
  // The first two zeros become 5, the two between 5 and 11 rise in steps of 2 to 7 and 9, and the
  // last two are dropped, so seven of nine points remain.
  for (int32_t v : {0, 0, 5, 0, 0, 11, 7, 0, 0}) f.Append32(static_cast<uint32_t>(v));
  for (int i = 0; i < 9; ++i) f.Append32(0);
  CellScanData2 run = MwlRun(2);
  ASSERT_EQ(MwlScanFileRead(run, f.Write(dir, "00005.MW2")), 0);
  EXPECT_EQ(run.mwlFormat, 2);
  EXPECT_EQ(Counts(run, 0, 0), (std::vector<int32_t>{5, 5, 5, 7, 9, 11, 7}));
  EXPECT_TRUE(run.scans[0].columns[1].points.empty());
  // The second wavelength has no points, so the scan's parameters describe the first one: seven
  // points here and 260 nm below.
  EXPECT_EQ(run.scans[0].params.nPoints, 7);
  // The spacing comes from the nine radii of the header, which make eight intervals, and not from
  // the seven points that are left. Point 6 therefore lies at 6.8.
  EXPECT_FLOAT_EQ(run.scans[0].columns[0].points[8 - 2].radius, 5.9f + 6 * 1.2f / 8);
  EXPECT_EQ(run.scans[0].radiusStep, 1500);  // (7100 - 5900) x 10 / 8
  EXPECT_EQ(run.scans[0].radiusLast, 7100);
  // The header holds this in units of 10000, so 123456 becomes 1.23456e9; the temperature is again
  // in tenths of a degree.
  EXPECT_FLOAT_EQ(run.scans[0].params.w2t, 1.23456e9f);
  EXPECT_FLOAT_EQ(run.scans[0].params.tempDegC, 20.0f);
  EXPECT_EQ(run.scans[0].params.speedRpmNominal, 40000);
  EXPECT_EQ(run.wavelengthColumns.at(2805), 1);
  EXPECT_FLOAT_EQ(run.scans[0].params.waveLengthNm, 260.0f);
}

// A v1.2 file opened as an MW file: the run becomes format 4, the header is
// kept and the dark values are subtracted after the gap filling.
TEST(BinaryScanFiles, Version12WithDarkValues) {
  testing::TempDir dir;
  for (bool floats : {false, true}) {
    SCOPED_TRACE(floats ? "float data" : "integer data");
    BigEndianFile f(115);
    // Byte 7 gives the type of the values: 3 for floats and 2 for 32-bit integers here, and 1 for
    // 16-bit integers in a later test.
    f.U32(0, 0xCAFEF00D).U8(4, 1).U8(5, 2).U8(6, 4).U8(7, floats ? 3 : 2).U8(8, 0).U16(21, 300).U8(25, 4);
    f.U16(27, 12).U16(93, 3000).U16(95, 3000).U16(97, 250).U32(99, 10).U32(103, 60);
    f.U16(107, 3).U16(109, 6000).U16(111, 6002).U16(113, 1);
    f.Append16(2800);
    // Both kinds take four bytes. A float is stored by its bit pattern, while an integer is
    // converted by value.
    auto value = [&](float v) { f.Append32(floats ? std::bit_cast<uint32_t>(v) : static_cast<uint32_t>(v)); };
    // One dark value per wavelength stands between the wavelengths and the signals.
    value(100);
    // The zero is first filled with 1200, and subtracting 100 then gives 1000, 1100 and 1200.
    // Subtracting first would turn the zero into -100, and the gap could no longer be recognised.
    for (float v : {1100, 0, 1300}) value(v);
    CellScanData2 run = MwlRun(2);
    ASSERT_EQ(MwlScanFileRead(run, f.Write(dir, "00012.MW4")), 0);
    EXPECT_EQ(run.mwlFormat, 4);
    EXPECT_EQ((run.fileIndex.fileFormatFlags & kIndexMwlFormatMask) >> kIndexMwlFormatShift, 4u);
    EXPECT_NE(run.fileIndex.fileFormatFlags & kIndexRawRadiiEquispaced, 0u);
    EXPECT_EQ((run.fileIndex.fileFormatFlags & kIndexRawSignalInteger) != 0, !floats);
    const auto& points = run.scans[0].columns[0].points;
    ASSERT_EQ(points.size(), 3u);
    if (floats) {
      EXPECT_FLOAT_EQ(points[0].signal, 1000.0f);
      EXPECT_FLOAT_EQ(points[1].signal, 1100.0f);
      EXPECT_EQ(run.scans[0].wavelengthValuesReal, std::vector<float>{100.0f});
    } else {
      EXPECT_EQ(Counts(run, 0, 0), (std::vector<int32_t>{1000, 1100, 1200}));
      EXPECT_EQ(run.scans[0].wavelengthValuesInt, std::vector<int32_t>{100});
    }
    EXPECT_FLOAT_EQ(points[2].radius, 6.002f);
    // No step is recorded for this form, unlike the MW form, yet the last point still lands on the
    // header's last radius, 6.002.
    EXPECT_EQ(run.scans[0].radiusStep, 0);
    EXPECT_EQ(run.cellInfo.cellNum, 4);
    uint16_t duration = 0;
    // The field starts at an odd offset, so it is copied out rather than read through a pointer.
    // It must be in the machine's own byte order to give 300, whereas the magic number checked
    // below keeps its big-endian order.
    std::memcpy(&duration, run.mwlHeader.data() + 21, 2);
    EXPECT_EQ(duration, 300);
    EXPECT_EQ(run.mwlHeader[0], 0xCA);  // magic as stored
  }
}

TEST(BinaryScanFiles, BadFilesAddNoScan) {
  testing::TempDir dir;
  testing::ScriptedAnswerer answerer;
  // Routes the messages of the reader to the answerer, where the test can read them. Declared
  // after the answerer, it is destroyed first and does not outlive it.
  testing::ScopedCorePrompt prompt(answerer);
  // Writes as many wavelengths and values as the header announces, so a refused count is refused
  // for its size and not because the file is too short.
  auto mw = [](uint16_t nRadii, uint16_t nLambda) {
    BigEndianFile f(100);
    f.U16(92, nRadii).U16(94, 5900).U16(96, 7100).U16(98, nLambda);
    for (int w = 0; w < nLambda; ++w) f.Append16(2800);
    for (int i = 0; i < nRadii * nLambda; ++i) f.Append32(1);
    return f;
  };
  BigEndianFile shortFile = mw(10, 2);
  shortFile.Truncate(1);
  const struct {
    const char* name;
    BigEndianFile file;
  } cases[] = {{"no radii", mw(0, 1)},       {"too many radii", mw(10001, 1)},
               {"no wavelengths", mw(5, 0)}, {"too many wavelengths", mw(1, 2501)},
               {"short", shortFile},         {"header only", BigEndianFile(60)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CellScanData2 run = MwlRun(2);
    EXPECT_EQ(MwlScanFileRead(run, c.file.Write(dir, "bad.MW1")), kMwlScanFileBad);
    EXPECT_EQ(run.ScanCount(), 0);
    EXPECT_TRUE(run.wavelengthColumns.empty());
  }
  // Exactly one message per refused file, in the order of the table, which is what the index below
  // relies on.
  EXPECT_EQ(answerer.messages().size(), std::size(cases));
  // Entry 4 is the short file: 100 header bytes, 2 wavelengths of 2 bytes and 20 values of 4 bytes
  // make 184, less the one byte cut off.
  EXPECT_EQ(answerer.messages()[4].text,
            "The multi-wavelength scan file bad.MW1 cannot be read:\nthe file holds 183 bytes where its header "
            "announces 184");

  CellScanData2 run = MwlRun(2);
  EXPECT_EQ(MwlScanFileRead(run, (dir / "absent.MW1").string()), kMwlScanFileNotFound);
  EXPECT_EQ(run.ScanCount(), 0);
  EXPECT_EQ(answerer.messages().back().text,
            "The cell data file absent.MW1 was not found\nin directory " + dir.path().string());
  EXPECT_EQ(answerer.messages().back().icon, PromptIcon::Error);
  // A path through a file cannot be opened for another cause than absence.
  EXPECT_EQ(MwlScanFileRead(run, (dir / "bad.MW1" / "inner.MW1").string()), kMwlScanFileOpenFailed);
  EXPECT_EQ(answerer.messages().back().text,
            "Error \"All or part of the path is invalid\" occurred while searching for the cell data file "
            "inner.MW1\n");

  // A single radius lies at the first radius.
  CellScanData2 one = MwlRun(2);
  // With one radius there are no intervals, so a spacing of range / (count - 1) would divide by
  // zero.
  EXPECT_EQ(MwlScanFileRead(one, mw(1, 1).Write(dir, "one.MW1")), 0);
  EXPECT_FLOAT_EQ(one.scans[0].columns[0].points[0].radius, 5.9f);
}

// A file longer than one read piece is read whole; cut by a byte it is refused.
TEST(BinaryScanFiles, FileOfManyReadPieces) {
  testing::TempDir dir;
  testing::ScriptedAnswerer answerer;
  testing::ScopedCorePrompt prompt(answerer);
  // The largest count of radii that is accepted; 10001 is refused in the test above.
  constexpr int kRadii = 10000;
  BigEndianFile f(100);
  f.U16(92, kRadii).U16(94, 5900).U16(96, 7100).U16(98, 2);
  f.Append16(2800);
  f.Append16(2300);
  std::vector<int32_t> expected[2];
  for (int w = 0; w < 2; ++w) {
    for (int i = 0; i < kRadii; ++i) {
      // No two values are equal, so a piece read twice, lost or misplaced would show. None is
      // zero, so gap filling leaves them as they are.
      expected[w].push_back(100000 * (w + 1) + i);
      f.Append32(static_cast<uint32_t>(expected[w].back()));
    }
  }
  CellScanData2 run = MwlRun(2);
  ASSERT_EQ(MwlScanFileRead(run, f.Write(dir, "long.MW2")), kMwlScanFileRead);
  EXPECT_EQ(Counts(run, 0, 0), expected[0]);
  EXPECT_EQ(Counts(run, 0, 1), expected[1]);

  f.Truncate(1);
  CellScanData2 cut = MwlRun(2);
  EXPECT_EQ(MwlScanFileRead(cut, f.Write(dir, "cut.MW2")), kMwlScanFileBad);
  EXPECT_EQ(cut.ScanCount(), 0);
  // One message in all: the whole file read before raised none. 100 + 2 * 2 + 20000 * 4 gives the
  // 80104 bytes it quotes.
  ASSERT_EQ(answerer.messages().size(), 1u);
  EXPECT_EQ(answerer.messages()[0].text,
            "The multi-wavelength scan file cut.MW2 cannot be read:\nthe file holds 80103 bytes where its header "
            "announces 80104");
}

// Small whole files of every form, cut at every length and with their counts
// damaged: each is refused with a message naming the file, and adds nothing
// to the run. So is a text scan file handed over as a binary one.
TEST(BinaryScanFiles, CutOrDamagedFilesOfEveryFormAreRefused) {
  // size is the file's full length in bytes and must match what the builder writes, because the
  // cuts are worked out from it. The last two fields are the offsets of the 16-bit counts that get
  // damaged.
  struct Fixture {
    const char* name;
    uint8_t runFormat;
    BigEndianFile file;
    size_t size;
    size_t nRadiiAt, nLambdaAt;
  };
  auto mwrs = [] {
    BigEndianFile f(26);
    f.U16(6, 3000).U16(18, 3).U16(20, 5800).U16(22, 10).U16(24, 2);
    for (uint16_t v : {280, 230, 1, 2, 3, 4, 5, 6}) f.Append16(v);
    return f;
  };
  auto mw = [] {
    BigEndianFile f(100);
    f.U16(80, 3000).U16(92, 3).U16(94, 5900).U16(96, 6100).U16(98, 2);
    f.Append16(2800);
    f.Append16(2300);
    for (uint32_t v : {1, 2, 3, 4, 5, 6}) f.Append32(v);
    return f;
  };
  auto v12 = [](bool wide) {
    BigEndianFile f(115);
    // Byte 6 follows the width of a value in bytes, 4 or 2, and must change together with the type
    // in byte 7.
    f.U8(4, 1).U8(5, 2).U8(6, wide ? 4 : 2).U8(7, wide ? 2 : 1).U16(93, 3000);
    f.U16(107, 3).U16(109, 6000).U16(111, 6200).U16(113, 2);
    f.Append16(2800);
    f.Append16(2300);
    // The first two numbers are the dark values of the two wavelengths; three signals for each
    // follow.
    for (uint32_t v : {10, 20, 1100, 1200, 1300, 1400, 1500, 1600}) wide ? f.Append32(v) : f.Append16(uint16_t(v));
    return f;
  };
  // The lengths add up from the parts: the 32-bit v1.2 file has 115 header bytes, 4 of
  // wavelengths, 8 of dark values and 24 of signals, 151 in all. Both v1.2 files start from run
  // format 2, as they are opened like MW files.
  const Fixture fixtures[] = {{".mwrs set file", 1, mwrs(), 42, 18, 24},
                              {"MW file", 2, mw(), 128, 92, 98},
                              {"v1.2 file, 32-bit values", 2, v12(true), 151, 107, 113},
                              {"v1.2 file, 16-bit values", 2, v12(false), 135, 107, 113}};
  testing::TempDir dir;
  testing::ScriptedAnswerer answerer;
  testing::ScopedCorePrompt prompt(answerer);
  size_t messages = 0;
  auto refused = [&](const BigEndianFile& file, uint8_t format) {
    // A new run for each file, so that a scan or wavelength left behind by a refused read cannot
    // be hidden by an earlier one.
    CellScanData2 run = MwlRun(format);
    EXPECT_EQ(MwlScanFileRead(run, file.Write(dir, "damaged.MW1")), kMwlScanFileBad);
    EXPECT_EQ(run.ScanCount(), 0);
    EXPECT_TRUE(run.wavelengthColumns.empty());
    // The running count demands one new message per call. A failed assertion here leaves just the
    // lambda, and the loops go on.
    ASSERT_EQ(answerer.messages().size(), ++messages);
    // Searching backwards from position 0 can match at the start alone, so this is a prefix test.
    EXPECT_EQ(answerer.messages().back().text.rfind("The multi-wavelength scan file damaged.MW1 cannot be read:\n", 0),
              0u);
  };
  for (const Fixture& f : fixtures) {
    SCOPED_TRACE(f.name);
    CellScanData2 whole = MwlRun(f.runFormat);
    // The undamaged file must read first; otherwise the refusals below could come from a faulty
    // fixture and would prove nothing about the damage.
    ASSERT_EQ(MwlScanFileRead(whole, f.file.Write(dir, "whole.MW1")), kMwlScanFileRead);
    ASSERT_EQ(whole.scans.at(0).columns.size(), 2u);
    ASSERT_EQ(whole.scans[0].columns[1].points.size(), 3u);
    for (size_t length = 0; length < f.size; ++length) {
      SCOPED_TRACE("cut at " + std::to_string(length));
      BigEndianFile cut = f.file;
      // Truncate takes the number of bytes to remove, so length is what remains, from an empty
      // file up to one byte short of the whole.
      cut.Truncate(f.size - length);
      refused(cut, f.runFormat);
    }
    // Counts outside the limits, and counts within them that the file cannot hold.
    for (const uint16_t nRadii : {0, 4, 10000, 10001, 0xFFFF}) {
      SCOPED_TRACE("radii " + std::to_string(nRadii));
      // The setter changes the file it is called on, so each count is written into a copy and the
      // fixture stays whole for the next one.
      BigEndianFile damaged = f.file;
      refused(damaged.U16(f.nRadiiAt, nRadii), f.runFormat);
    }
    for (const uint16_t nLambda : {0, 3, 2500, 2501, 0xFFFF}) {
      SCOPED_TRACE("wavelengths " + std::to_string(nLambda));
      BigEndianFile damaged = f.file;
      refused(damaged.U16(f.nLambdaAt, nLambda), f.runFormat);
    }
    // Both counts are within their limits, so just the length of the file can give them away:
    // together they announce 25 million values.
    BigEndianFile largest = f.file;
    refused(largest.U16(f.nRadiiAt, 10000).U16(f.nLambdaAt, 2500), f.runFormat);
  }

  // A text scan file under a binary file's name.
  const std::string text =
      "Sample A\r\nR 2 20.0 42000 1234 1.5E+10 280 1\r\n6.0000 0.5000 0.0100\r\n6.0010 0.5100 0.0100\r\n"
      "6.0020 0.5200 0.0100\r\n";
  BigEndianFile textFile(text.size());
  for (size_t i = 0; i < text.size(); ++i) textFile.U8(i, static_cast<uint8_t>(text[i]));
  // Read as a set file header, the space and the 1 at bytes 24 and 25 make 0x2031, or 8241
  // wavelengths, far more than this short text could hold.
  for (const uint8_t format : {1, 2}) refused(textFile, format);
}

}  // namespace
}  // namespace brunvel
