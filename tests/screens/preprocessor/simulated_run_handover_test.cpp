// Simulated runs handed over by the core: a multi-wavelength run built scan by
// scan through the core's simulated-run table and stored, and a single-wavelength
// run's scan files stored; both read back from the cell data file.
#include "screens/preprocessor/simulated_run_handover.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

#include "core/data/records/fit_info.h"
#include "core/data/records/run_cell_values.h"
#include "core/data/services/simulated_run_services.h"
#include "files/cell_data_core_services.h"
#include "files/cell_data_file_reader.h"
#include "tests/support/files/cell_data_file_test_runs.h"
#include "tests/support/scoped_table.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/temp_dir.h"

namespace brunvel {
namespace {

// Builds the run description that the handover tests pass to create. Format, wavelengths,
// selection flags and simulation block vary by caller. The scan count, radii, speed and texts are
// fixed, so later expectations can be worked out from them.
SimulatedRunSpec Spec(int32_t format, const std::vector<uint16_t>& wavelengths, const std::vector<uint8_t>& selected,
                      const std::vector<uint8_t>& simInfo) {
  SimulatedRunSpec spec;
  spec.mwlFormat = format;
  spec.wavelengths = wavelengths;
  spec.wavelengthSelected = selected;
  spec.scanCount = 2;
  spec.meniscus = 5.9;
  spec.base = 7.2;
  // The fraction is deliberate: the run's stage speed is expected as 50000, which shows that it is
  // cut off and not rounded to 50001.
  spec.speed = 50000.7;
  spec.simInfo = simInfo;
  spec.simText1 = "control.abc";
  spec.simText2 = "Monomer";
  return spec;
}

TEST(SimulatedRunHandOver, CreateAddAndSet) {
  const std::vector<uint16_t> wavelengths = {2800, 2300};
  const std::vector<uint8_t> selected = {1, 0};
  const std::vector<uint8_t> simInfo(8792, 0);
  // Species texts lie in fixed-width slots, 25 characters for a name and 261 for a path, so the
  // second name starts at offset 25. The zero fill ends a text shorter than its slot.
  std::vector<char> names(2 * 25, '\0'), paths(2 * 261, '\0');
  // The blanks around the name must be gone once the run is created. The output file name is built
  // from the trimmed text, giving BSAOut.abr.
  std::memcpy(names.data(), "  BSA ", 6);
  std::memcpy(paths.data(), "/data/bsa.txt", 13);
  std::memcpy(names.data() + 25, "IgG", 3);
  // A flag of 1 marks the second species as derived. Its name slot holds IgG, yet create leaves
  // the name empty until DeconvSpeciesSet supplies it.
  const std::vector<uint8_t> derive = {0, 1};
  SimulatedRunSpec spec = Spec(3, wavelengths, selected, simInfo);
  spec.speciesCount = 2;
  spec.speciesNames = names;
  spec.speciesExtCoeffPaths = paths;
  spec.deriveFlags = derive;
  CellInfo defaults;
  defaults.cellNum = 6;
  const std::unique_ptr<SimulatedRunHandle> run = SimulatedRunCreate(spec, defaults);
  EXPECT_EQ(run->cellInfo.cellNum, 6);  // the job's default cell information
  EXPECT_EQ(run->cellInfo.dataType, 'R');
  EXPECT_EQ(run->fileIndex.fileFormatFlags & kIndexRawRadiiEquispaced, 0u);
  EXPECT_EQ(run->cellInfo.speedForScans[0], 50000);
  // The fit range starts 0.05 cm outside the meniscus: 5.9 + 0.05 = 5.95. The plot's right edge is
  // the base plus 5 percent.
  EXPECT_FLOAT_EQ(run->cellInfo.xFitRange0, 5.95f);
  EXPECT_FLOAT_EQ(run->cellInfo.plotScaleXmax, 7.2f * 1.05f);
  EXPECT_EQ(run->wavelengthsToFit, (std::vector<bool>{true, false}));
  EXPECT_EQ(std::string(run->deconvSpecies[0].name), "BSA");
  EXPECT_EQ(std::string(run->deconvSpecies[0].outputFileName), "BSAOut.abr");
  EXPECT_EQ(std::string(run->deconvSpecies[0].extCoeffPath), "/data/bsa.txt");
  EXPECT_EQ(run->deconvSpecies[1].name[0], '\0');  // derived: filled later
  // The count includes the derived species, although its name is still empty.
  EXPECT_EQ(run->nDeconvSpecies, 2);
  DeconvSpecies later;
  std::memcpy(later.name, "IgG", 3);
  // The species index counts from 1, so 2 fills deconvSpecies[1].
  EXPECT_EQ(DeconvSpeciesSet(run.get(), 2, later), 0);
  EXPECT_EQ(std::string(run->deconvSpecies[1].name), "IgG");
  // Index 11 lies past this run's two species and still gives 0, so the result does not tell
  // whether an index was within the count.
  EXPECT_EQ(DeconvSpeciesSet(run.get(), 11, later), 0);

  const std::unique_ptr<SimulatedRunHandle> four =
      SimulatedRunCreate(Spec(4, wavelengths, selected, simInfo), defaults);
  EXPECT_EQ(four->cellInfo.dataType, 'I');
  EXPECT_NE(four->fileIndex.fileFormatFlags & kIndexRawRadiiEquispaced, 0u);

  // Radii by first and last, and by step.
  CentrifugeParams params;
  const float offsets[] = {0.0f, 2.5f};
  // First and last radius come in thousandths of a centimetre. 5900 to 7200 over 1301 points
  // leaves 1300 intervals of 0.001 cm, so the second point is at 5.901.
  ASSERT_EQ(SimulatedScanAdd(four.get(), 4, params, 2, offsets, 5900, 7200, 0, 1301, nullptr), 0);
  // This reference reaches into the first scan. Its uses come before the next SimulatedScanAdd, so
  // it does not matter whether a growing scan list moves its elements.
  const auto& points = four->scans[0].columns[1].points;
  ASSERT_EQ(points.size(), 1301u);
  EXPECT_FLOAT_EQ(points[1].radius, 5.901f);
  EXPECT_FLOAT_EQ(points[1300].radius, 7.2f);
  // With format 4 the column's own offset counts. A sum over the columns before it, as in format
  // 3, would give 0 here.
  EXPECT_FLOAT_EQ(four->scans[0].columns[1].timeOffset, 2.5f);
  // With no last radius the step decides, in ten-thousandths of a centimetre: 10 means 0.001 cm,
  // so the third point is at 5.9 + 2 × 0.001 = 5.902.
  ASSERT_EQ(SimulatedScanAdd(four.get(), 4, params, 1, offsets, 5900, 0, 10, 3, nullptr), 0);
  EXPECT_FLOAT_EQ(four->scans[1].columns[0].points[2].radius, 5.902f);
  // Format 3: the radii given, time offsets summed over the columns before.
  const double radii[] = {6.0, 6.5};
  const float three[] = {1.0f, 2.0f, 4.0f};
  ASSERT_EQ(SimulatedScanAdd(run.get(), 3, params, 3, three, 0, 0, 0, 2, radii), 0);
  // The third column's own 4.0 is left out: 1.0 + 2.0 = 3.0.
  EXPECT_FLOAT_EQ(run->scans[0].columns[2].timeOffset, 3.0f);
  EXPECT_FLOAT_EQ(run->scans[0].columns[2].points[1].radius, 6.5f);

  const double signals[] = {0.5, 0.7}, deviations[] = {0.01, 0.02};
  // Scan and column count from 1 here, so scan 1, column 3 is scans[0].columns[2]. The call also
  // widens the plot's signal range to the values it stores.
  EXPECT_EQ(SimulatedScanValuesSet(run.get(), 1, 3, signals, deviations), 0);
  EXPECT_FLOAT_EQ(run->scans[0].columns[2].points[1].signal, 0.7f);
  EXPECT_FLOAT_EQ(run->scans[0].columns[2].points[0].stdDev, 0.01f);
  EXPECT_EQ(run->cellInfo.plotScaleYmin, 0.0f);  // positive signals leave it at 0
  EXPECT_FLOAT_EQ(run->cellInfo.plotScaleYmax, 0.7f);
  // The two failures have different codes: 253 for column 4 of a scan with three, 255 for scan 2
  // of a run with one.
  EXPECT_EQ(SimulatedScanValuesSet(run.get(), 1, 4, signals, deviations), 253);
  EXPECT_EQ(SimulatedScanValuesSet(run.get(), 2, 1, signals, deviations), 255);
}

// A stored simulated cell: the simulation's temperature and output points in
// its simulation information, an equilibrium run's single data scan, and the
// solvent of run 1 in the experiment fields of the user's database.
TEST(SimulatedRunHandOver, CellPreparedForStoring) {
  // The density and the equilibrium switch are global state of the core, which
  // SimulatedCellPrepare reads in addition to its arguments.
  RUNINFO::DENSITY(1) = 1.0123;
  FITINFO::EQUILIBRIUMFIT = 1;
  CellScanData2 run;
  run.ScanAppend().params.speedRpm = 30000;
  // The first scan's point count becomes the number of output points, nGrid = 250.
  run.scans[0].params.nPoints = 250;
  run.cellInfo.numScansTaken = 1;
  SimulatedRunStoreService store;
  // The number beside a field's name says what it holds. The lookups below pass the same numbers
  // in field order, {0, 3, 1}, to find density (3) and temperature (1). Buffer, with 0, receives
  // no value.
  const std::vector<ExperimentFieldText> fields = {{"Buffer", 0, {}}, {"Density", 3, {}}, {"Temperature", 1, {}}};
  SimulatedCellPrepare(store, run, 25.0, fields);
  // Put back at once, because the switch outlives this test and would turn later runs into
  // equilibrium runs.
  FITINFO::EQUILIBRIUMFIT = 0;
  EXPECT_DOUBLE_EQ(run.simInfo.temperatureDegC, 25.0);
  EXPECT_EQ(run.simInfo.nGrid, 250);
  EXPECT_EQ(run.cellInfo.simInfoLength, 8792);
  EXPECT_NE(run.cellInfo.flags & kCellEquilibrium, 0);
  EXPECT_EQ(run.blankInfo.nDataScans, 1);
  EXPECT_EQ(run.cellInfo.speedForScans[0], 30000);
  // The entry after the single speed stage holds the scan count, 1.
  EXPECT_EQ(run.cellInfo.scanAtSpeed[1], 1);
  EXPECT_DOUBLE_EQ(run.ExperimentFieldValue(3, std::vector<int32_t>{0, 3, 1}), 1.0123);
  EXPECT_DOUBLE_EQ(run.ExperimentFieldValue(1, std::vector<int32_t>{0, 3, 1}), 25.0);
  EXPECT_EQ(run.experimentalInfo.n, 2);  // the database holds no other of the fields
  // The service keeps the address of the run, not a copy, so the run must live as long as the
  // service uses it.
  EXPECT_EQ(store.current, &run);
}

// The core's multi-wavelength output: create, scan by scan, store.
TEST(SimulatedRunHandOver, MultiWavelengthRunStoredThroughTheServiceTable) {
  testing::TempDir dir;
  testing::ScriptedAnswerer answerer;
  testing::ScopedCorePrompt prompt(answerer);
  const testing::ScopedTable<SimulatedRunServices> table(simulatedRunServices());
  InstallSimulatedRunServices();
  CellDataJobSettings job;
  job.read.defaultCellInfo.cellNum = 4;
  job.write.userDataDirectory = "/home/user/Brunvel data";
  const RunDataJob running(std::make_shared<const CellDataJobSettings>(job));
  // The calls through the table take no settings. Cell number 4 and the data directory reach the
  // run through this bound job, so the binding has to be in place before create and last until the
  // write.
  const RunDataJobBinding bound(running);
  const SimulatedRunServices& core = simulatedRunServices();

  const std::vector<uint16_t> wavelengths = {2600, 2800};
  const std::vector<uint8_t> selected = {1, 1};
  std::vector<uint8_t> simInfo(8792, 0);
  const double temperature = 20.5;
  // The temperature is a double at byte 8680 of the simulation block. Reading 20.5 back from the
  // stored run checks that offset.
  std::memcpy(simInfo.data() + 8680, &temperature, sizeof temperature);
  SimulatedRunHandle* run = core.create(Spec(3, wavelengths, selected, simInfo));
  ASSERT_NE(run, nullptr);
  const double radii[] = {6.0, 6.1, 6.2};
  const float offsets[] = {0.0f, 1.0f};
  for (int s = 0; s < 2; ++s) {
    CentrifugeParams params;
    params.speedRpm = params.speedRpmNominal = 50000;
    params.elapsedSec = 600 * (s + 1);
    params.w2t = 1.0e10f * (s + 1);
    params.tempDegC = 20.5f;
    params.scanNum = static_cast<int16_t>(s + 1);
    // The three radii are given outright, so first, last and step stay 0.
    ASSERT_EQ(core.scanAdd(run, 3, params, 2, offsets, 0, 0, 0, 3, radii), 0);
    for (int c = 1; c <= 2; ++c) {
      // The signals differ by scan, column and point, so a mix-up would show. The last point of
      // scan 2, column 2 is 0.3 × 1 + 2 = 2.3.
      const double signals[] = {0.1 * s + c, 0.2 * s + c, 0.3 * s + c}, deviations[] = {0.01, 0.01, 0.01};
      ASSERT_EQ(core.scanValuesSet(run, s + 1, c, signals, deviations), 0);
    }
  }
  // An empty text means success. The cell data file is named without a folder and lands beside the
  // path given first.
  ASSERT_EQ(core.write(run, (dir / "sim00001.mws").string(), "Cell1", "mwl.abr", 1700000000, 1), "");

  const auto back = testruns::StoredRunLoad((dir / "mwl.abr").string());
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(back->ScanCount(), 2);
  EXPECT_EQ(back->mwlFormat, 3);
  EXPECT_EQ(std::string(back->title.descr), "Multi-wavelength simulation");
  ASSERT_EQ(back->scans[1].columns.size(), 2u);
  EXPECT_FLOAT_EQ(back->scans[1].columns[1].points[2].signal, 2.3f);
  EXPECT_FLOAT_EQ(back->scans[1].columns[1].points[2].radius, 6.2f);
  EXPECT_EQ(back->scans[1].params.elapsedSec, 1200);
  EXPECT_NE(back->cellInfo.flags & kCellMultiWavelength, 0);
  // One bit stands for one scan: bits 0 and 1 set give 3.
  EXPECT_EQ(back->cellInfo.scansToPlot[0], 3u);  // both scans plotted first
  // The simulation information travels with the run.
  EXPECT_NE(back->cellInfo.simInfoLength, 0);
  EXPECT_DOUBLE_EQ(back->simInfo.temperatureDegC, 20.5);
  EXPECT_EQ(back->simModelName, "Monomer");
  // Made and stored with the settings the job handed over.
  EXPECT_EQ(back->cellInfo.cellNum, 4);
  EXPECT_STREQ(back->environment.path, "/home/user/Brunvel data");
}

// The core's single-wavelength output: scan files written, then stored.
TEST(SimulatedRunHandOver, SingleWavelengthScanFilesStored) {
  testing::TempDir dir;
  testing::ScriptedAnswerer answerer;
  testing::ScopedCorePrompt prompt(answerer);
  for (int s = 1; s <= 3; ++s) {
    // Binary mode keeps the written line ends as they are. The stream closes at the end of the
    // loop pass, so the files are complete before they are read.
    std::ofstream out(dir / ("0000" + std::to_string(s) + ".RA1"), std::ios::binary);
    out << "Simulated data\r\nR 1 20.0 50000 " << 600 * s << " " << s << ".0E+10 280 1\r\n";
    // Signal 0.1 × s + 0.01 × i gives 0.33 at the fourth point of scan 3, the value checked after
    // storing.
    for (int i = 0; i < 4; ++i) out << " 6." << i << "000 " << 0.1 * s + 0.01 * i << " 0.005\r\n";
  }
  ASSERT_EQ(SimulatedRunStore((dir / "00001.RA1").string(), 1, 3, 5.9, 7.2, "single.abr", 21.0, false, {}), "");
  const auto back = testruns::StoredRunLoad((dir / "single.abr").string());
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(back->ScanCount(), 3);
  EXPECT_EQ(back->scans[2].params.scanNum, 3);
  EXPECT_EQ(back->scans[2].params.elapsedSec, 1800);
  EXPECT_FLOAT_EQ(back->scans[2].columns[0].points[3].signal, 0.33f);
  EXPECT_FLOAT_EQ(back->cellInfo.xMeniscus[0], 5.9f);
  // The fit range ends 0.1 cm inside the base: 7.2 - 0.1 = 7.1.
  EXPECT_FLOAT_EQ(back->cellInfo.xFitRange1, 7.1f);
  EXPECT_EQ(back->cellInfo.speedForScans[0], 50000);

  // Scan files that are not there, or a cell data file that cannot be
  // written (a folder in its place): nothing stored, and the core is told
  // which file and why.
  const std::string unread =
      SimulatedRunStore((dir / "00001.RI5").string(), 1, 2, 5.9, 7.2, "none.abr", 21.0, false, {});
  EXPECT_NE(unread.find((dir / "00001.RI5").string() + " could not be read back"), std::string::npos) << unread;
  EXPECT_FALSE(std::filesystem::exists(dir / "none.abr"));
  std::filesystem::create_directory(dir / "taken.abr");
  const std::string unwritten =
      SimulatedRunStore((dir / "00001.RA1").string(), 1, 3, 5.9, 7.2, "taken.abr", 21.0, false, {});
  // rfind from position 0 compares the start of the text and nothing later.
  EXPECT_EQ(unwritten.rfind("The cell data file " + (dir / "taken.abr").string() + " could not be stored: ", 0), 0u)
      << unwritten;
  // The prefix and a closing full stop alone would give equal length, so a longer text must carry
  // a reason between them.
  EXPECT_GT(unwritten.size(), ("The cell data file " + (dir / "taken.abr").string() + " could not be stored: .").size())
      << "the reason is given";
}

}  // namespace
}  // namespace brunvel
