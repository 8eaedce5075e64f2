// What the control-data tests share: a view that records what the engine
// shows, small models built in code, preferences with recognisable values and
// a prompt catcher.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/data/services/prompt_services.h"
#include "screens/control/control_screen_model.h"
#include "tests/support/scoped_table.h"

namespace brunvel::testing {

class FakeControlView : public ControlScreenView {
 public:
  using Key = std::pair<ControlPage, int>;
  std::string Text(ControlPage page, int id) const override {
    const auto it = texts.find({page, id});
    return it == texts.end() ? std::string() : it->second;
  }
  void TextSet(ControlPage page, int id, const std::string& text) override {
    texts[{page, id}] = text;
    ++textWrites[{page, id}];
  }
  void ReadOnlySet(ControlPage page, int id, bool readOnly) override { readOnlyStates[{page, id}] = readOnly; }
  void ShownSet(ControlPage page, int id, bool shown) override { shownStates[{page, id}] = shown; }
  void EnabledSet(ControlPage page, int id, bool enabled) override { enabledStates[{page, id}] = enabled; }
  int FocusId() const override { return focus; }
  void ComboItemsSet(ControlPage, int, const std::vector<ControlComboItem>& items, int) override { combo = items; }
  void Redraw(ControlPage page, int id) override { redrawn.push_back({page, id}); }
  void Run(ControlScreenOperation operation) override { operations.push_back(operation); }
  void ReactionRowsShow(bool fromModel, bool keepValues) override { reactionRows.push_back({fromModel, keepValues}); }

  std::map<Key, std::string> texts;
  std::map<Key, int> textWrites;
  std::map<Key, bool> readOnlyStates, shownStates, enabledStates;
  std::vector<ControlComboItem> combo;
  std::vector<Key> redrawn;
  std::vector<ControlScreenOperation> operations;
  std::vector<std::pair<bool, bool>> reactionRows;
  int focus = 0;
};

// Catches the boxes the engine shows.
class PromptCatcher {
 public:
  PromptCatcher() {
    promptServices().message = [this](const PromptRequest& request) {
      texts.push_back(request.text);
      icons.push_back(request.icon);
      return PromptAnswer::Ok;
    };
  }
  std::vector<std::string> texts;
  std::vector<PromptIcon> icons;

 private:
  ScopedTable<PromptServices> table_{promptServices()};
};

// Species names and one reaction per entry of reactions: each a list of
// (species, coefficient). Velocity table with the given types and symbols.
ModelRecord ControlTestModel(const std::string& name, const std::vector<std::string>& species,
                             const std::vector<std::vector<std::pair<int, int>>>& reactions,
                             const std::vector<int>& componentSpecies,
                             const std::vector<std::pair<int, std::string>>& velocityParams);

// Makes model the screen's current model (in its first slot) with its
// parameter rows found and its components' species in the control record;
// returns the record.
ControlFileRecord& CurrentModelSet(ControlScreenModel& screen, const ModelRecord& model);

// Preferences whose values a reset must copy, each recognisable.
PreferenceValues ControlTestPreferences();

}  // namespace brunvel::testing
