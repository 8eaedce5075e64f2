// The preprocessor's fixed tips reach their controls on a screen just opened,
// and its placement boxes carry the names the screen spells with their buttons.
#include <gtest/gtest.h>

#include <QLineEdit>

#include "config/preference_set.h"
#include "platform/app_profile.h"
#include "tests/support/gui/window_test_kit.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/temp_dir.h"
#include "ui/framework/prompt_service.h"
#include "ui/preprocessor/preprocess_dlg.h"

namespace brunvel {
namespace {

using namespace testing;

// Checks the words attached to the preprocessor's controls, the tool tips and the accessible names
// of the placement boxes. The dialog is built with a fresh profile and no run and is not even
// shown, so the texts have to be in place when its constructor ends. Two tables pair control ids
// with the expected words, and each control is looked up in the dialog by its id.
TEST(PreprocessDlgTips, FixedTipsAndPlacementNamesReachTheirControls) {
  TempDir dir;
  AppProfile profile((dir / "Brunvel.ini").string());
  ScriptedAnswerer answerer;
  // Installed before the dialog is built, so that a question during construction would find an
  // answerer. The inner block then destroys the dialog while the answerer is still installed.
  PromptService::SetAnswerer(&answerer);
  {
    CPreprocessDlg dialog(PreprocessorSettings{}, &profile);
    // Holds only the beginning of each tip, enough to tell that the right text reached the right
    // control; one long tip is compared in full further down.
    const struct {
      int id;
      const char* start;
    } tips[] = {{CPreprocessDlg::kCellDataBrowseButton, "Identify a cell data (run) file"},
                {CPreprocessDlg::kCentrifugeBrowseButton, "Identify a set of centrifuge scan files"},
                {CPreprocessDlg::kScanSelectButton, "This chooses which scan files will be displayed"},
                {CPreprocessDlg::kPlotLimitFirst + 2, "These affect the scaling for the plots on the screen\n\"Plot\""},
                {CPreprocessDlg::kScaleButton, "These affect the scaling"},
                {CPreprocessDlg::kVelocityRadio, "One of these must be chosen,\nto determine"},
                {CPreprocessDlg::kEquilibriumRadio, "One of these must be chosen,"},
                {CPreprocessDlg::kExperimentInfoButton, "Add or edit the conditions of the experiment."},
                {CPreprocessDlg::kPointStyleSpin, "Change the size of points in the plot."},
                {CPreprocessDlg::kHelpButton, "Access online help for Brunvel"},
                {CPreprocessDlg::kHeaderButton, "Examine details of the current .abr file [developer only]"},
                {CPreprocessDlg::kFlipButton, "Toggles intensity scan data between pseudo-absorbance"}};
    for (const auto& tip : tips) {
      // Controls carry their id in decimal as their object name, which is how an id leads to its
      // widget.
      QWidget* control = dialog.findChild<QWidget*>(QString::number(tip.id));
      // An assertion, because the next line dereferences the pointer; the streamed id tells which
      // row of the table failed.
      ASSERT_NE(control, nullptr) << tip.id;
      EXPECT_TRUE(control->toolTip().startsWith(tip.start)) << tip.id << ": " << control->toolTip().toStdString();
    }
    // The standard folders are named with this system's separator.
    EXPECT_EQ(Child<QWidget>(dialog, CPreprocessDlg::kCellDataBrowseButton)->toolTip(),
              "Identify a cell data (run) file, normally in a non-standard location,\nto be processed. Files in the "
              "standard folders\n(i e, User_data/<experiment>/<date>/<time>) appear in the drop-down list.");
    // These boxes take their accessible names from words shown by their buttons, so a box can be
    // told from its neighbours without seeing the layout.
    const struct {
      int id;
      const char* name;
    } boxes[] = {{CPreprocessDlg::kMeniscusEdit, "Meniscus at"},
                 {CPreprocessDlg::kCellBaseEdit, "Cell base at"},
                 {CPreprocessDlg::kJitterAtEdit, "Jitter adjust at"},
                 {CPreprocessDlg::kFringeAtEdit, "Integral fringe subtract at"}};
    for (const auto& box : boxes) EXPECT_EQ(Child<QLineEdit>(dialog, box.id)->accessibleName(), box.name);
  }
  // The answerer is a local object, so the service must let go of its address before the test
  // returns.
  PromptService::SetAnswerer(nullptr);
}

}  // namespace
}  // namespace brunvel
