// The preprocessor without a window, on a worker thread: scan-file sets and
// cell data files opened, typed, stored and read back; its questions, its
// safe refusals and its profile keys.
#include "screens/preprocessor/preprocessor_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <thread>

#include "files/cell_data_file_reader.h"
#include "platform/app_profile.h"
#include "tests/support/file_text.h"
#include "tests/support/files/cell_data_file_test_runs.h"
#include "tests/support/files/instrument_scans.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/temp_dir.h"

namespace brunvel {
namespace {

using testing::ScopedCorePrompt;
using testing::ScriptedAnswerer;
using testing::TempDir;

// A classic absorbance scan: exponents of 2 to 4 digits, the second point
// marked deleted by -1 in column 3.
void WriteClassicScan(const std::filesystem::path& path, int speed, int seconds, int points,
                      const std::string& wavelength = "280") {
  std::vector<std::string> lines = {"BSA in PBS",
                                    "R 2 20.0 " + std::to_string(speed) + " " + std::to_string(seconds) +
                                        " 1.0E+08 " + wavelength + " 1"};
  for (int i = 0; i < points; ++i) {
    // A scan of 40 points runs from 6.00 to 6.39, which the plot range of the stored run is later
    // checked against.
    const double radius = 6.0 + 0.01 * i;
    // All three spellings mean the same value, so every signal is 0.5 whichever exponent width the
    // line has. A wrong reading of the longer forms shows up as a different signal.
    const char* exponent = i % 3 == 0 ? "E-01" : i % 3 == 1 ? "E-001" : "E-0001";
    lines.push_back(std::to_string(radius) + " 5.0" + exponent + (i == 1 ? " -1" : " 1.0E-02"));
  }
  testing::FileLinesWrite(path, lines);
}

template <typename F>
void OnWorker(F&& work) {
  // The thread is joined before the call returns, so the work can capture the test's locals by
  // reference and nothing runs at the same time as the test body. An ASSERT that fails inside the
  // work ends only that lambda; the test goes on after it.
  std::thread worker(std::forward<F>(work));
  worker.join();
}

// Each test gets its own folder, profile and scripted answers. The members are declared in the
// order they depend on one another: the profile file lies in the folder, and the prompt refers to
// the answerer, so neither pair may be swapped.
class PreprocessorEngineTest : public ::testing::Test {
 protected:
  PreprocessorEngineTest() : profile_((dir_ / "Brunvel.ini").string()) {}

  // Four scans of scan numbers 1-4; scan 3 has only 5 points.
  CFileInfo ClassicSet() {
    // The third file gets 5 points and the others 40. That short scan makes the engine ask whether
    // to mark it unusable, so a test that reads this set has to reckon with that question among
    // its messages.
    for (int n = 1; n <= 4; ++n)
      WriteClassicScan(dir_ / ("0000" + std::to_string(n) + ".RA1"), 40000, 600 * n, n == 3 ? 5 : 40);
    CFileInfo set;
    set.DirAndNameSet(dir_.path().string(), "00001.RA1");
    set.TypeSet(kSourceCentNormal);
    set.ScanRangeSet(1, 4);
    return set;
  }

  TempDir dir_;
  AppProfile profile_;
  ScriptedAnswerer answerer_;
  ScopedCorePrompt prompt_{answerer_};
};

TEST_F(PreprocessorEngineTest, ClassicSetIsOpenedTypedStoredAndReadBackOnAWorker) {
  const CFileInfo set = ClassicSet();
  const std::string stored = (dir_ / "stored.abr").string();
  // The answer has to be queued before the worker starts, because the question is raised while the
  // set is being read.
  answerer_.nextMessageAnswer(PromptAnswer::Yes);  // mark the 5-point scan unusable
  OnWorker([&] {
    PreprocessorEngine engine(PreprocessorSettings{}, &profile_);
    // The last argument is the centrifuge number; it is remembered in the profile, where the end
    // of this test expects the 3 again.
    ASSERT_EQ(engine.CentDataSelect(&set, "00001-00004", 3), 0);
    EXPECT_FALSE(engine.runTypeChosen);
    EXPECT_EQ(engine.CurrentRun()->ScanRangeText(), "cent scan files CentNormal scans 1 - 4");
    std::string path = stored;
    // True means that the caller may go on, which includes the case of nothing to store. False, as
    // two lines further down, means that the changes are still unsaved and the caller must stop.
    EXPECT_TRUE(engine.ChangesStoreAsk(""));  // nothing changed: nothing to store
    engine.description = "BSA in PBS, cell 2";
    EXPECT_FALSE(engine.ChangesStoreAsk(""));  // no run type yet: refused
    // Choosing a type, even with false for velocity, is what lifts the refusal above. The store
    // that follows depends on it.
    engine.RunTypeSet(false);
    EXPECT_TRUE(engine.RunFileStore(path, false, false));
  });
  ASSERT_GE(answerer_.messages().size(), 2u);
  EXPECT_EQ(answerer_.messages()[0].text,
            "Scan 3 in this set has only 5 points\n\nDo you want to mark it as unusable in the output run file?");
  EXPECT_EQ(answerer_.messages()[1].text, "You must choose the type of run (sedimentation velocity/equilibrium)");

  const std::unique_ptr<CellScanData2> run = testruns::StoredRunLoad(stored);
  ASSERT_NE(run, nullptr);
  ASSERT_EQ(run->ScanCount(), 4);
  EXPECT_EQ(run->WavelengthCount(), 1);
  EXPECT_EQ(run->PointCount(0, 0), 40);
  EXPECT_EQ(run->PointCount(2, 0), 5);  // each scan keeps its own count
  // The set holds indexes counted from 0, so scan number 3 appears as 2. The scan stays in the
  // file with its points; it is marked, not removed.
  EXPECT_TRUE(run->cellInfo.badScanSet.contains(2));
  EXPECT_EQ(run->cellInfo.badScanSet.size(), 1u);
  std::vector<ScanMark> marks;
  // The single mark comes from the -1 in the third column of the second point, so a deletion made
  // in the scan file survives both the read and the store.
  EXPECT_EQ(run->BadPointsGet(0, marks), 1);
  EXPECT_EQ(std::string(run->title.descr), "BSA in PBS, cell 2");
  EXPECT_EQ(run->ScanNumber(3), 4);
  // The plot ranges of a stored run are those of its plotted scans.
  EXPECT_FLOAT_EQ(run->cellInfo.plotScaleXmin, 6.0f);
  // The last of 40 points lies at 6.0 + 39 * 0.01 = 6.39. The upper signal limit is 0.5 because
  // that is the signal at every point.
  EXPECT_NEAR(run->cellInfo.plotScaleXmax, 6.39f, 1e-5);
  EXPECT_FLOAT_EQ(run->cellInfo.plotScaleYmax, 0.5f);
  EXPECT_EQ(run->cellInfo.flags & kCellEquilibrium, 0);
  EXPECT_EQ(std::string(run->title.centrifugeRunDate, 8).size(), 8u);

  // The default "x" differs from the expected empty text, so the check shows that the key was
  // written as empty and not just absent. Opening scan files clears the remembered cell data file
  // this way.
  EXPECT_EQ(profile_.ProfileStringGet("Preprocessor", "CellData", "x"), "");
  EXPECT_EQ(profile_.ProfileIntGet("Preprocessor", "Centrifuge", 0), 3);
  EXPECT_EQ(profile_.ProfileStringGet("Preprocessor", "centDataBrowseDir", ""), dir_.path().string());
}

TEST_F(PreprocessorEngineTest, StoredFileReadBackAndStoredAgainNeedsNoDialogAndReadsBackEqual) {
  const CFileInfo set = ClassicSet();
  const std::string stored = (dir_ / "first.abr").string();
  OnWorker([&] {
    PreprocessorEngine engine(PreprocessorSettings{}, &profile_);
    ASSERT_EQ(engine.CentDataSelect(&set, "00001-00004", 0), 0);
    // Stored as equilibrium here, so that the flag checked at the end can only have come through
    // the file: the second engine never sets a run type itself.
    engine.RunTypeSet(true);
    std::string path = stored;
    ASSERT_TRUE(engine.RunFileStore(path, false, false));
  });
  // Declared outside the lambda because the worker fills it in and the test compares it after the
  // join.
  size_t asked = 0;
  CFileInfo file;
  file.DirAndNameSet(dir_.path().string(), "first.abr");
  file.TypeSet(kSourceRun);
  OnWorker([&] {
    PreprocessorEngine engine(PreprocessorSettings{}, &profile_);
    // A scan-file set open before: the file read replaces it.
    ASSERT_EQ(engine.CentDataSelect(&set, "00001-00004", 0), 0);
    // Counted after the scan-file set is open, since its short scan raises a question of its own.
    // From here on no further message may appear.
    asked = answerer_.messages().size();
    ASSERT_EQ(engine.CellDataRead(&file, "first.abr"), 0);
    // The type comes with the stored file, so the user need not choose again and the store below
    // is not refused for want of it.
    EXPECT_TRUE(engine.runTypeChosen);
    EXPECT_EQ(engine.CurrentRun()->sourceKind, kSourceRun);
    engine.description = "changed";
    EXPECT_TRUE(engine.ChangesStoreAsk(""));  // stored back to its own path without a question
  });
  EXPECT_EQ(answerer_.messages().size(), asked);
  EXPECT_EQ(profile_.ProfileStringGet("Preprocessor", "CellData", ""), (dir_ / "first.abr").string());
  // A cell data file belongs to no centrifuge, which the profile records as -1. The two kinds of
  // source replace each other: opening scan files empties the file key, opening a file resets this
  // one.
  EXPECT_EQ(profile_.ProfileIntGet("Preprocessor", "Centrifuge", 0), -1);
  EXPECT_EQ(profile_.ProfileStringGet("Preprocessor", "cellDataBrowseDir", ""), dir_.path().string());

  const std::unique_ptr<CellScanData2> again = testruns::StoredRunLoad(stored);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(std::string(again->title.descr), "changed");
  EXPECT_NE(again->cellInfo.flags & kCellEquilibrium, 0);
  ASSERT_EQ(again->ScanCount(), 4);
  for (int s = 0; s < 4; ++s) {
    ASSERT_EQ(again->PointCount(s, 0), s == 2 ? 5 : 40);
    float r = 0, y = 0, d = 0;
    // Point 4 is the last one of the short scan, so the same index is valid in all four scans. Its
    // line had the three-digit exponent, because 4 % 3 is 1.
    again->PointGet(s, 0, 4, r, y, d);
    EXPECT_FLOAT_EQ(y, 5.0e-1f);
  }
}

// Each scan reads 260 nm first and 280 nm 30 s later; every file's line 2
// gives its own time and omega-squared-t.
TEST_F(PreprocessorEngineTest, RunIdSetWithTwoWavelengthsPerScanIsStoredMultiWavelength) {
  const double omega = 40000.0 * 2.0 * 3.14159265358979323846 / 60.0;
  // The 280 nm reading trails the 260 nm one by 30 s: the second scan is read at 1200 s and 1230
  // s. Writing the files and checking the times both use this function, so they cannot drift
  // apart.
  const auto seconds = [](int scan, int w) { return 600 * scan + (w == 280 ? 30 : 0); };
  for (int scan = 1; scan <= 3; ++scan) {
    for (int w : {260, 280}) {
      const std::string name = "RunID493-s0001-c2-s000" + std::to_string(scan) + "-w" + std::to_string(w) +
                               "-r_-n1.ra2";
      char w2t[32];
      // At 600 s this is about 1.05E+10. Seven decimals are enough for the later division by omega
      // squared to give the seconds back within 0.01.
      std::snprintf(w2t, sizeof w2t, "%.7E", omega * omega * seconds(scan, w));
      std::vector<std::string> lines = {"RunID run", "R 2 20.0 40000 " + std::to_string(seconds(scan, w)) + " " +
                                                         w2t + " " + std::to_string(w) + " 1"};
      for (int i = 0; i < 30; ++i) lines.push_back(std::to_string(6.0 + 0.01 * i) + " 0.5 0.01");
      testing::FileLinesWrite(dir_ / name, lines);
    }
  }
  // Only the 260 nm file of scan 1 is named. The other five files have to be found by the engine
  // from the scan and wavelength parts of the name.
  CFileInfo set;
  set.DirAndNameSet(dir_.path().string(), "RunID493-s0001-c2-s0001-w260-r_-n1.ra2");
  set.TypeSet(kSourceCentNormal);
  const std::string stored = (dir_ / "runid.abr").string();
  OnWorker([&] {
    PreprocessorEngine engine(PreprocessorSettings{}, &profile_);
    ASSERT_EQ(engine.CentDataSelect(&set, "RunID493", 1), 0);
    engine.RunTypeSet(false);
    std::string path = stored;
    ASSERT_TRUE(engine.RunFileStore(path, false, false));
  });
  const std::unique_ptr<CellScanData2> run = testruns::StoredRunLoad(stored);
  ASSERT_NE(run, nullptr);
  EXPECT_EQ(run->ScanCount(), 3);
  EXPECT_TRUE(run->IsMultiWavelength());
  EXPECT_EQ(run->WavelengthCount(), 2);
  EXPECT_EQ(run->ScanWavelengthCount(1), 2);
  EXPECT_EQ(run->PointCount(2, 1), 30);
  // Each scan keeps the time of its first wavelength; the second is read 30 s
  // after it, in every scan.
  for (int s = 0; s < 3; ++s) {
    SCOPED_TRACE("scan " + std::to_string(s + 1));
    // Dividing by omega squared turns the stored integral back into seconds, as the speed is
    // constant. It must give 600, 1200 and 1800, the times of the first wavelength.
    EXPECT_NEAR(run->scans[static_cast<size_t>(s)].params.w2t / (omega * omega), seconds(s + 1, 260), 0.01);
    EXPECT_NEAR(run->ScanTimeAtColumn(s, 0), seconds(s + 1, 260), 0.01);
    // If both columns shared the scan's own time, this check would be off by 30 s. The delay has
    // to be kept for all three scans, not just the first.
    EXPECT_NEAR(run->ScanTimeAtColumn(s, 1), seconds(s + 1, 280), 0.01);
  }
}

TEST_F(PreprocessorEngineTest, TestReadPutsTheSecondRunInSlotOneAndLeavesTheShownRunAlone) {
  const CFileInfo set = ClassicSet();
  OnWorker([&] {
    PreprocessorEngine engine(PreprocessorSettings{}, &profile_);
    ASSERT_EQ(engine.CentDataSelect(&set, "00001-00004", 0), 0);
    engine.RunTypeSet(false);
    std::string path = (dir_ / "second.abr").string();
    ASSERT_TRUE(engine.RunFileStore(path, false, false));
  });
  CFileInfo file;
  file.DirAndNameSet(dir_.path().string(), "second.abr");
  file.TypeSet(kSourceRun);
  OnWorker([&] {
    PreprocessorEngine engine(PreprocessorSettings{}, &profile_);
    ASSERT_EQ(engine.CentDataSelect(&set, "00001-00004", 0), 0);
    // The address is kept so that the test can tell the same run from an equal copy; a reload of
    // the first run would pass a comparison of contents.
    CellScanData2* shown = engine.CurrentRun();
    engine.description = "mine";
    engine.changes |= kChangeMeniscus;
    const std::string setName = engine.currentSet.baseName;
    // The flag holds for one read and is cleared by it, as the check after the read shows. A later
    // ordinary read would therefore replace the shown run again.
    engine.testRead = true;
    // The unsaved change makes the engine ask before reading. No means going on without storing,
    // and the change must still be flagged afterwards, because the run it belongs to is still
    // there.
    answerer_.nextMessageAnswer(PromptAnswer::No);  // the unsaved meniscus is not stored now
    ASSERT_EQ(engine.CellDataRead(&file, "second.abr"), 0);
    EXPECT_FALSE(engine.testRead);
    ASSERT_NE(engine.SlotRun(1), nullptr);
    EXPECT_EQ(engine.SlotRun(1)->ScanCount(), 4);
    EXPECT_EQ(engine.CurrentRun(), shown);
    EXPECT_EQ(engine.description, "mine");
    EXPECT_NE(engine.changes & kChangeMeniscus, 0u);
    EXPECT_EQ(engine.currentSet.baseName, setName);
  });
}

TEST_F(PreprocessorEngineTest, CancelBeforeNewDataAndAFailedReadKeepRunSetAndProfile) {
  const CFileInfo set = ClassicSet();
  PreprocessorEngine engine(PreprocessorSettings{}, &profile_);
  ASSERT_EQ(engine.CentDataSelect(&set, "00001-00004", 2), 0);
  engine.RunTypeSet(false);
  engine.changes |= kChangeMeniscus;
  const CellScanData2* before = engine.CurrentRun();

  answerer_.nextMessageAnswer(PromptAnswer::Cancel);
  CFileInfo other = set;
  // Centrifuge 5 is passed here and 6 with the missing files, while the first read used 2. The
  // profile check after the cancel shows that a number is not remembered before its data are in.
  EXPECT_EQ(engine.CentDataSelect(&other, "00001-00004", 5), -1);
  EXPECT_EQ(engine.CurrentRun(), before);
  // Compared for equality and not just for the one bit, so a flag added by the cancelled read
  // would fail the test. The cast matches the unsigned type of the field.
  EXPECT_EQ(engine.changes, static_cast<uint32_t>(kChangeMeniscus));
  EXPECT_EQ(profile_.ProfileIntGet("Preprocessor", "Centrifuge", 0), 2);
  const std::string question = answerer_.messages().back().text;
  EXPECT_EQ(question,
            "Meniscus was changed.\n\nDo you want to write out the data you just processed before reading in new data?");

  // A set whose files are missing: the message, and the old run stays.
  CFileInfo missing = set;
  // The folder holds scans 1 to 4, so not one file of this range exists. The error is told only
  // after the question about unsaved work was answered, which is why a No is queued first.
  missing.ScanRangeSet(7, 9);
  answerer_.nextMessageAnswer(PromptAnswer::No);
  EXPECT_EQ(engine.CentDataSelect(&missing, "00007-00009", 6), kScanFileNotFound);
  EXPECT_EQ(engine.CurrentRun(), before);
  EXPECT_EQ(engine.currentSet.firstScan, 1);
  EXPECT_NE(answerer_.messages().back().text.find("Scan file 00007.RA1 is missing."), std::string::npos);

  // An empty choice changes nothing and asks nothing.
  const size_t asked = answerer_.messages().size();
  // A null set stands for a list with nothing to choose. It has to be turned away before the
  // question about unsaved changes, although the meniscus is still flagged as changed at this
  // point.
  EXPECT_EQ(engine.CentDataSelect(nullptr, "(no files found)", 0), -1);
  EXPECT_EQ(engine.CellDataRead(nullptr, "(no files found)"), -1);
  EXPECT_EQ(engine.CurrentRun(), before);
  EXPECT_EQ(answerer_.messages().size(), asked);
}

// Scan files as the instrument writes them, one with a radius that is no
// number (the reader keeps the points before it), one with signals that are
// infinite or no number: the set loads with all three scans and every good
// point, and each file's trouble is told in one box for the folder, naming
// its file and lines.
TEST_F(PreprocessorEngineTest, ABadRadiusOrValueLosesOnlyItsLineAndIsToldInOneBoxForTheFolder) {
  testing::InstrumentAbsorbanceRun velocity;
  velocity.times = {1200, 1600, 2000};
  velocity.absorbance = testing::MovingBoundary{};
  const std::vector<std::filesystem::path> scans = testing::InstrumentAbsorbanceScansWrite(dir_.path(), velocity);
  const auto lineReplace = [](const std::filesystem::path& scan, int point, const std::string& text) {
    std::string bytes = testing::FileText(scan);
    size_t at = 0;
    for (int skipped = 0; skipped < point + 1; ++skipped) at = bytes.find('\n', at) + 1;
    bytes.replace(at, bytes.find('\r', at) - at, text);
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the next helper reads it.
    std::ofstream(scan, std::ios::binary | std::ios::trunc) << bytes;
  };
  const std::string first = testing::FileText(scans[0]);
  // Two of the line ends belong to the header lines; the rest are points. This relies on the last
  // point line having its own line end.
  const size_t points = static_cast<size_t>(std::count(first.begin(), first.end(), '\n') - 2);
  ASSERT_GT(points, 400u);
  // Point 300 loses its radius, and with it the scan loses everything from there on: 299 points
  // are left, as checked further down.
  lineReplace(scans[1], 300, "nan 0.5000 0.0000");
  // Each keeps the radius of the line it replaces: the radii still rise.
  const auto radiusOf = [](const std::filesystem::path& scan, int point) {
    const std::string bytes = testing::FileText(scan);
    size_t at = 0;
    for (int skipped = 0; skipped < point + 1; ++skipped) at = bytes.find('\n', at) + 1;
    const size_t start = bytes.find_first_not_of(' ', at);
    return bytes.substr(start, bytes.find(' ', start) - start);
  };
  lineReplace(scans[2], 100, radiusOf(scans[2], 100) + " inf 0.0000");
  lineReplace(scans[2], 101, radiusOf(scans[2], 101) + " -1.0E+999 0.0000");
  lineReplace(scans[2], 102, radiusOf(scans[2], 102) + " nan 0.0000");
  CFileInfo set;
  set.DirAndNameSet(dir_.path().string(), scans[0].filename().string());
  set.TypeSet(kSourceCentNormal);
  set.ScanRangeSet(1, 3);

  PreprocessorEngine engine(PreprocessorSettings{}, &profile_);
  ASSERT_EQ(engine.CentDataSelect(&set, "00001-00003", 0), 0);
  ASSERT_EQ(answerer_.messages().size(), 1u);
  const std::string box = answerer_.messages()[0].text;
  EXPECT_EQ(box.rfind("Reading the scan files in " + dir_.path().string() +
                          ":\nwhat could not be read was skipped; every good point of the files is loaded.\n\n"
                          "Bad radius nan seen in file " + scans[1].filename().string() + " at line 302:",
                      0),
            0u)
      << box;
  // The second file's part is cut out from its own first words to the end, so the comparison also
  // proves that nothing follows it in the box. Stepping one past the found position drops the line
  // break.
  EXPECT_EQ(box.substr(box.find("\nSome values in file ") + 1),
            "Some values in file " + scans[2].filename().string() +
                " are not numbers a scan can hold.\nNot read, as their signal or radius is not a number: line 104."
                "\nStored at the bound -1000000 or 1000000, as their signal is infinite: lines 102, 103.");
  const CellScanData2& run = *engine.CurrentRun();
  ASSERT_EQ(run.ScanCount(), 3);
  EXPECT_EQ(run.PointCount(0, 0), static_cast<int>(points));
  EXPECT_EQ(run.PointCount(1, 0), 299);  // the points before the bad radius
  // One point fewer than the file has: the value that is no number is dropped, the two infinite
  // ones are kept at the bounds. The ASSERT guards the indexing below.
  ASSERT_EQ(run.PointCount(2, 0), static_cast<int>(points) - 1);
  const std::vector<ScanPoint>& third = run.scans[2].columns[0].points;
  // Index 99 is point 100, counted from 1. Both infinities sit before the dropped point, so their
  // places have not moved.
  EXPECT_EQ(third[99].signal, 1.0e6f);
  EXPECT_EQ(third[100].signal, -1.0e6f);
  for (const ScanPoint& point : third) EXPECT_TRUE(std::isfinite(point.signal));
}

// Files picked one by one from a folder where some are no scans (plain text,
// a broken parameter line, a picture, a scan at 0 rpm, empty files, a line 2
// or radii no instrument writes) and one is cut short: every file left out is
// named with its reason (the empty ones together), the good files make the
// run and give it their description, wavelength and optics; a pick that
// holds no scan at all loads nothing, says so, and keeps the run and
// description already there.
TEST_F(PreprocessorEngineTest, FilesThatAreNoScansAreNamedAndLeftOutWhileTheGoodOnesLoad) {
  // A folder of its own, because the classic set read first in each case writes 00001.RA1 to
  // 00004.RA1 in the parent folder and would overwrite the good files.
  const std::filesystem::path folder = dir_ / "damaged";
  std::filesystem::create_directories(folder);
  testing::InstrumentAbsorbanceRun velocity;
  velocity.description = "Lysozyme velocity cell 1";
  velocity.rpm = 40000;
  velocity.times = {1200, 1440, 1680, 1920};
  velocity.absorbance = testing::MovingBoundary{};
  const std::vector<std::filesystem::path> good = testing::InstrumentAbsorbanceScansWrite(folder, velocity);
  const std::string full = testing::FileText(good[1]);
  // Cutting at half the length leaves a broken last line but well over 100 whole ones. The file
  // counts as a good scan with fewer points, not as one to leave out.
  std::filesystem::resize_file(good[1], full.size() / 2 + 7);  // ends inside a point line
  const auto write = [&](const char* name, const std::string& bytes) {
    std::ofstream(folder / name, std::ios::binary) << bytes;
  };
  write("00005.RA1", "this is not a scan file\nhello world\n1 2 3\n");
  write("00006.RA1", "Lysozyme velocity cell 1\nR 1 20.0 abc xyz 1.0E+10 280 1\n   5.9000    1.0E-03    8.0E-03\n");
  // The length 22 is given because the bytes contain zeros: built from the bare literal, the
  // string would end at the first of them.
  write("00007.RA1", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x01\0\xff\xd8", 22));
  write("00008.RA1", "Stopped rotor\nR 1 20.0 0 1200 0.0E+00 280 1\n   5.9000    1.0E-03    8.0E-03\n");
  write("00009.RA1", "");
  write("00010.RA1", "");
  // Good scans but for a line-2 value no instrument writes, or radii that do not rise.
  const std::string goodText = testing::FileText(good[0]);
  const size_t line2 = goodText.find('\n') + 1, points = goodText.find('\n', line2) + 1;
  const auto withLine2 = [&](const std::string& parameters) {
    return goodText.substr(0, line2) + parameters + "\r\n" + goodText.substr(points);
  };
  // The speed is too large for a 32-bit integer and the elapsed time below too large even for 64
  // bits. Both must be named and refused, not wrapped round to some plausible number.
  write("00011.RA1", withLine2("R 1 20.0 99999999999 1200 1.0E+10 280 1"));
  write("00012.RA1", withLine2("R 1 20.0 40000 99999999999999999999 1.0E+10 280 1"));
  // 1E308 still fits a double but is far beyond the range of a float, and the message is expected
  // to call it inf. A check made on the text or the double alone would not word it so.
  write("00013.RA1", withLine2("R 1 20.0 40000 1200 1E308 280 1"));
  // Below absolute zero, at about -273 deg C, so it is a number that reads well and still cannot
  // be a temperature.
  write("00014.RA1", withLine2("R 1 -500 40000 1200 1.0E+10 280 1"));
  std::string doubled = goodText.substr(0, points);
  for (size_t at = points; at < goodText.size();) {
    const size_t end = goodText.find('\n', at) + 1;
    doubled += goodText.substr(at, end - at) + goodText.substr(at, end - at);
    at = end;
  }
  write("00015.RA1", doubled);

  // One pick of files and what must come of it. The texts in `told` may stand anywhere in the
  // messages, while `outcome` has to open the folder's box.
  struct Case {
    std::vector<std::string> picked;
    int result;
    int scans;  // loaded; 0: the run before stays
    std::vector<std::string> told;
    std::string outcome;  // what the folder's box says of the run, or nothing when it shows none
  };
  const std::string parameters = "its line 2 does not hold the centrifuge parameters.";
  const std::vector<Case> cases = {
      {{"00001.RA1", "00002.RA1", "00003.RA1", "00004.RA1", "00005.RA1", "00006.RA1", "00007.RA1", "00008.RA1"},
       0,
       4,
       {"Line ", "File 00005.RA1 is not loaded: " + parameters, "File 00006.RA1 is not loaded: " + parameters,
        "File 00007.RA1 is not loaded: " + parameters, "File 00008.RA1 is not loaded: its speed is 0 rpm."},
       "the files named below as not loaded were left out; every good point of the others is loaded."},
      {{"00007.RA1"}, 10, 0, {"File 00007.RA1 is not loaded: " + parameters}, "nothing is loaded."},
      {{"00005.RA1", "00006.RA1"}, 10, 0, {"File 00005.RA1", "File 00006.RA1"}, "nothing is loaded."},
      // Empty files, and files whose line 2 or radii no instrument writes,
      // are each named once; every empty file in one message.
      {{"00001.RA1", "00002.RA1", "00003.RA1", "00004.RA1", "00009.RA1", "00010.RA1", "00011.RA1", "00012.RA1",
        "00013.RA1", "00014.RA1", "00015.RA1"},
       0,
       4,
       {"These 2 scan files are empty, so they are not loaded:\n00009.RA1, 00010.RA1\nTo load them, add at least 2 "
        "header lines",
        "Scan file 00011.RA1 is not read: its line 2 gives a speed of 99999999999 rpm",
        "Scan file 00012.RA1 is not read: its line 2 gives an elapsed time of",
        "Scan file 00013.RA1 is not read: its line 2 gives an omega-squared-t of inf",
        "Scan file 00014.RA1 is not read: its line 2 gives a temperature of -500 deg C",
        "Scan file 00015.RA1 is not read: its radii do not increase (line 4 repeats the radius"},
       "the files named below as not loaded were left out; every good point of the others is loaded."},
      {{"00009.RA1"}, 10, 0, {"Scan file 00009.RA1 is empty, so it is not loaded."}, "nothing is loaded."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picked.back());
    PreprocessorEngine engine(PreprocessorSettings{}, &profile_);
    // A good run is loaded first, so that the picks without a scan have something to leave in
    // place. Its short scan raises a message too, hence `earlier` is taken after this read.
    const CFileInfo classic = ClassicSet();
    ASSERT_EQ(engine.CentDataSelect(&classic, "00001-00004", 0), 0);
    const CellScanData2* before = engine.CurrentRun();
    const size_t earlier = answerer_.messages().size();
    CFileInfo set;
    set.DirAndNameSet(folder.string(), c.picked.front());
    set.TypeSet(kSourceCentNormal);
    // The files are added name by name instead of by a scan range, so exactly these are read and
    // the damaged ones cannot be passed over as missing.
    for (const std::string& name : c.picked) set.NameAdd(name);

    // A pick with some good files counts as success and gives 0 although files were left out; 10
    // is expected where no scan at all could be loaded.
    EXPECT_EQ(engine.CentDataSelect(&set, c.picked.front(), 1), c.result);
    std::string boxes;
    const std::vector<PromptRequest> shown = answerer_.messages();
    // Messages from this read are joined into one text, so a case does not depend on how many
    // boxes the engine splits them into or on their order.
    for (size_t k = earlier; k < shown.size(); ++k) boxes += shown[k].text + "\n---\n";
    for (const std::string& text : c.told) EXPECT_NE(boxes.find(text), std::string::npos) << text << "\n" << boxes;
    if (!c.outcome.empty()) {
      // rfind with position 0 is a test for the beginning of the text, so the outcome must stand
      // in the first box shown and before the reasons for the single files.
      EXPECT_EQ(boxes.rfind("Reading the scan files in " + folder.string() + ":\n" + c.outcome + "\n\n", 0), 0u)
          << boxes;
    }
    const CellScanData2& run = *engine.CurrentRun();
    if (c.scans == 0) {
      EXPECT_EQ(&run, before) << "the run on the screen stays";
      // This is the first line of the classic scans. The description of a refused file, such as
      // "Stopped rotor", must not replace it.
      EXPECT_EQ(engine.description, "BSA in PBS");
      EXPECT_EQ(boxes.find("every good point"), std::string::npos) << boxes;
      continue;
    }
    ASSERT_EQ(run.ScanCount(), c.scans);
    for (int s = 0; s < c.scans; ++s) EXPECT_EQ(run.scans[static_cast<size_t>(s)].params.speedRpm, 40000) << s;
    EXPECT_GT(run.PointCount(1, 0), 100);
    // The second file was cut, so it must have fewer points than the first; together with the
    // check above this shows that it was read as far as it goes.
    EXPECT_LT(run.PointCount(1, 0), run.PointCount(0, 0)) << "the cut-short file keeps its whole lines";
    EXPECT_EQ(engine.description, velocity.description);
    EXPECT_EQ(std::string(run.title.descr), velocity.description);
    EXPECT_EQ(run.WavelengthCount(), 1) << "no wavelength column of a file left out";
    EXPECT_EQ(run.cellInfo.dataType, 'R');
  }
}

TEST_F(PreprocessorEngineTest, MissingCellDataFileIsToldBeforeTheReadAndKeepsTheRun) {
  const CFileInfo set = ClassicSet();
  PreprocessorEngine engine(PreprocessorSettings{}, &profile_);
  ASSERT_EQ(engine.CentDataSelect(&set, "00001-00004", 2), 0);
  const CellScanData2* before = engine.CurrentRun();
  CFileInfo file;
  file.DirAndNameSet(dir_.path().string(), "absent.abr");
  file.TypeSet(kSourceRun);
  EXPECT_EQ(engine.CellDataRead(&file, "absent.abr"), -1);
  EXPECT_EQ(engine.CurrentRun(), before);
  // The message carries the name of the failed file system call. The missing file is thus noticed
  // when its size is asked for, before the reader gets to open it.
  EXPECT_NE(answerer_.messages().back().text.find("file_size"), std::string::npos);
  EXPECT_EQ(profile_.ProfileIntGet("Preprocessor", "Centrifuge", 0), 2);
}

// A file that only bears the name of a cell data file: the reader says it is
// not one, once.
TEST_F(PreprocessorEngineTest, AFileThatIsNoCellDataFileIsToldOnce) {
  // The 18 covers the whole literal, 8 bytes before the words and 10 for " not a run".
  std::ofstream(dir_ / "random.abr", std::ios::binary) << std::string("\x89PNG\r\n\x1a\n not a run", 18);
  PreprocessorEngine engine(PreprocessorSettings{}, &profile_);
  CFileInfo file;
  file.DirAndNameSet(dir_.path().string(), "random.abr");
  file.TypeSet(kSourceRun);
  EXPECT_NE(engine.CellDataRead(&file, "random.abr"), 0);
  ASSERT_EQ(answerer_.messages().size(), 1u);
  EXPECT_EQ(answerer_.messages()[0].text, "Cell data file format not recognized");
  // Nothing was open before, so the failed read must leave no half-built run behind.
  EXPECT_EQ(engine.CurrentRun(), nullptr);
}

// A screen that records what the engine offers and answers Cancel.
class RecordingView : public PreprocessorView {
 public:
  void DescriptionSet(const std::string&) override {}
  void Refresh() override {}
  void ValuesTake() override {}
  void QuestionSound() override { ++sounds; }
  void ProgressShow(const std::string&, int) override {}
  void ProgressStep() override {}
  void ProgressHide() override {}
  // An empty result stands for Cancel. The offered wavelengths and their scan counts are two lists
  // of equal order, so they are kept side by side for the tests to compare.
  std::optional<int> WavelengthChoose(const std::vector<float>& wavelengths, const std::vector<int>& scans,
                                      int) override {
    offered.push_back(wavelengths);
    counts.push_back(scans);
    return std::nullopt;
  }
  // Keeps the suggested beginning of the file name and then cancels, which lets a test see the
  // proposal without a file being written.
  std::optional<CellFileNameChoice> CellFileNameAsk(const std::string& prefix, const std::string&,
                                                    const std::string&, bool) override {
    prefixes.push_back(prefix);
    return std::nullopt;
  }
  bool ExperimentConditionsEdit(ExperimentInfo&) override { return false; }
  void RunShow() override {}
  int sounds = 0;
  std::vector<std::vector<float>> offered;
  std::vector<std::vector<int>> counts;
  std::vector<std::string> prefixes;
};

TEST_F(PreprocessorEngineTest, WavelengthsFurtherApartThanTheToleranceAreOfferedAndCancelKeepsAllScans) {
  // 280 and 283.5 lie 3.5 nm apart and count as one wavelength; 280 and 284.5 lie 4.5 nm apart and
  // bring up the choice once. The second round rewrites the same two files.
  for (const auto& [second, offered] : std::vector<std::pair<std::string, size_t>>{{"283.5", 0}, {"284.5", 1}}) {
    WriteClassicScan(dir_ / "00001.RA1", 40000, 600, 30, "280");
    WriteClassicScan(dir_ / "00002.RA1", 40000, 1200, 30, second);
    CFileInfo set;
    set.DirAndNameSet(dir_.path().string(), "00001.RA1");
    set.TypeSet(kSourceCentNormal);
    set.ScanRangeSet(1, 2);
    RecordingView view;
    // The view is declared before the engine and so outlives it. No profile is given: the engine
    // has to work with a null one, remembering nothing.
    PreprocessorEngine engine(PreprocessorSettings{}, nullptr, &view);
    ASSERT_EQ(engine.CentDataSelect(&set, "00001-00002", 0), 0);
    EXPECT_EQ(view.offered.size(), offered) << second;
    EXPECT_EQ(engine.CurrentRun()->ScanCount(), 2);
    // Storing asks the view for a name; Cancel there stores nothing.
    std::string path;
    EXPECT_FALSE(engine.RunFileStore(path, false, false));
  }
}

TEST_F(PreprocessorEngineTest, TheWavelengthChoiceCountsTheScansOfEverySpeed) {
  // 280 nm at the first speed, 260 nm and 280 nm at the second.
  const std::pair<int, const char*> scans[] = {{20000, "280"}, {20000, "280"}, {40000, "260"}, {40000, "280"}};
  for (int n = 1; n <= 4; ++n)
    WriteClassicScan(dir_ / ("0000" + std::to_string(n) + ".RA1"), scans[n - 1].first, 600 * n, 30,
                     scans[n - 1].second);
  CFileInfo set;
  set.DirAndNameSet(dir_.path().string(), "00001.RA1");
  set.TypeSet(kSourceCentNormal);
  set.ScanRangeSet(1, 4);
  RecordingView view;
  PreprocessorEngine engine(PreprocessorSettings{}, nullptr, &view);
  ASSERT_EQ(engine.CentDataSelect(&set, "00001-00004", 0), 0);
  ASSERT_EQ(engine.SpeedStageCount(), 2);
  ASSERT_EQ(view.offered.size(), 1u);
  // The wavelengths come in the order in which the scans first show them, not sorted, so 280
  // stands before 260.
  EXPECT_EQ(view.offered[0], (std::vector<float>{280.0f, 260.0f}));
  // Scans 1, 2 and 4 are at 280 nm and scan 3 at 260 nm. Counting just the second speed would give
  // one each, and just the first would miss 260 nm altogether.
  EXPECT_EQ(view.counts[0], (std::vector<int>{3, 1}));
}

TEST_F(PreprocessorEngineTest, SpeedsThatComeBackAreOfferedAsOneStage) {
  const int speeds[] = {40000, 40100, 40000};
  for (int n = 1; n <= 3; ++n) WriteClassicScan(dir_ / ("0000" + std::to_string(n) + ".RA1"), speeds[n - 1], 600 * n, 30);
  CFileInfo set;
  set.DirAndNameSet(dir_.path().string(), "00001.RA1");
  set.TypeSet(kSourceCentNormal);
  set.ScanRangeSet(1, 3);
  // Yes accepts the offer to treat the three speeds as one; the question comes while the set is
  // read, so the answer is queued before.
  answerer_.nextMessageAnswer(PromptAnswer::Yes);
  PreprocessorEngine engine(PreprocessorSettings{});
  ASSERT_EQ(engine.CentDataSelect(&set, "00001-00003", 0), 0);
  ASSERT_FALSE(answerer_.messages().empty());
  EXPECT_EQ(answerer_.messages()[0].text.substr(0, 60),
            "Scans are not all the same speed, but are in range 40000 - 4");
  EXPECT_EQ(engine.CurrentRun()->cellInfo.nSpeeds, 1);
  // The nominal speed is the mean of all three scans: (40000 + 40100 + 40000) / 3 = 40033.3, cut
  // to 40033. The middle scan is checked because its own speed of 40100 is furthest from it.
  EXPECT_EQ(engine.CurrentRun()->scans[1].params.speedRpmNominal, 40033);
}

TEST_F(PreprocessorEngineTest, NewNamesStartWithTheRunDateTheDescriptionOrNothing) {
  const CFileInfo set = ClassicSet();
  for (int choice : {0, 1, 2}) {
    PreprocessorSettings settings;
    settings.nameAbrChoice = choice;
    RecordingView view;
    PreprocessorEngine engine(settings, nullptr, &view);
    // Answers the question about the 5-point scan in this round. The answer does not matter for
    // the name; it is there so that the read can go on.
    answerer_.nextMessageAnswer(PromptAnswer::No);
    ASSERT_EQ(engine.CentDataSelect(&set, "00001-00004", 0), 0);
    engine.RunTypeSet(false);
    std::string path;
    // No path is given, so the engine asks the view for a name. The view cancels, the store
    // reports false, and the proposed prefix has been recorded on the way.
    EXPECT_FALSE(engine.RunFileStore(path, false, false));
    ASSERT_EQ(view.prefixes.size(), 1u);
    const std::string prefix = view.prefixes[0];
    if (choice == 0) {
      // Eight digits and nothing else make up the run date. The date itself is not compared, as it
      // depends on when the files were written.
      EXPECT_EQ(prefix.size(), 8u);
      EXPECT_EQ(prefix.find_first_not_of("0123456789"), std::string::npos);
    }
    if (choice == 1) {
      // The description "BSA in PBS" with its blanks taken out.
      EXPECT_EQ(prefix, "BSAinPBS");
    }
    if (choice == 2) {
      EXPECT_EQ(prefix, "");
    }
  }
}

TEST_F(PreprocessorEngineTest, SimulatedSetKeepsItsInformationFileRecord) {
  // The information file written next is not part of the scan range. The engine has to find it by
  // itself in the scans' folder, under the same extension.
  for (int n = 1; n <= 2; ++n) WriteClassicScan(dir_ / ("sim0000" + std::to_string(n) + ".RAS"), 50000, 600 * n, 30);
  testing::FileLinesWrite(
      dir_ / "XLIinfo.RAS",
      {"Brunvel v7.90d", "Claverie Simulated 2000 Output 300", "Simulation using control file C:/runs/bsa.abc",
       "dt adjustment in ClavSim: Fractional conc chg = 1.0D-03, frac tot= 0.5 dt0= 2.0 dt= 0.1",
       "  Initial concentrations (g/l): 0.5 0.25", "Signal noise std dev = 0.005", "Model: 1 2 3 \"Dimer\"",
       "1.0E5 1.0E-3 1.0E-8", "4.4 8.8 0 \"s\"", "6.0E-7 4.0E-7 2 \"D\"", "66000 132000 4 \"M\""});
  CFileInfo set;
  set.DirAndNameSet(dir_.path().string(), "sim00001.RAS");
  set.TypeSet(kSourceCentNormal);
  set.ScanRangeSet(1, 2);
  PreprocessorEngine engine(PreprocessorSettings{});
  ASSERT_EQ(engine.CentDataSelect(&set, "sim", 0), 0);
  engine.RunTypeSet(false);
  std::string path = (dir_ / "sim.abr").string();
  ASSERT_TRUE(engine.RunFileStore(path, false, false));
  const std::unique_ptr<CellScanData2> run = testruns::StoredRunLoad(path);
  ASSERT_NE(run, nullptr);
  const SimInfoRecord& info = run->simInfo;
  EXPECT_NE(run->cellInfo.simInfoLength, 0);
  EXPECT_EQ(info.BrunvelVersion, 100790);
  EXPECT_EQ(info.nRadii, 2000);
  EXPECT_EQ(info.nGrid, 300);
  // The file writes this number as 1.0D-03, the Fortran form with D for the exponent. A plain C
  // conversion would stop at the D and give 1.0.
  EXPECT_DOUBLE_EQ(info.fracConcChg, 1.0e-3);
  EXPECT_DOUBLE_EQ(info.fracTot, 0.5);
  EXPECT_DOUBLE_EQ(info.dtAdj, 0.1);
  EXPECT_DOUBLE_EQ(info.loadConc[0], 0.5);
  EXPECT_DOUBLE_EQ(info.noiseStdDev, 0.005);
  EXPECT_EQ(info.nComp, 1);  // species - reactions when the file gives three counts
  EXPECT_DOUBLE_EQ(info.Keq[0], 1.0e5);
  // The first index is the parameter line and the second the species: row 2 is the line "66000
  // 132000 4", whose second value is 132000. The number after the values goes to PTYPE and the
  // quoted letter to parNames, under the same row index.
  EXPECT_DOUBLE_EQ(info.molPars[2][1], 132000.0);
  EXPECT_EQ(info.PTYPE[1], 2);
  EXPECT_STREQ(info.parNames[2], "M");
  EXPECT_EQ(run->simModelName, "Dimer");
  // The path is taken as the rest of the line after "control file", including the blank in front.
  // Code that uses it has to allow for that blank.
  EXPECT_EQ(run->simControlFilePath, " C:/runs/bsa.abc");
}

// Every file of a simulated interference folder picked at once: the
// simulation's own information file shares the scans' extension, and is read
// as the run's simulation record, never refused as a damaged scan.
TEST_F(PreprocessorEngineTest, TheSimulationInformationFilePickedWithItsScansIsNoDamagedScan) {
  // Two good scans with two columns each, no third one for the error. They are what must be left
  // once the information file has been set apart.
  for (int n = 1; n <= 2; ++n) {
    std::vector<std::string> lines = {"Simulated", "P 1 20.0 50000 " + std::to_string(600 * n) + " 1.0E+08 660 1"};
    for (int i = 0; i < 40; ++i) lines.push_back(std::to_string(6.0 + 0.01 * i) + " " + std::to_string(0.1 * n));
    testing::FileLinesWrite(dir_ / ("0000" + std::to_string(n) + ".IPS"), lines);
  }
  testing::FileLinesWrite(dir_ / "XLIinfo.IPS", {"Brunvel v7.90d", "Claverie Simulated 2000 Output 300"});
  CFileInfo set;
  set.DirAndNameSet(dir_.path().string(), "00001.IPS");
  set.TypeSet(kSourceCentNormal);
  for (const char* name : {"00001.IPS", "00002.IPS", "XLIinfo.IPS"}) set.NameAdd(name);
  PreprocessorEngine engine(PreprocessorSettings{}, &profile_);
  ASSERT_EQ(engine.CentDataSelect(&set, "00001.IPS", 0), 0);
  // The message text is streamed only if the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(answerer_.messages().empty()) << answerer_.messages().front().text;
  EXPECT_EQ(engine.CurrentRun()->ScanCount(), 2);
  EXPECT_EQ(engine.CurrentRun()->simInfo.nRadii, 2000);
}

TEST(PreprocessorTexts, ChangeListEmptyScanQuestionAndPlurals) {
  EXPECT_EQ(ChangeListText(0), "");
  // The lines end with an empty one, since the list is put straight in front of a question. With
  // no changes the text is empty, without that gap.
  EXPECT_EQ(ChangeListText(kChangeDescription | kChangeMeniscus), "Description was changed.\nMeniscus was changed.\n\n");
  EXPECT_EQ(EmptyScanQuestionText(7, 19).substr(0, 32), "Scan 7 in this set has only 19 p");
  EXPECT_NE(EmptyScanQuestionText(7, 19).find("points"), std::string::npos);
  // The line break right after "point" is part of the search, so the plural "points" cannot pass
  // for the singular.
  EXPECT_NE(EmptyScanQuestionText(7, 1).find("only 1 point\n"), std::string::npos);
  EXPECT_NE(EmptyScanQuestionText(7, 0).find("has no data"), std::string::npos);
  // Covers the regular s, the es after x, a word that stays as it is and an irregular one. "Child"
  // becomes "children" in small letters, and an empty noun stays empty.
  const std::vector<std::tuple<std::string, int, std::string>> plurals = {
      {"wavelength", 1, "wavelength"}, {"wavelength", 3, "wavelengths"}, {"box", 2, "boxes"},
      {"species", 2, "species"},       {"Child", 2, "children"},         {"", 2, ""}};
  for (const auto& [noun, count, plural] : plurals) EXPECT_EQ(PluralOf(noun, count), plural) << noun;
}

TEST(PreprocessorPlotScans, PlotInitMaxSpreadsTheFirstPlottedScansOverEachStage) {
  PreprocessorSettings settings;
  settings.plotInitMax = 30;
  PreprocessorEngine engine(settings);
  CellInfo info;
  info.nSpeeds = 1;
  info.numScansTaken = 100;
  engine.PlotScanBitsInit(info, true);
  int marked = 0;
  // The marks are one bit per scan in 32-bit words, so the number of plotted scans is the sum of
  // the bits set in each word.
  for (uint32_t word : info.scansToPlot) marked += std::popcount(word);
  // Of 100 scans in a single stage exactly the allowed 30 are marked, and the first scan is one of
  // them.
  EXPECT_EQ(marked, 30);
  EXPECT_EQ(info.scansToPlot[0] & 1u, 1u);

  settings.plotInitMax = 1;
  PreprocessorEngine single(settings);
  info.nSpeeds = 2;
  // The second stage begins at scan index 50, so the stages are 0 to 49 and 50 to 99. The same
  // record is used again with its 30 marks still in it, which the second call has to clear.
  info.scanAtSpeed[1] = 50;
  single.PlotScanBitsInit(info, true);
  marked = 0;
  for (uint32_t word : info.scansToPlot) marked += std::popcount(word);
  // The limit holds for each stage, not for the run: one scan for each of the two makes 2.
  EXPECT_EQ(marked, 2);
  // Scan 50 is bit 18 of word 1, as 50 = 32 + 18. With one mark per stage it falls on the stage's
  // first scan.
  EXPECT_NE(info.scansToPlot[50 / 32] & (1u << (50 % 32)), 0u);
}

}  // namespace
}  // namespace brunvel
