// The fit screen's wavelength dialogs and the single-wavelength choice.
#include "ui/fit/fit_wavelength_dialogs.h"

#include <algorithm>
#include <vector>

#include "files/cell_scan_data.h"
#include "screens/fit/fit_pane_scales.h"
#include "screens/fit/fit_wavelength_choice.h"
#include "ui/framework/prompt_service.h"

namespace brunvel {

namespace {

// Keeps one wavelength dialog per run and turns a choice made in the selected run's dialog into
// the plotted column of one or all panes. Selection decodes the change, Set applies it to a single
// run, and AllRunsMark carries the "all runs" mark to the other dialogs, making them through
// Create when needed. Create, Set and Selection hold the snapshot's shared pointer throughout,
// since the wavelength tables they refer to live inside it.
int RunsKnown(const FitPlotSnapshot& plots) { return std::clamp(plots.runCount, 0, kMaxRuns); }

bool RunValid(const FitPlotSnapshot& plots, int run) { return run >= 0 && run < RunsKnown(plots); }

// The run's wavelength columns (0.1 nm), as the plots hold them.
const std::vector<uint16_t>& Wavelengths(const FitPlotSnapshot& plots, int run) {
  return plots.runs[static_cast<size_t>(run)].wavelengths;
}

}  // namespace

FitWavelengthDialogs::FitWavelengthDialogs(QWidget& parent, QWidget& host, PlotsTaken plots)
    : parent_(parent), host_(host), plots_(std::move(plots)) {}

// The dialogs belong to parent_ and could otherwise outlive the run objects they point to.
FitWavelengthDialogs::~FitWavelengthDialogs() { DeleteAll(); }

bool FitWavelengthDialogs::Create(int run) {
  const std::shared_ptr<const FitPlotSnapshot> plots = plots_();
  if (!RunValid(*plots, run)) return false;
  std::vector<uint16_t> wavelengths = Wavelengths(*plots, run);
  const int count = static_cast<int>(wavelengths.size());
  if (count == 0) return false;
  // An existing dialog would still point to the run object replaced here, so Create expects none;
  // Show and AllRunsMark check Dialog(run) first.
  Entry& entry = entries_[static_cast<size_t>(run)];
  entry.run = std::make_unique<CellScanData2>();
  entry.run->MwlFormatSet(kMwlRunIdFiles);
  entry.run->WavelengthsSetFromVector(std::move(wavelengths));
  int32_t plotted = plots->runs[static_cast<size_t>(run)].plottedWavelength;
  // A plotted column outside the table, such as -1 for none, becomes column 0 and is written back,
  // so that the pane and the dialog's mark agree.
  if (plotted < 0 || plotted >= count) {
    plotted = 0;
    FitPlottedWavelengthSet(run, plotted);
  }
  entry.run->wavelengthsToPlot.assign(static_cast<size_t>(count), false);
  entry.run->wavelengthsToPlot[static_cast<size_t>(plotted)] = true;

  auto* dialog = new CWavelengthPlotSelectDlg(&parent_);
  dialog->setWindowFlag(Qt::Tool);
  dialog->ownerWindow = &host_;
  dialog->run = entry.run.get();
  dialog->runControlsShown = true;
  dialog->runNumber = run + 1;
  dialog->useForAllRuns = false;
  dialog->OnInitDialog();
  entry.dialog = dialog;
  return true;
}

// The entry's QPointer turns null when the dialog is destroyed elsewhere, for instance by its
// parent, so callers then see a missing dialog.
CWavelengthPlotSelectDlg* FitWavelengthDialogs::Dialog(int run) const {
  return run >= 0 && run < kMaxRuns ? entries_[static_cast<size_t>(run)].dialog.data() : nullptr;
}

bool FitWavelengthDialogs::Show(int run) {
  if (Dialog(run) == nullptr && !Create(run)) return false;
  Dialog(run)->show();
  return true;
}

void FitWavelengthDialogs::Redraw(int run) {
  if (CWavelengthPlotSelectDlg* dialog = Dialog(run)) {
    dialog->WavelengthGridLayout();
    dialog->WavelengthGridDraw();
  }
}

bool FitWavelengthDialogs::Set(int run, int selectedRun, int index, int32_t wavelength) {
  const std::shared_ptr<const FitPlotSnapshot> plots = plots_();
  if (!RunValid(*plots, run)) return false;
  Entry& entry = entries_[static_cast<size_t>(run)];
  // Runs may hold the same wavelength in different columns: 2800 may be column 3 in the selected
  // run and column 5 here. The passed index therefore counts only for the selected run, and other
  // runs search by value.
  if (run != selectedRun) {
    // Cleared before the search, so a run that lacks the wavelength is redrawn with no mark.
    if (entry.run) std::fill(entry.run->wavelengthsToPlot.begin(), entry.run->wavelengthsToPlot.end(), false);
    const std::vector<uint16_t>& columns = Wavelengths(*plots, run);
    const auto found = std::find(columns.begin(), columns.end(), wavelength);
    index = found != columns.end() ? static_cast<int>(found - columns.begin()) : -1;
    if (index < 0) {
      Redraw(run);
      return false;
    }
    // The marks were sized when the dialog was made, perhaps from an earlier snapshot, so the
    // index is checked against them too.
    if (entry.run && static_cast<size_t>(index) < entry.run->wavelengthsToPlot.size())
      entry.run->wavelengthsToPlot[static_cast<size_t>(index)] = true;
    Redraw(run);
  }
  FitPlottedWavelengthApply(run, index);
  return true;
}

// Every run but the selected one: its dialog (made when missing) marked or
// unmarked "all runs"; when marked, it plots the selected run's wavelength.
void FitWavelengthDialogs::AllRunsMark(int selectedRun, bool on) {
  const CWavelengthPlotSelectDlg* selected = Dialog(selectedRun);
  const int32_t wavelength = selected != nullptr ? selected->CellDataValueQuery() : 0;
  for (int run = 0; run < RunsKnown(*plots_()); ++run) {
    // A run without wavelengths gets no dialog and is skipped.
    if (run == selectedRun || (Dialog(run) == nullptr && !Create(run))) continue;
    CWavelengthPlotSelectDlg* dialog = Dialog(run);
    dialog->useForAllRuns = on;
    dialog->RunComboFill();
    // The index 0 is a placeholder, since Set looks up the column itself for a run that is not
    // selected. A run without this wavelength has its choice cleared with -1.
    if (on && !Set(run, selectedRun, 0, wavelength)) FitPlottedWavelengthSet(run, -1);
  }
}

void FitWavelengthDialogs::Selection(long long wParam, long long lParam, int selectedRun) {
  const std::shared_ptr<const FitPlotSnapshot> plots = plots_();
  if (!RunValid(*plots, selectedRun)) return;
  switch (WavelengthSelectAction(wParam, lParam)) {
    case WavelengthSelect::Nothing: return;
    case WavelengthSelect::AllRunsOn: AllRunsMark(selectedRun, true); return;
    case WavelengthSelect::AllRunsOff: AllRunsMark(selectedRun, false); return;
    case WavelengthSelect::Clear: FitPlottedWavelengthSet(selectedRun, -1); return;
    case WavelengthSelect::TooMany: {
      PromptRequest request;
      request.text = "Only a single wavelength can be plotted at once.";
      PromptService::Show(request);
      return;
    }
    case WavelengthSelect::Apply: {
      const int index = static_cast<int>(wParam);
      const std::vector<uint16_t>& columns = Wavelengths(*plots, selectedRun);
      if (index < 0 || index >= static_cast<int>(columns.size())) return;
      // The column number means something only in the selected run's table, so the wavelength
      // itself is what the other runs are given.
      const int32_t wavelength = columns[static_cast<size_t>(index)];
      const CWavelengthPlotSelectDlg* dialog = Dialog(selectedRun);
      // Without a dialog there is no "all runs" mark to read, and only the selected run changes.
      const bool allRuns = dialog != nullptr && dialog->useForAllRuns;
      for (int run = 0; run < RunsKnown(*plots); ++run) {
        if (run != selectedRun && !allRuns) continue;
        if (!Set(run, selectedRun, index, wavelength)) FitPlottedWavelengthSet(run, -1);
      }
      return;
    }
  }
}

void FitWavelengthDialogs::DeleteAll() {
  for (Entry& entry : entries_) {
    // The dialog goes before the run object it points to. Deleting null does nothing, so unused
    // entries and a second call, such as the destructor's after an explicit one, are fine.
    delete entry.dialog.data();
    entry.dialog = nullptr;
    entry.run.reset();
  }
}

}  // namespace brunvel
