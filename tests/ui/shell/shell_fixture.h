// What the shell's window tests share: a configuration folder of their own
// with a profile, a user data directory and a model file (or without them),
// scripted answers to every message, and the application started on it.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QWidget>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "config/preference_set.h"
#include "core/data/services/prompt_types.h"
#include "platform/app_profile.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/temp_dir.h"
#include "ui/framework/prompt_service.h"
#include "ui/shell/brunvel_app.h"

namespace brunvel::testing {

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PromptService::SetAnswerer(&answerer_);
    profile_ = std::make_unique<AppProfile>((config_ / "Brunvel.ini").string());
    places_.configurationFolder = config_.path();
    places_.dataFolder = config_ / "User_data";
    places_.pipePath = config_ / "PlotMonitorPipe";
    places_.edidRoot = config_ / "no-drm";
    places_.profile = profile_.get();
  }
  void TearDown() override { PromptService::SetAnswerer(nullptr); }

  // The folders and model file a complete configuration has; the first start
  // creates the preferences file when asked.
  void ConfigurationPrepare() {
    std::filesystem::create_directories(config_ / "User_data" / "ModelEditor");
    std::ofstream(config_ / "User_data" / "ModelEditor" / "ModelInfo.txt") << "Brunvel model file\n";
    answerer_.nextMessageAnswer(PromptAnswer::Yes);  // create a new preferences file
  }

  std::vector<std::string> MessageTexts() const {
    std::vector<std::string> texts;
    for (const PromptRequest& request : answerer_.messages()) texts.push_back(request.text);
    return texts;
  }
  static std::string Text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  TempDir config_;
  ScriptedAnswerer answerer_;
  ScopedCorePrompt corePrompt_{answerer_};
  std::unique_ptr<AppProfile> profile_;
  StartupPlaces places_;
};

// Saves what the widget shows as <name>.png in the screenshots folder of the test's working folder.
inline void Screenshot(QWidget& widget, const std::string& name) {
  QDir().mkpath("screenshots");
  widget.grab().save(QString::fromStdString("screenshots/" + name + ".png"));
}

}  // namespace brunvel::testing
