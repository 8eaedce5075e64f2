// What the tests of the preference pages share: the preference set and the
// experiment database saved and put back around each test, a profile and
// files (the database's among them) in a fresh folder, scripted answers to
// messages, and a page shown alone in a sheet.
#pragma once

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QWidget>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "config/preference_set.h"
#include "config/preference_table.h"
#include "files/experiment_database.h"
#include "platform/app_profile.h"
#include "tests/support/gui/window_test_kit.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/temp_dir.h"
#include "ui/framework/prompt_service.h"
#include "ui/framework/property_sheet.h"

namespace brunvel::testing {

class PageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = std::make_unique<PreferenceSet>(thePreferences);
    PreferenceTableInit();
    PromptService::SetAnswerer(&answerer_);
    profile_ = std::make_unique<AppProfile>((dir_ / "Brunvel.ini").string());
    PreferenceSet& p = thePreferences;
    p.preferencesDirectory = dir_.path().string();
    p.panelColours[2] = 0xF0FFFF;
    p.panelColours[3] = 0xE0FFE0;
    // A new database key rewrites the database where it was read from.
    theExperimentDatabase.experimentDatabasePath = Path("ExperimentDatabase.txt");
  }
  void TearDown() override {
    PromptService::SetAnswerer(nullptr);
    theExperimentDatabase = savedDatabase_;
    thePreferences = *saved_;
    PreferenceTableInit();
  }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  static std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::vector<std::string> MessageTexts() const {
    std::vector<std::string> texts;
    for (const PromptRequest& request : answerer_.messages()) texts.push_back(request.text);
    return texts;
  }

  TempDir dir_;
  ScriptedAnswerer answerer_;
  ScopedCorePrompt corePrompt_{answerer_};
  std::unique_ptr<AppProfile> profile_;

 private:
  std::unique_ptr<PreferenceSet> saved_;
  const ExperimentDatabase savedDatabase_ = theExperimentDatabase;
};

// Shows the page alone in a sheet at the sheet's own size (the page is
// initialised as the sheet shows it); the sheet owns the page.
inline std::unique_ptr<CPropertySheet> SheetShown(CPropertyPage* page) {
  auto sheet = std::make_unique<CPropertySheet>("User preferences");
  sheet->AddPage(page);
  sheet->show();
  return sheet;
}

}  // namespace brunvel::testing
