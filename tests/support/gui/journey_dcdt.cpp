// What the dc/dt journeys share.
#include "tests/support/gui/journey_dcdt.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QRadioButton>

#include <fstream>

#include "tests/support/gui/window_test_kit.h"
#include "tests/support/scripted_answerer.h"
#include "ui/dcdt/dcdt_dlg.h"

namespace brunvel::testing {

namespace fs = std::filesystem;

// Runs a dc/dt analysis through the screen's widgets and reads back what it leaves on disk.
// DcdtBrowse ends in DcdtAnalysisWait, which needs all three conditions at once, for up to 120
// seconds, because a screen that is not busy may not have drawn its curve yet. The two readers
// work on files alone.
void DcdtAnalysisWait(CdcdtDlg& dialog) {
  SettleUntil([&] { return !dialog.Busy() && dialog.DataLoaded() && !dialog.RightCurveY().empty(); }, 120000);
}

void DcdtBrowse(CdcdtDlg& dialog, ScriptedAnswerer& answerer, const fs::path& cellData) {
  Child<QRadioButton>(dialog, CdcdtDlg::kDcdtRadio)->click();
  // The answer is queued before the Browse click, since the click is what asks for a file.
  answerer.nextFileAnswer(cellData.string());
  Child<QPushButton>(dialog, CdcdtDlg::kBrowseButton)->click();
  DcdtAnalysisWait(dialog);
}

std::optional<DcdtControlValues> DcdtControlFileBeside(const fs::path& cellData) {
  fs::path controlFile;
  // With several .dbc files the last one listed wins; with none the path stays empty, and opening
  // it fails below.
  for (const fs::directory_entry& entry : fs::directory_iterator(cellData.parent_path()))
    if (entry.path().extension() == ".dbc") controlFile = entry.path();
  std::ifstream file(controlFile);
  if (!file) {
    ADD_FAILURE() << "no control file beside " << cellData;
    return std::nullopt;
  }
  DcdtControlValues values;
  DcdtControlFileRead(file, controlFile.string(), values);
  return values;
}

std::string ReportAveragedRange(const fs::path& report) {
  std::ifstream file(report);
  std::string line, range;
  while (std::getline(file, line))
    if (const size_t at = line.find("Averages computed from"); at != std::string::npos) range = line.substr(at);
  while (!range.empty() && (range.back() == '\r' || range.back() == ' ')) range.pop_back();
  // A later matching line replaces an earlier one, and the '\r' that getline keeps from CRLF text
  // is cut.
  return range;
}

}  // namespace brunvel::testing
