// The multi-wavelength header viewer's fields, box ranges and point listing.
#include "screens/preprocessor/mwl_header_rows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "files/binary_scan_files.h"
#include "files/cell_scan_data.h"
#include "tests/support/temp_dir.h"

namespace brunvel {
namespace {

// Copies the bytes of value into the header in the machine's own order, so the template argument
// fixes how many bytes are written. Nothing checks the range here: offset plus the size of T must
// stay inside mwlHeader.
template <class T>
void Put(CellScanData2& run, size_t offset, T value) {
  std::memcpy(run.mwlHeader.data() + offset, &value, sizeof value);
}

// Takes the first row whose parameter matches. An absent row gives "<missing>", so a renamed field
// fails a comparison with a readable text instead of stopping the test program.
std::string Row(const std::vector<MwlHeaderRow>& rows, const std::string& parameter, bool meaning = false) {
  for (const MwlHeaderRow& row : rows)
    if (row.parameter == parameter) return meaning ? row.meaning : row.value;
  return "<missing>";
}

TEST(MwlHeaderRows, AHeaderlessRunShowsZerosAndThePlaceholder) {
  const CellScanData2 run;
  const std::vector<MwlHeaderRow> rows = MwlHeaderRows(run);
  // This has to end the test on failure, since front() and back() of an empty vector are
  // undefined.
  ASSERT_EQ(rows.size(), 22u);
  EXPECT_EQ(rows.front().parameter, "magic");
  EXPECT_EQ(rows.back().parameter, "nLambda");
  for (const char* numeric : {"magic", "version", "duration", "speed", "omega2t", "nRadii", "radius1"})
    EXPECT_EQ(Row(rows, numeric), "0") << numeric;
  // The year is kept as years since 1900, so zero bytes give 1900 with month and day 0. Minutes
  // and seconds are padded to two digits, the hour is not.
  EXPECT_EQ(Row(rows, "dateTime"), "1900-0-0 0:00:00");
  EXPECT_EQ(Row(rows, "dateTimeStarted"), "1900-0-0 0:00:00");
  EXPECT_EQ(Row(rows, "dataValueType", true), "[unknown]");
  EXPECT_EQ(Row(rows, "darkSubtracted", true), "not subtracted");
  EXPECT_EQ(Row(rows, "Sample"), "Header not available for .abr, only .mws files");
}

TEST(MwlHeaderRows, FieldsAndTheirMeanings) {
  CellScanData2 run;
  Put<int32_t>(run, 0, static_cast<int32_t>(0xFEEDBEEF));
  // The value is shown as the 16-bit number in hexadecimal, 201, while the meaning takes the low
  // byte first: 1, then 2, hence v1.2.
  Put<uint16_t>(run, 4, 0x0201);
  Put<int8_t>(run, 7, 3);
  Put<int8_t>(run, 8, 1);
  const int8_t date[6] = {24, 6, 123, 9, 5, 7};  // day, month, years since 1900, hour, minute, second
  std::memcpy(run.mwlHeader.data() + 9, date, 6);
  Put<char>(run, 26, 'A');
  // Zeroing the 64 bytes first puts a zero after the 13 characters copied next, whatever the field
  // held before. Their leading space and tab are expected to be trimmed from the row.
  std::memset(run.mwlHeader.data() + 29, 0, 64);
  std::memcpy(run.mwlHeader.data() + 29, " \tBSA 1 mg/ml", 13);
  // Temperatures are in tenths of a degree, so 215 means 21.5; the radii below are in thousandths
  // of a centimetre, so 5905 means 5.905.
  Put<int16_t>(run, 97, 215);
  Put<uint16_t>(run, 109, 5905);
  Put<uint16_t>(run, 111, 7250);
  const std::vector<MwlHeaderRow> rows = MwlHeaderRows(run);
  EXPECT_EQ(Row(rows, "magic"), "FEEDBEEF");
  EXPECT_EQ(Row(rows, "version"), "201");
  EXPECT_EQ(Row(rows, "version", true), "v1.2");
  EXPECT_EQ(Row(rows, "dataValueType", true), "float");
  EXPECT_EQ(Row(rows, "darkSubtracted", true), "subtracted");
  EXPECT_EQ(Row(rows, "dateTime"), "2023-6-24 9:05:07");
  EXPECT_EQ(Row(rows, "channel"), "A");
  EXPECT_EQ(Row(rows, "Sample"), "BSA 1 mg/ml");
  EXPECT_EQ(Row(rows, "temperature"), "215");
  EXPECT_EQ(Row(rows, "temperature", true), "21.5 deg C");
  EXPECT_EQ(Row(rows, "radius0", true), "5.905 cm");
  EXPECT_EQ(Row(rows, "radius1", true), "7.250 cm");
  // In whole numbers -5 / 10 is 0, which has no sign, so a text built from quotient and remainder
  // alone would lose the minus.
  Put<int16_t>(run, 97, -5);  // half a degree below zero keeps its sign
  EXPECT_EQ(Row(MwlHeaderRows(run), "temperature", true), "-0.5 deg C");
}

// A multi-wavelength run of intensity counts at 280.0 and 282.0 nm.
CellScanData2 CountsRun() {
  CellScanData2 run;
  run.MwlFormatSet(4);
  run.cellInfo.flags = kCellIntensity | kCellMultiWavelength;
  run.fileIndex.fileFormatFlags |= kIndexRawSignalInteger;
  run.WavelengthsSetFromVector({2800, 2820});
  for (int16_t number : {3, 4}) {
    ScanRecord& scan = run.ScanAppend();
    scan.params.scanNum = number;
    // One dark value for each wavelength, in the order of the wavelength list: 50 belongs to 280.0
    // nm and column 0, 60 to 282.0 nm and column 1.
    scan.wavelengthValuesInt = {50, 60};
    for (int32_t column : {0, 1}) {
      ScanColumn entry;
      entry.column = column;
      for (int32_t count : {1000, 0}) {
        ScanPoint point;
        point.radius = 6.5f;
        point.SignalCountSet(count);
        entry.points.push_back(point);
      }
      scan.columns.push_back(entry);
    }
  }
  return run;
}

TEST(MwlHeaderRows, BoxRanges) {
  // Without scans the box still needs limits: -1 to 65535, with -1 as the value shown.
  const MwlBoxRanges none = MwlBoxRangesGet(CellScanData2());
  EXPECT_EQ(none.scanLow, -1);
  EXPECT_EQ(none.scanHigh, 65535);
  EXPECT_EQ(none.scanValue, -1);
  const MwlBoxRanges ranges = MwlBoxRangesGet(CountsRun());
  EXPECT_EQ(ranges.scanLow, 3);
  EXPECT_EQ(ranges.scanHigh, 4);
  EXPECT_EQ(ranges.scanValue, 3);
  EXPECT_EQ(ranges.wavelengthLow, 280);
  EXPECT_EQ(ranges.wavelengthHigh, 282);
  EXPECT_EQ(ranges.wavelengthValue, 280);
}

TEST(MwlHeaderRows, PointListingAtTheNextWavelength) {
  const CellScanData2 run = CountsRun();
  std::string used;
  // 281 nm is not in the run, so the listing moves up to 282.0 nm, and with it to column 1 and the
  // dark value 60.
  const std::vector<std::string> lines = MwlPointListing(run, 4, 281, used);
  EXPECT_EQ(used, "282.0");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "Scan 4  wavelength 282.0 nm");
  EXPECT_EQ(lines[1], "iRad         r     Intens     Dark   IntensCo  PseudoAbs");
  // The stored count already lacks the dark value: 1000 + 60 = 1060 is the intensity, and
  // -log10(1000) = -3 the last column.
  EXPECT_EQ(lines[2], "   0       6.5       1060       60       1000  -3.000000");
  // A count of 0 has no logarithm, so dashes stand in the last column; the intensity is 0 + 60.
  EXPECT_EQ(lines[3], "   1 6.5000000         60       60          0    ---   ");

  // What the run does not have is said, not listed.
  EXPECT_EQ(MwlPointListing(run, 9, 280, used), std::vector<std::string>{"Scan 9 is not in this run"});
  // The string still held "282.0" from the first listing, so this shows that a refused request
  // empties it.
  EXPECT_EQ(used, "");
  EXPECT_EQ(MwlPointListing(run, 3, 283, used),
            std::vector<std::string>{"No wavelength at or above 283 nm in this run"});
  // 6600 nm is 66000 tenths; cut to 16 bits that would be 464, or 46.4 nm, and 280.0 nm would
  // wrongly be found.
  EXPECT_EQ(MwlPointListing(run, 3, 6600, used),  // beyond 16-bit tenths of a nanometre
            std::vector<std::string>{"No wavelength at or above 6600 nm in this run"});
}

TEST(MwlHeaderRows, PointListingOfRealSignals) {
  CellScanData2 run;
  run.MwlFormatSet(3);
  run.WavelengthsSetFromVector({2600});
  ScanRecord& scan = run.ScanAppend();
  scan.params.scanNum = 1;
  scan.wavelengthValuesReal = {0.5f};
  ScanColumn entry;
  entry.points = {{6.25f, 0.1f, 0.0f, 0.0f}, {6.5f, -0.2f, 0.0f, 0.0f}};
  scan.columns.push_back(entry);
  std::string used;
  const std::vector<std::string> lines = MwlPointListing(run, 1, 260, used);
  ASSERT_EQ(lines.size(), 4u);
  // Real signals follow the same sums: 0.1 + 0.5 = 0.6 for the intensity and -log10(0.1) = 1.
  EXPECT_EQ(lines[2], "   0 6.2500000      0.600      0.5      0.100   1.000000");
  // A negative signal has no logarithm either, though its intensity, -0.2 + 0.5 = 0.3, is
  // positive.
  EXPECT_EQ(lines[3], "   1 6.5000000      0.300      0.5     -0.200    ---   ");
}

// A detector's v1.2 file (big-endian, 115-byte header, dark values kept) read
// as the preprocessor reads it, then shown.
TEST(MwlHeaderRows, AStoredVersion12File) {
  std::vector<uint8_t> bytes(115, 0);
  // Writes the highest byte first: put(21, 300, 2) stores 1, then 44. The checked at() throws if a
  // field would run past the 115 bytes.
  auto put = [&bytes](size_t at, uint64_t value, int width) {
    for (int k = 0; k < width; ++k) bytes.at(at + k) = static_cast<uint8_t>(value >> (8 * (width - 1 - k)));
  };
  // Stored as CA FE F0 0D; a little-endian machine reads these bytes as 0DF0FECA, which the viewer
  // shows without the leading zero.
  put(0, 0xCAFEF00D, 4);
  put(4, 1, 1);  // version 1.2, low byte first
  put(5, 2, 1);
  put(6, 4, 1);  // four-byte values
  put(7, 2, 1);  // signed integers
  put(21, 300, 2);
  put(25, 4, 1);
  put(27, 12, 2);
  put(93, 3000, 2);
  put(97, 250, 2);
  put(107, 3, 2);
  // The radii run from 6000 to 6002, three in all, which must agree with the 3 before them and
  // with the three counts appended below.
  put(109, 6000, 2);
  put(111, 6002, 2);
  put(113, 1, 2);
  auto append = [&bytes](uint64_t value, int width) {
    for (int k = 0; k < width; ++k) bytes.push_back(static_cast<uint8_t>(value >> (8 * (width - 1 - k))));
  };
  append(2800, 2);  // the wavelength
  append(100, 4);   // its dark value
  // With the dark value 100 taken off, the first count is kept as 1000; the listing adds it again
  // and shows 1100.
  for (uint32_t count : {1100u, 1200u, 1300u}) append(count, 4);
  testing::TempDir dir;
  const std::string path = (dir / "00012.MW4").string();
  // The stream is a temporary, destroyed at the end of this statement, so the file is flushed and
  // closed before it is read.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  CellScanData2 run;
  run.MwlFormatSet(2);
  run.cellInfo.flags |= kCellIntensity;
  ASSERT_EQ(MwlScanFileRead(run, path), 0);

  const std::vector<MwlHeaderRow> rows = MwlHeaderRows(run);
  EXPECT_EQ(Row(rows, "magic"), "DF0FECA");  // as stored, read in the machine's order
  EXPECT_EQ(Row(rows, "version"), "201");
  EXPECT_EQ(Row(rows, "version", true), "v1.2");
  EXPECT_EQ(Row(rows, "dataValueType", true), "signed integer");
  EXPECT_EQ(Row(rows, "duration"), "300");
  EXPECT_EQ(Row(rows, "temperature", true), "25.0 deg C");
  EXPECT_EQ(Row(rows, "radius0", true), "6.000 cm");
  EXPECT_EQ(Row(rows, "nLambda"), "1");

  const MwlBoxRanges ranges = MwlBoxRangesGet(run);
  EXPECT_EQ(ranges.wavelengthValue, 280);
  std::string used;
  const std::vector<std::string> lines = MwlPointListing(run, ranges.scanValue, ranges.wavelengthValue, used);
  EXPECT_EQ(used, "280.0");
  // Two heading lines and one line for each of the three radii.
  ASSERT_EQ(lines.size(), 5u);
  // The dark value comes back on top of the stored, dark-subtracted counts.
  EXPECT_EQ(lines[2], "   0         6       1100      100       1000  -3.000000");
}

}  // namespace
}  // namespace brunvel
