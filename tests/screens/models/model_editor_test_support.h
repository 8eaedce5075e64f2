// What the model editor's headless tests share: an editor over a fresh model
// folder whose questions a scripted answerer takes, and the association model
// A + B = C built through the editor's own commands.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "core/data/services/prompt_services.h"
#include "screens/models/model_editor_model.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/temp_dir.h"

namespace brunvel::testing {

inline std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The core's messages and boxes with choices both go to the answerer while
// it lives; the prompt table comes back as it was afterwards.
class EditorPrompts {
 public:
  explicit EditorPrompts(ScriptedAnswerer& answerer) : core_(answerer) {
    promptServices().choice = [&answerer](const ChoiceRequest& request) { return answerer.answerChoice(request); };
  }

 private:
  ScopedCorePrompt core_;
};

class ModelEditorFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    prompt_ = std::make_unique<EditorPrompts>(answerer_);
    editor_ = std::make_unique<ModelEditorModel>(folder_.path().string());
    // The file does not exist yet: the default answer (Yes) creates it.
    ASSERT_EQ(editor_->ModelListFill(), kModelListReady);
    editor_->Start();
  }

  std::filesystem::path ModelFile() const { return folder_ / "ModelInfo.txt"; }

 public:
  // Species A, B and C and the reaction A + B = C, typed as a user does.
  void AssociationBuild(const std::string& name) {
    ModelEditorModel& editor = *editor_;
    editor.working.name = name;
    editor.SpeciesCountSet(3);
    editor.ReactionCountSet(1);
    int value = 0;
    editor.StoichiometryEdit(0, 0, "-1", value);
    editor.StoichiometryEdit(0, 1, "-1", value);
    editor.StoichiometryEdit(0, 2, "1", value);
  }

  // The index of the model named name in the editor's list; -1 when none.
  int ListIndex(const std::string& name) const {
    const auto& list = editor_->Scan().list;
    for (size_t i = 0; i < list.size(); ++i) {
      if (list[i].names[0] == name) return static_cast<int>(i);
    }
    return -1;
  }

 protected:
  TempDir folder_;
  ScriptedAnswerer answerer_;
  std::unique_ptr<EditorPrompts> prompt_;
  std::unique_ptr<ModelEditorModel> editor_;
};

}  // namespace brunvel::testing
