// The run-folder scan over temporary experiment trees: parsed names, groups
// with their scan ranges, list texts and the combined list.
#include "config/run_folder_scan.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <map>

#include <fmt/format.h>

#include "config/preference_set.h"
#include "config/run_file_kinds.h"
#include "config/run_dates.h"
#include "files/crc32c.h"
#include "tests/support/temp_dir.h"

namespace brunvel {
namespace {

namespace fs = std::filesystem;

class RunFolderScan : public ::testing::Test {
 protected:
  void SetUp() override {
    savedYear_ = StartYear;
    StartYear = 2026;
  }
  void TearDown() override { StartYear = savedYear_; }

  std::string Touch(const fs::path& relative) {
    const fs::path path = dir_ / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "x";
    return path.string();
  }
  std::string Folder(const fs::path& relative) { return (dir_ / relative).string(); }

  // The records of a parsing scan without grouping, sorted by name.
  std::vector<std::shared_ptr<CFileInfo>> Parsed(const std::string& folder) {
    RunScanOptions options;
    options.parseAndGroup = true;
    std::vector<std::shared_ptr<CFileInfo>> results;
    std::string out;
    RunFilesScan(folder, options, nullptr, &results, out);
    std::sort(results.begin(), results.end(), [](const auto& a, const auto& b) { return a->baseName < b->baseName; });
    return results;
  }

  static std::vector<std::string> Texts(const RunFileList& list) {
    std::vector<std::string> texts;
    for (const auto& entry : list) texts.push_back(entry.text);
    return texts;
  }

  testing::TempDir dir_;
  int32_t savedYear_ = 0;
};

TEST_F(RunFolderScan, ClassicNamesWithLettersAndWavelengthTags) {
  Touch("run/A00012.RA1");
  Touch("run/B00012.MW2");
  Touch("run/A00013_280.0nm.RA1");
  Touch("run/notes.txt");
  const auto records = Parsed(Folder("run"));
  ASSERT_EQ(records.size(), 3u);

  const CFileInfo& classic = *records[0];
  EXPECT_EQ(classic.baseName, "A00012");
  EXPECT_EQ(classic.prefixLetter, 'A');
  EXPECT_EQ(classic.firstScan, 12);
  EXPECT_EQ(classic.lastScan, 12);
  EXPECT_EQ(classic.rangeSet, 1);
  EXPECT_EQ(classic.cellNumber, 1);
  EXPECT_EQ(classic.signalKind, 1);
  EXPECT_EQ(classic.sourceKind, 1);
  EXPECT_EQ(classic.channelLetter, ' ');
  EXPECT_EQ(classic.directory, Folder("run"));

  const CFileInfo& tagged = *records[1];
  EXPECT_EQ(tagged.baseName, "A00013_280.0nm");
  EXPECT_EQ(tagged.firstScan, 13);
  EXPECT_EQ(tagged.cellNumber, 1);

  const CFileInfo& mw = *records[2];
  EXPECT_EQ(mw.channelLetter, 'B');
  EXPECT_EQ(mw.firstScan, 12);
  EXPECT_EQ(mw.cellNumber, 2);
  EXPECT_EQ(mw.signalKind, 3);
  EXPECT_EQ(mw.sourceKind, 3);

  // Without a date layout the run time is the file's, and the key adds the letter.
  EXPECT_EQ(classic.runId, static_cast<int32_t>('A' + static_cast<uint32_t>(classic.runDate)));
  EXPECT_NE(classic.runDate, 0);
}

TEST(RunFileNames, PartsAndDisplayTextsOfEachFamily) {
  struct Case {
    const char* name;
    const char* display;
    int32_t nameClass;
    char channel;
    char letter;
    int32_t cell;
    int32_t scan;
    int32_t firstNumber;
    int32_t scanType;
  };
  const Case cases[] = {
      {"A00012.RA1", "RA1   A00012", 0, ' ', 'A', 1, 12, 0, 1},
      {"00012.ip2", "ip2   00012", 0, ' ', ' ', 2, 12, 0, 2},
      {"A00013_280.0nm.RI3", "RI3   A00013_280.0nm", 0, ' ', 'A', 3, 13, 0, 3},
      {"B00012.MW2", "B00012.MW2", 1, 'B', ' ', 2, 12, 0, 3},
      {"00012.MWS", "00012.MWS", 1, ' ', ' ', 0, 12, 0, 3},
      {"RunId493-s0002-c2-s0007-w265-r_-n1.ra2", "RunId493 ra2   2 02 00007 2650", 3, ' ', ' ', 2, 7, 1, 1},
      {"run.2.a.280.001.mwrs", "mwrs.run.S 2 a001", 1, 'A', ' ', 2, 1, 0, 3},
      {"00001.xml", "<XML>", 0, ' ', ' ', 0, 0, 0, 0},
      {"noextension", "noextension", 0, ' ', ' ', 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    RunFileNameParts parts;
    ASSERT_TRUE(RunFileNamePartsGet(c.name, SampleReferenceLetter(c.name), parts)) << c.name;
    EXPECT_EQ(parts.display, c.display) << c.name;
    EXPECT_EQ(parts.nameClass, c.nameClass) << c.name;
    EXPECT_EQ(parts.channelLetter, c.channel) << c.name;
    EXPECT_EQ(parts.leadingLetter, c.letter) << c.name;
    EXPECT_EQ(parts.cell, c.cell) << c.name;
    EXPECT_EQ(parts.scanNumber, c.scan) << c.name;
    EXPECT_EQ(parts.firstNumber, c.firstNumber) << c.name;
    EXPECT_EQ(parts.scanType, c.scanType) << c.name;
  }
  RunFileNameParts parts;
  RunFileNamePartsGet("run.2.a.280.001.mwrs", "S", parts);
  EXPECT_EQ(parts.runKey, static_cast<int32_t>(Crc32c("run")));
  RunFileNamePartsGet("RunId493-s0002-c2-s0007-w265-r_-n1.ra2", " ", parts);
  EXPECT_EQ(parts.runKey, 493);
  EXPECT_FALSE(RunFileNamePartsGet("RunId12-s0001-c2-s0001-w265-n1.ra2", " ", parts));
}

TEST_F(RunFolderScan, GroupsScanSetsWithTheirRanges) {
  const std::string run = "Exp1/011523/134502";
  for (const char* name : {"00001.RA1", "00002.RA1", "00003.RA1", "00001.RI2", "00004.RI2",
                           "RunId493-s0001-c2-s0001-w265-r_-n1.ra2", "RunId493-s0001-c2-s0002-w265-r_-n1.ra2",
                           "run.2.A.280.001.mwrs", "run.2.A.280.002.mwrs", "run.2.A.280.003.mwrs", "notes.txt"})
    Touch(run + "/" + name);
  RunScanOptions options;
  options.parseAndGroup = true;
  RunFileList list;
  std::string out;
  EXPECT_EQ(RunFilesScan(Folder(run), options, &list, nullptr, out), 10);

  // Heads in run-key order; intensity data (kind 4) is listed as "2" and "3".
  std::map<std::string, std::vector<std::shared_ptr<CFileInfo>>> byExtension;
  for (const auto& entry : list) byExtension[entry.record->extension].push_back(entry.record);
  ASSERT_EQ(byExtension["RA1"].size(), 1u);
  const CFileInfo& classic = *byExtension["RA1"][0];
  EXPECT_EQ(classic.firstScan, 1);
  EXPECT_EQ(classic.lastScan, 3);
  EXPECT_EQ(classic.groupCount, 2);
  EXPECT_EQ(classic.sourceKind, 1);
  EXPECT_EQ(classic.runDate, RunDateParse("011523", "134502"));

  ASSERT_EQ(byExtension["RI2"].size(), 2u);
  EXPECT_EQ(byExtension["RI2"][0], byExtension["RI2"][1]);  // one record, two entries
  EXPECT_EQ(byExtension["RI2"][0]->firstScan, 1);
  EXPECT_EQ(byExtension["RI2"][0]->lastScan, 4);  // gaps stay inside the range

  ASSERT_EQ(byExtension["ra2"].size(), 1u);
  EXPECT_EQ(byExtension["ra2"][0]->runId, 493);
  EXPECT_EQ(byExtension["ra2"][0]->lastScan, 2);

  ASSERT_EQ(byExtension["mwrs"].size(), 1u);
  const CFileInfo& set = *byExtension["mwrs"][0];
  EXPECT_EQ(set.runId, static_cast<int32_t>(Crc32c("run")));
  EXPECT_EQ(set.sourceKind, 2);
  EXPECT_EQ(set.firstScan, 1);
  EXPECT_EQ(set.lastScan, 3);
  EXPECT_EQ(set.cellNumber, 2);

  std::vector<std::string> texts = Texts(list);
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(texts, (std::vector<std::string>{"1", "1", "2", "2", "3"}));
}

TEST_F(RunFolderScan, LongGroupsAreCutToWhatARunHoldsAndUnsoundOnesStayAtTheHeadsScan) {
  // Spans of 9801 scans (what a run holds) and of 9802 and 10,000 scans.
  const struct {
    int last;
    int lastScan;
    int lastScanInFolder;
  } cases[] = {{9801, 9801, -1}, {9802, 9801, 9802}, {10000, 9801, 10000}};
  for (const auto& c : cases) {
    fs::remove_all(dir_ / "run");
    Touch("run/00001.RA1");
    Touch(fs::path("run") / (fmt::format("{:05d}.RA1", c.last)));
    RunScanOptions options;
    options.parseAndGroup = true;
    RunFileList list;
    std::string out;
    RunFilesScan(Folder("run"), options, &list, nullptr, out);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].record->firstScan, 1) << c.last;
    EXPECT_EQ(list[0].record->lastScan, c.lastScan) << c.last;
    EXPECT_EQ(list[0].record->lastScanInFolder, c.lastScanInFolder) << c.last;
    EXPECT_EQ(list[0].record->groupCount, 1) << c.last;
  }

  // A head whose scan lies above its last member's (other first numbers).
  RunFileList made;
  for (int32_t scan : {5, 3}) {
    auto record = std::make_shared<CFileInfo>();
    record->TypeSet(1);
    record->ScanRangeSet(scan, scan);
    record->setIndex = scan == 5 ? 0 : 1;
    made.push_back({"x", record});
  }
  RunFilesGroup(made, 0, made.size());
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0].record->firstScan, 5);
  EXPECT_EQ(made[0].record->lastScan, 5);
}

TEST_F(RunFolderScan, DateFolderModeFindsOnlyRealRunFolders) {
  Touch("Exp1/011523/134502/00001.RA1");
  Touch("Exp1/031545/090000/00001.IP1");  // 2045: past the 32-bit clock
  Touch("Exp1/131523/134502/00001.RA1");  // month 13
  Touch("Exp1/011523/240000/00001.RA1");  // hour 24
  Touch("Exp1/011523/13450/00001.RA1");   // five characters
  Touch("Exp1/00009.RA1");                // not in a run folder
  RunScanOptions options;
  options.dateFolders = true;
  options.dateTextWanted = true;
  RunFileList list;
  std::string out;
  EXPECT_EQ(RunFilesScan(Folder("Exp1"), options, &list, nullptr, out), 2);
  std::vector<std::string> texts = Texts(list);
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(texts, (std::vector<std::string>{"20230115134502 00001.RA1", "20450315090000 00001.IP1"}));
  for (const auto& entry : list) EXPECT_EQ(entry.record->directory.find(Folder("Exp1/0")), 0u);
}

TEST_F(RunFolderScan, ShowDateEndsTextsWithTheWriteTime) {
  const std::string file = Touch("Exp1/011523/134502/00001.RA1");
  std::tm fields{};
  fields.tm_year = 2024 - 1900;
  fields.tm_mon = 0;
  fields.tm_mday = 5;
  fields.tm_hour = 13;
  fields.tm_min = 7;
  fields.tm_isdst = -1;
  const std::time_t when = std::mktime(&fields);
  const struct timespec times[2] = {{when, 0}, {when, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
  RunScanOptions options;
  options.dateFolders = true;
  options.showDate = true;
  RunFileList list;
  std::string out;
  RunFilesScan(Folder("Exp1"), options, &list, nullptr, out);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].text, "00001.RA1 1/5/24 13:07");
  EXPECT_EQ(list[0].record->lastWriteTime, static_cast<int64_t>(when));
}

TEST_F(RunFolderScan, FolderListingSkipsDotsFilesAndLinkedFolders) {
  fs::create_directories(dir_ / "root/Exp1");
  fs::create_directories(dir_ / "root/Exp2");
  Touch("root/file.abr");
  fs::create_directory_symlink(dir_ / "root/Exp1", dir_ / "root/Linked");
  RunScanOptions options;
  options.useFilter = true;
  options.filter = RunFileFilter(4, thePreferences.validNamePattern);
  options.wantFolders = true;
  RunFileList list;
  std::string out;
  EXPECT_EQ(RunFilesScan(Folder("root"), options, &list, nullptr, out), 2);
  std::vector<std::string> texts = Texts(list);
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(texts, (std::vector<std::string>{"Exp1", "Exp2"}));
  EXPECT_EQ(list[0].record->sourceKind, 8);

  options.wantFolders = false;
  list.clear();
  EXPECT_EQ(RunFilesScan(Folder("root"), options, &list, nullptr, out), 1);
  EXPECT_EQ(RunFilesScan(Folder("missing"), options, &list, nullptr, out), 0);
}

TEST_F(RunFolderScan, ComboCreateListsBothLevelsOrNoFilesFound) {
  fs::create_directories(dir_ / "empty");
  RunFileList list{{"old", nullptr}};
  std::string out;
  const RunFileFilter scans(1, thePreferences.scanFileNamePattern);
  EXPECT_EQ(RunFilesComboCreate(Folder("empty"), true, scans, true, false, list, out), 0);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].text, "(no files found)");
  EXPECT_EQ(list[0].record, nullptr);

  Touch("Exp1/011523/134502/00001.RA1");
  Touch("Exp1/011523/134502/00002.RA1");
  Touch("Exp1/00005.IP3");
  EXPECT_EQ(RunFilesComboCreate(Folder("Exp1"), true, scans, true, false, list, out), 3);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].record->extension, "RA1");  // the run folders first
  EXPECT_EQ(list[0].record->lastScan, 2);
  EXPECT_EQ(list[1].record->extension, "IP3");
}

}  // namespace
}  // namespace brunvel
