// Start-up wiring of the core's service tables: every installer, called once
// on the interface thread before any job runs.
#include "ui/wiring/interface_services.h"

#include "core/claverie/writers/simulated_output_writers_install.h"
#include "core/data/services/log_services.h"
#include "core/fit/fstatistics.h"
#include "core/fit/report/residuals_replot.h"
#include "equations/eqn_core_services.h"
#include "files/cell_data_core_services.h"
#include "platform/display_pipe.h"
#include "platform/trace.h"
#include "screens/preprocessor/simulated_run_handover.h"
#include "ui/analysis/quorbin_dlg.h"
#include "ui/controls/message_box_dlg.h"
#include "ui/dcdt/dcdt_dlg.h"
#include "ui/developer/developer_tests_workflow.h"
#include "ui/fit/fit_driver_install.h"
#include "ui/control/fit_params_dlg.h"
#include "ui/fit/fit_resid_window.h"
#include "ui/fit/fit_running_windows.h"
#include "ui/fit/fit_screen.h"
#include "ui/control/fit_sheet_pages.h"
#include "ui/fit/output_files_list.h"
#include "ui/framework/enter_on_display_box.h"
#include "ui/framework/window_fit.h"
#include "ui/models/model_editor_workflow.h"
#include "ui/preprocessor/preprocessor_workflow.h"
#include "ui/shell/model_file_clipboard.h"
#include "ui/shell/script_select_dlg.h"
#include "util/program_texts.h"
#include "util/system_information.h"

namespace brunvel {

namespace {

// The trace sink, the display pipe and the program title are plain functions
// of platform/ and util/, which know nothing of the core's tables; they are
// bound here.
void InstallLogServices() {
  LogServices& services = logServices();
  services.trace = TraceLine;
  services.traceOn = TraceEnabled;
  services.displayPipeSend = [](std::string_view text) { SendPlotMonitor(text); };
  services.programTitleForCore = ProgramTitleForCore;
  services.stackSpaceAvailable = ::StackSpaceAvailable;
}

}  // namespace

// The fit screen fills the fit's progress entries; the dc/dt screen fills its own.
void InstallInterfaceServices() {
  InstallPromptServices();
  InstallLogServices();
  InstallRunDataServices();
  InstallSimulatedRunServices();
  InstallSimulatedOutputWriters();
  InstallEquationServices();
  InstallModelFileClipboard();
  InstallPreprocessorWorkflow();
  InstallDcdtWorkflow();
  InstallScriptWorkflow();
  InstallModelEditorWorkflow();
  InstallFitScreen();
  InstallFitDriver();
  InstallResidualsWindow();
  InstallRunningFitWindows();
  InstallFitSheetPages();
  InstallDeveloperTestsWorkflow();
  InstallResidualsReplot();
  InstallQuorbinWorkflow();
  InstallControlScreenWorkflow();
  InstallOutputFilesList();
  InstallFStatistics();
  WindowFitInstall();
  EnterOnDisplayBoxInstall();
}

}  // namespace brunvel
