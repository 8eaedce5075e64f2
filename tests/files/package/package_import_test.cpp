// Package import: round trips into an empty data folder, the model merge, a
// hand-built archive with Windows names, and hostile archives.
#include "files/package/package_import.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <stop_token>

#include "files/recent_file_list.h"
#include "models/model_file.h"
#include "models/model_record_io.h"
#include "tests/files/package/package_fixture.h"
#include "tests/support/files/control_file_history.h"

namespace brunvel::testing {
namespace {

namespace fs = std::filesystem;

// The control screen's model list.
class FakeModelList : public PackageModelList {
 public:
  int ModelCount() const override { return static_cast<int>(models.size()); }
  const ModelRecord& ModelAt(int slot) const override { return models[slot]; }
  int& ModelCounter() override { return counter; }
  int ModelAdd(const ModelRecord& model) override {
    models.push_back(model);
    return ModelCount() - 1;
  }
  std::vector<ModelRecord> models;
  int counter = 0;
};

// The model as the model file holds it: stored once and read back.
ModelRecord StoredModel(const fs::path& folder, const std::string& name) {
  const std::string path = (folder / kModelFileName).string();
  ModelRecord record = DimerModel(name);
  ModelFileWriteFlags flags;
  flags.updateDate = true;
  std::string error;
  int counter = 0;
  EXPECT_EQ(ModelFileWrite(&record, nullptr, path, error, flags, nullptr, counter), kModelFileWriteDone) << error;
  return record;
}

std::vector<ModelRecord> ModelsIn(const fs::path& path) {
  std::vector<ModelRecord> records;
  FILE* stream = std::fopen(path.c_str(), "rb");
  if (stream == nullptr) return records;
  ModelFileScanResult scan;
  ModelFileScan(500, stream, false, scan);
  for (const ModelListEntry& entry : scan.list) {
    records.emplace_back();
    EXPECT_EQ(ModelRecordRead(records.back(), entry.start, scan.version, 1, stream), kModelReadDone);
  }
  std::fclose(stream);
  return records;
}

// The bytes of a model entry as the writer makes it: a model file of one
// record, written as the temporary model file in folder, naming the sender's
// data folder C:\Data in its first line.
std::string ModelEntryBytes(const fs::path& folder) {
  fs::create_directories(folder);
  const std::string path = (folder / kPackageModelTemporary).string();
  ModelRecord record = DimerModel("Dimer");
  ModelFileWriteFlags flags;
  std::string error;
  int counter = 0;
  EXPECT_EQ(ModelFileWrite(&record, nullptr, path, error, flags, nullptr, counter), kModelFileWriteDone) << error;
  // Made on the sender's machine, in its data folder C:\Data.
  std::string bytes = FileGet(path);
  const size_t named = bytes.find(path);
  EXPECT_LT(named, bytes.find('\n'));
  if (named != std::string::npos) bytes.replace(named, path.size(), "C:\\Data\\ModelInfo.tmp");
  return bytes;
}

// A fitting control file at self naming two cell data files and a spectrum.
std::string ControlNaming(const fs::path& self, const std::vector<fs::path>& files) {
  return "Brunvel 5 794 E \"" + self.string() + "\"  Last modified 01/02/25 10:00:00\r\n" +
         "sample#\t1\r\ncellDataFile\t\"" + files[0].string() + "\"\r\n" +
         "sample#\t2\r\ncellDataFile\t\"" + files[1].string() + "\"\r\n" +
         "extCoeffPath(2,1)\t\"" + files[2].string() + "\"\text coeff file for A in cell 2\r\n";
}

class PackageImportTest : public PackageTest {
 protected:
  void SetUp() override {
    sender_ = Places("sender");
    receiver_ = Places("receiver");
    const fs::path data(sender_.currentDataDir);
    const fs::path elsewhere = fs::path(sender_.userDataDir) / "Elsewhere" / "Cells" / "cell2.abr";
    FilePut(data / "Exp1" / "run1.abc",
            ControlNaming(data / "Exp1" / "run1.abc", {data / "Exp1" / "cell1.abr", elsewhere, data / "ext" / "coef.txt"}));
    FilePut(data / "Exp1" / "cell1.abr", std::string("cell\0data\x01\xff", 12));
    FilePut(fs::path(sender_.userDataDir) / "Elsewhere" / "Cells" / "cell2.abr", "second cell");
    FilePut(data / "ext" / "coef.txt", "280 1.0\n");
  }

  // A fitting package of the sender's set-up, made by the writer.
  fs::path FittingPackage(const ModelRecord& model) {
    const fs::path data(sender_.currentDataDir);
    PackageExportInput input;
    input.controlFilePath = (data / "Exp1" / "run1.abc").string();
    input.simulation = true;  // no cell data file is read for its summary
    input.multiWavelength = true;
    input.extCoeffPaths = {{(data / "ext" / "coef.txt").string()}};
    input.model = model;
    std::vector<FileListEntry> list;
    EXPECT_GT(PackageListBuild(input, sender_, {}, list), 0);
    for (const char* cell : {"Exp1/cell1.abr", "../Elsewhere/Cells/cell2.abr"}) {
      FileListEntry entry;
      entry.path = (data / cell).lexically_normal().string();
      entry.kind = kPackageCellData;
      PackageFileRecordRead(entry.path, entry.record);
      list.insert(list.end() - 1, entry);
    }
    PackageEntriesName(list, sender_.currentDataDir);
    const fs::path package = temp_ / "fit_Package.zip";
    EXPECT_EQ(PackageWrite(list, package.string(), Sessions()), kPackageWriteDone);
    return package;
  }

  int Import(const fs::path& package, PackageModelList* models, PackageImportLimits limits = {}) {
    return PackageImport(package.string(), false, receiver_, limits, models, results_);
  }

  PackagePlaces sender_;
  PackagePlaces receiver_;
  PackageImportResults results_;
};

TEST_F(PackageImportTest, FittingPackageRoundTripPlacesFilesAndMergesTheModel) {
  const ModelRecord stored = StoredModel(temp_ / "sender" / "models", "dimer");
  const fs::path package = FittingPackage(stored);
  FakeModelList models;
  models.counter = 7;
  ASSERT_EQ(Import(package, &models), kPackageImportDone);

  const fs::path sent(sender_.currentDataDir);
  const fs::path data(receiver_.currentDataDir);
  const fs::path placed = fs::canonical(data);
  EXPECT_EQ(FileGet(data / "Exp1" / "cell1.abr"), FileGet(sent / "Exp1" / "cell1.abr"));
  EXPECT_EQ(FileGet(data / "ext" / "coef.txt"), FileGet(sent / "ext" / "coef.txt"));
  // A cell data file outside the sender's folder goes to a folder named like its own.
  EXPECT_EQ(FileGet(data / "Cells" / "cell2.abr"), "second cell");
  EXPECT_EQ(FilesBelow(data),
            (std::vector<std::string>{"Cells/cell2.abr", "Exp1/cell1.abr", "Exp1/run1.abc", "ext/coef.txt"}));
  EXPECT_EQ(results_.controlFilePath, (placed / "Exp1" / "run1.abc").string());
  EXPECT_FALSE(results_.dcdt);
  // The control file names the copies placed here, not the sender's files.
  EXPECT_EQ(FileGet(data / "Exp1" / "run1.abc"),
            ControlNaming(placed / "Exp1" / "run1.abc",
                          {placed / "Exp1" / "cell1.abr", placed / "Cells" / "cell2.abr",
                           placed / "ext" / "coef.txt"}));
  // The user is told what was placed where.
  const std::vector<PromptRequest> told = answerer_.messages();
  ASSERT_GE(told.size(), 2u);
  EXPECT_EQ(told[told.size() - 2].text,
            "Created new directories:\n" + (placed / "Exp1").string() + "\n" + (placed / "ext").string() + "\n" +
                (placed / "Cells").string() + "\n\nImported from the package " + package.string() + ":\n" +
                (placed / "Exp1" / "run1.abc").string() + "\n" + (placed / "ext" / "coef.txt").string() + "\n" +
                (placed / "Exp1" / "cell1.abr").string() + "\n" + (placed / "Cells" / "cell2.abr").string() + "\n");
  EXPECT_FALSE(fs::exists(fs::path(receiver_.modelDir) / kPackageModelTemporary)) << "no copy of the model is left";

  // The model joins the model file and the list as a new model.
  EXPECT_EQ(results_.modelNameAsRead, "dimer");
  EXPECT_EQ(results_.modelIndex, 0);
  ASSERT_EQ(models.models.size(), 1u);
  EXPECT_EQ(models.models[0].packageName, "dimer") << "the list's copy keeps the name the package gave it";
  const std::vector<ModelRecord> file = ModelsIn(fs::path(receiver_.modelDir) / kModelFileName);
  ASSERT_EQ(file.size(), 1u);
  EXPECT_EQ(file[0].name, "dimer (imported)");
  EXPECT_EQ(file[0].status, kModelNew);
  EXPECT_EQ(file[0].modelNumber, 8);
  EXPECT_EQ(answerer_.messages().back().text, "Added model \"dimer (imported)\" to your model file, " +
                                                  (fs::path(receiver_.modelDir) / kModelFileName).string());
  EXPECT_EQ(answerer_.messages().back().icon, PromptIcon::Information);
  ModelRecord renamed = file[0];
  renamed.name = "dimer";
  EXPECT_TRUE(renamed.IsEqual(stored));

  // The second import asks before replacing the files and adds the model again under the next name.
  answerer_.nextMessageAnswer(PromptAnswer::Yes);
  ASSERT_EQ(Import(package, &models), kPackageImportDone);
  EXPECT_EQ(models.models.back().name, "dimer (imported 1)");
  EXPECT_EQ(ModelsIn(fs::path(receiver_.modelDir) / kModelFileName).size(), 2u);

  // A list that holds the model as it is adds nothing.
  FakeModelList holding;
  holding.models = {DimerModel("other"), stored};
  answerer_.nextMessageAnswer(PromptAnswer::Yes);
  ASSERT_EQ(Import(package, &holding), kPackageImportDone);
  EXPECT_EQ(results_.modelIndex, 1);
  EXPECT_EQ(holding.models.size(), 2u);
}

TEST_F(PackageImportTest, ExistingFilesAreKeptWhenTheUserSaysNo) {
  const fs::path package = FittingPackage(StoredModel(temp_ / "sender" / "models", "dimer"));
  const fs::path data(receiver_.currentDataDir);
  FilePut(data / "Exp1" / "run1.abc", "mine");
  FakeModelList models;
  answerer_.nextMessageAnswer(PromptAnswer::No);
  EXPECT_EQ(Import(package, &models), kPackageImportDeclined);
  const PromptRequest question = answerer_.messages().back();
  EXPECT_EQ(question.buttons, PromptButtons::YesNo);
  EXPECT_NE(question.text.find((fs::canonical(data) / "Exp1" / "run1.abc").string()), std::string::npos);
  EXPECT_EQ(FilesBelow(data), std::vector<std::string>{"Exp1/run1.abc"});
  EXPECT_EQ(FileGet(data / "Exp1" / "run1.abc"), "mine");
  EXPECT_TRUE(models.models.empty());
}

TEST_F(PackageImportTest, TheModelLimitRefusesANewModel) {
  const fs::path package = FittingPackage(StoredModel(temp_ / "sender" / "models", "dimer"));
  FakeModelList full;
  full.models.assign(kPackageMaxModels, DimerModel("other"));
  EXPECT_EQ(Import(package, &full), kPackageImportModelFileFull);
  EXPECT_EQ(answerer_.messages().back().text,
            "This is a new model \"dimer\", but it can't be imported, \nbecause you already have the maximum 500 "
            "models in your model file.");
  // The control file and the data files stay placed.
  EXPECT_TRUE(fs::exists(fs::path(receiver_.currentDataDir) / "Exp1" / "run1.abc"));
}

// A dc/dt session, its experiment box filled or left empty, made by this
// writer or an older one: the package places the control file and the cell
// data file, and the placed control file names the placed cell data file and
// its folder. The placed control file is the newest of the dc/dt recent
// control files, which the dc/dt screen's "Last" opens, and the message says so.
TEST_F(PackageImportTest, DcdtPackagesArePlacedWithOrWithoutAnExperimentFolder) {
  const ScopedControlFileHistory history(temp_.path());
  const fs::path data(sender_.currentDataDir);
  const fs::path control = data / "Exp1" / "run1.dbc";
  const auto dcdtControl = [](const std::string& self, const std::string& folder, const std::string& cell) {
    return "Brunvel 5 794 D \"" + self + "\"  Last modified 01/02/25 10:00:00\n" + "experimentPath\t\"" + folder +
           "\"\texperiment folder\n" + "cellDataFile\t\"" + cell + "\"\tpreprocessed scan file\n";
  };
  const auto made = [&](const std::string& folder) {
    FilePut(control, dcdtControl(control.string(), folder, (data / "Exp1" / "cell1.abr").string()));
    PackageExportInput input;
    input.dcdt = true;
    input.controlFilePath = control.string();
    CFileInfo run;
    run.TypeSet(8);
    run.DirAndNameSet((data / "Exp1").string(), "cell1.abr");
    input.runs = {run};
    std::vector<FileListEntry> list;
    EXPECT_GT(PackageListBuild(input, sender_, {}, list), 0);
    const fs::path package = temp_ / ("dcdt" + std::to_string(folder.size()) + ".zip");
    EXPECT_EQ(PackageWrite(list, package.string(), {}), kPackageWriteDone);
    return package;
  };
  // The same session as an older writer stored it: full names with "\\".
  const fs::path old = temp_ / "dcdt_old.zip";
  ArchiveBuild(old, {{"home\\s\\Data\\Exp1\\run1.dbc", "DCDC",
                      dcdtControl("/home/s/Data/Exp1/run1.dbc", "", "/home/s/Data/Exp1/cell1.abr")},
                     {"home\\s\\Data\\Exp1\\cell1.abr", "CELL", FileGet(data / "Exp1" / "cell1.abr")}});
  const struct {
    fs::path package;
    bool folderNamed;  // the placed file names the experiment folder
  } cases[] = {{made(""), false}, {made((data / "Exp1").string()), true}, {old, false}};

  for (const auto& c : cases) {
    SCOPED_TRACE(c.package.filename().string());
    fs::remove_all(receiver_.currentDataDir);
    fs::create_directories(receiver_.currentDataDir);
    ASSERT_EQ(Import(c.package, nullptr), kPackageImportDone);
    EXPECT_TRUE(results_.dcdt);
    const fs::path placed = fs::canonical(receiver_.currentDataDir);
    EXPECT_EQ(FilesBelow(placed), (std::vector<std::string>{"Exp1/cell1.abr", "Exp1/run1.dbc"}));
    EXPECT_EQ(FileGet(placed / "Exp1" / "cell1.abr"), FileGet(data / "Exp1" / "cell1.abr"));
    EXPECT_EQ(FileGet(placed / "Exp1" / "run1.dbc"),
              dcdtControl((placed / "Exp1" / "run1.dbc").string(), c.folderNamed ? (placed / "Exp1").string() : "",
                          (placed / "Exp1" / "cell1.abr").string()));
    const std::string told = answerer_.messages().back().text;
    EXPECT_NE(told.find("Imported from the package " + c.package.string()), std::string::npos);
    EXPECT_NE(told.find("\"Last\" on the dc/dt screen opens it"), std::string::npos) << told;
    std::vector<RecentFileEntry> recent;
    RecentFilesRead(kRecentDcdtControlFilesList, recent);
    ASSERT_FALSE(recent.empty());
    EXPECT_EQ(recent.back().path, (placed / "Exp1" / "run1.dbc").string());
    EXPECT_EQ(recent.back().kind, 'D');
    EXPECT_FALSE(fs::exists(fs::path(receiver_.modelDir) / kModelFileName));
  }
}

TEST_F(PackageImportTest, APackageWithNothingToPlaceSaysSo) {
  const fs::path package = temp_ / "own.zip";
  ArchiveBuild(package, {{"config/Brunvel_prefs.txt", "PREF", "key\t0\n"}, {"user/SessionID.txt", "SES#", "12\n"}});
  EXPECT_EQ(Import(package, nullptr), kPackageImportNothingToPlace);
  EXPECT_EQ(answerer_.messages().back().text,
            "The package \"" + package.string() +
                "\" holds no control file, cell data file or extinction-coefficient file to place; nothing was "
                "imported.");
  EXPECT_TRUE(FilesBelow(receiver_.currentDataDir).empty());
}

TEST_F(PackageImportTest, WindowsNamesArePlacedInTheSendersLayout) {
  const fs::path package = temp_ / "windows.zip";
  ArchiveBuild(package, {
                            {"Users\\joe\\prefs.txt", "PREF", "key\t0\n"},
                            {"Users\\joe\\Other\\Cells\\cell2.abr", "CELL", "two"},
                            {"Users\\joe\\Data\\Exp1\\run1.abc", "FITC",
                             ControlNaming("C:\\Users\\joe\\Data\\Exp1\\run1.abc",
                                           {"C:\\Users\\joe\\Data\\Exp1\\cell1.abr",
                                            "C:\\Users\\joe\\Other\\Cells\\cell2.abr",
                                            "C:\\Users\\joe\\Data\\ext\\coef.dat"})},
                            {"Users\\joe\\Data\\Exp1\\cell1.abr", "CELL", "one"},
                            {"Users\\joe\\Data\\ext\\coef.dat", "EXTC", "coef"},
                            {"Users\\joe\\Data\\Exp1\\run1_01Min001.txt", "MINF", "min"},
                            {"Program Files\\Brunvel\\Models\\ModelInfo.txt", "MODL",
                             "// File C:\\Users\\joe\\Data\\ModelInfo.tmp contains model information\n"},
                        });
  PackageImportResults listing;
  ASSERT_EQ(PackageImport(package.string(), true, receiver_, {}, nullptr, listing), kPackageImportDone);
  ASSERT_EQ(listing.listLines.size(), 7u);
  EXPECT_EQ(listing.listLines[6], "Program Files\\Brunvel\\Models\\ModelInfo.txt, containing the model \"\"");
  EXPECT_TRUE(FilesBelow(receiver_.currentDataDir).empty());

  ASSERT_EQ(Import(package, nullptr), kPackageImportDone);
  EXPECT_EQ(FilesBelow(receiver_.currentDataDir),
            (std::vector<std::string>{"Cells/cell2.abr", "Exp1/cell1.abr", "Exp1/run1.abc", "Exp1/run1_01Min001.txt",
                                      "ext/coef.dat"}));
  ASSERT_FALSE(answerer_.messages().empty());
  EXPECT_EQ(answerer_.messages().front().text.rfind("Created new directories:\n", 0), 0u);
  const fs::path placed = fs::canonical(receiver_.currentDataDir);
  EXPECT_EQ(FileGet(placed / "Exp1" / "run1.abc"),
            ControlNaming(placed / "Exp1" / "run1.abc",
                          {placed / "Exp1" / "cell1.abr", placed / "Cells" / "cell2.abr",
                           placed / "ext" / "coef.dat"}));
}

TEST_F(PackageImportTest, HostileArchivesWriteNothingOutside) {
  const std::string header = "// File C:\\Data\\ModelInfo.tmp contains model information\n";
  const fs::path data(receiver_.currentDataDir);
  const fs::path outside = temp_ / "outside";
  fs::create_directories(outside);
  fs::create_directory_symlink(outside, data / "Linked");
  const struct {
    const char* name;
    const char* tag;
  } cases[] = {
      {"Data\\..\\..\\evil.abr", "CELL"},
      {"Data\\Exp1\\..\\..\\..\\evil.abc", "FITC"},
      {"/etc/evil.abr", "CELL"},
      {"\\Data\\evil.abr", "CELL"},
      {"C:\\Data\\evil.abr", "CELL"},
      {"\\\\server\\share\\Data\\evil.abr", "CELL"},
      {"Data\\..\\evil.txt", "EXTC"},
      {"Data\\Linked\\evil.abr", "CELL"},
      {"Data\\Exp1\\ev\x01il.abr", "CELL"},
      {"Data\\.\\evil.abr", "CELL"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path package = temp_ / "hostile.zip";
    fs::remove(package);
    ArchiveBuild(package, {{"Models\\ModelInfo.txt", "MODL", header}, {c.name, c.tag, "payload"}});
    const size_t before = answerer_.messages().size();
    EXPECT_EQ(Import(package, nullptr), kPackageImportUnsafeEntry);
    ASSERT_EQ(answerer_.messages().size(), before + 1);
    std::string shown = c.name;
    if (const size_t control = shown.find('\x01'); control != std::string::npos) shown.replace(control, 1, "\\x01");
    EXPECT_NE(answerer_.messages().back().text.find(shown), std::string::npos);
    EXPECT_TRUE(FilesBelow(data).empty());
    EXPECT_TRUE(FilesBelow(outside).empty());
    EXPECT_FALSE(fs::exists(temp_ / "evil.abr"));
  }
}

TEST_F(PackageImportTest, OversizeAndDamagedEntriesLeaveNoPartialFile) {
  const std::string header = "// File C:\\Data\\ModelInfo.tmp contains model information\n";
  const fs::path package = temp_ / "big.zip";
  ArchiveBuild(package,
               {{"Models\\ModelInfo.txt", "MODL", header}, {"Data\\Exp1\\cell1.abr", "CELL", std::string(10000, 'x')}});
  PackageImportLimits limits;
  limits.entryBytes = 4096;
  EXPECT_EQ(Import(package, nullptr, limits), kPackageImportTooLarge);
  limits = {};
  limits.packageBytes = 9999;
  EXPECT_EQ(Import(package, nullptr, limits), kPackageImportTooLarge);
  EXPECT_TRUE(FilesBelow(receiver_.currentDataDir).empty());

  // A stored entry with one byte changed fails its CRC check.
  const fs::path damaged = temp_ / "damaged.zip";
  ArchiveBuild(damaged, {{"Models\\ModelInfo.txt", "MODL", header, true},
                         {"Data\\Exp1\\cell1.abr", "CELL", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", true}});
  std::string bytes = FileGet(damaged);
  const size_t at = bytes.find("ABCDEFGHIJ");
  ASSERT_NE(at, std::string::npos);
  bytes[at + 3] = 'x';
  FilePut(damaged, bytes);
  EXPECT_EQ(Import(damaged, nullptr), kPackageImportDamaged);
  PackageImportResults listing;
  EXPECT_EQ(PackageImport(damaged.string(), true, receiver_, {}, nullptr, listing), kPackageImportDamaged);
  EXPECT_EQ(listing.listLines.size(), 2u);
  EXPECT_TRUE(FilesBelow(receiver_.currentDataDir).empty()) << FilesBelow(receiver_.currentDataDir).front();
}

TEST_F(PackageImportTest, UnreadablePackagesAreNamedWithTheirReason) {
  const fs::path notZip = temp_ / "plain.zip";
  FilePut(notZip, "this is not an archive");
  const fs::path empty = temp_ / "empty.zip";
  ArchiveBuild(empty, {});
  const struct {
    fs::path package;
    const char* reason;
  } cases[] = {
      {notZip, "is not a package (a ZIP archive), or it is damaged."},
      {temp_ / "absent.zip", "cannot be opened: No such file or directory."},
      {empty, "is not a package (a ZIP archive), or it is damaged."},
  };
  for (const auto& c : cases) {
    for (const bool listing : {false, true}) {
      SCOPED_TRACE(c.package.string() + (listing ? " listed" : " imported"));
      EXPECT_EQ(PackageImport(c.package.string(), listing, receiver_, {}, nullptr, results_), kPackageImportUnreadable);
      EXPECT_EQ(answerer_.messages().back().text, "The package \"" + c.package.string() + "\" " + c.reason);
    }
  }
  EXPECT_EQ(Import("", nullptr), kPackageImportNoPackage);
  EXPECT_EQ(answerer_.messages().back().text, "You have to select a package file to import first.");
}

// Whatever stops an import, nothing of the package stays: no file, no folder,
// no temporary file, no model copy; the message names the entry and the reason.
TEST_F(PackageImportTest, AnImportThatStopsLeavesNothing) {
  const std::string modelEntry = ModelEntryBytes(temp_ / "madeModel");
  const fs::path data(receiver_.currentDataDir);
  FilePut(data / "Blocked", "a file where a folder would be made");
  const std::string longName = "Data\\Exp1\\" + std::string(260, 'n') + ".abr";
  const struct {
    const char* title;
    std::vector<ArchiveSource> entries;
    size_t damagedByte;  // a byte of the stored data of this text changed: the CRC check fails
    int result;
    std::string named;
    const char* reason;
  } cases[] = {
      {"damaged entry after a good one",
       {{"Data\\New\\cell0.abr", "CELL", "first cell", true}, {"Data\\Exp1\\cell1.abr", "CELL", "ABCDEFGHIJKL", true}},
       3,
       kPackageImportDamaged,
       "Data\\Exp1\\cell1.abr",
       "is damaged: its data fail the package's check"},
      {"target that cannot be created",
       {{"Data\\New\\cell0.abr", "CELL", "first cell"}, {"Data\\Blocked\\cell1.abr", "CELL", "second"}},
       0,
       kPackageImportNotCreated,
       "Data\\Blocked\\cell1.abr",
       "cannot be written: Cannot create a file in"},
      {"duplicate name",
       {{"Data\\New\\cell0.abr", "CELL", "first"}, {"Data/New/cell0.abr", "CELL", "second"}},
       0,
       kPackageImportUnsafeEntry,
       "Data/New/cell0.abr",
       "appears more than once in the package"},
      {"two names for one target",
       {{"Data\\Exp1\\cell0.abr", "CELL", "first"}, {"Elsewhere\\Exp1\\cell0.abr", "CELL", "second"}},
       0,
       kPackageImportUnsafeEntry,
       "Elsewhere\\Exp1\\cell0.abr",
       "would be placed where the entry \"Data\\Exp1\\cell0.abr\" goes"},
      {"name longer than 260 characters",
       {{"Data\\New\\cell0.abr", "CELL", "first"}, {longName, "CELL", "second"}},
       0,
       kPackageImportUnsafeEntry,
       longName.substr(0, 260) + "...",
       "has a name longer than 260 characters"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    const fs::path package = temp_ / "stops.zip";
    fs::remove(package);
    std::vector<ArchiveSource> entries = {{"Models\\ModelInfo.txt", "MODL", modelEntry, true}};
    entries.insert(entries.end(), c.entries.begin(), c.entries.end());
    ArchiveBuild(package, entries);
    if (c.damagedByte > 0) {
      std::string bytes = FileGet(package);
      const size_t at = bytes.find(c.entries.back().bytes);
      ASSERT_NE(at, std::string::npos);
      bytes[at + c.damagedByte] = 'x';
      FilePut(package, bytes);
    }
    FakeModelList models;
    EXPECT_EQ(Import(package, &models), c.result);
    ASSERT_FALSE(answerer_.messages().empty());
    const std::string message = answerer_.messages().back().text;
    EXPECT_EQ(message.rfind("The package entry \"" + c.named + "\" " + c.reason, 0), 0u) << message;
    EXPECT_EQ(message.substr(message.size() - 23), "; nothing was imported.");
    std::vector<std::string> left;
    for (const auto& entry : fs::recursive_directory_iterator(temp_ / "receiver"))
      left.push_back(entry.path().lexically_relative(temp_ / "receiver").string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"config", "config/Brunvel_prefs.txt", "models", "user", "user/Data",
                                              "user/Data/Blocked"}));
    EXPECT_TRUE(models.models.empty());
  }
}

// The files of an import report how far they have come, rising to the whole
// in at most a hundred steps; a stop asked for while they are staged leaves
// nothing of the package, and the same package imported to its end is whole.
TEST_F(PackageImportTest, TheFilesReportProgressAndAStopBeforePlacingLeavesNothing) {
  constexpr int kEntries = 1000;
  std::vector<ArchiveSource> entries;
  for (int k = 0; k < kEntries; ++k)
    entries.push_back({"New/cell" + std::to_string(k) + ".abr", "CELL", "cell data " + std::to_string(k)});
  const fs::path package = temp_ / "many.zip";
  ArchiveBuild(package, entries);
  const fs::path placed = fs::path(receiver_.currentDataDir) / "New";

  std::stop_source stop;
  PackageImportWork work;
  std::vector<int64_t> steps;
  work.progress = [&](int64_t done, int64_t total) {
    EXPECT_EQ(total, kEntries);
    steps.push_back(done);
    if (done >= kEntries / 2) stop.request_stop();
  };
  work.stop = stop.get_token();
  EXPECT_EQ(PackageImportFiles(package.string(), receiver_, {}, false, results_, work), kPackageImportStopped);
  EXPECT_FALSE(fs::exists(placed)) << "a stopped import left its folder";
  EXPECT_TRUE(results_.placedPaths.empty());

  steps.clear();
  work.progress = [&](int64_t done, int64_t) { steps.push_back(done); };
  work.stop = {};
  ASSERT_EQ(PackageImportFiles(package.string(), receiver_, {}, false, results_, work), kPackageImportDone);
  EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));
  EXPECT_LE(steps.size(), 102u);
  ASSERT_FALSE(steps.empty());
  EXPECT_EQ(steps.front(), 0);
  EXPECT_EQ(steps.back(), kEntries);
  EXPECT_EQ(results_.placedPaths.size(), static_cast<size_t>(kEntries));
  for (int k = 0; k < kEntries; ++k)
    ASSERT_EQ(FileGet(placed / ("cell" + std::to_string(k) + ".abr")), "cell data " + std::to_string(k)) << k;
}

// A model entry that cannot be read refuses the import before anything is
// placed: no data file, no new folder, no model; and an entry name's control
// bytes are shown as codes, never sent raw to the screen.
TEST_F(PackageImportTest, AnUnreadableModelOrAnEscapeInANameImportsNothing) {
  const std::string header = "// File C:\\Data\\ModelInfo.tmp contains model information\n";
  const std::string goodModel = ModelEntryBytes(temp_ / "madeModel");
  const struct {
    const char* title;
    std::string model;
    const char* cell;
    int result;
    const char* message;
  } cases[] = {
      {"model entry of a header only", header, "Data\\New\\cell1.abr", kPackageImportDamaged,
       "The model in the package cannot be read."},
      {"model entry cut short", goodModel.substr(0, goodModel.size() / 2), "Data\\New\\cell1.abr",
       kPackageImportDamaged, "The model in the package cannot be read."},
      {"escape in a name", goodModel, "Data\\New\\\x1b[2Jcell1.abr", kPackageImportUnsafeEntry,
       "The package entry \"Data\\New\\\\x1B[2Jcell1.abr\" would be placed outside the current data folder or has a "
       "name that cannot be used; nothing was imported."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    const fs::path package = temp_ / "model.zip";
    fs::remove(package);
    ArchiveBuild(package, {{"Models\\ModelInfo.txt", "MODL", c.model},
                           {"Data\\New\\run1.abc", "FITC", "control\r\n"},
                           {c.cell, "CELL", "cell data"}});
    FakeModelList models;
    EXPECT_EQ(Import(package, &models), c.result);
    ASSERT_FALSE(answerer_.messages().empty());
    EXPECT_EQ(answerer_.messages().back().text, c.message);
    EXPECT_TRUE(FilesBelow(receiver_.currentDataDir).empty());
    EXPECT_FALSE(fs::exists(fs::path(receiver_.currentDataDir) / "New"));
    EXPECT_TRUE(FilesBelow(receiver_.modelDir).empty());
    EXPECT_TRUE(models.models.empty());
    if (c.result == kPackageImportDamaged) {
      EXPECT_TRUE(results_.controlFilePath.empty());
    }
  }
  // The listing names the entry with the same escape.
  PackageImportResults listing;
  EXPECT_EQ(PackageImport((temp_ / "model.zip").string(), true, receiver_, {}, nullptr, listing), kPackageImportDone);
  ASSERT_EQ(listing.listLines.size(), 3u);
  EXPECT_EQ(listing.listLines[2], "Data\\New\\\\x1B[2Jcell1.abr");
}

TEST(PackageNamesTest, SafeNamesAndRoots) {
  for (const char* name : {"Data\\Exp1\\run.abr", "a/b/c.abc", "name with blanks.abr"})
    EXPECT_TRUE(PackageEntryNameSafe(name)) << name;
  for (const char* name : {"", "\\x.abr", "/x.abr", "C:x.abr", "a\\..\\b", "a//b", "a\\.\\b", "a\tb", "a/"})
    EXPECT_FALSE(PackageEntryNameSafe(name)) << name;
  EXPECT_EQ(PackageRootNormalise("C:\\Users\\joe\\Data"), "Users/joe/Data");
  EXPECT_EQ(PackageRootNormalise("\\\\server\\share\\Data\\"), "share/Data");
  EXPECT_EQ(PackageRootNormalise("/home/joe/Data"), "home/joe/Data");
}

}  // namespace
}  // namespace brunvel::testing
