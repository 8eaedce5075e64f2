// Installs the preprocessor in the main window's workflow table.
#include "ui/preprocessor/preprocessor_workflow.h"

#include "config/preference_set.h"
#include "files/experiment_database.h"
#include "platform/app_profile.h"
#include "ui/preprocessor/preprocess_dlg.h"
#include "ui/shell/main_menu.h"
#include "ui/shell/main_workflows.h"

namespace brunvel {

// Stores a callback that builds a fresh dialog from the current preferences at each call, fills it
// as the request asks and runs it modally. Installing it opens nothing.
void InstallPreprocessorWorkflow() {
  TheMainWorkflows().preprocessor = [](const WorkflowContext& context, const PreprocessorRequest& request) {
    AppProfile& profile = AppProfile::Instance();
    CPreprocessDlg dialog(PreprocessorSettingsFromPreferences(thePreferences, theExperimentDatabase), &profile,
                          context.mainWindow, PreprocessDlgSettingsFromPreferences(thePreferences));
    // A named cell file takes precedence over an automatic reload, and the lists are filled only
    // when neither is asked for. Each path runs before exec, so the dialog opens already filled.
    if (request.openCellFile) {
      dialog.CellFilePreset(request.cellFile);
    } else if (request.automatic) {
      dialog.LastDataReload();
    } else {
      dialog.StartingListsFill();
    }
    dialog.exec();
  };
}

}  // namespace brunvel
