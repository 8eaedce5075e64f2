// The control screen's settings dialogs: each is filled with copies of the
// control data, run modally, and its values are stored only on OK.
#include "ui/control/fit_params_dlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

#include "platform/app_profile.h"
#include "screens/control/synthetic_boundary.h"
#include "ui/control/ext_coeff_file_dlg.h"
#include "ui/control/fit_params_pages.h"
#include "ui/control/fit_simulate_page.h"
#include "ui/control/per_species_grid_edit.h"
#include "ui/control/self_assoc_prop_page.h"
#include "ui/control/synthetic_boundary_dlg.h"
#include "ui/preferences/page_controls.h"
#include "util/tracked_files.h"
#include "util/value_text_formats.h"

namespace brunvel {

namespace {

// Opens the dialogs for extinction coefficients, non-ideality cross-coefficients, extinction
// files, synthetic boundaries and self-association, and brings the screen's boxes in line with the
// result. SettingsDialogsConnect ties the buttons to these methods; the methods clamp the species
// count or check the data set index before they touch the record's arrays. After an accepted grid
// or boundary dialog only the boxes in view are rewritten, so the scroll positions firstSpecies,
// firstRow and firstComponent decide which ones. The button for coefficients by cell moves with
// the parameter row that holds the extinction coefficient.
constexpr const char* kSyntheticBoundaryShown = "Synth bndry";

}  // namespace

void CFitParamsDlg::SettingsDialogsConnect() {
  // The simulation panel's button always edits the first data set.
  if (auto* button =
          qobject_cast<QPushButton*>(Control(ControlPage::kSimulation, CFitSimulateDialog::kSyntheticBoundaryButton)))
    connect(button, &QPushButton::clicked, this, [this] { SyntheticBoundaryEdit(0); });
  // The page gets a callback, so it can open the file dialog for the first data set and see the
  // result code without knowing this class.
  simulationPage_->extCoeffFilesEdit = [this](bool noise) { return ExtCoeffFilesEdit(0, noise); };
  if (auto* button = qobject_cast<QPushButton*>(Control(ControlPage::kScreen, kExtByCellButton)))
    connect(button, &QPushButton::clicked, this, [this] {
      SessionLogWriteText(false, "All my cells");
      PerSpeciesGridEdit(-1, "Extinction coefficients");
      SessionLogWriteText(false, "Done all my cells");
    });
  if (auto* button = qobject_cast<QPushButton*>(Control(ControlPage::kScreen, kSelfAssociationButton)))
    connect(button, &QPushButton::clicked, this, [this] {
      SessionLogWriteText(false, "Indefinite self-association");
      SelfAssociationEdit(model_, this);
      SessionLogWriteText(false, "Done indefinite self-association");
    });
}

// An entry of -1 opens the extinction coefficient grid, and 0 or 1 a cross-coefficient matrix, the
// only case that uses the text. Another entry opens nothing and returns the cancel result.
int CFitParamsDlg::PerSpeciesGridEdit(int entry, const std::string& text) {
  ControlFileRecord& c = Record();
  const int species = std::clamp(model_.currentModel().speciesCount, 0, kControlSpecies);
  int result = kGridResultCancel;
  if (entry == -1) {
    result = ExtCoeffGridRun(c, species, this);
    const int p = c.extCoeffPar;
    if (result == kGridResultOk && p >= 0 && p < kControlParams) {
      // The boxes of the species in view show the new values; the others change only in the data.
      const int digits = model_.preferences().controlScreenNSigDig > 0 ? model_.preferences().controlScreenNSigDig : 9;
      // Seven species fit on the screen. With firstSpecies 7 and 10 species, k runs from 0 to 2
      // and the other four boxes are left alone.
      for (int k = 0; k < 7 && c.firstSpecies + k < species; ++k) {
        const size_t s = static_cast<size_t>(c.firstSpecies + k);
        // A shown cell below kControlDataSets is one data set's own value; otherwise the boxes
        // show the value common to the data sets.
        const bool perSet = c.extCoeffShownCell < kControlDataSets;
        const double value = perSet ? c.molParCell[s][static_cast<size_t>(c.extCoeffShownCell)] : c.molPar[static_cast<size_t>(p)][s];
        // Box ids run row by row, seven to a row: parameter 2 and k = 3 give the first id plus 17.
        const int id = kMolParEditFirst + 7 * p + k;
        TextSet(ControlPage::kScreen, id, DoubleTextCompact(value, digits));
        // Painted after the text is set, because the colours depend on whether the box holds a
        // value.
        ParameterBoxPaint(id);
      }
    }
  } else if (entry == 0 || entry == 1) {
    result = CrossMatrixGridRun(c, entry, text, "Non-ideality cross-coefficients", species, this);
  }
  // Runs after a cancelled dialog too, since the focus has been away from the screen either way.
  model_.FocusedFieldCheck();
  return result;
}

// Without a valid extinction coefficient row there is no label to sit beside, so the button is
// hidden even when show is true. This check also protects ChildPlace, which uses the row number
// unchecked.
void CFitParamsDlg::ExtByCellButtonShow(bool show) {
  const int p = Record().extCoeffPar;
  if (show && p >= 0 && p < kControlParams) {
    ChildPlace();
    TextSet(ControlPage::kScreen, kExtByCellButton, "Ext coeff by cell");
  } else if (QWidget* button = Control(ControlPage::kScreen, kExtByCellButton)) {
    button->hide();
  }
}

void CFitParamsDlg::ChildPlace() {
  // The button sits in the row label's cell, right of the label's text.
  QWidget* button = Control(ControlPage::kScreen, kExtByCellButton);
  QWidget* label = Control(ControlPage::kScreen, kParamLabelFirst + Record().extCoeffPar);
  if (!button || !label) return;
  if (auto* grid = qobject_cast<QGridLayout*>(label->parentWidget()->layout())) {
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    const int at = grid->indexOf(label);
    if (at >= 0) {
      grid->getItemPosition(at, &row, &column, &rowSpan, &columnSpan);
      // The button is taken out of its old cell first, since the extinction coefficient may have
      // moved to another row since the last call.
      grid->removeWidget(button);
      grid->addWidget(button, row, column, Qt::AlignRight | Qt::AlignVCenter);
      // The label's column leaves room for its own text beside the button.
      auto* text = qobject_cast<QLabel*>(label);
      const QString firstLine = text ? text->text().section('\n', 0, 0) : QString();
      // Only the label's first line counts, as the button sits beside the text. A 60 pixel line
      // and a 100 pixel button need 60 + 100 + 12 = 172.
      const int wanted = label->fontMetrics().horizontalAdvance(firstLine) + button->sizeHint().width() + 12;
      // The width only grows, so a shorter label never narrows the column again.
      label->setMinimumWidth(std::max(label->minimumWidth(), wanted));
    }
  }
  button->raise();
  button->show();
}

// Returns 0 for a cell out of range, without opening the dialog, 1 when it was accepted and 2 when
// it was not.
int CFitParamsDlg::ExtCoeffFilesEdit(int cell, bool noise) {
  if (cell < 0 || cell >= kControlDataSets) return 0;
  SessionLogWriteText(false, "Extinction coefficient files");
  ControlFileRecord& c = Record();
  const size_t d = static_cast<size_t>(cell);
  ExtinctionCoeffFileDlg dialog(this);
  dialog.noiseMode = noise;
  dialog.cell = cell;
  dialog.rowCount = std::clamp(model_.currentModel().speciesCount, 0, kExtCoeffFileRows);
  // A plain pointer: the record keeps ownership of the run, which may be absent, and must not
  // replace it while the dialog is open.
  dialog.run = c.cellRun[d].get();
  dialog.wavelengths = &c.wavelengthsToFit[d];
  dialog.simulation = c.simulation;
  dialog.baseFolder = c.controlFileDir;
  dialog.profile = &AppProfile::Instance();
  dialog.screen = this;
  if (noise) {
    dialog.paths = {&c.noiseSpectrumPath};
  } else {
    const ModelParamTable& table = model_.CurrentRecordGet();
    for (int s = 0; s < dialog.rowCount; ++s) {
      const size_t ss = static_cast<size_t>(s);
      dialog.speciesNames.push_back(c.speciesName[ss]);
      // The dialog gets pointers into the record, so the path strings must stay in place until it
      // closes.
      dialog.paths.push_back(&c.extCoeffPath[ss][d]);
      // The first data set has no predecessor, so its list of previous paths stays empty.
      if (cell > 0) dialog.previousPaths.push_back(c.extCoeffPath[ss][d - 1]);
      // Marks species whose extinction coefficient the model calculates; with no valid extinction
      // coefficient row none is marked.
      dialog.derived.push_back(c.extCoeffPar >= 0 && c.extCoeffPar < kControlParams &&
                               table.calcType[static_cast<size_t>(c.extCoeffPar)][ss] != 0);
    }
  }
  const int result = dialog.Exec() == QDialog::Accepted ? 1 : 2;
  SessionLogWriteText(false, "Done extinction coefficient files");
  return result;
}

void CFitParamsDlg::SyntheticBoundaryEdit(int cell) {
  if (cell < 0 || cell >= kControlDataSets) return;
  SessionLogWriteText(false, "Synthetic boundary");
  ControlFileRecord& c = Record();
  const ModelRecord& model = model_.currentModel();
  CSyntheticBoundaryDlg dialog(SyntheticBoundaryChoiceFill(c, model, cell), this);
  if (dialog.exec() == QDialog::Accepted) {
    // An empty result means the choice was applied. A refusal carries the message for the user,
    // and the boxes are then left untouched.
    if (std::optional<std::string> refusal = SyntheticBoundaryApply(c, model, cell, dialog.choice)) {
      pages::Error(*refusal);
    } else {
      // The data set's loading-concentration boxes on screen follow; the stored values stay.
      const size_t j = static_cast<size_t>(cell);
      // An index of -1 stands for no synthetic boundary; the boxes are then emptied instead of
      // showing the marker text.
      const bool synthetic = c.syntheticBoundary[j] != -1;
      const std::string shown = synthetic ? kSyntheticBoundaryShown : "";
      const int row = cell - c.firstRow;
      for (int col = 0; col < kLoadConcColumns && c.firstComponent + col < kControlComponents; ++col) {
        // The simulation page shows the first data set only, so changes to the others do not reach
        // it.
        if (cell == 0) {
          TextSet(ControlPage::kSimulation, kLoadConcEditId + col, shown);
          ReadOnlySet(ControlPage::kSimulation, kLoadConcEditId + col, synthetic);
        }
        // The analysis page shows a window of rows from firstRow on. With firstRow 4, cell 5 is
        // row 1 and its boxes start at offset 4; a cell scrolled out of view gives a row outside
        // the range and is skipped.
        if (row >= 0 && row < kAnalysisRows) {
          TextSet(ControlPage::kAnalysis, kLoadConcEditId + 4 * row + col, shown);
          ReadOnlySet(ControlPage::kAnalysis, kLoadConcEditId + 4 * row + col,
                      c.loadConcReadOnly[j][static_cast<size_t>(c.firstComponent + col)]);
        }
      }
      if (QWidget* page = PageOf(c.simulation ? ControlPage::kSimulation : ControlPage::kAnalysis)) page->update();
    }
  }
  SessionLogWriteText(false, "Done synthetic boundary");
}

}  // namespace brunvel
