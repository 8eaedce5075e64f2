// The package dialog: default paths, mode texts, listing with Enter and
// Browse, OK in both modes, and screenshots of both modes.
#include "ui/files/package_dlg.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "config/preference_set.h"
#include "tests/support/files/zip_archive_build.h"
#include "tests/support/gui/window_test_kit.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/temp_dir.h"
#include "ui/framework/prompt_service.h"
#include "util/session_files.h"

namespace brunvel::testing {
namespace {

namespace fs = std::filesystem;

// Runs the package dialog against a small session built in a temporary folder: a preference file,
// a control file and the one cell file it names. SetUp points the global preferences and
// CurrentDataDir at that folder, and TearDown puts them back, so the tests may change them freely.
// Each test adjusts input_ before it constructs a dialog, then works the dialog through its child
// widgets, found by id, and reads the prompts from answerer_. Export finishes within the click on
// OK, while import goes on after it and has to be waited for.
class PackageDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PromptService::SetAnswerer(&answerer_);
    saved_ = thePreferences;
    savedDataDir_ = CurrentDataDir;
    const fs::path user = temp_ / "user";
    fs::create_directories(user / "Data" / "Exp1");
    fs::create_directories(temp_ / "models");
    thePreferences.actualPathData = user.string();
    thePreferences.actPathModel = (temp_ / "models").string();
    thePreferences.preferenceUserIndex = 0;
    thePreferences.preferenceUsers[0].path = (temp_ / "Brunvel_prefs.txt").string();
    std::ofstream(thePreferences.preferenceUsers[0].path) << "Brunvel 10\nkey\t7\tfor developer use\n";
    CurrentDataDir = (user / "Data").string();
    control_ = user / "Data" / "Exp1" / "run1.dbc";
    // The stream is a temporary, so the file is flushed and closed by the end of the statement,
    // before a dialog reads it.
    std::ofstream(control_) << "experimentPath\t\"" << (user / "Data" / "Exp1" / "cell.abr").string() << "\"\r\n";
    std::ofstream(user / "Data" / "Exp1" / "cell.abr") << "cell";
    input_.dcdt = true;
    input_.controlFilePath = control_.string();
    CFileInfo run;
    run.TypeSet(8);
    run.DirAndNameSet((user / "Data" / "Exp1").string(), "cell.abr");
    // The run is the same cell.abr that the control file names, and the export list shows it once:
    // two entries, not three.
    input_.runs = {run};
  }
  void TearDown() override {
    // The answerer is a member of the fixture, so PromptService must let go of it before the
    // fixture is destroyed.
    PromptService::SetAnswerer(nullptr);
    // saved_ holds just the PreferenceValues part of the preferences, and the cast makes the
    // assignment write back that same part.
    static_cast<PreferenceValues&>(thePreferences) = saved_;
    CurrentDataDir = savedDataDir_;
  }

  static QString Text(const QWidget& dialog, int id) { return Child<QLabel>(dialog, id)->text(); }
  // A multi-line button's text as one line.
  static QString ButtonText(const QWidget& dialog, int id) {
    return Child<QPushButton>(dialog, id)->text().replace('\n', ' ');
  }
  static QStringList Lines(const QWidget& dialog) {
    QStringList lines;
    const QListWidget* list = Child<QListWidget>(dialog, CPackageDlg::kFileList);
    for (int row = 0; row < list->count(); ++row) lines << list->item(row)->text();
    return lines;
  }

  TempDir temp_;
  ScriptedAnswerer answerer_;
  PreferenceValues saved_;
  std::string savedDataDir_;
  fs::path control_;
  PackageExportInput input_;
};

TEST_F(PackageDlgTest, OpensInExportModeWithTheListAndTheDefaultPath) {
  CPackageDlg dialog(input_, nullptr);
  EXPECT_EQ(dialog.windowTitle(), "Import or export a package file");
  // The default package goes beside the control file: run1.dbc loses its extension, then gains
  // "_dcdt" for a dc/dt session and "_Package.zip".
  EXPECT_EQ(dialog.packagePath(), (control_.parent_path() / "run1_dcdt_Package.zip").string());
  EXPECT_TRUE(Child<QRadioButton>(dialog, CPackageDlg::kExportRadio)->isChecked());
  EXPECT_TRUE(Child<QLineEdit>(dialog, CPackageDlg::kPathEdit)->isReadOnly());
  EXPECT_EQ(Child<QLineEdit>(dialog, CPackageDlg::kPathEdit)->text().toStdString(), dialog.packagePath());
  EXPECT_TRUE(Text(dialog, CPackageDlg::kDescriptionLabel)
                  .startsWith("This function will create a zip file (the \"package\") containing all "
                              "the data needed to reproduce your dc/dt session"));
  EXPECT_EQ(Text(dialog, CPackageDlg::kPathCaption), "Output to file");
  EXPECT_EQ(Text(dialog, CPackageDlg::kListCaption), "What the output will contain");
  // Button 1 carries out the current mode's action and button 2 leaves without it; their texts
  // change with the mode while the ids stay the same.
  EXPECT_EQ(ButtonText(dialog, 1), "Write package file and exit");
  EXPECT_EQ(ButtonText(dialog, 2), "Exit without writing anything");
  // The dialog has not been shown yet, so isVisible() would be false for every child. isHidden()
  // tells whether the widget itself was hidden, which is what the mode decides.
  EXPECT_TRUE(Child<QPushButton>(dialog, CPackageDlg::kBrowseButton)->isHidden());
  EXPECT_FALSE(Child<QCheckBox>(dialog, CPackageDlg::kExperimentInfoCheck)->isHidden());
  // The list is what the package holds: the preferences only with the
  // session files, the list following the box.
  const std::string cell = (control_.parent_path() / "cell.abr").string();
  EXPECT_EQ(Lines(dialog), (QStringList{QString::fromStdString(control_.string()), QString::fromStdString(cell)}));
  QCheckBox* sessions = Child<QCheckBox>(dialog, CPackageDlg::kSessionFilesCheck);
  sessions->click();
  // The preference file goes in front of the control file and the cell, so the order of the list
  // is checked as well as its contents.
  EXPECT_EQ(Lines(dialog), (QStringList{QString::fromStdString(thePreferences.preferenceUsers[0].path),
                                        QString::fromStdString(control_.string()), QString::fromStdString(cell)}));
  sessions->click();
  EXPECT_EQ(Lines(dialog).size(), 2);
  dialog.show();
  Settle();
  Screenshot(dialog, "package_dlg_export");

  // A control path of just "a.b" is treated as no control file, so the name falls back to
  // NoControlFile and the folder to the user's data path.
  input_.controlFilePath = "a.b";
  CPackageDlg without(input_, nullptr);
  EXPECT_EQ(without.packagePath(), thePreferences.actualPathData + "/NoControlFile_dcdt_Package.zip");
}

// The package is named after the whole control file name, whatever its
// extension, and one without an extension is not cut short; a dc/dt session
// and a fit whose control files share a name get packages of their own.
TEST_F(PackageDlgTest, DefaultPackageNameKeepsTheWholeControlFileName) {
  // Only the last extension is dropped, so two.dots.abc keeps "two.dots" and onespecies stays
  // whole. Most of these control files are never created: the name is worked out from the path
  // alone.
  const fs::path folder = control_.parent_path();
  const struct {
    bool dcdt;
    const char* control;
    const char* package;
  } cases[] = {{false, "onespecies", "onespecies_Package.zip"},
               {false, "fit2x", "fit2x_Package.zip"},
               {false, "run1.abc", "run1_Package.zip"},
               {false, "run1.fitcontrol", "run1_Package.zip"},
               {false, "two.dots.abc", "two.dots_Package.zip"},
               {true, "run1.dbc", "run1_dcdt_Package.zip"},
               {true, "two.dots.dbc", "two.dots_dcdt_Package.zip"}};
  for (const auto& c : cases) {
    // Names the control file in a failure message, as all the cases share one expectation.
    SCOPED_TRACE(c.control);
    input_.dcdt = c.dcdt;
    input_.controlFilePath = (folder / c.control).string();
    CPackageDlg dialog(input_, nullptr);
    EXPECT_EQ(dialog.packagePath(), (folder / c.package).string());
  }
}

TEST_F(PackageDlgTest, ExportWritesThePackageAndCloses) {
  CPackageDlg dialog(input_, nullptr);
  Child<QPushButton>(dialog, 1)->click();
  // The export is done inside the click, so the result and the file can be checked straight away.
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_TRUE(fs::exists(dialog.packagePath()));
}

// The experiment folder removed while the dialog is open: the package cannot
// be made there, the user is told, and the dialog stays for another try.
TEST_F(PackageDlgTest, APackageThatCannotBeCreatedKeepsTheDialogOpen) {
  CPackageDlg dialog(input_, nullptr);
  // Shown first, so that isVisible() below means the dialog stayed open; a dialog that was never
  // shown would be invisible either way.
  dialog.show();
  // This takes away the folder the default package path points into. The dialog was built earlier,
  // while its files were still there.
  fs::remove_all(control_.parent_path());
  Child<QPushButton>(dialog, 1)->click();
  EXPECT_TRUE(dialog.isVisible());
  ASSERT_FALSE(answerer_.messages().empty());
  EXPECT_EQ(answerer_.messages().back().text, "Unable to open output package file " + dialog.packagePath());
  EXPECT_FALSE(fs::exists(dialog.packagePath()));
}

TEST_F(PackageDlgTest, WithoutAListNothingIsWritten) {
  // The file is removed before the dialog is built, but nothing fails until the session files box
  // is ticked, because the preferences are listed only then.
  fs::remove(thePreferences.preferenceUsers[0].path);
  CPackageDlg dialog(input_, nullptr);
  Child<QCheckBox>(dialog, CPackageDlg::kSessionFilesCheck)->click();
  EXPECT_EQ(dialog.exportListResult(), kPackageNoPreferences);
  // One missing file empties the whole list; the control file and the cell are not left behind as
  // a partial package.
  EXPECT_TRUE(Lines(dialog).isEmpty());
  dialog.show();
  Child<QPushButton>(dialog, 1)->click();
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_FALSE(fs::exists(dialog.packagePath()));
  const std::vector<PromptRequest> told = answerer_.messages();
  // The messages are read from the end because ticking the box may already have raised one of its
  // own. The size is asserted first, as size() - 2 would wrap round on a shorter list.
  ASSERT_GE(told.size(), 2u);
  EXPECT_EQ(told[told.size() - 2].text, "Cannot find preference file " + thePreferences.preferenceUsers[0].path);
  EXPECT_EQ(told.back().text, "The package's list of files could not be made, so no package was written.");
}

TEST_F(PackageDlgTest, ImportModeListsWithEnterAndBrowseWithoutClosing) {
  const std::string package = (temp_ / "sent.zip").string();
  {
    // This dialog serves only to supply an export list for PackageWrite, and it is gone before the
    // one under test is built.
    CPackageDlg maker(input_, nullptr);
    std::vector<FileListEntry> list = maker.exportList();
    ASSERT_EQ(PackageWrite(list, package, {}), kPackageWriteDone);
  }
  // The package holds a dc/dt session, while the dialog that reads it is opened for a fit.
  input_.dcdt = false;
  CPackageDlg dialog(input_, nullptr);
  Child<QRadioButton>(dialog, CPackageDlg::kImportRadio)->click();
  EXPECT_TRUE(Child<QRadioButton>(dialog, CPackageDlg::kImportRadio)->isChecked());
  EXPECT_TRUE(Child<QCheckBox>(dialog, CPackageDlg::kExperimentInfoCheck)->isHidden());
  EXPECT_FALSE(Child<QCheckBox>(dialog, CPackageDlg::kSessionFilesCheck)->isHidden());
  EXPECT_FALSE(Child<QPushButton>(dialog, CPackageDlg::kBrowseButton)->isHidden());
  EXPECT_FALSE(Child<QLineEdit>(dialog, CPackageDlg::kPathEdit)->isReadOnly());
  // Switching to import clears the default export path and the list, so nothing from export mode
  // can be taken for a package to import.
  EXPECT_TRUE(Child<QLineEdit>(dialog, CPackageDlg::kPathEdit)->text().isEmpty());
  EXPECT_TRUE(Lines(dialog).isEmpty());
  EXPECT_TRUE(Text(dialog, CPackageDlg::kDescriptionLabel)
                  .endsWith("the model will be added to your model file if necessary. "));
  EXPECT_EQ(Text(dialog, CPackageDlg::kPathCaption), "Importing package file");
  EXPECT_EQ(Text(dialog, CPackageDlg::kListCaption), "What the package contains");
  EXPECT_EQ(ButtonText(dialog, 1), "Import files from this package and exit");
  EXPECT_EQ(ButtonText(dialog, 2), "Exit without importing anything");

  dialog.show();
  QLineEdit* path = Child<QLineEdit>(dialog, CPackageDlg::kPathEdit);
  path->setText(QString::fromStdString(package));
  // Return in an edit field would normally press a dialog's default button. Here it has to list
  // the package and leave the dialog open.
  KeyClick(path, Qt::Key_Return);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(Lines(dialog).size(), 2);
  EXPECT_EQ(dialog.packagePath(), package);
  Settle();
  Screenshot(dialog, "package_dlg_import");

  // Browse replaces the list with that of the chosen package.
  const std::string other = (temp_ / "other.zip").string();
  fs::copy_file(package, other);
  // The answer is queued before the click, since the file dialog is asked for while the click is
  // being handled.
  answerer_.nextFileAnswer(other);
  Child<QPushButton>(dialog, CPackageDlg::kBrowseButton)->click();
  ASSERT_EQ(answerer_.fileDialogs().size(), 1u);
  EXPECT_EQ(answerer_.fileDialogs()[0].caption, "Locate the package you want to import");
  EXPECT_EQ(answerer_.fileDialogs()[0].directory, thePreferences.actualPathData);
  EXPECT_EQ(Child<QLineEdit>(dialog, CPackageDlg::kPathEdit)->text().toStdString(), other);
  // The copy holds the same two files, so a list that was added to would now have four lines.
  EXPECT_EQ(Lines(dialog).size(), 2);

  // Back to export mode rebuilds the export list.
  Child<QRadioButton>(dialog, CPackageDlg::kExportRadio)->click();
  // The list is made afresh from the session, but the path stays as chosen: going back to export
  // does not restore the default name.
  EXPECT_EQ(Lines(dialog).size(), 2);
  EXPECT_EQ(Child<QLineEdit>(dialog, CPackageDlg::kPathEdit)->text().toStdString(), other);
}

TEST_F(PackageDlgTest, AFinishedImportClosesTheDialogAsImported) {
  const std::string package = (temp_ / "sent.zip").string();
  {
    CPackageDlg maker(input_, nullptr);
    ASSERT_EQ(PackageWrite(maker.exportList(), package, {}), kPackageWriteDone);
  }
  // The import goes to a new, empty data folder, so files found there must have come out of the
  // package and cannot be the originals.
  CurrentDataDir = (temp_ / "receiver").string();
  fs::create_directories(CurrentDataDir);
  CPackageDlg dialog(input_, nullptr);
  Child<QRadioButton>(dialog, CPackageDlg::kImportRadio)->click();
  Child<QLineEdit>(dialog, CPackageDlg::kPathEdit)->setText(QString::fromStdString(package));
  Child<QPushButton>(dialog, 1)->click();
  // The import goes on after the click returns, so the results are read only once it has stopped
  // running.
  ASSERT_TRUE(SettleUntil([&] { return !dialog.importRunning(); }));
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_TRUE(dialog.imported());
  EXPECT_TRUE(dialog.importResults().dcdt);
  // The reported path has symbolic links resolved, as a temporary folder may lie behind one.
  // canonical() needs an existing path, which is why the folder is created above.
  EXPECT_EQ(dialog.importResults().controlFilePath,
            (fs::canonical(CurrentDataDir) / "Exp1" / "run1.dbc").string());
  EXPECT_TRUE(fs::exists(fs::path(CurrentDataDir) / "Exp1" / "cell.abr"));
}

// A package of many entries is imported on a worker: OK returns at once with
// the import under way, the progress bar follows it to the whole, and every
// entry is placed as it was sent.
TEST_F(PackageDlgTest, AnImportOfManyEntriesRunsOnAWorkerAndShowsItsProgress) {
  constexpr int kEntries = 2000;
  std::vector<ArchiveSource> entries;
  // Each entry's text carries its own number, cell7.abr holding "cell data 7", so contents placed
  // under the wrong name would be noticed.
  for (int k = 0; k < kEntries; ++k)
    entries.push_back({"Many/cell" + std::to_string(k) + ".abr", "CELL", "cell data " + std::to_string(k)});
  const fs::path package = temp_ / "many.zip";
  ArchiveBuild(package, entries);
  CPackageDlg dialog(input_, nullptr);
  Child<QRadioButton>(dialog, CPackageDlg::kImportRadio)->click();
  Child<QLineEdit>(dialog, CPackageDlg::kPathEdit)->setText(QString::fromStdString(package.string()));
  auto* bar = dialog.findChild<QProgressBar*>();
  ASSERT_NE(bar, nullptr);
  std::vector<std::pair<int, int>> shown;  // value, maximum
  // Connected before OK is pressed so that no early step is missed. The maximum is read at each
  // change, because the pair is what shows how far the import had got.
  QObject::connect(bar, &QProgressBar::valueChanged, [&](int value) { shown.emplace_back(value, bar->maximum()); });

  Child<QPushButton>(dialog, 1)->click();
  // The interface thread is back before the import has ended.
  EXPECT_TRUE(dialog.importRunning());
  EXPECT_FALSE(dialog.imported());
  // OK is disabled while the import runs, so a second press cannot start another beside it.
  EXPECT_FALSE(Child<QPushButton>(dialog, 1)->isEnabled());
  ASSERT_TRUE(SettleUntil([&] { return !dialog.importRunning(); }, 120000));
  EXPECT_TRUE(dialog.imported());
  ASSERT_FALSE(shown.empty());
  // The bar ends at 2000 of 2000, one step for each entry, and the loop below checks that it never
  // moved backwards on the way.
  EXPECT_EQ(shown.back(), std::make_pair(kEntries, kEntries));
  for (size_t k = 1; k < shown.size(); ++k) EXPECT_LE(shown[k - 1].first, shown[k].first);
  const fs::path placed = fs::path(CurrentDataDir) / "Many";
  for (int k = 0; k < kEntries; ++k) {
    // A file that was not placed reads as empty and fails the comparison too. The assertion stops
    // at the first bad entry, which spares the log up to 2000 failures.
    std::ifstream file(placed / ("cell" + std::to_string(k) + ".abr"));
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes, "cell data " + std::to_string(k)) << k;
  }
}

TEST_F(PackageDlgTest, OkWithoutAPackageStaysOpenAndImportsNothing) {
  CPackageDlg dialog(input_, nullptr);
  Child<QRadioButton>(dialog, CPackageDlg::kImportRadio)->click();
  dialog.show();
  // The path was emptied by the switch to import mode, so OK finds no package, says so and leaves
  // the dialog open.
  Child<QPushButton>(dialog, 1)->click();
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_FALSE(dialog.imported());
  ASSERT_FALSE(answerer_.messages().empty());
  EXPECT_EQ(answerer_.messages().back().text, "You have to select a package file to import first.");
}

}  // namespace
}  // namespace brunvel::testing
