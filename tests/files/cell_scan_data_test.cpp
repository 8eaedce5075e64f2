// The run of one cell: its default state, reset, copy and descriptive members.
#include "files/cell_scan_data.h"

#include <gtest/gtest.h>

#include <cstring>

#include "config/preference_set.h"
#include "util/value_text_formats.h"

namespace brunvel {
namespace {

std::string MwlHeaderText(const CellScanData2& run) {
  return reinterpret_cast<const char*>(run.mwlHeader.data() + CellScanData2::kMwlHeaderTextOffset);
}

TEST(CellScanData2, DefaultRun) {
  const bool saved = thePreferences.showNumberOfScans;
  thePreferences.showNumberOfScans = true;
  CellScanData2 run;
  thePreferences.showNumberOfScans = saved;

  EXPECT_EQ(run.ScanCount(), 0);
  EXPECT_EQ(run.sourceKind, 0);
  EXPECT_EQ(run.sourceName, "[unknown]");
  EXPECT_EQ(run.ScanRangeText(), "[unknown] None ");
  EXPECT_EQ(run.cellInfo.vn, 15);
  EXPECT_EQ(run.cellInfo.length, -1);
  EXPECT_EQ(run.cellInfo.dataType, ' ');
  EXPECT_EQ(run.cellInfo.developerValues[0], 1.0f);
  EXPECT_EQ(run.cellInfo.showScansPlotted, 1);
  EXPECT_EQ(run.experimentalInfoHdr.header.vn, 2);
  EXPECT_EQ(run.experimentalInfoHdr.header.length, 16);
  EXPECT_EQ(run.experimentalInfoHdr.header.vnRequired, 790);
  EXPECT_EQ(run.blankInfo.blankFlags, 1);
  EXPECT_EQ(run.environment.header.vn, 9);
  EXPECT_EQ(run.nDeconvSpecies, 0);
  EXPECT_EQ(run.deconvSpecies[9].concUnit, 99);
  EXPECT_EQ(MwlHeaderText(run), "Header not available for .abr, only .mws files");
  EXPECT_EQ(run.mwlHeader[0], 0);
}

TEST(CellScanData2, ClearKeepsTheRecordsReadersReplace) {
  CellScanData2 run;
  run.ScanAppend();
  run.MwlFormatSet(3);
  run.scanFileType = 2;
  run.WavelengthsSet(2, std::array<uint16_t, 2>{2800, 2600}.data());
  run.ScanRangeSelect(0, 0);
  run.cellInfo.length = 2368;
  run.cellInfo.flags = kCellIntensity;
  run.cellInfo.badScanSet = {0};
  run.title.descr[0] = 'x';
  run.simInfo.nRxns = 1;
  run.simModelName = "model";
  run.nDeconvSpecies = 2;
  std::strcpy(run.deconvSpecies[0].name, "A");
  run.deconvText = "text";
  run.sourceName = "run.abr";
  run.sourceKind = kSourceRun;
  run.experimentalInfo.n = 1;
  run.blankInfo.nDataScans = 4;
  run.environment.pgmVersion = 1;

  run.Clear();
  EXPECT_EQ(run.ScanCount(), 0);
  EXPECT_EQ(run.mwlFormat, 0);
  EXPECT_EQ(run.scanFileType, 0);
  EXPECT_EQ(run.fileIndex.fileFormatFlags, 0u);
  EXPECT_TRUE(run.columnWavelengths.empty() && run.wavelengthColumns.empty() && run.selectedScans.empty());
  EXPECT_EQ(run.cellInfo.length, 2368);
  EXPECT_EQ(run.cellInfo.flags, 0);
  EXPECT_TRUE(run.cellInfo.badScanSet.empty());
  EXPECT_EQ(run.title.descr[0], 0);
  EXPECT_EQ(run.simInfo.nRxns, 0);
  EXPECT_EQ(run.nDeconvSpecies, 0);
  EXPECT_TRUE(run.deconvText.empty());
  EXPECT_EQ(run.sourceName, "[unknown]");
  // Untouched: what every reader replaces anyway.
  EXPECT_EQ(run.simModelName, "model");
  EXPECT_STREQ(run.deconvSpecies[0].name, "A");
  EXPECT_EQ(run.experimentalInfo.n, 1);
  EXPECT_EQ(run.blankInfo.nDataScans, 4);
  EXPECT_EQ(run.environment.pgmVersion, 1);
}

TEST(CellScanData2, CopyFrom) {
  CellScanData2 source;
  ScanRecord& scan = source.ScanAppend();
  scan.params.scanNum = 7;
  scan.columns.emplace_back().points.push_back({6.0f, 0.5f, 0.0f, 0.01f});
  scan.deletedMarks.insert({0, 0});
  source.cellInfo.badScanSet = {0};
  source.cellInfo.numScansTaken = 1;
  source.MwlFormatSet(4);
  source.WavelengthColumnGetOrAdd(2800);
  source.wavelengthsToFit = {true};
  source.experimentalInfo.n = 1;
  source.experimentalInfo.text[0] = "notes";
  source.simControlFilePath = "control.abc";
  source.nDeconvSpecies = 12;  // more than the ten slots
  for (int k = 0; k < 10; ++k) source.deconvSpecies[k].concUnit = k;
  source.sourceName = "cell.abr";
  source.sourceKind = kSourceRun;
  source.mwlHeader[0] = 42;

  CellScanData2 target;
  target.ScanAppend();
  target.ScanAppend();
  target.CopyFrom(source);
  ASSERT_EQ(target.ScanCount(), 1);
  EXPECT_EQ(target.scans[0].params.scanNum, 7);
  EXPECT_EQ(target.scans[0].columns[0].points[0].stdDev, 0.01f);
  EXPECT_EQ(target.scans[0].deletedMarks.size(), 1u);
  EXPECT_EQ(target.cellInfo.badScanSet, source.cellInfo.badScanSet);
  EXPECT_EQ(target.mwlFormat, 4);
  EXPECT_EQ(target.columnWavelengths, source.columnWavelengths);
  EXPECT_EQ(target.wavelengthsToFit, source.wavelengthsToFit);
  EXPECT_EQ(target.experimentalInfo.text[0], "notes");
  EXPECT_EQ(target.simControlFilePath, "control.abc");
  EXPECT_EQ(target.nDeconvSpecies, 10);
  EXPECT_EQ(target.deconvSpecies[9].concUnit, 9);
  EXPECT_EQ(target.sourceName, "cell.abr");
  EXPECT_EQ(target.mwlHeader[0], 0);  // the target keeps its own header

  target.CopyFrom(target);
  EXPECT_EQ(target.ScanCount(), 1);
}

TEST(CellScanData2, Constructors) {
  CellInfo info;
  info.cellNum = 4;
  info.badScanSet = {2};
  CellScanData2 fromInfo(info);
  EXPECT_EQ(fromInfo.cellInfo.cellNum, 4);
  EXPECT_EQ(fromInfo.cellInfo.badScanSet.size(), 1u);
  CellScanData2 withScan(info, CellScanData2::WithOneScan{});
  EXPECT_EQ(withScan.ScanCount(), 1);
  CellFileIndex index;
  index.fileFormatVersion = 19;
  CellTitle title;
  title.descr[0] = 'd';
  CellEnvironment environment;
  environment.maxPath = 1;
  CellScanData2 fromHeaders(info, index, title, environment);
  EXPECT_EQ(fromHeaders.fileIndex.fileFormatVersion, 19);
  EXPECT_EQ(fromHeaders.title.descr[0], 'd');
  EXPECT_EQ(fromHeaders.environment.maxPath, 1);
}

TEST(CellScanData2, DescriptiveTexts) {
  EXPECT_EQ(CellDataSourceKindName(6), "Unk");
  EXPECT_EQ(CellDataSourceKindName(-1), "Unk");
  EXPECT_EQ(CellDataSourceKindName(7), "MWLSamAndRef");

  CellScanData2 run;
  run.ScanAppend().params.scanNum = 12;
  run.ScanAppend().params.scanNum = 30;
  run.sourceName = "00012.RA1";
  run.sourceKind = kSourceCentNormal;
  EXPECT_EQ(run.ScanRangeText(), "00012.RA1 CentNormal scans 12 - 30");

  run.TitleDescriptionSet(std::string(100, 'a'));
  EXPECT_EQ(std::string(run.title.descr), std::string(85, 'a'));
  run.TitleDescriptionSet("");
  EXPECT_EQ(std::string(run.title.descr), "");

  std::memcpy(run.title.centrifugeRunDate, "20240131", 8);
  std::memcpy(run.title.centrifugeRunTime, "235907", 6);
  EXPECT_EQ(run.DateTimeText(), "2024-01-31  23:59:07");
}

TEST(CellScanData2, MwlFormatSet) {
  CellScanData2 run;
  run.MwlFormatSet(3);
  EXPECT_EQ(run.fileIndex.fileFormatFlags, uint64_t{3} << 4);
  run.MwlFormatSet(4);
  EXPECT_EQ(run.fileIndex.fileFormatFlags, (uint64_t{4} << 4) | kIndexRawRadiiEquispaced);
  run.fileIndex.fileFormatFlags |= kIndexCompressed;
  run.MwlFormatSet(0);
  EXPECT_EQ(run.fileIndex.fileFormatFlags, kIndexRawRadiiEquispaced | kIndexCompressed);
  EXPECT_FALSE(run.IsMultiWavelength());
}

TEST(CellScanData2, ExperimentFields) {
  const int32_t kinds[] = {0, 13, 1, 3};  // pH at field 1, temperature at 2, density at 3
  CellScanData2 run;
  EXPECT_EQ(run.ExperimentFieldValue(1, kinds), NO_VALUE);
  run.ExperimentFieldSet(1, 1, 20.5, false, kinds);
  run.ExperimentFieldSet(3, 3, 0.0, true, kinds);
  ASSERT_EQ(run.experimentalInfo.n, 2);
  EXPECT_EQ(run.experimentalInfo.field[0], 2);
  EXPECT_EQ(run.experimentalInfo.index[0], -32768);
  EXPECT_EQ(run.experimentalInfo.index[1], -32766);
  EXPECT_EQ(run.ExperimentFieldValue(1, kinds), 20.5);
  run.ExperimentFieldSet(1, 1, 4.0, false, kinds);  // the existing entry changes
  EXPECT_EQ(run.experimentalInfo.n, 2);
  EXPECT_EQ(run.ExperimentFieldValue(1, kinds), 4.0);
  // A boolean entry's value is the stored 64-bit word: first byte 1, the rest as they were.
  double expected = 0.0;
  reinterpret_cast<unsigned char*>(&expected)[0] = 1;
  EXPECT_EQ(run.ExperimentFieldValue(3, kinds), expected);

  run.ExperimentFieldSet(41, 1, 1e-10, false, kinds);  // a kind the database lacks
  EXPECT_EQ(run.experimentalInfo.n, 2);
  run.experimentalInfo.n = 25;
  run.ExperimentFieldSet(13, 1, 7.0, false, kinds);  // no room
  EXPECT_EQ(run.experimentalInfo.n, 25);
  EXPECT_EQ(run.ExperimentInfoReset().n, 0);
}

TEST(CellScanData2, SimInfoGet) {
  CellScanData2 run;
  SimInfoRecord record;
  record.nSpecies = 9;
  std::string control = "keep", model = "keep";
  EXPECT_EQ(run.SimInfoGet(record, control, model), nullptr);
  EXPECT_EQ(record.nSpecies, 9);
  EXPECT_EQ(control, "keep");

  run.cellInfo.simInfoLength = 8792;
  run.simInfo.nSpecies = 3;
  run.simControlFilePath = "sim.abc";
  run.simModelName = "monomer";
  EXPECT_EQ(run.SimInfoGet(record, control, model), &record);
  EXPECT_EQ(record.nSpecies, 3);
  EXPECT_EQ(control, "sim.abc");
  EXPECT_EQ(model, "monomer");
}

}  // namespace
}  // namespace brunvel
