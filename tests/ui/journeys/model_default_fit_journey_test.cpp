// A user makes a model in the model editor opened from the control screen and
// ticks "Default is fit" for the molar mass of its first species; back on the
// control screen, that model chosen on a new control file has that molar mass
// fitted, the second species' held. An empty box shows held, as an empty
// value is stored; once typed, the first shows fitted and is stored so.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <cstdint>
#include <filesystem>
#include <string>

#include "screens/control/parameter_colours.h"
#include "tests/support/file_text.h"
#include "tests/support/gui/journey.h"
#include "tests/support/gui/journey_control_screen.h"
#include "tests/support/gui/journey_models.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/control/fit_params_dlg.h"
#include "ui/control/new_control_file_dlg.h"
#include "ui/models/model_editor_dlg.h"
#include "ui/models/model_editor_species.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

class ModelDefaultFitJourney : public JourneyTest {};

// The background a box shows, as the screen paints it (0x00BBGGRR).
int32_t Background(const QWidget& box) {
  const QColor colour = box.palette().color(QPalette::Base);
  return colour.red() | colour.green() << 8 | colour.blue() << 16;
}

TEST_F(ModelDefaultFitJourney, JourneyMassTickedDefaultIsFitIsFittedOnANewControlFile) {
  ASSERT_TRUE(Start());
  const fs::path folder = DataFolder() / "made";
  fs::create_directories(folder);
  const fs::path path = folder / "fitted.abc";
  bool walked = false;
  WhenShown<CFitParamsDlg>([&](CFitParamsDlg& screen) {
    Child<QPushButton>(screen, CFitParamsDlg::kModelEditorButton)->click();
    QPointer<CModelEditorNewDlg> editor;
    ASSERT_TRUE(SettleUntil([&] {
      for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<CModelEditorNewDlg*>(window); found && found->isVisible()) editor = found;
      return editor != nullptr;
    }));
    // "Default is fit" of the velocity table's first row, M, for species A.
    MonoDimerMake(*editor, "Fitted dimer", false, [](QWidget& species) {
      ASSERT_TRUE(Child<QRadioButton>(species, CModelEditorSpecies::kVelocityRadio)->isChecked());
      auto* fit = Child<QCheckBox>(species, CModelEditorSpecies::kParamFitFirst);
      ASSERT_FALSE(fit->isChecked());
      fit->click();
    });
    Child<QPushButton>(*editor, CModelEditorNewDlg::kExitButton)->click();
    SettleUntil([&] { return !editor || !editor->isVisible(); });

    ModelChoose(screen, "Fitted dimer");
    WhenShown<CNewControlFileDlg>([&](CNewControlFileDlg& dialog) {
      Type(dialog, CNewControlFileDlg::kFolderEdit, folder.string().c_str());
      QTest::keyClick(&dialog, Qt::Key_Return);
    });
    Child<QPushButton>(screen, CFitParamsDlg::kNewButton)->click();
    Settle();
    EXPECT_EQ(Child<QComboBox>(screen, kModelCombo)->currentText(), "Fitted dimer");
    // An empty box is stored constant, so it shows held until a value is typed.
    const auto* massA = Child<QLineEdit>(screen, CFitParamsDlg::kMolParEditFirst);
    const auto* massB = Child<QLineEdit>(screen, CFitParamsDlg::kMolParEditFirst + 1);
    const int32_t fitted = ParameterBoxColours(false, false, false).background;
    const int32_t held = ParameterBoxColours(false, true, false).background;
    EXPECT_EQ(Background(*massA), held) << "M of A, empty";
    Type(screen, CFitParamsDlg::kMolParEditFirst, "15000");
    Type(screen, CFitParamsDlg::kMolParEditFirst + 1, "30000");
    Child<QLineEdit>(screen, CFitParamsDlg::kControlFileNameEdit)->setFocus();  // the typing done
    Settle();
    EXPECT_EQ(Background(*massA), fitted) << "M of A, typed";
    EXPECT_EQ(Background(*massB), held) << "M of B, typed";
    Type(screen, CFitParamsDlg::kControlFileNameEdit, path.string().c_str());
    Child<QPushButton>(screen, CFitParamsDlg::kStoreOnlyButton)->click();
    Settle();
    walked = true;
    screen.QDialog::done(QDialog::Rejected);
  });
  Press('F');
  EXPECT_TRUE(walked);
  // The file holds M of A fitted and M of B constant.
  const std::string stored = FileText(path);
  EXPECT_NE(stored.find("molPar(1,1)\t15000 FIT"), std::string::npos) << stored;
  EXPECT_NE(stored.find("molPar(1,2)\t30000 CONST"), std::string::npos) << stored;
}

}  // namespace
}  // namespace brunvel
