// The control screen's two transfers: the control data into every control
// (ShowControlData) and every control back into the control data
// (ScreenToControlData), by screen area.
#include "ui/control/fit_params_dlg.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <vector>

#include "config/preference_set.h"
#include "files/control/ext_coeff_wavelengths.h"
#include "files/read_diagnostics.h"
#include "files/numeric_table_text.h"
#include "screens/control/analysis_field_marking.h"
#include "screens/control/control_screen_layout.h"
#include "screens/control/control_screen_tips.h"
#include "ui/control/fit_analyze_page.h"
#include "ui/control/fit_kinetics_page.h"
#include "ui/control/fit_params_pages.h"
#include "ui/control/fit_simulate_page.h"
#include "util/value_text_formats.h"

namespace brunvel {

namespace {

// Shown in a loading box in place of a number when the data set's syntheticBoundary is not -1.
// DataRowsShow marks such a box read-only in the record, and DataRowsToData skips read-only
// loadings, so this text is not parsed as a concentration.
constexpr const char* kSyntheticBoundaryText = "synth bndry";

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// NO_VALUE becomes an empty box, so an unset number does not appear as a figure. A preference of
// zero or less significant digits falls back to 9.
std::string CFitParamsDlg::ValueText(double x) {
  if (x == NO_VALUE) return "";
  const int digits = thePreferences.controlScreenNSigDig > 0 ? thePreferences.controlScreenNSigDig : 9;
  return DoubleTextCompact(x, digits);
}

// Fills the screen from the record in a fixed order: model choice and ModelUpdate first, then the
// boxes that depend on the model's counts, then the pages for the current mode, and the painting
// last. The two filling flags are raised before the first control is touched and lowered at the
// very end. There is no return in between; an early exit added here would have to lower both.
void CFitParamsDlg::ShowControlData() {
  ControlFileRecord& c = Record();
  screenFilling_ = true;
  model_.showingControlData = true;
  const ModelRecord& model = model_.currentModel();

  auto* combo = qobject_cast<QComboBox*>(Control(ControlPage::kScreen, kModelCombo));
  // The working slot has no entry in the model list, so its selection is -1, which leaves the
  // combo with nothing selected. Other slots look up their list position, which need not equal the
  // slot number.
  model_.comboSelection = model_.currentSlot == kWorkingSlot ? -1 : model_.modelComboIndex[static_cast<size_t>(model_.currentSlot)];
  {
    // Without the blocker, setting the index would emit the same change signal as a user picking a
    // model, in the middle of the fill.
    const QSignalBlocker blocker(combo);
    combo->setCurrentIndex(model_.comboSelection);
  }
  // The model update starts the extinction row at all data sets; a record showing one keeps it.
  const int shownCell = c.extCoeffShownCell;
  model_.ModelUpdate(c.fitType, false, false, false);
  // Puts back the data set saved before ModelUpdate, provided it still exists. With 3 data sets, 0
  // to 2 are restored, while 3 or more leaves what the update chose. The cap of 32 matches the
  // grid code, which treats a shown cell of 32 or more as the row common to all data sets. A
  // simulation keeps the update's choice.
  if (shownCell >= 0 && shownCell < std::min(c.numDataSets, 32) && !c.simulation) c.extCoeffShownCell = shownCell;

  TextSet(ControlPage::kScreen, kPointsEdit, c.ptsMenToBase < 0 ? "" : std::to_string(c.ptsMenToBase));
  // Button 0 is analysis and button 1 is simulation; ScreenToControlData relies on the same ids
  // when it tests for a checked id above 0.
  findChild<QButtonGroup*>("analysis")->button(c.simulation ? 1 : 0)->setChecked(true);
  auto* criterion = findChild<QButtonGroup*>("criterion");
  const int choice = CriterionChoiceFromMinimize(c.minimize);
  // Qt refuses to uncheck the checked button of an exclusive group. Exclusivity is lifted so that
  // a minimize value matching none of the buttons can leave them all clear, and the old choice
  // does not linger.
  criterion->setExclusive(false);
  for (QAbstractButton* button : criterion->buttons()) button->setChecked(criterion->id(button) == choice);
  criterion->setExclusive(true);
  qobject_cast<QCheckBox*>(Control(ControlPage::kScreen, kUseDeletedPointsCheck))->setChecked(c.useDeletedPoints != 0);

  KineticConstantsShow(model.reactionCount);
  SpeciesNamesShow();
  MolecularGridShow();
  // The calculator's concentrations travel through the page's texts array: it is filled first, and
  // Exchange(false) then passes it on to the page. Label and edit pairs beyond the model's species
  // count are hidden. This branch replaces DataRowsShow, as ScreenToControlData likewise reads
  // either these texts or the data rows.
  if (kineticCalculator_) {
    const int species = std::clamp(model.speciesCount, 0, kControlSpecies);
    for (int s = 0; s < species; ++s) kineticsPage_->texts[static_cast<size_t>(s)] = ValueText(c.initConc[static_cast<size_t>(s)]);
    for (int i = 0; i < CFitKineticsDialog::kShown; ++i) {
      const bool exists = i < species;
      ShownSet(ControlPage::kKinetics, CFitKineticsDialog::kSpeciesLabelFirst + i, exists);
      ShownSet(ControlPage::kKinetics, CFitKineticsDialog::kConcentrationEditFirst + i, exists);
      if (exists)
        TextSet(ControlPage::kKinetics, CFitKineticsDialog::kSpeciesLabelFirst + i,
                c.speciesName[static_cast<size_t>(i)]);
    }
    kineticsPage_->Exchange(false);
  } else {
    DataRowsShow();
  }
  SimulationPageShow();
  LoadConcHeadersSet();

  // One of three modes applies. The kinetic calculator takes precedence even if the record is
  // marked as a simulation: it fits nothing, so the criterion controls are disabled and both data
  // pages are hidden.
  if (kineticCalculator_) {
    for (int id : {kCriterionGroup, kChiSquareRadio, kStandardDeviationRadio, kAbsoluteDeviationRadio})
      EnabledSet(ControlPage::kScreen, id, false);
    analysisPage_->hide();
    simulationPage_->hide();
    ShownSet(ControlPage::kScreen, kExtByCellButton, false);
    TextSet(ControlPage::kScreen, 1, DefaultButtonCaption(3));
  } else if (c.simulation) {
    model_.SimulateModeSet(false, ExtCoeffWavelengthsReaderFor(model_));
  } else {
    DataSetRowsShow(AnalysisDataSetCount(), false);
    AnalysisTypeShow(equilibriumCalculator_ ? 2 : 0);
  }
  // Each reaction offers codes 0, 1 and 2 as parameters 12, 11 and 10. A constant copied from
  // elsewhere (copyFrom of 0 or more) is passed over. The first call that returns false ends the
  // codes of that reaction, because the break leaves the inner loop; the next reaction is still
  // handled.
  const int reactions = std::clamp(model.reactionCount, 0, kControlReactions);
  for (int i = 0; i < reactions; ++i)
    for (int code = 0; code < 3; ++code)
      if (model.copyFrom[static_cast<size_t>(code)][static_cast<size_t>(i)] < 0 &&
          !model_.KineticParamTextSet(-1, 12 - code, i, 32))
        break;
  // The name box is left as it is: a name typed over the offered one is the user's.
  ControlFileNameOfferSelect();
  ParameterBoxesPaint();
  model_.showingControlData = false;
  screenFilling_ = false;
}

// Fills up to six rows starting at firstReaction. With 8 reactions and firstReaction 4, n is 4 and
// rows 0 to 3 show reactions 4 to 7. If firstReaction lies past the count, n is zero or negative
// and no box is written. Rows from n onward are not cleared here.
void CFitParamsDlg::KineticConstantsShow(int reactions) {
  const ControlFileRecord& c = Record();
  const int n = std::min(std::clamp(reactions, 0, kControlReactions) - c.firstReaction, 6);
  for (int row = 0; row < n; ++row) {
    const size_t i = static_cast<size_t>(c.firstReaction + row);
    TextSet(ControlPage::kScreen, kKeqEditFirst + row, ValueText(c.Keq[i]));
    TextSet(ControlPage::kScreen, kKfEditFirst + row, ValueText(c.kf[i]));
    TextSet(ControlPage::kScreen, kKrEditFirst + row, ValueText(c.kr[i]));
  }
  KinConstGridValuesShow(reactions);
}

// Stores the boxes under the reactions they currently stand for, so it has to run before
// firstReaction changes; ReactionRowsScroll keeps that order. Moving the window first would write
// the typed constants to the wrong reactions. All six rows are read whatever the model's reaction
// count, stopping at the end of the record's arrays.
void CFitParamsDlg::KineticEditsToData() {
  ControlFileRecord& c = Record();
  for (int row = 0; row < 6; ++row) {
    const size_t i = static_cast<size_t>(c.firstReaction + row);
    if (i >= static_cast<size_t>(kControlReactions)) break;
    c.Keq[i] = TextToDouble(Text(ControlPage::kScreen, kKeqEditFirst + row));
    c.kf[i] = TextToDouble(Text(ControlPage::kScreen, kKfEditFirst + row));
    c.kr[i] = TextToDouble(Text(ControlPage::kScreen, kKrEditFirst + row));
  }
  KinConstGridToData();
}

// Seven name boxes form a window starting at firstSpecies. With 9 species and firstSpecies 4,
// boxes 0 to 4 show species 4 to 8, and the last two are emptied and hidden. Signals are blocked
// so that filling a box does not count as typing.
void CFitParamsDlg::SpeciesNamesShow() {
  const ControlFileRecord& c = Record();
  const int species = std::clamp(model_.currentModel().speciesCount, 0, kControlSpecies);
  for (int k = 0; k < 7; ++k) {
    const int s = c.firstSpecies + k;
    QLineEdit* name = ScreenEdit(kSpeciesNameFirst + k);
    const QSignalBlocker blocker(name);
    name->setText(s < species ? Q(c.speciesName[static_cast<size_t>(s)]) : QString());
    name->setVisible(s < species);
  }
}

namespace {
// The Ks and BM1 rows hold matrices when the addenda say so.
bool MatrixRow(const ControlFileRecord& c, int row) {
  // Addendum 0 belongs to the Ks row and addendum 1 to the BM1 row, each with its own kind value.
  // The grid's show and read-back both use this test, so a row is treated as a matrix in both
  // directions or in neither.
  return (c.addendum[0].kind == 1 && row == c.paramRowKs) || (c.addendum[1].kind == 2 && row == c.paramRowBM1);
}
}  // namespace

// A matrix row's species take the matrix's diagonal as derived values; their
// boxes say "matrix" in the screen's own font.
void CFitParamsDlg::MatrixRowShow(int row, int entry, int species) {
  ControlFileRecord& c = Record();
  std::vector<double> table(static_cast<size_t>(kDoubleTableStride) * kDoubleTableStride);
  // The species by species text is parsed into a table whose rows are kDoubleTableStride apart,
  // whatever the species count, so the buffer is sized for the full square.
  DoubleTableParse(c.addendum[static_cast<size_t>(entry)].matrix, species, species, table.data());
  for (int i = 0; i < species; ++i) {
    // The diagonal element of species i sits at i * stride + i, hence the factor stride + 1. The
    // record is updated for every species, including those scrolled out of view; the column test
    // below limits just the box text.
    c.molPar[static_cast<size_t>(row)][static_cast<size_t>(i)] = table[static_cast<size_t>(i * (kDoubleTableStride + 1))];
    c.molParDerived[static_cast<size_t>(row)][static_cast<size_t>(i)] = true;
    const int column = i - c.firstSpecies;
    if (column < 0 || column >= 7) continue;
    QLineEdit* box = ScreenEdit(kMolParEditFirst + 7 * row + column);
    box->setFont(font());
    TextSet(ControlPage::kScreen, kMolParEditFirst + 7 * row + column, "matrix");
  }
}

// Writes the visible part of the parameter grid, where a box's id is the first id plus 7 * row +
// column: row 2, column 3 is offset 17. The rows come from the current record's parameter count
// and the columns from the species count, both clamped to the array sizes.
void CFitParamsDlg::MolecularGridShow() {
  ControlFileRecord& c = Record();
  const int rows = std::clamp(model_.CurrentRecordGet().paramCount, 0, kControlParams);
  const int species = std::clamp(model_.currentModel().speciesCount, 0, kControlSpecies);
  for (int r = 0; r < rows; ++r) {
    if (MatrixRow(c, r)) {
      // Picks the addendum whose matrix fills the row: 1 for an active BM1 row, otherwise 0 for
      // Ks.
      MatrixRowShow(r, c.addendum[1].kind == 2 && r == c.paramRowBM1 ? 1 : 0, species);
      continue;
    }
    for (int k = 0; k < 7 && c.firstSpecies + k < species; ++k) {
      const size_t s = static_cast<size_t>(c.firstSpecies + k);
      // The extinction row has two stores. With shown cell 3, species 5 comes from
      // molParCell[5][3]; with 32 or more it comes from molPar, the value for all data sets.
      // MolecularGridToData makes the same choice, so an entry returns to the store it was shown
      // from.
      const bool perSet = r == c.extCoeffPar && c.extCoeffShownCell < 32;
      const double value = perSet ? c.molParCell[s][static_cast<size_t>(c.extCoeffShownCell)] : c.molPar[static_cast<size_t>(r)][s];
      TextSet(ControlPage::kScreen, kMolParEditFirst + 7 * r + k, ValueText(value));
    }
  }
}

// Reads the grid back through the same window and stores as MolecularGridShow. It must run before
// firstSpecies or extCoeffShownCell changes, or the entries land on another species or data set.
void CFitParamsDlg::MolecularGridToData() {
  ControlFileRecord& c = Record();
  const int rows = std::clamp(model_.CurrentRecordGet().paramCount, 0, kControlParams);
  const int species = std::clamp(model_.currentModel().speciesCount, 0, kControlSpecies);
  for (int r = 0; r < rows; ++r) {
    if (MatrixRow(c, r)) continue;  // not shown in the grid: its boxes hold nothing to read back
    for (int k = 0; k < 7 && c.firstSpecies + k < species; ++k) {
      const size_t s = static_cast<size_t>(c.firstSpecies + k);
      const double value = TextToDouble(Text(ControlPage::kScreen, kMolParEditFirst + 7 * r + k));
      if (r == c.extCoeffPar && c.extCoeffShownCell < 32) {
        const size_t d = static_cast<size_t>(c.extCoeffShownCell);
        // A derived value was computed, not typed, so its box text must not replace it. The flag
        // is kept per data set here and per row and species for the common values below.
        if (!c.molParCellDerived[s][d]) c.molParCell[s][d] = value;
      } else if (!c.molParDerived[static_cast<size_t>(r)][s]) {
        c.molPar[static_cast<size_t>(r)][s] = value;
      }
    }
  }
}

// Fills the analysis rows in view, then checks the runs of all counted data sets. Data set d
// appears in row d - firstRow, so with firstRow 4, data set 6 is in row 2. Data sets out of view
// are skipped by the first loop, and their read-only flags are left as they were until they are
// scrolled in and shown.
void CFitParamsDlg::DataRowsShow() {
  ControlFileRecord& c = Record();
  FileChoicesShow();
  for (int d = 0; d < kControlDataSets; ++d) {
    const size_t i = static_cast<size_t>(d);
    const int row = d - c.firstRow;
    if (row < 0 || row >= kAnalysisRows) continue;
    QComboBox* combo = analysisPage_->FileCombo(row);
    const QSignalBlocker blocker(combo);
    // The equilibrium calculator's mixture is data set 1 whatever the count
    // read says, as reading the screen back counts it: its loading shows.
    if (d < c.numDataSets || (d == 0 && equilibriumCalculator_)) {
      const CFileInfo& file = c.cellFile[i];
      if (!file.baseName.empty() && !SimulatedRunStandIn(d, file)) {
        const std::string name = file.ScanFileName(0).empty() ? file.baseName : file.ScanFileName(0);
        const QString text = Q(name + "." + file.extension);
        // The file is one of the row's choices, or the box shows it alone.
        int index = combo->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
        if (index < 0) {
          combo->clear();
          combo->addItem(text);
          index = 0;
        }
        combo->setCurrentIndex(index);
      }
      TextSet(ControlPage::kAnalysis, kRowDescriptionEdit + row, c.runDescription[i]);
      for (int col = 0; col < kLoadConcColumns; ++col) {
        const int k = c.firstComponent + col;
        if (k >= kControlComponents) break;
        const bool synthetic = c.syntheticBoundary[i] != -1;
        // The flag is stored in the record, not just on the box, because read-back consults the
        // record to decide whether to parse the text.
        if (synthetic) c.loadConcReadOnly[i][static_cast<size_t>(k)] = true;
        TextSet(ControlPage::kAnalysis, kLoadConcEditId + 4 * row + col,
                synthetic ? kSyntheticBoundaryText : ValueText(c.loadConc[i][static_cast<size_t>(k)]));
      }
      if (!c.simulation) {
        TextSet(ControlPage::kAnalysis, kRowYOffsetEdit + row, ValueText(c.yOffset[i]));
        TextSet(ControlPage::kAnalysis, kRowMeniscusEdit + row, ValueText(c.meniscus[i]));
        TextSet(ControlPage::kAnalysis, kRowBaseEdit + row, ValueText(c.base[i]));
        TextSet(ControlPage::kAnalysis, kRowFitFromEdit + row, ValueText(c.fitRangeStart[i]));
        TextSet(ControlPage::kAnalysis, kRowFitToEdit + row, ValueText(c.fitRangeEnd[i]));
      }
    } else {
      combo->setCurrentIndex(-1);
      RunTypeCheck(d, true);
    }
    // A data set linked to a master copies its loading concentrations; others follow constant ratios.
    for (int k = 0; k < kControlComponents; ++k) {
      const size_t kk = static_cast<size_t>(k);
      // Data set 0 stays open for typing under a constant ratio, since the others follow it: with
      // constantRatio set for component 1, data set 0 is editable and data set 3 is read-only. A
      // synthetic boundary keeps the flag set above. A linked data set is read-only and held for
      // every component, including those in columns out of view.
      if (c.masterCell[i] == -1) {
        if (c.syntheticBoundary[i] == -1) c.loadConcReadOnly[i][kk] = d > 0 && c.constantRatio[kk];
      } else {
        c.loadConcReadOnly[i][kk] = c.loadConcHeld[i][kk] = true;
      }
      const int col = k - c.firstComponent;
      if (col >= 0 && col < kLoadConcColumns)
        ReadOnlySet(ControlPage::kAnalysis, kLoadConcEditId + 4 * row + col, c.loadConcReadOnly[i][kk]);
    }
    // A radius shown yellow (the run's own, or locked) takes no typing.
    ReadOnlySet(ControlPage::kAnalysis, kRowMeniscusEdit + row, AnalysisFieldLocked(c, AnalysisField::kMeniscus, d, 0));
    ReadOnlySet(ControlPage::kAnalysis, kRowBaseEdit + row, AnalysisFieldLocked(c, AnalysisField::kBase, d, 0));
    // A mixture in a tube has no meniscus, base or range to fit: the
    // equilibrium calculator offers none of them for typing.
    for (int id : {kRowMeniscusEdit, kRowBaseEdit, kRowFitFromEdit, kRowFitToEdit})
      EnabledSet(ControlPage::kAnalysis, id + row, !equilibriumCalculator_);
    ReadOnlySet(ControlPage::kAnalysis, kRowYOffsetEdit + row, c.yOffsetReadOnly[i]);
  }
  // The equilibrium calculator's mixture names no file: there is no run to
  // load, and checking for one would empty the row it just showed. A file
  // that many data sets name is told missing once.
  if (!c.simulation) {
    const ReadMessagesOnceEach once;
    const ReadMessagesByFile together;  // files missing alike: one box that names them
    for (int d = 0; d < std::min(c.numDataSets, kControlDataSets); ++d)
      if (!equilibriumCalculator_ || !c.cellFile[static_cast<size_t>(d)].baseName.empty()) RunTypeCheck(d, false);
  }
  // Unused data sets take the loading type, units and limits of data set 0, so one that comes into
  // use later starts out consistent with it. With 2 data sets, those from index 2 on are
  // overwritten.
  for (int d = c.numDataSets; d < kControlDataSets; ++d)
    for (int k = 0; k < kControlComponents; ++k) {
      c.loadConcType[static_cast<size_t>(d)][static_cast<size_t>(k)] = c.loadConcType[0][static_cast<size_t>(k)];
      c.loadConcUnits[static_cast<size_t>(d)][static_cast<size_t>(k)] = c.loadConcUnits[0][static_cast<size_t>(k)];
      c.loadConcLo[static_cast<size_t>(d)][static_cast<size_t>(k)] = c.loadConcLo[0][static_cast<size_t>(k)];
      c.loadConcHi[static_cast<size_t>(d)][static_cast<size_t>(k)] = c.loadConcHi[0][static_cast<size_t>(k)];
    }
  analysisPage_->RowNumbersSet(c.firstRow);
  // Comes last because the read-only flags and the run checks above have to be settled before the
  // rows are coloured.
  analysisPage_->ColoursRefresh();
}

// Headings are built from data set 0's type and units and stand for the whole column. A component
// with no species assigned (a negative entry) uses the species of its own index: component 2 falls
// back to species 2. Columns past the model's component count keep their previous heading.
void CFitParamsDlg::LoadConcHeadersSet() {
  const ControlFileRecord& c = Record();
  const int components = std::clamp(model_.currentModel().componentCount, 0, kControlComponents);
  const auto name = [&c](int species) {
    return species >= 0 && species < kControlSpecies ? c.speciesName[static_cast<size_t>(species)] : std::string();
  };
  for (int col = 0; col < kLoadConcColumns; ++col) {
    const int k = c.firstComponent + col;
    if (k >= components) continue;
    const int species = c.component[static_cast<size_t>(k)] >= 0 ? c.component[static_cast<size_t>(k)] : k;
    const std::string text = LoadConcHeaderText(c.loadConcType[0][static_cast<size_t>(k)],
                                                c.loadConcUnits[0][static_cast<size_t>(k)], name(species),
                                                name(c.component[0]));
    for (ControlPage page : {ControlPage::kAnalysis, ControlPage::kSimulation}) {
      TextSet(page, kLoadConcHeadingId + col, text);
      // The analysis page marks the columns that are not the first component.
      const bool plain = page == ControlPage::kSimulation || k == 0;
      Control(page, kLoadConcHeadingId + col)
          ->setStyleSheet(plain ? "" : "QPushButton { background-color: rgb(199, 182, 134); }");
    }
  }
}

// Runs in every mode, so the simulation page is filled even while another page is in use.
// Description and loadings come from data set 0, which is where a simulation keeps them.
void CFitParamsDlg::SimulationPageShow() {
  ControlFileRecord& c = Record();
  SimSettings& sim = c.simSettings;
  const auto set = [this](int id, const std::string& text) { TextSet(ControlPage::kSimulation, id, text); };
  set(CFitSimulateDialog::kDescriptionEdit, c.runDescription[0]);
  set(kRowMeniscusEdit, ValueText(sim.meniscus));
  set(kRowBaseEdit, ValueText(sim.base));
  for (int col = 0; col < kLoadConcColumns && c.firstComponent + col < kControlComponents; ++col)
    set(kLoadConcEditId + col, ValueText(c.loadConc[0][static_cast<size_t>(c.firstComponent + col)]));
  set(CFitSimulateDialog::kScanIntervalEdit, ValueText(sim.timeInterval));
  set(CFitSimulateDialog::kTotalScansEdit, std::to_string(sim.totalScans));
  simulationPage_->ScansNoteClear();
  // A record with no first-scan time starts one interval in; the box shows
  // that time and the record holds it, so the time shown is the time simulated.
  if (sim.time0 == 0.0 && sim.timeInterval != NO_VALUE && sim.timeInterval > 0.0) sim.time0 = sim.timeInterval;
  set(CFitSimulateDialog::kFirstScanEdit, ValueText(sim.time0));
  set(CFitSimulateDialog::kSpeedEdit, ValueText(sim.speed));
  simulationPage_->NoiseBoxShow(ValueText(sim.noiseStdDev));
  auto* format = qobject_cast<QComboBox*>(Control(ControlPage::kSimulation, CFitSimulateDialog::kScanFormatCombo));
  // findData gives -1 for a format not in the list; the maximum turns that into the first entry
  // instead of an empty combo.
  format->setCurrentIndex(std::max(0, format->findData(static_cast<int>(sim.mwlScanFormat))));
  set(CFitSimulateDialog::kOutputGridPointsEdit, std::to_string(sim.nOutputGridPts));
  set(CFitSimulateDialog::kRadiusNoiseEdit, ValueText(sim.outputGridError));
  set(CFitSimulateDialog::kSignalFromEdit, ValueText(sim.signalLimit0));
  set(CFitSimulateDialog::kSignalToEdit, ValueText(sim.signalLimit1));
  set(CFitSimulateDialog::kOutputFileEdit, c.simulationAbrPath);
  qobject_cast<QCheckBox*>(Control(ControlPage::kSimulation, CFitSimulateDialog::kCompressCheck))
      ->setChecked(sim.abrCompressed);
  qobject_cast<QCheckBox*>(Control(ControlPage::kSimulation, CFitSimulateDialog::kMultiWavelengthCheck))
      ->setChecked(sim.multiWavelength);
  simulationPage_->RunTypeSet(sim.type);
  simulationPage_->OpticsSet(sim.optics == 0 ? 0 : 1);
}

// Collects the screen in the reverse direction of ShowControlData. The kinetic texts are fetched
// first because they are parsed further down, and the simulation flag is settled before
// DataRowsToData and SimulationPageToData, which both branch on it.
void CFitParamsDlg::ScreenToControlData() {
  ControlFileRecord& c = Record();
  if (kineticsPage_) kineticsPage_->Exchange(true);
  for (int row = 0; row < kAnalysisRows; ++row) {
    const size_t d = static_cast<size_t>(c.firstRow + row);
    // A loaded run's own meniscus or base, shown read-only, is not an entry: the stored value stays.
    if (c.meniscusReadOnly[d])
      c.meniscus[d] = NO_VALUE;
    else if (c.meniscusGiven[d] || !c.cellRun[d])
      c.meniscus[d] = TextToDouble(Text(ControlPage::kAnalysis, kRowMeniscusEdit + row));
    // There are three outcomes, as for the meniscus: a read-only base is stored as NO_VALUE, a
    // given base or a row without a loaded run is read from the box, and a loaded run whose base
    // was not given is left untouched.
    if (c.baseReadOnly[d])
      c.base[d] = NO_VALUE;
    else if (c.baseGiven[d] || !c.cellRun[d])
      c.base[d] = TextToDouble(Text(ControlPage::kAnalysis, kRowBaseEdit + row));
  }
  controlFileName_ = Text(ControlPage::kScreen, kControlFileNameEdit);
  c.controlFilePath = ControlFilePathFromShown(c.controlFilePath, c.pathPrefixLength, controlFileName_);
  c.ptsMenToBase = CStringToInt(Text(ControlPage::kScreen, kPointsEdit));
  // checkedId is -1 when no button is checked, which counts as analysis.
  c.simulation = findChild<QButtonGroup*>("analysis")->checkedId() > 0;
  if (!c.simulation) {
    c.simSettings.multiWavelength = false;
    c.simSettings.mwlScanFormat = 0;
  }
  c.minimize = MinimizeFromCriterionChoice(findChild<QButtonGroup*>("criterion")->checkedId(), c.minimize);
  c.useDeletedPoints =
      qobject_cast<QCheckBox*>(Control(ControlPage::kScreen, kUseDeletedPointsCheck))->isChecked() ? 1 : 0;
  KineticEditsToData();
  MolecularGridToData();
  if (kineticCalculator_) {
    for (size_t s = 0; s < kineticsPage_->texts.size(); ++s) c.initConc[s] = TextToDouble(kineticsPage_->texts[s]);
  } else {
    DataRowsToData();
  }
  SimulationPageToData();
  c.editCaret = -1;
}

// Recounts the data sets while reading them. The count is the highest used index plus one, not the
// number of files: files in data sets 0 and 2 give 3, and the gap at 1 is cleared. A used data set
// out of view keeps its stored values, since it has no boxes to read.
void CFitParamsDlg::DataRowsToData() {
  ControlFileRecord& c = Record();
  c.numDataSets = 0;
  for (int d = 0; d < kControlDataSets; ++d) {
    const size_t i = static_cast<size_t>(d);
    const int row = d - c.firstRow;
    // A simulation uses data set 0 alone, file or no file. The equilibrium calculator also counts
    // data set 0 without a file, which is why DataRowsShow displays that row regardless of the
    // count.
    const bool counts = (d == 0 && (c.simulation || equilibriumCalculator_)) ||
                        (!c.cellFile[i].baseName.empty() && !c.simulation);
    if (!counts) {
      c.fitRangeStart[i] = c.fitRangeEnd[i] = NO_VALUE;
      c.loadConc[i].fill(NO_VALUE);
      continue;
    }
    c.numDataSets = d + 1;
    if (c.simulation) {
      c.runDescription[0] = Text(ControlPage::kSimulation, CFitSimulateDialog::kDescriptionEdit);
      c.simSettings.meniscus = TextToDouble(Text(ControlPage::kSimulation, kRowMeniscusEdit));
      c.simSettings.base = TextToDouble(Text(ControlPage::kSimulation, kRowBaseEdit));
      // A simulation has no fit range boxes of its own, so the range spans the whole cell: a
      // meniscus of 6.0 and a base of 7.2 give a fit from 6.0 to 7.2.
      c.fitRangeStart[0] = c.simSettings.meniscus;
      c.fitRangeEnd[0] = c.simSettings.base;
      for (int col = 0; col < kLoadConcColumns && c.firstComponent + col < kControlComponents; ++col)
        c.loadConc[0][static_cast<size_t>(c.firstComponent + col)] =
            TextToDouble(Text(ControlPage::kSimulation, kLoadConcEditId + col));
    } else if (row >= 0 && row < kAnalysisRows) {
      c.fitRangeStart[i] = TextToDouble(Text(ControlPage::kAnalysis, kRowFitFromEdit + row));
      c.fitRangeEnd[i] = TextToDouble(Text(ControlPage::kAnalysis, kRowFitToEdit + row));
      for (int col = 0; col < kLoadConcColumns && c.firstComponent + col < kControlComponents; ++col) {
        const size_t k = static_cast<size_t>(c.firstComponent + col);
        // Read-only loadings are copied, tied by a ratio or synthetic, so the stored value stands
        // and the box text is ignored.
        if (!c.loadConcReadOnly[i][k])
          c.loadConc[i][k] = TextToDouble(Text(ControlPage::kAnalysis, kLoadConcEditId + 4 * row + col));
      }
      if (!c.yOffsetReadOnly[i]) c.yOffset[i] = TextToDouble(Text(ControlPage::kAnalysis, kRowYOffsetEdit + row));
    }
  }
}

// Most settings are stored in both modes, so entries on the simulation page survive a switch to
// analysis. Multi-wavelength, run type and optics are taken from the page just for a simulation.
void CFitParamsDlg::SimulationPageToData() {
  ControlFileRecord& c = Record();
  SimSettings& sim = c.simSettings;
  const auto value = [this](int id) { return TextToDouble(Text(ControlPage::kSimulation, id)); };
  sim.totalScans = CStringToInt(Text(ControlPage::kSimulation, CFitSimulateDialog::kTotalScansEdit));
  sim.timeInterval = value(CFitSimulateDialog::kScanIntervalEdit);
  const double firstScan = value(CFitSimulateDialog::kFirstScanEdit);
  // An entry that reads as NO_VALUE is stored as 0.0, the mark for no first-scan time. With an
  // interval of 60, SimulationPageShow then turns that 0.0 into 60.
  sim.time0 = firstScan == NO_VALUE ? 0.0 : firstScan;
  sim.speed = value(CFitSimulateDialog::kSpeedEdit);
  // A disabled noise box is not an entry, so the stored deviation is kept.
  if (Control(ControlPage::kSimulation, CFitSimulateDialog::kNoiseEdit)->isEnabled())
    sim.noiseStdDev = value(CFitSimulateDialog::kNoiseEdit);
  sim.nOutputGridPts = CStringToInt(Text(ControlPage::kSimulation, CFitSimulateDialog::kOutputGridPointsEdit));
  sim.outputGridError = value(CFitSimulateDialog::kRadiusNoiseEdit);
  sim.signalLimit0 = value(CFitSimulateDialog::kSignalFromEdit);
  sim.signalLimit1 = value(CFitSimulateDialog::kSignalToEdit);
  const int format = qobject_cast<QComboBox*>(Control(ControlPage::kSimulation, CFitSimulateDialog::kScanFormatCombo))
                         ->currentData()
                         .toInt();
  // Format values of 5 and above are stored as 0: 4 stays 4, 7 becomes 0. A combo with no current
  // item also gives 0, because an invalid QVariant converts to 0.
  sim.mwlScanFormat = static_cast<uint8_t>(format < 5 ? format : 0);
  sim.abrCompressed =
      qobject_cast<QCheckBox*>(Control(ControlPage::kSimulation, CFitSimulateDialog::kCompressCheck))->isChecked();
  c.simulationAbrPath = Text(ControlPage::kSimulation, CFitSimulateDialog::kOutputFileEdit);
  if (c.simulation) {
    sim.multiWavelength =
        qobject_cast<QCheckBox*>(Control(ControlPage::kSimulation, CFitSimulateDialog::kMultiWavelengthCheck))
            ->isChecked();
    sim.type = simulationPage_->RunType();
    const int optics = simulationPage_->Optics();
    // A negative result means no optics choice to store, and the record keeps its own.
    if (optics >= 0) sim.optics = optics;
  }
}

}  // namespace brunvel
