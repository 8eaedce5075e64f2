// The "Outputs" sheet of the fitting control screen: the five fit-output
// pages over the output records of the working control data.
#pragma once

#include <cstdint>
#include <string>

#include "ui/framework/property_sheet.h"

namespace brunvel {

struct ControlFileRecord;
class CFittingOutputsConcR;
class CFittingOutputsConcT;
class CFittingOutputsLogs;
class CFittingOutputsMinimum;
class CFittingOutputsReport;

// What the control screen knows of the run besides the record: the control
// file's path (for the example names), the run's meniscus and base (-1 when
// unknown) and its grid points between them (box 1042).
struct OutputFilesContext {
  std::string controlPath;
  double meniscus = -1.0;
  double base = -1.0;
  int32_t gridPoints = 0;
};

class CFittingOutputs final : public CPropertySheet {
  Q_OBJECT

 public:
  explicit CFittingOutputs(QWidget* parent = nullptr);

  CFittingOutputsReport* report = nullptr;
  CFittingOutputsMinimum* minima = nullptr;
  CFittingOutputsConcR* concR = nullptr;
  CFittingOutputsConcT* concT = nullptr;
  CFittingOutputsLogs* logs = nullptr;
};

// The "Output files ..." command: runs the sheet over the record's output
// records, dc/dt pair list and pair schedule. After OK they are stored and
// the result is true; otherwise the record is untouched.
bool OutputFilesEdit(ControlFileRecord& record, const OutputFilesContext& context, QWidget* parent = nullptr);

}  // namespace brunvel
