// A simulated multi-wavelength run read back through the project's readers:
// the binary scan pairs through the binary scan-file reader (log10 of
// reference over sample is the absorbance, to the value type's rounding), a
// derived spectrum through the extinction-coefficient reader, and the cell
// data file the run is stored as.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/claverie/writers/derived_ext_coeff_write.h"
#include "core/claverie/writers/mwl_binary_scan_write.h"
#include "core/claverie/writers/mwl_sim_write.h"
#include "core/data/records/data_transfer_control.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/model_records.h"
#include "core/data/records/sim_info_record.h"
#include "core/data/records/species_records.h"
#include "core/data/services/simulated_run_services.h"
#include "files/binary_scan_files.h"
#include "files/cell_data_core_services.h"
#include "files/cell_data_file_reader.h"
#include "files/control/extinction_coeff_file.h"
#include "screens/preprocessor/simulated_run_handover.h"
#include "tests/core/claverie/writers/sim_output_fixture.h"
#include "tests/support/scoped_table.h"
#include "tests/support/scripted_answerer.h"

namespace brunvel {
namespace {

// Depends on both radius and wavelength index, so swapped columns or shifted points would change
// the values. The largest value is 1.4, at radius 7.0 and k = 2, which sets the lowest sample
// intensity.
double Absorbance(double r, int32_t k) { return 0.2 * k + (r - 6.0); }

// Five points 6.0 .. 7.0 cm, two wavelengths, no noise.
class SimulatedMwlRoundTrip : public SimOutputTest {
 protected:
  void SetUp() override {
    // The base fixture goes first because the settings below build on it; TearDown runs in the
    // reverse order.
    SimOutputTest::SetUp();
    Grid(5, 0.25, 2, 2, [](double r, int32_t k, int32_t, int32_t) { return Absorbance(r, k); });
    RUNINFO::NWAVELENGTHS(1) = 2;
    RunWavelengthsSet({2800, 2600});
    // Without noise the values read back can be compared with the formula itself.
    CLAVERIEINFO::NOISEYSTDDEV(1) = CLAVERIEINFO::NOISEYSTDDEV(2) = 0.0;
    // The output header is shared by all tests of the program, so it is cleared here and again in
    // TearDown, and each test sets only the fields it needs.
    SIMOUTPUTHEADER = SimInfoRecord{};
  }
  void TearDown() override {
    SIMOUTPUTHEADER = SimInfoRecord{};
    SimOutputTest::TearDown();
  }
  static CellScanData2 Read(const std::filesystem::path& path) {
    CellScanData2 run;
    // The run must say what kind of data it expects before the reader fills it: multi-wavelength
    // intensities.
    run.MwlFormatSet(2);
    run.cellInfo.flags |= kCellIntensity;
    run.cellInfo.dataType = 'I';
    run.cellInfo.scan0Number = 9999;
    // A failed read is reported here but the run is still returned, so callers check the number of
    // scans before they index into it.
    EXPECT_EQ(MwlScanFileRead(run, path.string()), 0) << path;
    return run;
  }
};

TEST_F(SimulatedMwlRoundTrip, BinaryPairsGiveBackTheAbsorbance) {
  struct Case {
    int8_t length, type;
    double tolerance;  // of log10(B/A) at intensities of at least 10000/10^1.4
  };
  // Integer types round to half a count. At the lowest intensity, 10000 / 10^1.4 or about 398,
  // that is a relative error of 0.5 / 398, and dividing by ln 10 turns it into about 0.00055 in
  // log10. Type 3 keeps fractions, so its limit is far tighter.
  for (const Case c : {Case{2, 1, 0.5 / 398.0 / std::log(10.0)}, Case{4, 2, 0.5 / 398.0 / std::log(10.0)},
                       Case{4, 3, 1e-6}}) {
    SCOPED_TRACE(static_cast<int>(c.type));
    SIMOUTPUTHEADER.dataLength = c.length;
    SIMOUTPUTHEADER.dataType = c.type;
    // The two calls differ only in the second argument: 0 writes the sample file, whose name
    // starts with A, and 1 the reference file starting with B. The 2 is the scan number, found
    // again in both file names.
    MWLBINSCANWRITE(2, 0, 20.0, 1.0e7, 40000.0, 600.0);
    MWLBINSCANWRITE(2, 1, 20.0, 1.0e7, 40000.0, 600.0);
    const CellScanData2 sample = Read(dir_ / "A00002.mws");
    const CellScanData2 reference = Read(dir_ / "B00002.mws");
    ASSERT_EQ(sample.scans.size(), 1u);
    // Read set the format to 2, so the 4 was put there by the reader.
    EXPECT_EQ(sample.mwlFormat, 4);
    EXPECT_EQ(sample.scans[0].params.scanNum, 2);
    EXPECT_EQ(sample.scans[0].params.elapsedSec, 600);
    ASSERT_EQ(sample.scans[0].columns.size(), 2u);
    for (size_t col = 0; col < 2; ++col) {
      // The order of columns in the file is not assumed: the column's own wavelength decides which
      // k the formula gets.
      const int32_t k = sample.WavelengthOfColumn(0, static_cast<int>(col)) == 2800 ? 1 : 2;
      const auto& a = sample.scans[0].columns[col].points;
      const auto& b = reference.scans[0].columns[col].points;
      ASSERT_EQ(a.size(), 5u);
      for (size_t i = 0; i < 5; ++i) {
        const double r = 6.0 + 0.25 * static_cast<double>(i);
        EXPECT_NEAR(a[i].radius, r, 1e-6);
        // Types 1 and 2 are read as whole counts through SignalCount, type 3 directly from the
        // signal.
        const bool integer = c.type != 3;
        const double ia = integer ? a[i].SignalCount() : a[i].signal;
        const double ib = integer ? b[i].SignalCount() : b[i].signal;
        EXPECT_EQ(ib, 10000.0);
        EXPECT_NEAR(std::log10(ib / ia), Absorbance(r, k), c.tolerance) << i;
      }
    }
  }
}

TEST_F(SimulatedMwlRoundTrip, DerivedSpectrumReadsBack) {
  COMMON_SPECIES::NSPECIES = 1;
  COMMON_SPECIES::SPECIESNAME(1) = "Mono";
  // The table is global and may still hold an earlier size, so it is released before it is
  // allocated with one species and two wavelengths.
  COMMON_SPECIES::EXTCOEFF.deallocate();
  COMMON_SPECIES::EXTCOEFF.allocate(1, 2, 1);
  // The second index is the wavelength, in the order set by the fixture: 1 for 2800 and 2 for
  // 2600.
  COMMON_SPECIES::EXTCOEFF(1, 1, 1) = 12345.6789;
  COMMON_SPECIES::EXTCOEFF(1, 2, 1) = 0.0123456789;
  DERIVEDEXTCOEFFWRITE(nullptr, 1, 1, dir_.string(), 0);
  int32_t count = 0, minimumKey = 0;
  ExtCoeffTable entries;
  ASSERT_EQ(ExtCoeffFileRead((dir_ / "ExtCoeff_Mono_derived.txt").string(), count, entries, minimumKey), 0);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(entries[0].wavelengthKey, 2800);
  // The file keeps eight significant digits, so 12345.6789 comes back as 12345.679, and the small
  // coefficient below as 0.012345679.
  EXPECT_NEAR(entries[0].coefficient, 12345.679, 1e-9);
  EXPECT_EQ(entries[1].wavelengthKey, 2600);
  EXPECT_NEAR(entries[1].coefficient, 0.012345679, 1e-15);
  COMMON_SPECIES::EXTCOEFF.deallocate();
}

// Formats 3 and 4: the run built scan by scan is stored as a cell data file
// that opens with its title, scans, wavelengths and values.
TEST_F(SimulatedMwlRoundTrip, StoredRunOpensWithItsScans) {
  testing::ScriptedAnswerer answerer;
  testing::ScopedCorePrompt prompt(answerer);
  const testing::ScopedTable<SimulatedRunServices> table(simulatedRunServices());
  InstallSimulatedRunServices();
  // The binding refers to the job, so the job is declared first and destroyed after it.
  const RunDataJob job(std::make_shared<const CellDataJobSettings>());
  const RunDataJobBinding running(job);
  COMMON_SPECIES::NSPECIES = 1;
  COMMON_SPECIES::SPECIESNAME(1) = "Mono";
  MODELINFO::MODEL.MODELNAME = "Monomer";
  RUNINFO::NSCANS(1) = 2;
  RUNINFO::RM(1) = 6.0;
  RUNINFO::RB(1) = 7.0;
  RUNINFO::RPM(1) = 40000.0;
  // Points 1 to 5 are the whole grid for both wavelengths, which is why five points are expected
  // in the column read back.
  RUNINFO::NSTART(1, 1) = RUNINFO::NSTART(2, 1) = 1;
  RUNINFO::NCUTOFF(1, 1) = RUNINFO::NCUTOFF(2, 1) = 5;
  SIMULATEDOUTPUT::SIMFILEEXT = "RAS";
  FITINFO::SIMULATIONWRITESSCANS = 1;
  FITINFO::SIMULATIONWRITESABR = 1;
  FITINFO::EQUILIBRIUMFIT = 0;
  DATAXFERCONTROL::XF_OPARCONCR.PRODUCE = 0;
  SIMOUTPUTHEADER.dataLength = 4;
  SIMOUTPUTHEADER.dataType = 3;
  for (const int32_t format : {3, 4}) {
    SCOPED_TRACE(format);
    RUNINFO::ISMULTIWL(1) = format;
    // Each format gets its own file name, so the second pass cannot pass by reading the first
    // one's file.
    const std::string name = "sim" + std::to_string(format) + ".abr";
    FITINFO::SIMABRNAME = name;
    const double times[2] = {600.0, 1200.0};
    // The run is built in a fixed order: INIT once, SCAN for each scan with its own time, then
    // RUN. Scans count from 1, hence times[scan - 1] in the loop.
    MWLSIMWRITE(1, "INIT", 0, 0.0, 20.0, 1.0e7, times, 5, 0);
    for (int32_t scan = 1; scan <= 2; ++scan) MWLSIMWRITE(1, "SCAN", scan, times[scan - 1], 20.0, 1.0e7, times, 5, 0);
    MWLSIMWRITE(1, "RUN", 2, 1200.0, 20.0, 1.0e7, times, 5, 0);

    std::unique_ptr<CellScanData2> run;
    uint32_t tags = 0, status = 0;
    ASSERT_EQ(CellDataFileLoad((dir_ / name).string(), false, false, false, false, tags, run, status, nullptr), 0);
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(std::string(run->title.descr), "Multi-wavelength simulation");
    EXPECT_EQ(run->mwlFormat, format);
    ASSERT_EQ(run->ScanCount(), 2);
    EXPECT_EQ(run->scans[1].params.elapsedSec, 1200);
    EXPECT_EQ(run->WavelengthCount(), 2);
    const auto& column = run->scans[1].columns.at(0);
    ASSERT_EQ(column.points.size(), 5u);
    // As with the binary pairs, the column's wavelength decides which k to compare with.
    const int32_t k = run->WavelengthOfColumn(1, 0) == 2800 ? 1 : 2;
    for (size_t i = 0; i < 5; ++i) {
      EXPECT_NEAR(column.points[i].radius, 6.0 + 0.25 * static_cast<double>(i), 1e-5);
      // The stored signal is the absorbance itself, not an intensity, so it is compared directly,
      // in single precision.
      EXPECT_FLOAT_EQ(column.points[i].signal, static_cast<float>(Absorbance(6.0 + 0.25 * static_cast<double>(i), k)));
    }
    EXPECT_EQ(run->simModelName, "Monomer");
  }
  // A global setting, put back so that later tests do not start with a multi-wavelength run.
  RUNINFO::ISMULTIWL(1) = 0;
}

}  // namespace
}  // namespace brunvel
