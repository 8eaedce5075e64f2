// The header viewer's pages of extra data, deleted points, simulation and
// experiment information.
#include "screens/preprocessor/header_info_pages.h"

#include <gtest/gtest.h>

#include <cstring>

#include "files/cell_scan_data.h"

namespace brunvel {
namespace {

// Flattens the direct children of one group into name and text pairs, so a whole page section can
// be compared at once. A nested group appears as "<group>" and its own rows are read by a further
// call with its name.
std::vector<std::pair<std::string, std::string>> RowsIn(const PropertyList& list, const std::string& group) {
  std::vector<std::pair<std::string, std::string>> rows;
  for (const PropertyEntry* entry : list.Children(list.GroupIndex(group)))
    rows.emplace_back(entry->name, entry->group ? "<group>" : entry->value.DisplayText());
  return rows;
}
using Rows = std::vector<std::pair<std::string, std::string>>;

TEST(HeaderInfoPages, ExtraDataByTheTagsOfTheLoad) {
  CellScanData2 run;
  PropertyList none;
  // The last argument is a set of tag bits from the load; with no bit set the page says that there
  // is no extra data.
  ExtraDataPagesShow(none, run, 0);
  EXPECT_EQ(RowsIn(none, "Extra data"), (Rows{{"[no extra data]", "0"}}));
  EXPECT_EQ(RowsIn(none, "Addl scan file names"), (Rows{{"TO DO", "0"}}));

  // The count decides how many species are shown, so it has to agree with the array entries filled
  // below it.
  run.nDeconvSpecies = 2;
  std::strcpy(run.deconvSpecies[0].name, "BSA");
  std::strcpy(run.deconvSpecies[0].extCoeffPath, "/ext/bsa.txt");
  std::strcpy(run.deconvSpecies[1].name, "dye");
  run.deconvSpecies[1].concUnit = 1;
  PropertyList all;
  // With the four low bits set, the deconvolution group appears and holds one subgroup per
  // species, named by its zero-based position and its name.
  ExtraDataPagesShow(all, run, 0b1111);
  EXPECT_EQ(RowsIn(all, "Extra data"),
            (Rows{{"None", "<group>"}, {"Blank filenames", "0"}, {"Deconvolution info", "<group>"}}));
  EXPECT_EQ(RowsIn(all, "None"), (Rows{{"[TO DO]", "0"}}));
  EXPECT_EQ(RowsIn(all, "Deconvolution info"), (Rows{{"Species 0 BSA", "<group>"}, {"Species 1 dye", "<group>"}}));
  // Fields left unset still get their rows: the output name is empty, and a concentration unit
  // never assigned reads "unknown", whereas 1 reads "mol/L".
  EXPECT_EQ(RowsIn(all, "Species 0 BSA"),
            (Rows{{"Ext coeff path", "/ext/bsa.txt"}, {"Output file name", ""}, {"Conc unit", "unknown"}}));
  EXPECT_EQ(RowsIn(all, "Species 1 dye").back().second, "mol/L");
}

TEST(HeaderInfoPages, DeletedPointsScanByScan) {
  CellScanData2 run;
  PropertyList empty;
  ExtraDataPagesShow(empty, run, 0);
  EXPECT_EQ(RowsIn(empty, "Bad scan points"), (Rows{{"", "[no bad points]"}}));

  // The scan numbers differ from the positions 0 to 2 on purpose, so a row that showed a position
  // instead of a number would fail.
  for (int16_t number : {11, 12, 13}) {
    ScanRecord& scan = run.ScanAppend();
    scan.params.scanNum = number;
    ScanColumn column;
    // The marks added below refer to points by position, so the column needs points there; 20
    // covers the highest, 9.
    column.points.resize(20);
    scan.columns.push_back(column);
  }
  // Arguments are scan, column and point, counted from 0, while the page counts points from 1:
  // marks 4 and 9 of scan position 1 show as "5, 10" under Scan 12. Scan 11 has no marks and so no
  // row.
  run.ScanMarkAdd(1, 0, 4);
  run.ScanMarkAdd(1, 0, 9);
  run.ScanMarkAdd(2, 0, 0);
  PropertyList list;
  ExtraDataPagesShow(list, run, 0);
  EXPECT_EQ(RowsIn(list, "Bad scan points"), (Rows{{"Scan 12", "5, 10"}, {"Scan 13", "1"}}));

  run.MwlFormatSet(3);
  PropertyList multi;
  ExtraDataPagesShow(multi, run, 0);
  EXPECT_EQ(RowsIn(multi, "Bad scan points"), (Rows{{"Multi-wavelength: TO DO", "0"}}));
}

TEST(HeaderInfoPages, SimulationInfo) {
  CellScanData2 run;
  PropertyList none;
  SimInfoPageShow(none, run);
  EXPECT_EQ(RowsIn(none, "Simulation info"), (Rows{{"", "[no simulation info]"}}));

  // A non-zero length switches the page from its single notice row to the full list.
  run.cellInfo.simInfoLength = 8900;
  run.cellInfo.plotScaleXmax = 7.25f;
  // A reference into the run, so the later change of version through r is seen by the second page.
  SimInfoRecord& r = run.simInfo;
  r.fixedPartLength = 8792;
  r.nComp = 2;
  r.loadConc[0] = 1.0;
  r.loadConc[1] = 0.5;
  r.nRxns = 1;
  r.Keq[0] = 2.0;
  r.kf[0] = 0.001;
  r.kr[0] = 0.0005;
  r.nSpecies = 2;
  r.parPerSpecies = 3;
  // The first index is the parameter and the second the species. Species position 1 has parameters
  // 0 and 2 set, so the row "species 2" reads 66400, 0, 0.73, with the unset middle one shown as
  // zero.
  r.molPars[0][1] = 66400.0;
  r.molPars[2][1] = 0.73;
  r.BrunvelVersion = 100794;
  r.temperatureDegC = 20.0;
  run.simControlFilePath = "/ctl/sim.abc";
  run.simModelName = "monomer-dimer";
  PropertyList list;
  SimInfoPageShow(list, run);
  const Rows rows = RowsIn(list, "Simulation info");
  // The rows are then checked by position. Reactions and species have rows of their own, so a
  // change to nRxns or nSpecies moves the later indices.
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_EQ(rows[0], (std::pair<std::string, std::string>{"Fixed part header length", "8792"}));
  EXPECT_EQ(rows[1].second, "7.25");
  EXPECT_EQ(rows[6], (std::pair<std::string, std::string>{"Load conc", "1.000000 0.500000 "}));
  EXPECT_EQ(rows[14],
            (std::pair<std::string, std::string>{"Kinetic const rxn 1", "Keq=2.000000  kf=0.001000  kr=0.000500 "}));
  EXPECT_EQ(rows[16], (std::pair<std::string, std::string>{"Mol pars species 2", "66400.000000 0.000000 0.730000 "}));
  // 100794 is 100000 + 794: the last three digits give 7.94 and the added 100000 shows as the
  // suffix "d". The plain 705 further down gives v7.05 without it.
  EXPECT_EQ(rows[17], (std::pair<std::string, std::string>{"BrunvelVersion", "v7.94d"}));
  EXPECT_EQ(rows[23].second, "/ctl/sim.abc");
  EXPECT_EQ(rows[24], (std::pair<std::string, std::string>{"Model name", "monomer-dimer"}));
  r.BrunvelVersion = 705;
  PropertyList released;
  SimInfoPageShow(released, run);
  EXPECT_EQ(RowsIn(released, "Simulation info")[17].second, "v7.05");
}

TEST(HeaderInfoPages, ExperimentInfoEntries) {
  CellScanData2 run;
  run.experimentalInfoHdr.nEntries = 3;
  ExperimentInfo& info = run.experimentalInfo;
  info.n = 3;
  info.field[0] = 14;
  // The index of an entry tells how its value slot is to be read, as a number or as a boolean.
  info.index[0] = kExperimentEntryNumber;
  info.value[0] = 7.2;
  info.field[1] = 21;
  info.index[1] = kExperimentEntryBoolean;
  std::memset(&info.value[1], 0, sizeof info.value[1]);
  // The boolean sits in the first byte of a slot made for a double. Assigning 1.0 would not do,
  // since on a little-endian machine that byte of 1.0 is zero; the memset clears the other bytes.
  reinterpret_cast<unsigned char*>(&info.value[1])[0] = 1;
  info.field[2] = 30;
  info.index[2] = kExperimentEntryNumber;
  info.value[2] = 1.5;
  PropertyList list;
  ExperimentInfoPageShow(list, run);
  const Rows top = RowsIn(list, "Experimental info");
  // Nine header rows and one group for each of the three entries, which is why Field 0 is at
  // position 9.
  ASSERT_EQ(top.size(), 12u);
  EXPECT_EQ(top[0], (std::pair<std::string, std::string>{"vn, length, Brunvel vn rq", "2 16 7.90"}));
  EXPECT_EQ(top[2], (std::pair<std::string, std::string>{"Hdr nEntries", "3"}));
  EXPECT_EQ(top[9].first, "Field 0");
  EXPECT_EQ(RowsIn(list, "Field 0"), (Rows{{"field", "14"}, {"instance", "0"}, {"index", "-32768"}, {"pH", "7.2"}}));
  EXPECT_EQ(RowsIn(list, "Field 1").back(), (std::pair<std::string, std::string>{"Flotation", "True"}));
  // Field 30 has no name of its own, so its number is put into the label.
  EXPECT_EQ(RowsIn(list, "Field 2").back(), (std::pair<std::string, std::string>{"unk30", "1.5"}));
}

}  // namespace
}  // namespace brunvel
