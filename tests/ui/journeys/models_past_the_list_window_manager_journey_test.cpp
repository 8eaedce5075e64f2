// Under a real window manager a user whose model file holds 612 models opens
// a control file for the 600th. The screen finds it by name and shows it with
// the file's value; the Model list, which holds 500 models, says below them
// that the model file holds more; a change stored goes into the file under
// that model's name.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "files/control/control_data.h"
#include "models/model_file.h"
#include "models/model_record_io.h"
#include "tests/support/file_text.h"
#include "tests/support/files/model_test_records.h"
#include "tests/support/gui/journey_control_screen.h"
#include "tests/support/gui/window_manager_journey.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/control/fit_params_dlg.h"
#include "ui/shell/main_menu.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

constexpr int kModels = 612;

std::string IdealName(int number) {
  char name[32];
  std::snprintf(name, sizeof name, "Ideal %03d", number);
  return name;
}

class ModelsPastTheListWindowManagerJourney : public WindowManagerJourneyTest {
 protected:
  // The model file of kModels ideal models, "Ideal 001" on: the first stored
  // as the model editor stores one, the others appended after it.
  void ModelFileWrite() {
    ModelAdd(IdealSpeciesModelRecord(IdealName(1)));
    const fs::path file = DataFolder() / "ModelEditor" / kModelFileName;
    std::FILE* stream = std::fopen(file.c_str(), "ab");
    ASSERT_NE(stream, nullptr);
    for (int number = 2; number <= kModels; ++number) {
      ModelRecord model = IdealSpeciesModelRecord(IdealName(number));
      model.DateStamp();
      std::fputs("\n", stream);  // the empty line that ends the record before
      // Numbered clear of the first model's number.
      ASSERT_EQ(ModelRecordWrite(true, 1000 + number, false, model, stream), 0) << number;
    }
    std::fclose(stream);
    // As the program lists the file: every model once.
    stream = std::fopen(file.c_str(), "rb");
    ModelFileScanResult scan;
    ModelFileScan(2 * kModels, stream, false, scan);
    std::fclose(stream);
    ASSERT_EQ(scan.list.size(), static_cast<size_t>(kModels));
    EXPECT_EQ(scan.list.back().names[0], IdealName(kModels));
  }
};

TEST_F(ModelsPastTheListWindowManagerJourney, JourneyAControlFileForTheSixHundredthModelOpensAndStores) {
  ASSERT_TRUE(Start());
  ASSERT_NO_FATAL_FAILURE(ModelFileWrite());
  const fs::path folder = DataFolder() / "ideal";
  fs::create_directories(folder);
  const fs::path path = folder / "six_hundred.abc";
  std::ofstream(path, std::ios::binary) << "Brunvel 4 790 F \"" << path.string()
                                        << "\"  Last modified 12/17/26 10:11:12\n"
                                        << "fitType\tSEDVEL\n"
                                        << "modelName\t\"" << IdealName(600) << "\"\n"
                                        << "molPar(1,1)\t42000 CONST\n"
                                        << "// End of control file\n";
  CMainMenu& menu = *App().mainWindow();
  menu.repeatChoice = false;
  ShownByWindowManagerWait(menu);

  // The screen is left by the journey's road whatever happens on it, so that
  // a check that fails there ends the test on its reason.
  const bool walked = ControlScreenJourney(menu, "f", [&](CFitParamsDlg& screen) {
    QComboBox& models = *Child<QComboBox>(screen, kModelCombo);
    const std::string note = "(" + std::to_string(kModelSlots) + " of the model file's " + std::to_string(kModels) +
                             " models are listed; a control file naming any other finds it)";
    ASSERT_EQ(models.count(), kModelSlots + 1);
    EXPECT_EQ(models.itemText(kModelSlots).toStdString(), note) << "the list says it is cut";

    const size_t before = MessagesSinceStart().size();
    answerer_.nextFileAnswer(path.string());
    UserClick(*Child<QPushButton>(screen, CFitParamsDlg::kBrowseButton));
    ASSERT_TRUE(SettleUntil([&] { return screen.Record().controlFilePath == path.string(); }))
        << "refused: " << (MessagesSinceStart().size() > before ? MessagesSinceStart().back() : "");
    EXPECT_EQ(MessagesSinceStart().size(), before) << MessagesSinceStart().back();
    EXPECT_EQ(models.currentText().toStdString(), IdealName(600));
    QLineEdit& mass = *Child<QLineEdit>(screen, CFitParamsDlg::kMolParEditFirst);
    EXPECT_EQ(mass.text(), "42000");
    EXPECT_EQ(models.itemText(models.count() - 1).toStdString(), note);

    UserClick(mass);
    UserKeys(screen, "ctrl+a");
    UserType(screen, "43000");
    UserClick(*Child<QPushButton>(screen, CFitParamsDlg::kStoreOnlyButton));
    EXPECT_TRUE(SettleUntil([&] { return FileText(path).find("43000") != std::string::npos; })) << FileText(path);
  });
  ASSERT_TRUE(walked);
  const std::string stored = FileText(path);
  EXPECT_NE(stored.find("modelName\t\"" + IdealName(600) + "\""), std::string::npos) << stored;
  EXPECT_NE(stored.find("molPar(1,1)\t43000"), std::string::npos) << stored;
}

}  // namespace
}  // namespace brunvel
