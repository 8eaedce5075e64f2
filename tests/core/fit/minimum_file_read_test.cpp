// Monte Carlo replicate data read back from minimum files that the test writes
// in the minimum-file layout.
#include "core/fit/minimum_file_read.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/data/numerics/normal_deviates.h"
#include "core/data/records/claverie_records.h"
#include "core/data/records/control_handover_records.h"
#include "core/data/records/data_transfer_control.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/run_data_arrays.h"
#include "core/data/records/run_info.h"
#include "core/data/records/scan_data.h"
#include "core/data/services/prompt_services.h"
#include "core/data/services/unit_table.h"
#include "core/data/text/fortran_format.h"
#include "core/fit/report/minimum_file_name.h"
#include "core/output/output_names.h"
#include "tests/support/scoped_table.h"
#include "tests/support/temp_dir.h"

namespace FITDATA {
namespace {

using brunvel::FortranWrite;
using brunvel::testing::ScopedTable;
using brunvel::testing::TempDir;

// The calculated value the test writes for point k, wavelength w, group s.
double Calc(int32_t k, int32_t w, int32_t s) { return 0.25 * k + 100.0 * w + 1000.0 * s; }

// What a written minimum file contains. Points run over lo..hi inclusive, groups is the number of
// scan pairs (or scans, for equilibrium) side by side on a line, and calc can be replaced to give
// a run its own values.
struct FileShape {
  int32_t groups = 2;
  int32_t lo = 3;
  int32_t hi = 8;
  int32_t wavelengths = 1;
  bool mwl = false;
  std::function<double(int32_t, int32_t, int32_t)> calc = Calc;
};

// Header, run and parameter lines, then per wavelength the optional MWL line,
// the heading and one line per point lo..hi of radius, observed, calculated
// and deviation per group.
std::string MinimumFileText(const FileShape& f) {
  // Five fixed lines come before the first wavelength block, so a reader has to find the heading
  // and not just start at the top.
  std::string text = "Brunvel test header\nRun  1         Minimum 1  Iteration 3\nCell data file: x.abr\n";
  text += "*%* StdDev   =  1.0000000000000000E+000 Params:  2.0000000000000000E+000\nParam codes:    1      1\n";
  for (int32_t w = 1; w <= f.wavelengths; ++w) {
    // The I5 field makes the second wavelength read "MWL    2/", the text that a later test
    // searches for to damage that line.
    if (f.mwl) text += FortranWrite("(3X,A,A,I5,A,I5,F6.1)", "   #   ", "MWL", w, "/", f.wavelengths, 260.0f) + "\n";
    std::string heading = "      #   ";
    for (int32_t s = 1; s <= f.groups; ++s)
      heading += FortranWrite("(A8,3A15)", "Radius", "delta-C(obs)", "delta-C(calc)", "DEV");
    text += heading + "\n";
    for (int32_t k = f.lo; k <= f.hi; ++k) {
      std::string line = FortranWrite("(3X,I5)", k);
      for (int32_t s = 1; s <= f.groups; ++s) {
        const double c = f.calc(k, w, s);
        // Each group takes 10 + 3 * 15 = 55 characters after the 8 of the point index. Observed is
        // calculated plus 0.5, so a reader that takes the wrong column gives visibly wrong data.
        line += FortranWrite("(F10.5,3ES15.5)", 6.0 + 0.01 * k, c + 0.5, c, 0.5);
      }
      text += line + "\n";
    }
  }
  return text + "StdDev    =  1.0000000000000000E+000  s  =  2.0000000000000000E+000\n";
}

class MinimumFileRead : public ::testing::Test {
 protected:
  void SetUp() override {
    // MINFILENAME builds its paths from this base, which keeps the files of each test inside its
    // own temporary directory.
    OUTPUTNAMES::OUTPUTBASE = (dir_ / "fit").string();
    DATAXFERCONTROL::XF_OPARMIN.NUMBERSEQ = 0;
    // Messages are collected in boxes_ and answered with the default, so a test can check what
    // would have been shown without waiting for a user.
    brunvel::promptServices().message = [this](const brunvel::PromptRequest& request) {
      boxes_.push_back(request.caption + ": " + request.text);
      return brunvel::DefaultAnswer(request);
    };
    FITINFO::EQUILIBRIUMFIT = 0;
    FITINFO::MONTECARLOSTDDEV = 0.0;
    CLAVERIEINFO::DEBUGOUTPUTENABLED(11) = 0;
    // A fixed seed makes the noise tests repeat exactly.
    brunvel::SeedUniformRandom(12345);
  }
  // The scan arrays are global, so they are freed here to let the next test allocate its own
  // sizes.
  void TearDown() override { SCANDATA::SCANARRAYSFREE(); }

  // Runs of `scans` scans each (velocity: pairs scans/2), every pair or scan
  // fitted over lo..hi, arrays sized for `points` points.
  void Runs(int32_t runs, int32_t scans, int32_t lo, int32_t hi, int32_t wavelengths = 1, int32_t points = 20) {
    RUNINFO::NRUNS = runs;
    SCANDATA::MAXRADII = points;
    // EQUILIBRIUMFIT has to be set before Runs is called, since it decides both the number of
    // groups and which array is sized. Five velocity scans give 5 / 2 = 2 pairs, and the odd scan
    // is left out.
    const int32_t groups = FITINFO::EQUILIBRIUMFIT != 0 ? scans : scans / 2;
    for (int32_t r = 1; r <= runs; ++r) {
      RUNINFO::NSCANS(r) = scans;
      RUNINFO::NWL(r) = wavelengths;
      RUNINFO::ISMULTIWL(r) = wavelengths > 1 ? 1 : 0;
      for (int32_t s = 1; s <= groups; ++s) {
        RUNINFO::NSTART(s, r) = lo;
        RUNINFO::NCUTOFF(s, r) = hi;
      }
    }
    auto& target = FITINFO::EQUILIBRIUMFIT != 0 ? SCANDATA::SCANSEQ : SCANDATA::OBS;
    // At least one group is allocated, so a velocity run of a single scan, with no pairs, still
    // gets a valid array.
    ASSERT_EQ(target.allocate(points, wavelengths, std::max(groups, 1), runs), 0);
  }
  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // before a reader opens it. Binary mode keeps the line ends as written.
  void Write(int32_t run, const std::string& text) { std::ofstream(MINFILENAME(run), std::ios::binary) << text; }
  brunvel::AllocatableArray<double, 4>& Values() {
    return FITINFO::EQUILIBRIUMFIT != 0 ? SCANDATA::SCANSEQ : SCANDATA::OBS;
  }

  TempDir dir_;
  ScopedTable<brunvel::PromptServices> prompts_{brunvel::promptServices()};
  std::vector<std::string> boxes_;
};

TEST_F(MinimumFileRead, WithoutNoiseTheCalculatedColumnBecomesTheDataOfEveryPairAndRun) {
  Runs(2, 5, 3, 8);  // five scans: two pairs, scan 5 unpaired
  RUNINFO::NSTART(2, 2) = 5;  // a narrower pair: lo..hi still comes from the widest
  Write(1, MinimumFileText({}));
  // The factor 1e-103 brings values such as 1100.75 down to 1.10075E-100, where the exponent needs
  // three digits. The negative sign also tells the two runs apart.
  Write(2, MinimumFileText({.calc = [](int32_t k, int32_t w, int32_t s) { return -Calc(k, w, s) * 1e-103; }}));
  const MinimumFileReadResult result = MINIMUMFILE_READ(1);
  ASSERT_EQ(result.status, kMinimumFileRead) << result.message;
  for (int32_t s = 1; s <= 2; ++s) {
    for (int32_t k = 3; k <= 8; ++k) {
      // Exact equality holds because these values fit in the six digits written: point 3 of pair 1
      // is 1100.75, written as 1.10075E+03.
      EXPECT_EQ(SCANDATA::OBS(k, 1, s, 1), Calc(k, 1, s));
      // Written as ES15.5 with a three-digit exponent and no E: six digits kept.
      EXPECT_NEAR(SCANDATA::OBS(k, 1, s, 2) / (-Calc(k, 1, s) * 1e-103), 1.0, 1e-5);
    }
    EXPECT_EQ(SCANDATA::OBS(2, 1, s, 1), -1e50);  // outside lo..hi: the pre-fill
    EXPECT_EQ(SCANDATA::OBS(9, 1, s, 1), -1e50);
  }
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(MinimumFileRead, MultiWavelengthFilesAreReadWavelengthByWavelength) {
  Runs(1, 6, 1, 4, 2);
  Write(1, MinimumFileText({.groups = 3, .lo = 1, .hi = 4, .wavelengths = 2, .mwl = true}));
  ASSERT_EQ(MINIMUMFILE_READ(1).status, kMinimumFileRead);
  EXPECT_EQ(SCANDATA::OBS(4, 2, 3, 1), Calc(4, 2, 3));
  EXPECT_EQ(SCANDATA::OBS(1, 1, 1, 1), Calc(1, 1, 1));
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(MinimumFileRead, MismatchedMultiWavelengthFlagShowsTheReadersErrors) {
  Runs(1, 4, 10, 12, 2);  // a multi-wavelength run ...
  Write(1, MinimumFileText({.lo = 10, .hi = 12}));  // ... whose file has no MWL lines
  const MinimumFileReadResult result = MINIMUMFILE_READ(1);
  // The reader expects an MWL line and then a heading. It therefore reports the heading as the bad
  // MWL line, and the data line of point 10 as the bad heading.
  ASSERT_GE(boxes_.size(), 2u);
  EXPECT_EQ(boxes_[0].substr(0, 36), "Error 1 reading minimum file:       ");  // the heading line
  // The first data line (below point 10 its first seven columns are blank,
  // which would make it a separator line).
  EXPECT_EQ(boxes_[1].substr(0, 38), "Error 2 reading minimum file:       10");
  // One data line eaten: the names line after the data is taken for the
  // last point, and the series stops there.
  EXPECT_EQ(result.status, kMinimumFileBadLine);
  EXPECT_EQ(result.run, 1);
}

TEST_F(MinimumFileRead, BetweenWavelengthsAMissingMwlOrHeadingIsShownAndTheDataStillRead) {
  Runs(1, 2, 1, 2, 2);
  std::string text = MinimumFileText({.groups = 1, .lo = 1, .hi = 2, .wavelengths = 2, .mwl = true});
  // Only the second wavelength's line matches this text. Both replacements keep the length, so the
  // columns do not move and only the words are wrong.
  const size_t second = text.find("MWL    2/");
  text.replace(second, 3, "XYZ");
  text.replace(text.find("Radius", second), 6, "Radiux");
  Write(1, text);
  ASSERT_EQ(MINIMUMFILE_READ(1).status, kMinimumFileRead);
  ASSERT_EQ(boxes_.size(), 2u);
  EXPECT_EQ(boxes_[0].substr(0, 41), "Error 4 reading minimum file:       #   X");
  EXPECT_EQ(boxes_[1].substr(0, 39), "Error 6 reading minimum file:       #  ");
  EXPECT_EQ(SCANDATA::OBS(2, 2, 1, 1), Calc(2, 2, 1));
}

TEST_F(MinimumFileRead, EquilibriumNoiseHasTheControlFilesDeviationAndVelocityNoiseRootTwoOfIt) {
  for (const bool equilibrium : {true, false}) {
    SCOPED_TRACE(equilibrium ? "equilibrium" : "velocity");
    // Each pass sizes a different array for a different number of groups, so what the previous
    // pass allocated is released first.
    SCANDATA::SCANARRAYSFREE();
    FITINFO::EQUILIBRIUMFIT = equilibrium ? 1 : 0;
    FITINFO::MONTECARLOSTDDEV = 0.01;
    Runs(1, 4, 1, 2000, 1, 2000);
    const int32_t groups = equilibrium ? 4 : 2;
    Write(1, MinimumFileText({.groups = groups, .lo = 1, .hi = 2000}));
    ASSERT_EQ(MINIMUMFILE_READ(1).status, kMinimumFileRead);
    double sum = 0.0, sum2 = 0.0;
    const int count = 2000 * groups;
    for (int32_t s = 1; s <= groups; ++s)
      for (int32_t k = 1; k <= 2000; ++k) {
        // The calculated values stay below 10000 in steps of 0.25, so six digits hold them exactly
        // and the difference is the noise alone.
        const double e = Values()(k, 1, s, 1) - Calc(k, 1, s);
        sum += e;
        sum2 += e * e;
      }
    const double mean = sum / count;
    const double sd = std::sqrt(sum2 / count - mean * mean);
    // A velocity value is the difference of two scans with independent noise, so the variances
    // add: 0.01 per scan gives 0.01 * sqrt(2), about 0.0141.
    const double expected = equilibrium ? 0.01 : 0.01 * std::sqrt(2.0);
    // Four standard errors of the mean: for 8000 equilibrium values this is 4 * 0.01 / sqrt(8000),
    // about 0.00045.
    EXPECT_NEAR(mean, 0.0, 4 * expected / std::sqrt(count));
    EXPECT_NEAR(sd / expected, 1.0, 0.05);  // 4000-8000 draws: a few per cent
  }
}

TEST_F(MinimumFileRead, TwoFitsOfASeriesGetDifferentNoise) {
  FITINFO::MONTECARLOSTDDEV = 1.0;
  Runs(1, 2, 1, 5);
  Write(1, MinimumFileText({.groups = 1, .lo = 1, .hi = 5}));
  ASSERT_EQ(MINIMUMFILE_READ(1).status, kMinimumFileRead);
  // Copied before the second read overwrites the array. The generator is not seeded again in
  // between, so the second fit draws further along the same sequence.
  const double first = SCANDATA::OBS(3, 1, 1, 1);
  ASSERT_EQ(MINIMUMFILE_READ(2).status, kMinimumFileRead);
  EXPECT_NE(SCANDATA::OBS(3, 1, 1, 1), first);
}

TEST_F(MinimumFileRead, AFileThatCannotServeTheRunStopsTheSeriesNamingRunAndFile) {
  struct Case {
    const char* what;
    std::function<std::string(std::string)> spoil;  // of run 2's good file
    int32_t status;
  };
  const std::string good = MinimumFileText({.groups = 1, .lo = 1, .hi = 4});
  // Where the data line of point k starts, and that line's text.
  const auto at = [](const std::string& t, int32_t k) { return t.find("\n" + FortranWrite("(3X,I5)", k)) + 1; };
  // Each case damages one thing in the good file. In the unreadable value, offset 38 is past the
  // index (8), radius (10) and observed (15) fields and hits the decimal point of the calculated
  // 1.10100E+03. Listing point 3 twice also leaves point 4 without a line.
  const std::vector<Case> cases = {
      {"missing", nullptr, kMinimumFileMissing},
      {"no heading", [](std::string t) { return t.substr(0, t.find("      #")); }, kMinimumFileShort},
      {"ends inside the data", [&](std::string t) { return t.substr(0, at(t, 4)); }, kMinimumFileShort},
      {"point outside the run", [&](std::string t) { return t.replace(at(t, 4), 8, "       9"); }, kMinimumFileBadLine},
      {"no point index", [&](std::string t) { return t.replace(at(t, 4), 8, "       x"); }, kMinimumFileBadLine},
      {"a point listed twice", [&](std::string t) { return t.replace(at(t, 4), 8, "       3"); }, kMinimumFileBadLine},
      {"unreadable value", [&](std::string t) { return t.replace(at(t, 4) + 38, 1, "x"); }, kMinimumFileBadLine},
      {"line too long", [&](std::string t) { return t.insert(at(t, 2) + 8, std::string(20000, ' ')); },
       kMinimumFileBadLine},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SCANDATA::SCANARRAYSFREE();
    Runs(3, 2, 1, 4);
    // Removes the file of the previous case, so that a case without a spoil function really has no
    // file for run 2.
    std::filesystem::remove(MINFILENAME(2));
    Write(1, good);
    if (c.spoil) Write(2, c.spoil(good));
    Write(3, good);
    const MinimumFileReadResult result = MINIMUMFILE_READ(1);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.run, 2);
    EXPECT_EQ(result.path, MINFILENAME(2));
    EXPECT_NE(result.message.find("run 2"), std::string::npos);
    EXPECT_NE(result.message.find(MINFILENAME(2)), std::string::npos);
    EXPECT_EQ(SCANDATA::OBS(2, 1, 1, 1), Calc(2, 1, 1));  // run 1 read
    // The pre-fill covers the runs before any file is read, so a run that was not reached shows
    // -1e50 and not leftover data.
    EXPECT_EQ(SCANDATA::OBS(2, 1, 1, 3), -1e50);          // run 3 never reached
  }
}

TEST_F(MinimumFileRead, BriefFilesAndFilesOfSomePairsOnlyCannotServeAReplicate) {
  Runs(1, 4, 1, 3);  // two pairs
  // One group on each line, while the run has two pairs to fill.
  Write(1, MinimumFileText({.groups = 1, .lo = 1, .hi = 3}));
  EXPECT_EQ(MINIMUMFILE_READ(1).status, kMinimumFileIncomplete);
  std::string brief = MinimumFileText({.groups = 2, .lo = 1, .hi = 3});
  // Keeps the header and replaces everything from the heading on. The notice begins with the same
  // blanks and # as a real heading, so those alone cannot show that data follows.
  brief = brief.substr(0, brief.find("      #")) +
          "      #   Observed, calculated and residuals have been omitted because \"Brief min files\" option was "
          "selected\n\nBest-fit values (same as above, but with names rather than codes)\n";
  Write(1, brief);
  EXPECT_EQ(MINIMUMFILE_READ(1).status, kMinimumFileIncomplete);
}

TEST_F(MinimumFileRead, LinesOfManyPairsAreNotTooLong) {
  // Each line is 8 + 300 * 55 = 16508 characters.
  Runs(1, 600, 1, 2, 1, 2);  // 300 pairs: data lines of 16,508 characters
  Write(1, MinimumFileText({.groups = 300, .lo = 1, .hi = 2}));
  ASSERT_EQ(MINIMUMFILE_READ(1).status, kMinimumFileRead);
  // At this size the sixth digit is the unit, so the written value is off by 0.5 and needs the
  // tolerance of 1.
  EXPECT_NEAR(SCANDATA::OBS(2, 1, 300, 1), Calc(2, 1, 300), 1.0);  // six digits of 300100.5
}

TEST_F(MinimumFileRead, RangesOutsideTheSizedArraysAreRefusedBeforeAnyLineIsStored) {
  // The fitted range ends at point 25, past the default of 20 points that Runs allocates, so
  // storing the lines would write outside the array.
  Runs(1, 2, 1, 25);  // arrays of 20 points
  Write(1, MinimumFileText({.groups = 1, .lo = 1, .hi = 25}));
  EXPECT_EQ(MINIMUMFILE_READ(1).status, kMinimumFileOutsideRun);
  EXPECT_EQ(SCANDATA::OBS(1, 1, 1, 1), -1e50);
}

TEST_F(MinimumFileRead, ListingOfDebugOutputElevenShowsTheNoisyCurves) {
  CLAVERIEINFO::DEBUGOUTPUTENABLED(11) = 1;
  UNITTABLE::DEBUGOUTPUTUNIT(11) = 31;
  // The unit has to be open before the read writes to it, and is closed before the file is read
  // back so that the whole listing is on disk.
  ASSERT_EQ(UNITTABLE::UNIT_OPEN(31, (dir_ / "listing.txt").string(), "listing"), 0);
  FITINFO::MONTECARLOSTDDEV = 0.5;
  Runs(1, 2, 1, 3);
  ASSERT_EQ(SCANDATA::WAVELENGTHS.allocate(1, 1), 0);
  // Wavelengths are held in tenths: 2805 is listed as 280.5.
  SCANDATA::WAVELENGTHS(1, 1) = 2805;
  Write(1, MinimumFileText({.groups = 1, .lo = 1, .hi = 3}));
  EXPECT_EQ(MINIMUMFILE_READ(7).status, kMinimumFileRead);
  UNITTABLE::UNIT_CLOSE(31);
  CLAVERIEINFO::DEBUGOUTPUTENABLED(11) = 0;
  std::ifstream in(dir_ / "listing.txt");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // Two heading lines, the column title and one line for each of the three points. The noise
  // deviation in the first is 0.5 * sqrt(2), because the run is a velocity run.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0],
            "Difference curves for fit 7 run 1 Wavelength 280.5     Monte Carlo std dev=0.5  Noise std dev=0.7071067811865476");
  EXPECT_EQ(lines[1].substr(0, 22), "Scan pair 1     Noise=");
  EXPECT_EQ(lines[2], "      delta-c+noise");
  EXPECT_EQ(lines[5], FortranWrite("(I4,2X,ES13.6)", 3, SCANDATA::OBS(3, 1, 1, 1)));
}

}  // namespace
}  // namespace FITDATA
