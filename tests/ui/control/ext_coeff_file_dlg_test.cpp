// The extinction-coefficient files dialog offscreen: the previous data set's
// files, derived species, missing files with their marks and hint, Cancel
// putting back what the checks rewrote, the remembered folder, the simulated
// wavelengths, and noise mode.
#include "ui/control/ext_coeff_file_dlg.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <array>
#include <fstream>
#include <memory>

#include "platform/app_profile.h"
#include "screens/shell/wavelength_grid_model.h"
#include "tests/support/gui/window_test_kit.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/temp_dir.h"
#include "ui/controls/colour_swatch.h"
#include "ui/controls/wavelength_plot_select_dlg.h"
#include "ui/framework/prompt_service.h"

namespace brunvel {
namespace {

using namespace testing;

// Each test points a dialog at the members below, registers with WhenShown what a user would do,
// and runs it with Exec. Results are read from the same members afterwards, because the dialog
// edits them through pointers.
class ExtCoeffFileDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PromptService::SetAnswerer(&answerer_);
    // The two files share the span 200 to 203 nm but not the same points. Where a simulation takes
    // its wavelengths from them, the span counts in steps of 1 nm: 200, 201, 202 and 203, four in
    // all.
    std::ofstream(dir_ / "a.txt") << "200 1.0\n201.5 1.1\n203 1.2\n";
    std::ofstream(dir_ / "b.txt") << "200 2.0\n203 2.2\n";
    run_.mwlFormat = 1;
    run_.fileIndex.fileFormatFlags |= kIndexMwlFormatMask;
    // Wavelengths are held in tenths of a nanometre, so the run starts with 200, 201 and 202 nm:
    // three, one fewer than the files' span gives.
    run_.WavelengthsSetFromVector({2000, 2010, 2020});
  }
  // PromptService holds a bare pointer to a member of the test, so it is cleared before that
  // member is destroyed.
  void TearDown() override { PromptService::SetAnswerer(nullptr); }

  // Data set `cell` of two species, editing paths_.
  void Fill(ExtinctionCoeffFileDlg& dialog, int cell) {
    // The cell counts from zero while the titles count from one: cell 1 is shown as "cell 2" and
    // its previous set as "cell 1".
    dialog.cell = cell;
    dialog.rowCount = 2;
    dialog.speciesNames = {"A", "B"};
    // The dialog gets the addresses of the paths, run, selection and profile, so these must
    // outlive it, and what OK stores is seen in the test's members.
    dialog.paths = {&paths_[0], &paths_[1]};
    dialog.derived = {false, false};
    dialog.run = &run_;
    dialog.wavelengths = &bits_;
    dialog.baseFolder = dir_.path().string();
    dialog.profile = &profile_;
  }

  // The order of the members matters: `profile_` builds its path from `dir_`, and `corePrompt_`
  // takes `answerer_`, so both sources are declared first and destroyed last.
  TempDir dir_;
  ScriptedAnswerer answerer_;
  ScopedCorePrompt corePrompt_{answerer_};
  AppProfile profile_{(dir_ / "Brunvel.ini").string()};
  CellScanData2 run_;
  ControlBitSet bits_;
  std::array<std::string, 2> paths_;
};

TEST_F(ExtCoeffFileDlgTest, ALaterDataSetWithoutFilesTakesThePreviousOnes) {
  ExtinctionCoeffFileDlg dialog;
  Fill(dialog, 1);
  // Both of this set's own paths are empty while the previous set has files, and that is what
  // ticks the box and fills the rows with the earlier names.
  dialog.previousPaths = {(dir_ / "a.txt").string(), (dir_ / "b.txt").string()};
  // The actions are registered before Exec because Exec returns only once the dialog is closed.
  WhenShown(dialog, [&dialog, this] {
    Screenshot(dialog, "ext_coeff_file_dlg");
    auto* same = Child<QCheckBox>(dialog, ExtinctionCoeffFileDlg::kSamePreviousCheck);
    EXPECT_EQ(Child<QLabel>(dialog, ExtinctionCoeffFileDlg::kTitle)->text(), "Extinction coefficient files for cell 2");
    EXPECT_EQ(same->text(), "Use the same extinction coefficient files as for cell 1");
    EXPECT_TRUE(same->isChecked());
    EXPECT_TRUE(Child<QLineEdit>(dialog, ExtinctionCoeffFileDlg::kFileEditFirst)->isReadOnly());
    EXPECT_EQ(Child<QLineEdit>(dialog, ExtinctionCoeffFileDlg::kFileEditFirst + 1)->text().toStdString(), (dir_ / "b.txt").string());
    // With two species the third row stays hidden, although its edit exists and can be found by
    // id.
    EXPECT_FALSE(Child<QLineEdit>(dialog, ExtinctionCoeffFileDlg::kFileEditFirst + 2)->isVisible());
    EXPECT_EQ(Child<QLabel>(dialog, ExtinctionCoeffFileDlg::kSpeciesLabelFirst)->text(), "A");
    ClickOk(dialog);
  });
  ASSERT_EQ(dialog.Exec(), QDialog::Accepted);
  // OK writes the previous set's names into this set's own paths, so the set no longer depends on
  // the earlier one.
  EXPECT_EQ(paths_[0], (dir_ / "a.txt").string());
  EXPECT_EQ(paths_[1], (dir_ / "b.txt").string());
  EXPECT_TRUE(answerer_.messages().empty());
}

TEST_F(ExtCoeffFileDlgTest, DerivedSpeciesNeedNoFileAndUntickingEmptiesEveryRow) {
  ExtinctionCoeffFileDlg dialog;
  Fill(dialog, 1);
  // B is derived, so its row shows a fixed text in place of a name, takes no typing and offers no
  // Browse. A has a name of its own, which keeps the "same as previous" box unticked although
  // earlier files exist.
  dialog.derived = {false, true};
  paths_[0] = "a.txt";
  dialog.previousPaths = {"x", "y"};
  WhenShown(dialog, [&dialog] {
    EXPECT_FALSE(Child<QCheckBox>(dialog, ExtinctionCoeffFileDlg::kSamePreviousCheck)->isChecked()) << "a file is given";
    EXPECT_EQ(Child<QLineEdit>(dialog, ExtinctionCoeffFileDlg::kFileEditFirst + 1)->text(), "[calculated from other spectra]");
    EXPECT_TRUE(Child<QLineEdit>(dialog, ExtinctionCoeffFileDlg::kFileEditFirst + 1)->isReadOnly());
    EXPECT_FALSE(Child<QPushButton>(dialog, ExtinctionCoeffFileDlg::kBrowseButtonFirst + 1)->isEnabled());
    // The hint is about files not found; a derived species without a file does not count as one.
    EXPECT_FALSE(Child<QLabel>(dialog, ExtinctionCoeffFileDlg::kHint)->isVisible());
    // The first click ticks the box and the second unticks it. Unticking clears each row, so even
    // the derived row loses its fixed text.
    Child<QCheckBox>(dialog, ExtinctionCoeffFileDlg::kSamePreviousCheck)->click();
    Child<QCheckBox>(dialog, ExtinctionCoeffFileDlg::kSamePreviousCheck)->click();
    EXPECT_EQ(Child<QLineEdit>(dialog, ExtinctionCoeffFileDlg::kFileEditFirst + 1)->text(), "");
    ClickCancel(dialog);
  });
  dialog.Exec();
  // The check at opening completes "a.txt" to its full path in the caller's string, so Cancel has
  // to restore the short name, not merely skip storing.
  EXPECT_EQ(paths_[0], "a.txt") << "Cancel puts back the name the check rewrote";
  EXPECT_EQ(paths_[1], "");
}

TEST_F(ExtCoeffFileDlgTest, AMissingFileIsMarkedAndShowsNoWavelengths) {
  ExtinctionCoeffFileDlg dialog;
  Fill(dialog, 0);
  // Both names are relative and are looked up in the base folder. "a.txt" exists there and
  // "gone.txt" does not, so the second row alone gets the mark, and the wavelength panel stays
  // away because one file is unusable.
  paths_ = {"a.txt", "gone.txt"};
  WhenShown(dialog, [&dialog] {
    Screenshot(dialog, "ext_coeff_file_dlg_missing");
    EXPECT_TRUE(Child<QLabel>(dialog, ExtinctionCoeffFileDlg::kMarkFirst + 1)->isVisible());
    EXPECT_EQ(Child<QLabel>(dialog, ExtinctionCoeffFileDlg::kMarkFirst + 1)->text(), "X");
    EXPECT_FALSE(Child<QLabel>(dialog, ExtinctionCoeffFileDlg::kMarkFirst)->isVisible());
    EXPECT_TRUE(Child<QLabel>(dialog, ExtinctionCoeffFileDlg::kHint)->isVisible());
    EXPECT_FALSE(Child<QCheckBox>(dialog, ExtinctionCoeffFileDlg::kSamePreviousCheck)->isEnabled()) << "the first data set has no previous one";
    EXPECT_EQ(dialog.wavelengthPanel, nullptr);
    ClickOk(dialog);
  });
  // A missing file warns but does not block: OK still accepts the dialog and repeats the warning.
  EXPECT_EQ(dialog.Exec(), QDialog::Accepted);
  const std::string full = (dir_ / "gone.txt").string();
  ASSERT_EQ(answerer_.messages().size(), 2u) << "one warning at the start, one at OK";
  // The warning quotes the name as given and then the completed path with its length, which is
  // computed here because the temporary folder differs from run to run.
  EXPECT_EQ(answerer_.messages()[0].text,
            "WARNING: Extinction coefficient filename \"gone.txt\" was not found,\nor filename is illegal.\n"
            "Complete path was \"" +
                full + "\" (length=" + std::to_string(full.size()) + ")");
  // The completed path is stored even though no such file exists.
  EXPECT_EQ(paths_[1], full);
}

TEST_F(ExtCoeffFileDlgTest, ASimulationTakesTheFilesWavelengthsAndBrowsingRemembersTheFolder) {
  ExtinctionCoeffFileDlg dialog;
  Fill(dialog, 0);
  dialog.simulation = true;
  // Bit 0 is the first wavelength, so 101 over three wavelengths selects 200 and 202 nm.
  bits_ = ControlBitSet{{0b101u}, 3};
  // The file dialog's answer is queued ahead of the Browse click that asks for it. It names the
  // second row's file; the first row has its name already, so after browsing both files are usable
  // and the panel can open.
  answerer_.nextFileAnswer((dir_ / "b.txt").string());
  paths_[0] = "a.txt";
  WhenShown(dialog, [&dialog] {
    Child<QPushButton>(dialog, ExtinctionCoeffFileDlg::kBrowseButtonFirst + 1)->click();
    ASSERT_NE(dialog.wavelengthPanel, nullptr);
    EXPECT_EQ(dialog.wavelengthPanel->windowTitle(), "Select wavelengths to be simulated");
    ClickOk(dialog);
  });
  ASSERT_EQ(dialog.Exec(), QDialog::Accepted);
  // The folder of the browsed file is remembered in the profile, so it outlasts this dialog.
  EXPECT_EQ(profile_.ProfileStringGet("FitParams", "ExtCoeffDir", ""), dir_.path().string());
  EXPECT_EQ(paths_[1], (dir_ / "b.txt").string());
  EXPECT_EQ(run_.WavelengthCount(), 4) << "200 to 203 nm";
  EXPECT_EQ(bits_.bitCount, 4);
  // The run grows from three wavelengths to four, and the selection is carried over: 200 and 202
  // nm stay chosen and the added 203 nm starts unchosen, giving 0101. The mask limits the
  // comparison to these four bits.
  EXPECT_EQ(bits_.words[0] & 0b1111u, 0b0101u) << "the data set's selection is kept";
}

// The two roads of a user who does not browse and then click: files typed
// and OK give the simulation the files' wavelengths; a click on the panel's
// grid is a wavelength to simulate, handed back by OK.
TEST_F(ExtCoeffFileDlgTest, TypedFilesAndPanelClicksReachTheSimulatedWavelengths) {
  {
    ExtinctionCoeffFileDlg dialog;
    Fill(dialog, 0);
    dialog.simulation = true;
    WhenShown(dialog, [&dialog, this] {
      // One name is typed as a full path and the other relative to the base folder, and both must
      // be found.
      Child<QLineEdit>(dialog, ExtinctionCoeffFileDlg::kFileEditFirst)->setText(QString::fromStdString((dir_ / "a.txt").string()));
      Child<QLineEdit>(dialog, ExtinctionCoeffFileDlg::kFileEditFirst + 1)->setText("b.txt");
      // None of the new wavelengths is chosen yet: OK keeps the dialog and offers them.
      ClickOk(dialog);
      ASSERT_TRUE(dialog.isVisible());
      ASSERT_NE(dialog.wavelengthPanel, nullptr);
      Child<QPushButton>(*dialog.wavelengthPanel, CWavelengthPlotSelectDlg::kSelectAllPlot)->click();
      ClickOk(dialog);
    });
    ASSERT_EQ(dialog.Exec(), QDialog::Accepted);
    // The single message comes from the first OK, which was refused for want of a chosen
    // wavelength. The second OK, after everything was selected, passes without one.
    EXPECT_EQ(answerer_.messages().size(), 1u);
    EXPECT_EQ(run_.WavelengthCount(), 4) << "200 to 203 nm, from the typed files";
    EXPECT_EQ(bits_.Count(), 4);
  }
  // The first dialog left its accepted paths in `paths_` and four wavelengths in `run_`. This
  // second dialog therefore starts with usable files and needs no typing.
  ExtinctionCoeffFileDlg dialog;
  Fill(dialog, 0);
  dialog.simulation = true;
  // The selection is set back to 200 and 202 nm, so that the click on 201 nm has something to add.
  bits_ = ControlBitSet{{0b0101u}, 4};
  WhenShown(dialog, [&dialog] {
    ASSERT_NE(dialog.wavelengthPanel, nullptr) << "the files are usable: the panel opens with the dialog";
    CWavelengthPlotSelectDlg& panel = *dialog.wavelengthPanel;
    panel.grid()->grab();  // places the grid's hit areas as drawn
    // 201 nm: the second intersection of the 200 nm row.
    const GridPixels pixels = GridPixelsFor(1.0);
    // One pitch to the right of the first intersection is one step of 1 nm along the row, from 200
    // to 201 nm. The click sets bit 1, turning 0101 into 0111.
    QTest::mouseClick(panel.grid(), Qt::LeftButton, {}, QPoint(pixels.firstX + pixels.pitch, pixels.firstY));
    ClickOk(dialog);
  });
  ASSERT_EQ(dialog.Exec(), QDialog::Accepted);
  EXPECT_EQ(bits_.words[0] & 0b1111u, 0b0111u) << "200, 201 (clicked) and 202 nm";
}

// The dialog says what a file holds; files a user makes from that note alone
// (a heading, a comment, blank-separated pairs) give the simulation their span.
TEST_F(ExtCoeffFileDlgTest, FilesMadeAsTheNoteSaysAreTaken) {
  // The first file has a heading and a comment after a pair, the second a comment line of its own;
  // none of these may count as data or spoil the pairs. Both span 260 to 262 nm, which gives three
  // wavelengths although the second file skips 261.
  std::ofstream(dir_ / "made_a.txt") << "Species A, my spectrum\n260 1.25\n261 1.3 // a comment\n262 1.2\n";
  std::ofstream(dir_ / "made_b.txt") << "// B\n260 0.5\n262 0.7\n";
  ExtinctionCoeffFileDlg dialog;
  Fill(dialog, 0);
  dialog.simulation = true;
  QString note;
  WhenShown(dialog, [&] {
    const QLabel* shown = Child<QLabel>(dialog, ExtinctionCoeffFileDlg::kFormatNote);
    // The text is copied while the dialog is open and left empty if the note is hidden, so the
    // later checks fail for a note the user could not see.
    note = shown->isVisible() ? shown->text() : QString();
    Child<QLineEdit>(dialog, ExtinctionCoeffFileDlg::kFileEditFirst)->setText("made_a.txt");
    Child<QLineEdit>(dialog, ExtinctionCoeffFileDlg::kFileEditFirst + 1)->setText("made_b.txt");
    // OK before any wavelength is chosen keeps the dialog, with the
    // wavelengths the files give on offer beside it.
    ClickOk(dialog);
    ASSERT_TRUE(dialog.isVisible());
    ASSERT_NE(dialog.wavelengthPanel, nullptr);
    EXPECT_TRUE(dialog.wavelengthPanel->isVisible());
    Child<QPushButton>(*dialog.wavelengthPanel, CWavelengthPlotSelectDlg::kSelectAllPlot)->click();
    ClickOk(dialog);
  });
  ASSERT_EQ(dialog.Exec(), QDialog::Accepted);
  for (const char* says : {"wavelength in nm", "extinction coefficient", "\"//\" starts a comment"})
    EXPECT_TRUE(note.contains(QLatin1String(says))) << says << " in: " << note.toStdString();
  ASSERT_EQ(answerer_.messages().size(), 1u);
  EXPECT_EQ(answerer_.messages()[0].text, kChooseSimulatedWavelengths);
  // The files' span replaces the run's earlier 200 to 202 nm; the two ranges do not overlap, so no
  // old selection could carry over and the user has to choose.
  EXPECT_EQ(run_.WavelengthCount(), 3) << "260 to 262 nm";
  EXPECT_EQ(bits_.Count(), 3) << "every wavelength chosen";
}

TEST_F(ExtCoeffFileDlgTest, NoiseModeHasOneUnlabelledRowAndLeavesWavelengthsAlone) {
  std::string noise = "noise.txt";
  std::ofstream(dir_ / "noise.txt") << "200 0.01\n";
  ExtinctionCoeffFileDlg dialog;
  // Species names, derived flags and the row count are left unset: noise mode needs a single path
  // and shows one row without them.
  dialog.noiseMode = true;
  dialog.cell = 0;
  dialog.paths = {&noise};
  dialog.run = &run_;
  // The run and selection are handed over even though noise mode has no use for them, so that the
  // checks at the end can show they were left as they were.
  dialog.wavelengths = &bits_;
  dialog.baseFolder = dir_.path().string();
  WhenShown(dialog, [&dialog] {
    Screenshot(dialog, "ext_coeff_file_dlg_noise");
    EXPECT_EQ(Child<QLabel>(dialog, ExtinctionCoeffFileDlg::kTitle)->text(), "Noise spectrum file for simulation");
    EXPECT_FALSE(Child<QLabel>(dialog, ExtinctionCoeffFileDlg::kSpeciesLabelFirst)->isVisible());
    EXPECT_FALSE(Child<QLineEdit>(dialog, ExtinctionCoeffFileDlg::kFileEditFirst + 1)->isVisible());
    EXPECT_FALSE(Child<QCheckBox>(dialog, ExtinctionCoeffFileDlg::kSamePreviousCheck)->isVisible());
    EXPECT_FALSE(Child<QLabel>(dialog, ExtinctionCoeffFileDlg::kFormatNote)->isVisible());
    ClickOk(dialog);
  });
  ASSERT_EQ(dialog.Exec(), QDialog::Accepted);
  // The name is completed with the base folder, as a species' file name is.
  EXPECT_EQ(noise, (dir_ / "noise.txt").string());
  // The noise file holds 200 nm alone, yet the run keeps its three wavelengths and the selection
  // stays empty: a noise spectrum does not decide what is simulated.
  EXPECT_EQ(bits_.bitCount, 0);
  EXPECT_EQ(run_.WavelengthCount(), 3);
}

}  // namespace
}  // namespace brunvel
