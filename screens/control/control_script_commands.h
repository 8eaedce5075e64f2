// The script commands a playing script gives the fitting control screen:
// LOAD a control file, MODIFY the control data, FIT.
#pragma once

#include <string>

namespace brunvel {

class ControlScreenModel;

// What the commands need of the control screen, which implements it.
class ControlScreen {
 public:
  virtual ~ControlScreen() = default;
  virtual ControlScreenModel& Model() = 0;
  virtual void ScriptLoadedMark() = 0;
  // Loads the most recent control file, as the "Last" button does, without
  // asking about the set-up shown; false when it could not be loaded, the
  // reader's reason then in refusal (told by the script, not by the reader).
  virtual bool OnLast(std::string& refusal) = 0;
  // The file a script's control-file name is resolved against: the screen's
  // own file, else the newest recent control file of this session, else the newest.
  virtual std::string RecentControlFileReference() = 0;
  // Loads a control file as if the user had chosen it; false when the file
  // was refused, the reader's reason then in refusal (told by the script in
  // its one box, not by the reader in a box of its own).
  virtual bool ControlFileChoose(const std::string& path, std::string& refusal) = 0;
  // Applies one equation to the control data without a box of its own; the
  // refusal's text, empty when the equation was applied.
  virtual std::string KineticRelationsEvaluate(const std::string& equation) = 0;
  virtual void ShowControlData() = 0;
  virtual void ModelComboFocus() = 0;
  // Checks and stores the set-up and closes the screen, which starts the fit.
  virtual void OnOK() = 0;
};

// Runs the script's next lines on the screen until a FIT line, a line it does
// not know, the end of the script, or a LOAD or MODIFY that could not be
// carried out: the script ends there with one box that names the line, and
// the screen stays open with the values as they were.
void ControlScriptCommand(ControlScreen& screen);

// ".TRUE.", ".true.", "true", "1" and their false forms; false (value
// untouched) for any other text.
bool ScriptLogicalParse(const std::string& text, bool& value);

}  // namespace brunvel
