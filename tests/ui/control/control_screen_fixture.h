// The fitting control screen opened offscreen over a model file the test
// writes into its own folder, every question answered by the scripted
// answerer; the base of the screen's and its pages' tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "models/model_record.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/temp_dir.h"
#include "ui/control/fit_params_dlg.h"

namespace brunvel::testing {

class ControlScreenFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The folder's model file holding these models; fails the test when it cannot be written.
  void ModelsWrite(std::vector<ModelRecord> models);
  // A shown screen with no model chosen yet.
  static std::unique_ptr<CFitParamsDlg> ScreenShow(const ControlScreenRequest& request = {});
  // Chooses the named model in the screen's model list.
  static void ModelChoose(CFitParamsDlg& screen, const std::string& model);
  // A shown screen with the named model chosen.
  static std::unique_ptr<CFitParamsDlg> ScreenOpen(const std::string& model, const ControlScreenRequest& request = {});

  TempDir dir_;
  ScriptedAnswerer answerer_;
  ScopedCorePrompt corePrompt_{answerer_};
  std::unique_ptr<CFitParamsDlg> screen_;  // a test's screen, closed before the answerer goes
};

}  // namespace brunvel::testing
