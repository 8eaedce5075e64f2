// What the dc/dt journeys share: the dc/dt screen's analysis of a cell data
// file browsed to, and the files an analysis leaves read back: the control
// file beside the run, and the averaging range its report names.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "screens/dcdt/dcdt_control_file.h"

namespace brunvel {
class CdcdtDlg;
}

namespace brunvel::testing {

class ScriptedAnswerer;

// Waits until the dc/dt screen has read its run and drawn the right-hand
// curve: the read and the analysis run one after the other, and the curve is
// there once both have ended.
void DcdtAnalysisWait(CdcdtDlg& dialog);

// On the dc/dt screen, input given straight to the widgets: dc/dt chosen,
// the cell data file browsed to, and its analysis waited for.
void DcdtBrowse(CdcdtDlg& dialog, ScriptedAnswerer& answerer, const std::filesystem::path& cellData);

// The dc/dt control file in the cell data file's folder, read by the
// program's reader; fails the test and gives nothing when there is none.
std::optional<DcdtControlValues> DcdtControlFileBeside(const std::filesystem::path& cellData);

// The report's "Averages computed from ..." text, trailing blanks cut;
// empty when the report names no range.
std::string ReportAveragedRange(const std::filesystem::path& report);

}  // namespace brunvel::testing
