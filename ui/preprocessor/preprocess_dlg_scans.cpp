// The preprocessor's scan commands: choosing the scans to plot and marking
// bad scans (grid or check boxes), writing the run as XL-I scan files, and the
// developer's scan comparison.
#include <fmt/printf.h>

#include <QGuiApplication>
#include <QPushButton>

#include <span>

#include "config/directory_questions.h"
#include "core/data/services/prompt_services.h"
#include "screens/preprocessor/preprocessor_texts.h"
#include "screens/preprocessor/scan_file_export.h"
#include "screens/preprocessor/scan_selection.h"
#include "ui/framework/flow_layout.h"
#include "ui/preprocessor/file_select_dlg.h"
#include "ui/preprocessor/preprocess_dlg.h"
#include "ui/preprocessor/scan_file_write_dlg.h"
#include "ui/preprocessor/scan_match_dlg.h"
#include "ui/preprocessor/scan_select_dlg.h"

namespace brunvel {

namespace {


// The blank scans follow the data scans, set after set; each blank set keeps
// its own selection, which the plotted-scan words take over.
void BlankSelectionsCopy(CellScanData2& run) {
  const BlankInfo& info = run.blankInfo;
  // Scan numbers run on across the whole run. With 100 data scans and blank sets of 10, the fourth
  // scan (k = 3) of the second set (j = 1) is 100 + 10 + 3 = 113, which is bit 17 of word 3.
  int scan = info.nDataScans;
  for (int j = 0; j < std::min<int>(info.nBlankSets, BlankInfo::kMaxBlankSets); ++j) {
    const BlankSet& set = info.blankSets[j];
    for (int k = 0; k < set.nScans && k < 224; ++k, ++scan) {
      // Skips the write but not the count, since the loop header still advances scan. Without this
      // test an index past the plotted-scan bits would write outside scansToPlot.
      if (scan < 0 || scan >= CellInfo::kScansToPlotBits) continue;
      const uint32_t bit = 1u << (scan % 32);
      uint32_t& word = run.cellInfo.scansToPlot[scan / 32];
      // The bit is cleared as well as set, so a scan left out of its blank set's selection also
      // disappears from the run's words. The other 31 bits of the word stay as they were.
      word = (set.scansToAverage[k / 32] >> (k % 32) & 1u) != 0 ? word | bit : word & ~bit;
    }
  }
}

}  // namespace

void CPreprocessDlg::ScanCommandsBuild() {
  auto* select = new QPushButton("Select scans to be plotted (all scans are stored)...", this);
  select->setObjectName(QString::number(kScanSelectButton));
  auto* write = new QPushButton("Write set of XL-I scan files...", this);
  write->setObjectName(QString::number(kScanFilesWriteButton));
  write->setToolTip("Output a set of XL-I scan files\n(used to recover them from a run (.abr) file).");
  auto* compare = new QPushButton("ma", this);
  compare->setObjectName(QString::number(kScanMatchButton));
  compare->setToolTip("Match scans [developer only]");
  // The button is created and connected in either mode; outside developer mode it is merely
  // hidden.
  compare->setVisible(screen_.developerMode);
  // On the run type's row, the writing of the run file at its right edge.
  if (auto* row = findChild<FlowLayout*>("types")) {
    // writeButton_ is not created here, so it has to be set before this method runs. If no row is
    // named "types", the new buttons are still connected but no layout places them.
    row->addWidget(select);
    row->addWidget(write);
    row->addStretch(1);
    row->addWidget(compare);
    row->addWidget(writeButton_);
  }
  // Shift is read at the moment of the click and selects the other selection method for that one
  // opening.
  connect(select, &QPushButton::clicked, this, [this] {
    OnScanSelect((QGuiApplication::keyboardModifiers() & Qt::ShiftModifier) != 0);
  });
  connect(write, &QPushButton::clicked, this, [this] { OnScanFilesWrite(); });
  connect(compare, &QPushButton::clicked, this, [this] {
    Preprocess_ScanMatchDlg dialog(this);
    dialog.exec();
  });
}

void CPreprocessDlg::OnScanSelect(bool otherMethod) {
  int method = screen_.scanSelectChoice;
  // Choice 1 becomes 0 and anything else becomes 1. Only the local copy changes, so the stored
  // preference still decides the next opening.
  if (otherMethod) method = method == 1 ? 0 : 1;
  CellScanData2* run = engine_.CurrentRun();
  if (run == nullptr) return;
  CellInfo& info = run->cellInfo;
  const bool equilibrium = (info.flags & kCellEquilibrium) != 0;
  ScanSelection selection;
  // The span refers to the run's own plotted-scan words, so the selection must not be used after
  // the run is gone. The bad scans come back separately, through selection.badScans below.
  selection.Init(*run, engine_.speedIndex, std::span<uint32_t>(info.scansToPlot), info.badScanSet, equilibrium,
                 &run->blankInfo, engine_.Settings().speedTolerance);
  const int scans = run->ScanCount();
  const QString caption = "Choose the scans which are to be plotted";

  // Starting as Rejected matters for the TooMany case: it opens no dialog, so it leaves by the
  // same early return as a cancelled one.
  int result = QDialog::Rejected;
  const ScanDialogKind kind = ScanDialogFor(method, scans);
  if (kind == ScanDialogKind::Grid) {
    CScanSelectDlg dialog(this);
    dialog.selection = &selection;
    dialog.caption = caption;
    dialog.instructions = "Right-click on a scan to mark it bad, or to change it from bad to good.";
    dialog.activeSetOnly = true;
    dialog.pinkCross = 0;
    dialog.scale = screen_.displayScale;
    result = dialog.DoModal();
  } else if (kind == ScanDialogKind::TooMany) {
    CoreMessageShow(
        PromptIcon::Error,
        fmt::sprintf(
            "This data set has %d scans; only 1000 can be selected using your choice of scan selection method.\n\n"
            "To change your choice, use Preferences / Preprocessor",
            scans));
  } else {
    CFileSelectDlg dialog(this);
    dialog.selection = &selection;
    dialog.caption = caption;
    dialog.activeSetOnly = true;
    dialog.openedFromPreprocessor = true;
    dialog.dataRoot = QString::fromStdString(screen_.userDataDir);
    dialog.scale = screen_.displayScale;
    result = dialog.DoModal();
  }
  // Done before the result is tested, so the data display is switched on after a cancelled dialog
  // too.
  showData_ = true;
  tempToggle_->setText("Temp");
  if (result != QDialog::Accepted) return;

  // Has to come before ScanPlotStart, so that the redraw finds the blank scans' bits already in
  // scansToPlot.
  if (equilibrium) BlankSelectionsCopy(*run);
  info.badScanSet = selection.badScans;
  // Bad scans are held twice, as a set in the cell info and as a flag on each scan. Every flag is
  // rewritten here, so a scan changed back to good loses its mark and the two records agree.
  for (int s = 0; s < scans; ++s)
    run->scans[static_cast<size_t>(s)].badScan = info.badScanSet.contains(static_cast<int16_t>(s));
  engine_.changes |= kChangeScanSelection;
  // Setting 1 rescales after each accepted selection, setting 2 only while the user has not
  // changed the plot scale, and other values keep the present ranges.
  const bool userScaled = (engine_.changes & kChangePlotScale) != 0;
  if (screen_.rescaleAfterScanSelect == 1 || (screen_.rescaleAfterScanSelect == 2 && !userScaled)) {
    engine_.plotRanges = engine_.PlotRangesCompute();
    engine_.editedLimits = engine_.plotRanges;
  }
  ScanPlotStart();
}

void CPreprocessDlg::OnScanFilesWrite() {
  const CellScanData2* run = engine_.CurrentRun();
  if (run == nullptr) return;
  // Comes before the directory and the description are read from the engine, so the export uses
  // them as they stand after this call.
  ValuesTake();
  const CellInfo& info = run->cellInfo;
  const bool equilibrium = (info.flags & kCellEquilibrium) != 0;
  ScanExportChoice initial;
  initial.extension = ExportDefaultExtension(info);
  initial.directory = engine_.currentSet.directory;
  CScanFileWriteDlg dialog(initial, equilibrium, run->blankInfo.nBlankSets, run->IsMultiWavelength(), this);
  if (dialog.exec() != QDialog::Accepted) return;
  // A reference into the dialog, which therefore has to stay alive until the export and its
  // message are done.
  const ScanExportChoice& choice = dialog.choice;
  // The export gets its directory check as a callback, which keeps the prompting on the dialog's
  // side. The result is reported to the user whatever it holds.
  const ScanExportResult result =
      ScanFilesExport(*run, choice, engine_.description, [](bool ask, const std::string& folder) {
        return OutputDirectoryCheck(ask, folder, folder, true);
      });
  CoreMessageShow(PromptIcon::Information, ExportResultMessage(result, choice.directory));
}

}  // namespace brunvel
