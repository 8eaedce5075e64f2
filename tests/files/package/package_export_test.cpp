// The export list and the archive writer, read back with minizip.
#include "files/package/package_export.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "files/cell_data_file_reader.h"
#include "files/cell_data_file_writer.h"
#include "files/experiment_database.h"
#include "files/package/package_format.h"
#include "models/model_file.h"
#include "tests/files/package/package_fixture.h"
#include "tests/support/files/cell_data_file_test_runs.h"

namespace brunvel::testing {
namespace {

namespace fs = std::filesystem;

class PackageExportTest : public PackageTest {
 public:
  // A control file naming the set-up's files in the folder data, and a file
  // that does not go.
  static std::string ControlText(const fs::path& data) {
    const auto at = [&](const char* name) { return (data / name).string(); };
    return "Brunvel 5 794 E \"" + at("Exp1/run1.abc") + "\"  Last modified 01/02/25 10:00:00\r\n" +
           "cellDataFile\t\"" + at("Exp1/cell1.abr") + "\"\r\n" +
           "extCoeffPath(1,1)\t\"" + at("ext/coef.txt") + "\"\text coeff file for A in cell 1\r\n" +
           "syntheticBoundaryInit\t\"" + at("Exp1/synb.abr") + "\"\tInitial scan\r\n" +
           "cellDataFile\t\"/elsewhere/absent.abr\"\r\n" +
           "description\t\"" + (data / "Exp1/cell1.abr").string() + "\"\r\n";
  }

 protected:
  void SetUp() override {
    places_ = Places("sender");
    const fs::path user(places_.userDataDir);
    data_ = places_.currentDataDir;
    FilePut(user / "SessionID.txt", "12\n");
    FilePut(user / "SessionList.txt", "OPEN 12\n");
    FilePut(user / "BrunvelSessionFile03.txt", "log\n");

    // A multi-wavelength cell data file carries extinction-coefficient files.
    CellScanData2 run = testruns::Format3Run();
    std::string error;
    fs::create_directories(data_ / "Exp1");
    ASSERT_TRUE(CellDataFileWrite(testruns::Request(false), run, run, (data_ / "Exp1" / "cell1.abr").string(), error))
        << error;
    CellScanData2 single = testruns::SingleWavelengthRun();
    ASSERT_TRUE(
        CellDataFileWrite(testruns::Request(true), single, single, (data_ / "Exp1" / "cell2.abr").string(), error))
        << error;
    FilePut(data_ / "ext" / "coef.txt", "280 1.0\n");
    FilePut(data_ / "Exp1" / "synb.abr", "boundary");
    for (const char* minimum : {"run1_01Min003.txt", "run1_01Min007.txt", "run1_40Min001.txt"})
      FilePut(data_ / "Exp1" / minimum, minimum);

    input_.controlFilePath = (data_ / "Exp1" / "run1.abc").string();
    FilePut(input_.controlFilePath, ControlText(data_));
    for (const char* cell : {"cell1", "cell2"}) {
      CFileInfo info;
      info.DirAndNameSet((data_ / "Exp1").string(), std::string(cell) + ".abr");
      info.TypeSet(8);
      info.cellNumber = 1;
      input_.runs.push_back(info);
    }
    // Two species share one file, named once in another case.
    input_.extCoeffPaths = {{(data_ / "ext" / "coef.txt").string(), (data_ / "ext" / "COEF.txt").string()}};
    input_.syntheticBoundary = {-2, -3};
    input_.syntheticBoundaryInit = {(data_ / "Exp1" / "synb.abr").string(), (data_ / "Exp1" / "SYNB.abr").string()};
    input_.model = DimerModel("dimer");
  }

  PackagePlaces places_;
  fs::path data_;
  PackageExportInput input_;
};

TEST_F(PackageExportTest, ListsEveryFileOnceInOrderAndWritesTheArchive) {
  std::vector<FileListEntry> list;
  ASSERT_EQ(PackageListBuild(input_, places_, Sessions(), list), 11);
  const std::vector<int32_t> kinds = {1, 2, 2, 2, 4, 6, 7, 6, 10, 9, 11};
  for (size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i].kind, kinds[i]) << list[i].path;
  EXPECT_EQ(fs::path(list.back().path).filename(), "run1_01Min007.txt");
  EXPECT_EQ(list[9].ListText(), "Model \"dimer\"");

  const fs::path package = data_ / "Exp1" / "run1_Package.zip";
  ASSERT_EQ(PackageWrite(list, package.string(), Sessions()), kPackageWriteDone);
  const ArchiveContents archive = ArchiveRead(package);
  ASSERT_TRUE(archive.read);
  EXPECT_EQ(archive.comment.rfind("Produced by Brunvel ", 0), 0u);
  ASSERT_EQ(archive.entries.size(), list.size());
  // Files in the sender's data folder are named by their place in it, the
  // others by their folder and name: no name carries his home folder.
  const std::vector<std::string> names = {
      "config/Brunvel_prefs.txt", "user/SessionID.txt", "user/SessionList.txt", "user/BrunvelSessionFile03.txt",
      "Exp1/run1.abc",            "Exp1/cell1.abr",     "ext/coef.txt",         "Exp1/cell2.abr",
      "Exp1/synb.abr",            "models/ModelInfo.txt", "Exp1/run1_01Min007.txt"};
  for (size_t i = 0; i < list.size(); ++i) {
    const ArchiveEntry& entry = archive.entries[i];
    EXPECT_EQ(entry.name, names[i]);
    EXPECT_EQ(entry.comment, kPackageKindTags[kinds[i]]);
    EXPECT_EQ(entry.flag & 0x6, 0x2u) << "maximum-compression bit of level 9";
    EXPECT_EQ(entry.externalAttributes, 0x20u);
    ASSERT_EQ(entry.extra.size(), 36u);
    EXPECT_EQ(entry.extra.substr(0, 12), std::string("\x0a\x00\x20\x00\x00\x00\x00\x00\x01\x00\x18\x00", 12));
  }
  // The control file names the package's files by their names in it; what
  // the package does not hold, and texts that are no file's path, stay.
  const std::string expected = ControlText(data_);
  std::string renamed = expected;
  for (const char* name : {"Exp1/run1.abc", "Exp1/cell1.abr", "ext/coef.txt", "Exp1/synb.abr"}) {
    const std::string full = (data_ / name).string();
    renamed.replace(renamed.find("\"" + full + "\""), full.size() + 2, std::string("\"") + name + "\"");
  }
  EXPECT_EQ(archive.entries[4].bytes, renamed);
  EXPECT_EQ(FileGet(input_.controlFilePath), expected) << "the sender's own file is left as it was";
  EXPECT_EQ(archive.entries[5].bytes, FileGet(data_ / "Exp1" / "cell1.abr"));
  // The preferences go without the developer key.
  EXPECT_NE(archive.entries[0].bytes.find("key\t0\tfor developer use\n"), std::string::npos);
  EXPECT_EQ(archive.entries[0].bytes.find("424242"), std::string::npos);
  EXPECT_EQ(archive.entries[9].bytes.rfind("// File " + places_.currentDataDir + "/ModelInfo.tmp contains", 0), 0u);
  // The temporary copies are gone.
  EXPECT_FALSE(fs::exists(data_ / "ModelInfo.tmp"));
  EXPECT_FALSE(fs::exists(data_ / "Preferences.tmp"));
  EXPECT_FALSE(fs::exists(data_ / "ModelInfo.lock"));
}

// The temporary copies are made in a private folder, never in the data
// folder: there a list left unwritten would stay behind, and the model copy's
// lock and backup names are those of a model file kept in that folder. The
// model copy still names the data folder, which the receiver reads from it.
TEST_F(PackageExportTest, TheTemporaryCopiesStayOutOfTheDataFolderAndGoWithTheList) {
  places_.modelDir = places_.currentDataDir;
  FilePut(data_ / "ModelInfo_previous.txt", "the user's own backup");
  const std::vector<std::string> before = FilesBelow(data_);
  PackageOptions options = Sessions();
  ExperimentDatabase user;
  options.experimentInformation = true;
  options.database = &user;
  std::vector<FileListEntry> first;
  ASSERT_GT(PackageListBuild(input_, places_, options, first), 0);
  std::vector<fs::path> copies;
  for (const FileListEntry& entry : first)
    if (entry.temporary) copies.push_back(entry.path);
  ASSERT_EQ(copies.size(), 3u) << "preferences, experiment information and model";
  EXPECT_EQ(FilesBelow(data_), before) << "nothing made in the data folder";
  EXPECT_EQ(FileGet(data_ / "ModelInfo_previous.txt"), "the user's own backup");
  const fs::path folder = copies[0].parent_path();
  for (const fs::path& copy : copies) {
    EXPECT_TRUE(fs::is_regular_file(copy)) << copy;
    EXPECT_EQ(copy.parent_path(), folder);
    EXPECT_NE(copy.string().rfind(data_.string(), 0), 0u) << copy;
  }
  EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all) << "a private folder";
  EXPECT_EQ(FileGet(copies[2]).rfind("// File " + (data_ / "ModelInfo.tmp").string() + " contains", 0), 0u);

  // Built again (a box changed), then left without writing.
  std::vector<FileListEntry> list = first;
  ASSERT_GT(PackageListBuild(input_, places_, options, list), 0);
  EXPECT_FALSE(fs::exists(folder)) << "the first build's copies went with it";
  PackageTemporariesRemove(list);
  for (const FileListEntry& entry : list)
    if (entry.temporary) EXPECT_FALSE(fs::exists(fs::path(entry.path).parent_path())) << entry.path;
  EXPECT_EQ(FilesBelow(data_), before);
}

// A multi-speed equilibrium cell is fitted as one run per speed, each run
// naming the same cell data file: the package holds that file once.
TEST_F(PackageExportTest, ACellDataFileOfSeveralRunsIsOneEntry) {
  const CFileInfo cell1 = input_.runs[0];
  input_.runs = {cell1, cell1, input_.runs[1], cell1};
  input_.syntheticBoundary.clear();
  std::vector<FileListEntry> list;
  ASSERT_GT(PackageListBuild(input_, places_, {}, list), 0);
  int cellDataEntries = 0;
  for (const FileListEntry& entry : list) cellDataEntries += entry.kind == kPackageCellData ? 1 : 0;
  EXPECT_EQ(cellDataEntries, 2) << "cell1.abr and cell2.abr";

  const fs::path package = data_ / "Exp1" / "three_speeds_Package.zip";
  ASSERT_EQ(PackageWrite(list, package.string(), {}), kPackageWriteDone);
  const ArchiveContents archive = ArchiveRead(package);
  ASSERT_TRUE(archive.read);
  std::set<std::string> names;
  for (const ArchiveEntry& entry : archive.entries)
    EXPECT_TRUE(names.insert(entry.name).second) << entry.name << " is in the archive twice";
  EXPECT_TRUE(names.contains("Exp1/cell1.abr"));
}

// The preferences and the session files are the sender's own: they go, and
// are listed, only with "Session files" checked.
TEST_F(PackageExportTest, TheSendersOwnFilesGoOnlyWithSessionFiles) {
  for (const bool sessions : {false, true}) {
    SCOPED_TRACE(sessions ? "checked" : "unchecked");
    PackageOptions options;
    options.sessionFiles = sessions;
    std::vector<FileListEntry> list;
    ASSERT_GT(PackageListBuild(input_, places_, options, list), 0);
    const fs::path package = temp_ / "out.zip";
    ASSERT_EQ(PackageWrite(list, package.string(), options), kPackageWriteDone);
    const ArchiveContents archive = ArchiveRead(package);
    ASSERT_EQ(archive.entries.size(), list.size()) << "the list is what the package holds";
    int own = 0;
    for (const ArchiveEntry& entry : archive.entries) own += entry.comment == "SES#" || entry.comment == "PREF";
    EXPECT_EQ(own, sessions ? 4 : 0);
  }
}

TEST_F(PackageExportTest, AnUnreadableSourceLeavesNoArchiveAndKeepsAnOldOne) {
  std::vector<FileListEntry> list;
  ASSERT_GT(PackageListBuild(input_, places_, {}, list), 0);
  const fs::path package = temp_ / "old.zip";
  FilePut(package, "old package");
  fs::remove(data_ / "Exp1" / "cell2.abr");
  EXPECT_EQ(PackageWrite(list, package.string(), Sessions()), kPackageWriteFailed);
  EXPECT_EQ(FileGet(package), "old package");
  for (const std::string& file : FilesBelow(temp_.path())) EXPECT_EQ(file.find("old.zip."), std::string::npos) << file;
  ASSERT_FALSE(answerer_.messages().empty());
  EXPECT_NE(answerer_.messages().back().text.find((data_ / "Exp1" / "cell2.abr").string()), std::string::npos);
  EXPECT_FALSE(fs::exists(data_ / "ModelInfo.tmp"));
}

TEST_F(PackageExportTest, MissingPreferencesAndDeclinedBoundaryFileStopTheList) {
  std::vector<FileListEntry> list;
  PackagePlaces places = places_;
  places.preferencesFile = (temp_ / "nowhere.txt").string();
  EXPECT_EQ(PackageListBuild(input_, places, Sessions(), list), kPackageNoPreferences);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(answerer_.messages().back().text, "Cannot find preference file " + places.preferencesFile);
  // Without the session files the preferences are not needed.
  input_.syntheticBoundary.clear();
  EXPECT_GT(PackageListBuild(input_, places, {}, list), 0);
  input_.syntheticBoundary = {-2, -3};

  input_.syntheticBoundaryInit[0] = (data_ / "missing.abr").string();
  answerer_.nextMessageAnswer(PromptAnswer::No);
  EXPECT_EQ(PackageListBuild(input_, places_, {}, list), kPackageSyntheticBoundaryDeclined);
  EXPECT_EQ(answerer_.messages()[1].text, "Error locating synthetic boundary initialization file " +
                                                  input_.syntheticBoundaryInit[0] +
                                                  " for package.\nPackage may be unusable. Continue?");
}

TEST_F(PackageExportTest, ExperimentInformationTravelsUnderAKeyOfItsOwn) {
  ExperimentDatabase user;
  user.nFields = static_cast<uint32_t>(ExperimentStandardFieldsFill(user.experimentFields));
  user.realFieldCount = 6;
  user.loadedDatabaseKey = 31;
  for (int k = 0; k < 8; ++k) user.encryptionWords[k] = 0x01020304u * (k + 1);
  CellScanData2 run = testruns::SingleWavelengthRun();
  testruns::SimulationAndExperimentAdd(run);
  CellDataWriteRequest request = testruns::Request(false);
  request.settings.databaseKey = user.loadedDatabaseKey;
  const fs::path cell = data_ / "Exp1" / "cell1.abr";
  std::string error;
  ASSERT_TRUE(CellDataFileWrite(request, run, run, cell.string(), error, user)) << error;
  const std::string text = run.experimentalInfo.text[3];
  ASSERT_FALSE(text.empty());

  PackageOptions options;
  options.experimentInformation = true;
  options.database = &user;
  std::vector<FileListEntry> list;
  ASSERT_GT(PackageListBuild(input_, places_, options, list), 0);
  ASSERT_EQ(list[list.size() - 3].kind, kPackageExperimentDatabase);
  const fs::path package = temp_ / "experiment.zip";
  ASSERT_EQ(PackageWrite(list, package.string(), options), kPackageWriteDone);
  EXPECT_FALSE(fs::exists(data_ / "ExperimentDatabase.tmp"));

  const ArchiveContents archive = ArchiveRead(package);
  std::string databaseText;
  std::string cellBytes;
  for (const ArchiveEntry& entry : archive.entries) {
    if (entry.comment == "EXDB") databaseText = entry.bytes;
    if (entry.comment == "CELL" && entry.name == "Exp1/cell1.abr") cellBytes = entry.bytes;
  }
  ASSERT_EQ(databaseText.rfind(std::to_string(user.nFields) + " 0 1\n", 0), 0u);
  ExperimentDatabase package_database;
  ExperimentDatabaseTextRead(databaseText, package_database);
  EXPECT_EQ(package_database.nFields, user.nFields);
  EXPECT_FALSE(std::equal(std::begin(user.encryptionWords), std::end(user.encryptionWords),
                          std::begin(package_database.encryptionWords)));
  EXPECT_TRUE(std::any_of(std::begin(package_database.encryptionWords), std::end(package_database.encryptionWords),
                          [](uint32_t word) { return word != 0; }));

  // The text is readable with the package's database only, and never in the clear.
  ASSERT_EQ(cellBytes.size(), FileGet(cell).size());
  EXPECT_NE(cellBytes, FileGet(cell));
  EXPECT_EQ(cellBytes.find(text.substr(0, 12)), std::string::npos);
  auto textRead = [&](const ExperimentDatabase& database) {
    CellDataReadOptions read;
    read.fetchExperimentInfo = true;
    read.database = &database;
    const CellDataLoadResult loaded = CellDataFileLoadBytes(
        "package", std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(cellBytes.data()), cellBytes.size()),
        read);
    EXPECT_EQ(loaded.code, 0);
    return loaded.run ? loaded.run->experimentalInfo.text[3] : std::string("<no run>");
  };
  EXPECT_EQ(textRead(package_database), text);
  EXPECT_NE(textRead(user), text);
}

TEST(PackageFormatTest, EntryNamesAreRelativeAndDistinct) {
  const struct {
    const char* path;
    const char* name;
  } cases[] = {
      {"/home/joe/Data/Exp1/run1.abc", "Exp1/run1.abc"},
      {"/home/joe/Data/x.abr", "x.abr"},
      {"/home/joe/spectra/coef.txt", "spectra/coef.txt"},
      {"/opt/spectra/coef.txt", "opt/spectra/coef.txt"},  // its folder and name are taken
      {"/home/joe/Data/../Other/y.abr", "Other/y.abr"},
      {"/x.abr", "2/x.abr"},  // every trailing part is taken
  };
  std::vector<std::string> paths;
  for (const auto& c : cases) paths.push_back(c.path);
  const std::vector<std::string> names = PackageEntryNames(paths, "/home/joe/Data/");
  ASSERT_EQ(names.size(), paths.size());
  for (size_t k = 0; k < names.size(); ++k) EXPECT_EQ(names[k], cases[k].name) << cases[k].path;
  EXPECT_EQ(PackageKindOfTag("EXTC"), kPackageExtinction);
  EXPECT_EQ(PackageKindOfTag("UNKN"), kPackageUnknown);
  EXPECT_EQ(PackageKindOfTag("extc"), kPackageUnknown);
}

TEST(PackageFormatTest, DosTimeAndFileTimeAgree) {
  // 2024-10-22 14:03:58 local time.
  std::tm local{};
  local.tm_year = 124;
  local.tm_mon = 9;
  local.tm_mday = 22;
  local.tm_hour = 14;
  local.tm_min = 3;
  local.tm_sec = 58;
  local.tm_isdst = -1;
  const uint64_t fileTime = (static_cast<uint64_t>(std::mktime(&local)) + 11644473600ULL) * 10000000ULL;
  EXPECT_EQ(PackageDosDateTime(fileTime), (((2024u - 1980) << 9 | 10 << 5 | 22) << 16) | (14 << 11 | 3 << 5 | 29));
}

}  // namespace
}  // namespace brunvel::testing
