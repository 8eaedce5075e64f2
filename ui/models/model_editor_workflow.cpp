// Installs the model editor in the main window's workflow table.
#include "ui/models/model_editor_workflow.h"

#include "config/preference_set.h"
#include "ui/models/model_editor_dlg.h"
#include "ui/shell/main_menu.h"
#include "ui/shell/main_workflows.h"

namespace brunvel {

void InstallModelEditorWorkflow() {
  TheMainWorkflows().modelEditor = [](const WorkflowContext& context) {
    CModelEditorNewDlg editor(thePreferences.defPathModel, thePreferences.helpFilePath, nullptr, context.mainWindow);
    if (editor.OnInitDialog()) editor.exec();
  };
}

}  // namespace brunvel
