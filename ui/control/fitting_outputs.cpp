// The fit-output sheet and its command on the control screen.
#include "ui/control/fitting_outputs.h"

#include "files/control/control_file_record.h"
#include "ui/control/fitting_outputs_minimum.h"
#include "ui/control/fitting_outputs_pages.h"

namespace brunvel {

// Lets the user edit a run's fit-output settings on a sheet of five pages that work on copies. The
// constructor makes the pages and adds them in the order of its list, keeping a typed pointer to
// each. OutputFilesEdit fills the pages from the record, runs the sheet and, after OK, writes them
// back to the same record.
CFittingOutputs::CFittingOutputs(QWidget* parent) : CPropertySheet("Outputs", parent) {
  report = new CFittingOutputsReport;
  minima = new CFittingOutputsMinimum;
  concR = new CFittingOutputsConcR;
  concT = new CFittingOutputsConcT;
  logs = new CFittingOutputsLogs;
  for (CPropertyPage* page : {static_cast<CPropertyPage*>(report), static_cast<CPropertyPage*>(minima),
                              static_cast<CPropertyPage*>(concR), static_cast<CPropertyPage*>(concT),
                              static_cast<CPropertyPage*>(logs)})
    AddPage(page);
}

bool OutputFilesEdit(ControlFileRecord& record, const OutputFilesContext& context, QWidget* parent) {
  CFittingOutputs sheet(parent);
  // The loads come before DoModal because the pages fill their controls from this data in
  // OnInitDialog.
  sheet.report->data = ReportOutputLoad(record.reportOutput);
  sheet.minima->SettingsLoad(record.minOutput, context.controlPath, record.dcdtInMinCount, record.dcdtInMin.data(),
                             record.minScanPairPrint);
  sheet.concR->data = ConcROutputLoad(record.concROutput, context.meniscus, context.base, context.gridPoints);
  sheet.concT->data = ConcTOutputLoad(record.concTOutput);
  sheet.logs->data = LogOutputLoad(record.logsOutput, ControlFileBaseName(context.controlPath));
  // Up to here the edits live in the pages alone, so leaving now drops them all.
  if (sheet.DoModal() != CPropertySheet::kResultOk) return false;

  ReportOutputStore(sheet.report->data, record.reportOutput);
  sheet.minima->SettingsStore(record.minOutput, record.dcdtInMinCount, record.dcdtInMin.data(), record.minScanPairPrint);
  ConcROutputStore(sheet.concR->data, record.concROutput);
  ConcTOutputStore(sheet.concT->data, record.concTOutput);
  LogOutputStore(sheet.logs->data, record.logsOutput, false);
  return true;
}

}  // namespace brunvel
