// Rows of the cell data file header viewer against the viewer's own examples.
#include "screens/preprocessor/header_info_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "files/cell_scan_data.h"

namespace brunvel {
namespace {

// A group of -1 searches the whole list here, nested groups included, whereas NamesIn below takes
// -1 as the top level. "<missing>" keeps an absent row apart from a row with an empty value, which
// several tests expect.
std::string ValueOf(const PropertyList& list, const std::string& name, int group = -1) {
  const PropertyEntry* entry = list.Find(name, group);
  return entry == nullptr ? "<missing>" : entry->value.DisplayText();
}

std::vector<std::string> NamesIn(const PropertyList& list, int group) {
  std::vector<std::string> names;
  for (const PropertyEntry* entry : list.Children(group)) names.push_back(entry->name);
  return names;
}

TEST(HeaderInfoTexts, HexDatesUnusedWordsAndSamplePoints) {
  // Digits are grouped in fours from the right and the leading group is not padded, so nine digits
  // give "1.2345.6789" and three stay "940".
  EXPECT_EQ(HexGroupsText(0xABCD9876u), "ABCD.9876");
  EXPECT_EQ(HexGroupsText(0x940), "940");
  EXPECT_EQ(HexGroupsText(0), "0");
  EXPECT_EQ(HexGroupsText(0x123456789ull), "1.2345.6789");

  const uint8_t lastDay[6] = {23, 12, 31, 23, 59, 59};
  EXPECT_EQ(SixByteDateText(lastDay), "2023-12-31 23:59:59");
  // The year has one byte, and these two cases pin the turning point: 70 still counts as 2070 and
  // 71 as 1971. Month and day are not padded, the time is.
  const uint8_t seventy[6] = {70, 1, 2, 3, 4, 5};
  EXPECT_EQ(SixByteDateText(seventy), "2070-1-2 03:04:05");
  const uint8_t seventyOne[6] = {71, 1, 2, 0, 0, 0};
  EXPECT_EQ(SixByteDateText(seventyOne), "1971-1-2 00:00:00");

  uint16_t words[20] = {};
  EXPECT_EQ(UnusedWordsText(words), "20 x zero");
  // Only the leading run of zeros is collapsed. With word 2 set the text is "2 x zero", then 7,
  // then the other 17 words one by one, 2 + 1 + 17 = 20.
  words[2] = 7;
  std::string seventeenZeros;
  for (int i = 0; i < 17; ++i) seventeenZeros += " 0";
  EXPECT_EQ(UnusedWordsText(words), "2 x zero 7" + seventeenZeros);
  words[19] = 65535;  // shown unsigned
  EXPECT_EQ(UnusedWordsText(words).substr(UnusedWordsText(words).size() - 6), " 65535");

  // Five points each from the start, the middle and the end. The middle five start at (40 - 5) / 2
  // = 17 in whole numbers; for 15 points that gives 5, so the three runs meet without a gap or an
  // overlap.
  EXPECT_EQ(SamplePointIndices(40), (std::vector<int>{0, 1, 2, 3, 4, 17, 18, 19, 20, 21, 35, 36, 37, 38, 39}));
  EXPECT_EQ(SamplePointIndices(15), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
  EXPECT_EQ(SamplePointIndices(3), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(SamplePointIndices(9).size(), 9u);  // fewer than 15: every point
  EXPECT_TRUE(SamplePointIndices(0).empty());
}

TEST(HeaderInfoRows, StructureSectionAndWavelengthRows) {
  PropertyList list;
  list.GroupAdd("G");
  StructureHeaderRowAdd(list, 15, 2368, 790);
  EXPECT_EQ(ValueOf(list, "vn, length, Brunvel vn rq"), "15 2368 7.90");

  // Position and length are shown in hex, and -1 in either place reads "unavail" independently of
  // the other.
  SectionRowAdd(list, "title", 0x1D8, -1);
  SectionRowAdd(list, "raw", -1, -1);
  EXPECT_EQ(ValueOf(list, "title section"), "1D8   unavail");
  EXPECT_EQ(ValueOf(list, "raw section"), "unavail   unavail");
  EXPECT_EQ(list.Find("raw section")->description, "File position and length of the raw section in the .abr file, hex");

  struct Case {
    int count;
    std::vector<std::string> names;
  };
  // 23 wavelengths label the last row by its full ten, "20-29", although it holds three values. 21
  // leave one value in the last row, which is labelled "20" alone, and none at all still give one
  // row.
  for (const Case& c :
       {Case{23, {"Wavelengths 0-9", "Wavelengths 10-19", "Wavelengths 20-29"}},
        Case{21, {"Wavelengths 0-9", "Wavelengths 10-19", "Wavelengths 20"}}, Case{0, {"Wavelengths"}}}) {
    PropertyList rows;
    const int group = rows.GroupAdd("Wavelengths");
    std::vector<int32_t> wavelengths;
    for (int i = 0; i < c.count; ++i) wavelengths.push_back(2600 + i);
    WavelengthRowsAdd(rows, "Wavelengths", wavelengths);
    EXPECT_EQ(NamesIn(rows, group), c.names) << c.count;
    if (c.count == 0) {
      // The row has the same name as its group, so the group must be given to reach the row.
      EXPECT_EQ(ValueOf(rows, "Wavelengths", group), "[none]");
    }
    if (c.count == 21) {
      EXPECT_EQ(ValueOf(rows, "Wavelengths 20"), "2620 ");
    }
  }
}

TEST(HeaderInfoRows, CellInfoGroup) {
  CellScanData2 run;
  CellInfo& c = run.cellInfo;
  c.flags = 0x21;
  // Each word holds 32 scans, one per bit: bit 3 of word 0 is scan 3, and bit 8 of word 1 is scan
  // 32 + 8 = 40.
  c.scansToPlot[0] = 1u << 3;
  c.scansToPlot[1] = 1u << 8;  // scan 40
  c.channel = 'B';
  // Bits 0 and 2 are set, and the row lists the set positions as digits, "02".
  c.blanksToAverage = 0x05;
  c.xGridType = 2;
  c.yGridType = 7;
  PropertyList list;
  CellInfoPageShow(list, run);
  const int group = list.GroupIndex("CellInfo");
  ASSERT_EQ(group, 0);
  for (const char* perSpeed :
       {"scanAtSpeed", "speedForScans", "xMeniscus", "xCellBase", "xJitterAdjust", "xFringeLocate"})
    EXPECT_EQ(ValueOf(list, perSpeed, group), "") << perSpeed;  // nSpeeds 0
  EXPECT_EQ(ValueOf(list, "flags", group), "Equil run  MWLDeconvolved");
  EXPECT_EQ(ValueOf(list, "channel", group), "B");
  EXPECT_EQ(ValueOf(list, "Blanks to be averaged", group), "02");
  EXPECT_EQ(ValueOf(list, "xGridType", group), "GRID");
  EXPECT_EQ(ValueOf(list, "yGridType", group), "???");
  EXPECT_EQ(ValueOf(list, "Bad scan list", group), "[none]");
  EXPECT_EQ(ValueOf(list, "vn, length, Brunvel vn rq", group), "15 -1 7.90");

  // The scans-to-plot group sits between developerValues[6] and plotScaleXmin.
  const int plotted = list.GroupIndex("scansToPlot");
  const std::vector<std::string> names = NamesIn(list, group);
  const auto at = std::find(names.begin(), names.end(), "scansToPlot");
  ASSERT_NE(at, names.end());
  EXPECT_EQ(*(at - 1), "developerValues[6]");
  EXPECT_EQ(*(at + 1), "plotScaleXmin");
  // These rows are numbered by their place in the list, not by scan, so "scan 1" holds the value
  // 40.
  EXPECT_EQ(NamesIn(list, plotted), (std::vector<std::string>{"scan 0", "scan 1"}));
  EXPECT_EQ(ValueOf(list, "scan 1", plotted), "40");

  // c still refers to the run's cell info, so the second page starts from the same run with these
  // fields changed.
  c.flags = 0;
  c.channel = 0;
  // The per-speed rows print as many values as nSpeeds says, which is why they were empty before
  // and hold two values now.
  c.nSpeeds = 2;
  c.speedForScans[0] = 3000;
  c.speedForScans[1] = 45000;
  c.xMeniscus[0] = 5.9f;
  c.xMeniscus[1] = -1.0f;
  // The set holds positions, while the page shows scan numbers: position 1 is the scan numbered
  // 12.
  c.badScanSet = {1};
  run.ScanAppend().params.scanNum = 11;
  run.ScanAppend().params.scanNum = 12;
  run.scans[1].badScan = true;
  PropertyList again;
  CellInfoPageShow(again, run);
  EXPECT_EQ(ValueOf(again, "flags"), "");
  EXPECT_EQ(ValueOf(again, "channel"), "[none]");
  EXPECT_EQ(ValueOf(again, "speedForScans"), "3000 45000 ");
  EXPECT_EQ(ValueOf(again, "xMeniscus"), "5.900000 -1.000000 ");
  EXPECT_EQ(ValueOf(again, "nBadScans"), "1");
  EXPECT_EQ(ValueOf(again, "Bad scan list"), "12");
}

TEST(HeaderInfoRows, WholeRunInTheViewersOrder) {
  PropertyList list;
  list.GroupAdd("kept");
  // Without a run the call returns 11 and leaves the list as it was. On success it returns 0 and
  // replaces the content, so "kept" is gone from the group names checked further down.
  EXPECT_EQ(HeaderFieldsBuild(nullptr, 0, list), 11);
  EXPECT_EQ(list.entries().size(), 1u);

  CellScanData2 run;
  run.fileIndex.identifier = 0xABCD9876u;
  run.fileIndex.fileFormatFlags = kIndexCompressed | kIndexRawSignalInteger;
  run.fileIndex.sectionOffset[0] = 0x1D8;
  run.fileIndex.sectionLength[0] = -1;
  // The date and time fields are filled by byte count, 8 and 6, with no terminator copied, so the
  // text must be read by length.
  std::memcpy(run.title.centrifugeRunDate, "20231231", 8);
  std::memcpy(run.title.centrifugeRunTime, "235959", 6);
  run.cellInfo.flags = kCellIntensity;
  ScanRecord& scan = run.ScanAppend();
  scan.params.scanNum = 7;
  ScanColumn column;
  // Point 17 is the odd one out because it is the sixth of the 15 sampled from 40 points and so
  // appears as points[5].
  for (int i = 0; i < 40; ++i) column.points.push_back({6.0f + 0.01f * i, i == 17 ? 0.01f : 100.0f, 0.0f, 0.0f});
  // Only point 0 has a deviation, which shows that the name mentions it when it is non-zero and
  // leaves it out otherwise.
  column.points[0].stdDev = 0.5f;
  scan.columns.push_back(column);
  run.ScanAppend();  // a scan without a column

  ASSERT_EQ(HeaderFieldsBuild(&run, 0, list), 0);
  EXPECT_EQ(NamesIn(list, -1), (std::vector<std::string>{"Index", "Title", "Environment", "CellInfo", "Extra data",
                                                         "Addl scan file names", "Bad scan points", "Simulation info",
                                                         "Experimental info", "Raw data", "Wavelengths", "Scans"}));
  const int index = list.GroupIndex("Index");
  EXPECT_EQ(ValueOf(list, "identifier", index), "ABCD.9876");
  EXPECT_EQ(ValueOf(list, "title section", index), "1D8   unavail");
  EXPECT_EQ(ValueOf(list, "environment section", index), "0   0");
  EXPECT_EQ(ValueOf(list, "fileFormatFlags", index), "Compressed RawSignalInteger MWLFormat=not MWL (0)");
  EXPECT_EQ(NamesIn(list, index).size(), 15u);
  EXPECT_EQ(ValueOf(list, "centrifugeRunDate"), "2023-12-31");
  EXPECT_EQ(ValueOf(list, "centrifugeRunTime"), "23:59:59");
  EXPECT_EQ(ValueOf(list, "testFloat"), "1.000000 1.234500 0.000000 3.141593");
  // The group is given because a name such as "unused" need not belong to one structure alone.
  EXPECT_EQ(ValueOf(list, "unused", list.GroupIndex("Environment")), "20 x zero");
  EXPECT_EQ(ValueOf(list, "nTimes"), "2");
  EXPECT_EQ(ValueOf(list, "nWavelengths"), "1");

  const int scans = list.GroupIndex("Scans");
  EXPECT_EQ(NamesIn(list, scans), (std::vector<std::string>{"Scan 0", "Scan 1"}));
  const int first = list.GroupIndex("Scan 0");
  EXPECT_EQ(NamesIn(list, first), (std::vector<std::string>{"Centrifuge params", "Sample of scan data"}));
  EXPECT_EQ(ValueOf(list, "scanNum"), "7");
  int sample = -1;
  // Each scan has a group called "Sample of scan data", so the name is not enough; the parent, an
  // index into the same entries, tells them apart.
  for (size_t i = 0; i < list.entries().size(); ++i)
    if (list.entries()[i].name == "Sample of scan data" && list.entries()[i].parent == first)
      sample = static_cast<int>(i);
  const std::vector<std::string> points = NamesIn(list, sample);
  ASSERT_EQ(points.size(), 15u);
  // Intensity data: the signal is -log10(I), and the name gives I back.
  EXPECT_EQ(points[0], "0 6.000000  (stdDev = 0.500000)  I=100.000000");
  EXPECT_EQ(points[5], "17 6.170000   I=0.000000");  // I of 0.01 gives a positive signal: 0 shown
  EXPECT_EQ(list.Children(sample)[0]->value.DisplayText(), "-2");
  // The scan without a column has no sample rows.
  int secondSample = -1;
  for (size_t i = 0; i < list.entries().size(); ++i)
    if (list.entries()[i].name == "Sample of scan data" && list.entries()[i].parent == list.GroupIndex("Scan 1"))
      secondSample = static_cast<int>(i);
  // Checked before use, because -1 would ask for the top-level groups instead of this scan's
  // samples. The group has to exist even when it has no rows.
  ASSERT_GE(secondSample, 0);
  EXPECT_TRUE(list.Children(secondSample).empty());
}

}  // namespace
}  // namespace brunvel
