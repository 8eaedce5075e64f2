// The control screen's settings dialogs: each is filled with copies of the
// control data, run modally, and its values are stored only on OK.
#include "ui/fitting/fit_params_dlg.h"

#include <QPushButton>

#include <algorithm>

#include "files/control_screen/synthetic_boundary.h"
#include "ui/fitting/fit_params_pages.h"
#include "ui/fitting/self_assoc_prop_page.h"
#include "ui/fitting/synthetic_boundary_dlg.h"
#include "ui/preferences/page_controls.h"
#include "util/tracked_files.h"

namespace brunvel {

namespace {

// Opens the settings dialogs behind two of the control screen's buttons and carries their results
// back to the screen. SettingsDialogsConnect wires the buttons. SyntheticBoundaryEdit builds a
// choice from the record, applies it after OK and then updates the loading-concentration boxes,
// whose ids count up from this number.
constexpr int kLoadConcEdit = 2800;
constexpr const char* kSyntheticBoundaryShown = "Synth bndry";

}  // namespace

// Needs the controls to exist already, since a button that is not found is skipped silently. A
// second call would connect the buttons twice and open each dialog twice per click.
void CFitParamsDlg::SettingsDialogsConnect() {
  // The simulation panel's button always edits the first data set.
  if (auto* button = qobject_cast<QPushButton*>(Control(ControlPage::kSimulation, 5643)))
    connect(button, &QPushButton::clicked, this, [this] { SyntheticBoundaryEdit(0); });
  if (auto* button = qobject_cast<QPushButton*>(Control(ControlPage::kScreen, 1386)))
    connect(button, &QPushButton::clicked, this, [this] {
      SessionLogWriteText(false, "Indefinite self-association");
      SelfAssociationEdit(model_, this);
      SessionLogWriteText(false, "Done indefinite self-association");
    });
}

void CFitParamsDlg::SyntheticBoundaryEdit(int cell) {
  if (cell < 0 || cell >= kControlDataSets) return;
  SessionLogWriteText(false, "Synthetic boundary");
  ControlFileRecord& c = Record();
  const ModelRecord& model = model_.currentModel();
  CSyntheticBoundaryDlg dialog(SyntheticBoundaryChoiceFill(c, model, cell), this);
  if (dialog.exec() == QDialog::Accepted) {
    // A returned text is the reason for a refusal: it is shown, and the boxes keep their contents.
    if (std::optional<std::string> refusal = SyntheticBoundaryApply(c, model, cell, dialog.choice)) {
      pages::Error(*refusal);
    } else {
      // The data set's loading-concentration boxes on screen follow; the stored values stay.
      const size_t j = static_cast<size_t>(cell);
      // -1 marks a data set without a synthetic boundary.
      const bool synthetic = c.syntheticBoundary[j] != -1;
      const std::string shown = synthetic ? kSyntheticBoundaryShown : "";
      // The analysis page scrolls: with firstRow 3, data set 5 is on row 2, and a data set
      // scrolled out of view gets a row outside the range tested below.
      const int row = cell - c.firstRow;
      for (int col = 0; col < kLoadConcColumns && c.firstComponent + col < kControlComponents; ++col) {
        if (cell == 0) {
          TextSet(ControlPage::kSimulation, kLoadConcEdit + col, shown);
          ReadOnlySet(ControlPage::kSimulation, kLoadConcEdit + col, synthetic);
        }
        if (row >= 0 && row < kAnalysisRows) {
          // Ids advance by 4 per row, so row 2, column 1 is 2800 + 8 + 1 = 2809.
          TextSet(ControlPage::kAnalysis, kLoadConcEdit + 4 * row + col, shown);
          ReadOnlySet(ControlPage::kAnalysis, kLoadConcEdit + 4 * row + col,
                      c.loadConcReadOnly[j][static_cast<size_t>(c.firstComponent + col)]);
        }
      }
      if (QWidget* page = PageOf(c.simulation ? ControlPage::kSimulation : ControlPage::kAnalysis)) page->update();
    }
  }
  SessionLogWriteText(false, "Done synthetic boundary");
}

}  // namespace brunvel
