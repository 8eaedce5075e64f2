// A user reads a stored control file back with "Last": an equation of the
// file that names another species' molar mass is worked out from the file's
// own values, with no error; a file whose model has since left the model
// file is refused with one message that names the model, and the screen is
// not left half read (reactions and values under no model).
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/file_text.h"
#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/journey.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/control/fit_params_dlg.h"
#include "models/model_file.h"
#include "ui/shell/main_menu.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

// The value of the molecular parameter row 1 (M) of a species as the file holds it.
double StoredMolarMass(const std::string& text, int species) {
  const std::string key = "molPar(1," + std::to_string(species) + ")\t";
  const size_t at = text.find(key);
  return at == std::string::npos ? 0.0 : std::strtod(text.c_str() + at + key.size(), nullptr);
}

class ControlFileReloadJourney : public JourneyTest {
 protected:
  // The control screen opened from the main menu, handed to act, and closed.
  void OnControlScreen(const std::function<void(CFitParamsDlg&)>& act) {
    bool shown = false;
    WhenShown<CFitParamsDlg>([&](CFitParamsDlg& screen) {
      shown = true;
      act(screen);
      if (screen.isVisible()) screen.done(QDialog::Rejected);
    });
    Press('F');
    ASSERT_TRUE(shown);
  }
  // The model chosen, molar masses typed for its species and the control
  // file stored under path.
  static void StoreWith(CFitParamsDlg& screen, const char* model, const std::vector<const char*>& masses,
                        const fs::path& path) {
    auto& combo = *Child<QComboBox>(screen, kModelCombo);
    combo.setCurrentIndex(combo.findText(model));
    Q_EMIT combo.activated(combo.currentIndex());
    Settle();
    for (size_t k = 0; k < masses.size(); ++k)
      Type(screen, CFitParamsDlg::kMolParEditFirst + static_cast<int>(k), masses[k]);
    Type(screen, CFitParamsDlg::kControlFileNameEdit, path.string().c_str());
    Child<QPushButton>(screen, CFitParamsDlg::kStoreOnlyButton)->click();
    ASSERT_TRUE(SettleUntil([&] { return fs::exists(path); })) << path;
  }
};

TEST_F(ControlFileReloadJourney, JourneyAnEquationOfTheFileReadsTheFilesOwnValues) {
  ASSERT_TRUE(Start());
  ModelAdd(TwoIdealSpeciesModelRecord("Pair"));
  const fs::path path = DataFolder() / "expE" / "pair.abc";
  fs::create_directories(path.parent_path());
  OnControlScreen([&](CFitParamsDlg& screen) { StoreWith(screen, "Pair", {"30000", "5000"}, path); });
  ASSERT_TRUE(MessagesSinceStart().empty()) << MessagesSinceStart().front();
  // The equation, as the Eqn dialog stores it.
  std::string text = FileText(path);
  const std::string section = "// Custom parameter equations\r\n";
  const size_t at = text.find(section);
  ASSERT_NE(at, std::string::npos) << text;
  text.insert(at + section.size(), "eqnU\tM(2)=2*M(1)\r\n");
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;

  // Read back on a screen that shows other values before "Last".
  OnControlScreen([&](CFitParamsDlg& screen) {
    Child<QPushButton>(screen, CFitParamsDlg::kLastButton)->click();
    ASSERT_TRUE(SettleUntil([&] { return screen.Record().controlFilePath == path.string(); }));
    EXPECT_TRUE(MessagesSinceStart().empty()) << MessagesSinceStart().front();
    EXPECT_EQ(Child<QLineEdit>(screen, CFitParamsDlg::kMolParEditFirst)->text(), "30000");
    EXPECT_EQ(Child<QLineEdit>(screen, CFitParamsDlg::kMolParEditFirst + 1)->text(), "60000");
    // What the fit is handed: the file stored again holds M(2) = 2 M(1).
    Child<QPushButton>(screen, CFitParamsDlg::kStoreOnlyButton)->click();
    Settle();
  });
  EXPECT_TRUE(MessagesSinceStart().empty()) << MessagesSinceStart().front();
  const std::string stored = FileText(path);
  EXPECT_DOUBLE_EQ(StoredMolarMass(stored, 1), 30000.0) << stored;
  EXPECT_DOUBLE_EQ(StoredMolarMass(stored, 2), 60000.0) << stored;
}

// Nothing of the file shows: no model chosen, no file named, no value.
void ScreenShowsNoFile(CFitParamsDlg& screen) {
  EXPECT_EQ(Child<QComboBox>(screen, kModelCombo)->currentIndex(), -1);
  EXPECT_TRUE(screen.Record().controlFilePath.empty()) << screen.Record().controlFilePath;
  EXPECT_EQ(Child<QLineEdit>(screen, CFitParamsDlg::kMolParEditFirst)->text(), "");
}

// The model leaves the model file after the control file was stored (the
// model file as the editor leaves it when the model is deleted: the other
// models only); the file is then picked by Browse.
TEST_F(ControlFileReloadJourney, JourneyAFileWhoseModelWasDeletedIsRefusedByNameAndNotHalfRead) {
  ASSERT_TRUE(Start());
  ModelAdd(IdealSpeciesModelRecord("Gone ideal"));
  const fs::path path = DataFolder() / "expG" / "gone.abc";
  fs::create_directories(path.parent_path());
  OnControlScreen([&](CFitParamsDlg& screen) { StoreWith(screen, "Gone ideal", {"50000"}, path); });
  ASSERT_TRUE(MessagesSinceStart().empty()) << MessagesSinceStart().front();
  fs::remove(DataFolder() / "ModelEditor" / kModelFileName);
  ModelAdd(IdealSpeciesModelRecord("Kept ideal"));

  OnControlScreen([&](CFitParamsDlg& screen) {
    const size_t before = MessagesSinceStart().size();
    answerer_.nextFileAnswer(path.string());
    Child<QPushButton>(screen, CFitParamsDlg::kBrowseButton)->click();
    Settle();
    const std::vector<std::string> messages = MessagesSinceStart();
    ASSERT_EQ(messages.size(), before + 1) << "one message";
    EXPECT_NE(messages.back().find("\"Gone ideal\""), std::string::npos) << messages.back();
    ScreenShowsNoFile(screen);
  });
}

}  // namespace
}  // namespace brunvel
