// The main window's model-editor choice: the editor run modally on the model
// directory of the preferences.
#pragma once

namespace brunvel {

void InstallModelEditorWorkflow();

}  // namespace brunvel
