// The developer test selection and its dispatch.
#include "ui/developer/developer_tests_workflow.h"

#include <optional>
#include <string>
#include <system_error>

#include "config/preference_set.h"
#include "core/analysis/moment_std_dev_test.h"
#include "core/data/services/job_gate.h"
#include "core/data/services/prompt_services.h"
#include "platform/app_profile.h"
#include "screens/developer/developer_test_folder.h"
#include "screens/developer/rtf_report_test.h"
#include "screens/developer/scan_file_name_match.h"
#include "ui/developer/test_stuff_selection_dlg.h"
#include "ui/shell/developer_tests.h"
#include "ui/shell/main_menu.h"
#include "ui/shell/main_workflows.h"

namespace brunvel {

namespace {

// The developer test folder, made when missing; nothing (after a warning) when it cannot be made.
std::optional<std::string> TestFolder() {
  std::error_code error;
  const std::string folder = DeveloperTestFolder(AppProfile::Instance(), thePreferences.defPathData, error);
  if (!error) return folder;
  CoreMessageShow(PromptIcon::Warning,
                  "The developer test folder\n" + folder + "\ncannot be made: " + error.message());
  return std::nullopt;
}

}  // namespace

void MomentTestRun() {
  const std::optional<std::string> folder = TestFolder();
  if (!folder) return;
  const int32_t status = MOMENTSTDDEVTEST(*folder);
  if (status != 0) {
    CoreMessageShow(PromptIcon::Warning, "The file " + *folder + "/" + kMomentTestFileName +
                                             " cannot be written (error " + std::to_string(status) + ").");
  }
}

void RichTextReportTestRun() {
  // The report writer's output names and switches are the fit's records: a
  // running fit keeps them, and the test waits its turn like any other job.
  std::string refusal;
  JobGateHold hold = JobGate::begin("The report test", kFitJob, refusal);
  if (!hold) {
    CoreMessageShow(PromptIcon::Warning, refusal);
    return;
  }
  hold.workOnThisThread();
  if (const std::optional<std::string> folder = TestFolder()) RTFReportTest(*folder);
}

DeveloperTestTable DeveloperTestTableDefault() {
  return {ScanFileNameMatch,
          RichTextReportTestRun,
          MomentTestRun,
          [] { DeveloperTestRun(4); },
          [] { DeveloperTestRun(5); },
          [] { DeveloperTestRun(6); }};
}

void DeveloperTestsOpen(const WorkflowContext& context, const DeveloperTestTable& tests) {
  if (!thePreferences.developerMode) return;
  TestStuffSelectionDlg dialog(context.mainWindow);
  if (dialog.exec() != QDialog::Accepted) return;
  const int test = dialog.testNumber;
  if (test >= 1 && test <= static_cast<int>(tests.size()) && tests[static_cast<size_t>(test - 1)]) {
    tests[static_cast<size_t>(test - 1)]();
  }
}

void InstallDeveloperTestsWorkflow() {
  TheMainWorkflows().developerTests = [](const WorkflowContext& context) {
    DeveloperTestsOpen(context, DeveloperTestTableDefault());
  };
}

}  // namespace brunvel
