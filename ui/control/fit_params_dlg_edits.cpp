// What the control screen does when the user types a molecular parameter,
// the colours and fonts of its parameter boxes by state, and the run-time
// estimate the simulation page shows.
#include "ui/control/fit_params_dlg.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <cmath>

#include "screens/control/parameter_colours.h"
#include "screens/control/time_estimate.h"
#include "ui/controls/colour_ref.h"
#include "ui/control/fit_params_pages.h"
#include "ui/control/fit_simulate_page.h"
#include "util/tracked_files.h"
#include "util/value_text_formats.h"

namespace brunvel {

namespace {

// Carries a typed molecular parameter from its box into the control record, then on to whatever
// depends on it: model relations, concentration limits, box colours and the run-time estimate.
// OnMolParChange drives this and reacts only to the focused box, so text set by the program does
// not start the chain again. ParameterBoxPaint derives a box's look from flags in the record and
// from its text, so it has to follow a change to either. TimeEstimateShow gathers species values
// and run geometry, has the estimate computed and fills the simulation page.
bool Unequal(double a, double b) { return std::isnan(a) || std::isnan(b) || a != b; }

}  // namespace

// Works back from the box id to the record entry, picks up its four flags and turns them into
// colours and a font. Ids outside the two ranges, and boxes scrolled past the end of the arrays,
// are left as they are.
void CFitParamsDlg::ParameterBoxPaint(int id) {
  const ControlFileRecord& c = Record();
  bool derived = false, held = false, log = false, fromFit = false;
  // A data set's own extinction coefficient left out takes the one for all data sets.
  bool takesCommonValue = false;
  if (id >= kKeqEditFirst && id <= kKrEditLast) {
    // The reaction boxes are numbered column by column, six to a column: offset 8 is column 1, the
    // kf values, at firstReaction + 2.
    const int column = (id - kKeqEditFirst) / 6;
    const size_t i = static_cast<size_t>(c.firstReaction + (id - kKeqEditFirst) % 6);
    if (i >= static_cast<size_t>(kControlReactions)) return;
    const auto pick = [column](const auto& keq, const auto& kf, const auto& kr, size_t n) {
      return column == 0 ? keq[n] : column == 1 ? kf[n] : kr[n];
    };
    derived = pick(c.KeqDerived, c.kfDerived, c.krDerived, i);
    held = pick(c.KeqHeld, c.kfHeld, c.krHeld, i);
    log = pick(c.KeqLog, c.kfLog, c.krLog, i);
    fromFit = pick(c.KeqFromFit, c.kfFromFit, c.krFromFit, i);
  } else if (id >= kMolParEditFirst && id <= kMolParEditLast) {
    // The parameter boxes are numbered row by row, seven to a row: offset 16 is row 2 at
    // firstSpecies + 2.
    const size_t r = static_cast<size_t>((id - kMolParEditFirst) / 7);
    const size_t s = static_cast<size_t>(c.firstSpecies + (id - kMolParEditFirst) % 7);
    if (s >= static_cast<size_t>(kControlSpecies)) return;
    // A shown cell below 32 means the extinction row displays one data set's values, whose flags
    // are kept apart from the common ones.
    if (static_cast<int>(r) == c.extCoeffPar && c.extCoeffShownCell < 32) {
      const size_t d = static_cast<size_t>(c.extCoeffShownCell);
      derived = c.molParCellDerived[s][d], held = c.molParCellHeld[s][d];
      log = c.molParCellLog[s][d], fromFit = c.molParCellFromFit[s][d];
      takesCommonValue = c.molPar[r][s] != NO_VALUE;
    } else {
      derived = c.molParDerived[r][s], held = c.molParHeld[r][s];
      log = c.molParLog[r][s], fromFit = c.molParFromFit[r][s];
    }
  } else {
    return;
  }
  QLineEdit* edit = ScreenEdit(id);
  // An empty box normally counts as held. Where the common value stands in for a data set's
  // missing one, the stored flag is kept instead.
  if (!takesCommonValue) held = HeldAsStored(held, *edit);
  const BoxColours colours = ParameterBoxColours(derived, held, fromFit);
  QPalette palette = edit->palette();
  palette.setColor(QPalette::Base, QColorOf(static_cast<COLORREF>(colours.background)));
  palette.setColor(QPalette::Text, colours.redText ? QColor(255, 0, 0) : QColor(0, 0, 0));
  edit->setPalette(palette);
  // The log font takes precedence, whether or not the parameter is held.
  edit->setFont(log ? logFont_ : held ? font() : heldFont_);
}

// Reports a box as held if its flag says so or if its text gives no value, but the text counts
// only once the focus has left the box.
bool CFitParamsDlg::HeldAsStored(bool held, const QLineEdit& box) {
  // The box being typed in shows what its value will be once typed: a
  // parameter fitted stays "Fit" while the user empties it to type anew.
  return held || (!box.hasFocus() && TextToDouble(box.text().toStdString()) == NO_VALUE);
}

void CFitParamsDlg::ParameterBoxesPaint() {
  for (int id = kKeqEditFirst; id <= kKrEditLast; ++id) ParameterBoxPaint(id);
  for (int id = kMolParEditFirst; id <= kMolParEditLast; ++id) ParameterBoxPaint(id);
}

// Stores the value, drops its mark as a fit result, then updates what depends on it. The order
// matters: the limits and the time estimate at the end use values set earlier.
void CFitParamsDlg::OnMolParChange(int id) {
  // Only what the user types counts: a box filled by the program is not the focused one.
  if (FocusId() != id) return;
  ControlFileRecord& c = Record();
  SessionLogWriteText(false, "Molecular param changed");
  const int row = (id - kMolParEditFirst) / 7;
  const int species = c.firstSpecies + (id - kMolParEditFirst) % 7;
  const size_t r = static_cast<size_t>(row), s = static_cast<size_t>(species);
  if (row == c.extCoeffPar) {
    const double value = TextToDouble(Text(ControlPage::kScreen, id));
    // Cell 32 is the view common to the data sets. A new value there overwrites the data sets' own
    // values and clears their fit marks; in the view of a single data set only that set's entry
    // changes.
    if (c.extCoeffShownCell == 32) {
      if (Unequal(value, c.molPar[r][s])) {
        c.molPar[r][s] = value;
        c.molParCell[s].fill(value);
        c.molParCellFromFit[s].fill(false);
      }
    } else if (c.extCoeffShownCell >= 0 && c.extCoeffShownCell < 32) {
      c.molParCell[s][static_cast<size_t>(c.extCoeffShownCell)] = value;
    }
  }
  // A typed value no longer comes from a fit, so the mark goes and the box is repainted at once.
  // While the screen is being filled the mark is kept.
  if (c.molParFromFit[r][s] && !screenFilling_) {
    c.molParFromFit[r][s] = false;
    ParameterBoxPaint(id);
  }
  const ModelParamTable& table = model_.CurrentRecordGet();
  // A parameter the model calculates is not an input, so nothing further is derived from the typed
  // text.
  if (table.calcType[r][s] != 0) return;
  // The kind tells ParamLimitsRefresh what changed: 15 for a mass of the first component, 16 for a
  // mass of another, and 17 for the rest, including a species without a component.
  int kind = 17;
  model_.KineticParamTextSet(species, row, -1, c.extCoeffShownCell);
  if (row == c.paramRowM) {
    const int component = c.componentOfSpecies[s];
    if (component >= 0) {
      kind = component == 0 ? 15 : 16;
      const double mass = model_.MolParValueGet(row, species, 0, 0, true);
      const LoadConcentration& limits = model_.currentModel().loadConcentrations[static_cast<size_t>(component)];
      // Without this guard a missing or zero mass would spoil the divisions below.
      if (mass != NO_VALUE && mass != 0.0 && limits.units == 0)
        for (int d = 0; d < kControlDataSets; ++d) {
          const size_t dd = static_cast<size_t>(d), k = static_cast<size_t>(component);
          if (c.loadConcUnits[dd][k] != 1) continue;
          // Converts the model's range for data sets whose units are 1: a low limit of 10 with a
          // mass of 50 becomes 0.2. Data sets in other units keep their limits.
          c.loadConcLo[dd][k] = limits.rangeLow / mass;
          c.loadConcHi[dd][k] = limits.rangeHigh / mass;
        }
    }
    // Goes through the remaining parameters of the same species and stops at the first that
    // returns false.
    for (int other = 0; other < std::clamp(table.paramCount, 0, kControlParams); ++other)
      if (other != row && !model_.KineticParamTextSet(species, other, -1, c.extCoeffShownCell)) break;
  }
  model_.KineticRelationsEvaluate(c.eqnU, id, -1);
  model_.ParamLimitsRefresh(kind);
  // Of the parameters typed here, only these two rows start a new estimate.
  if (row == c.paramRowS || row == c.paramRowM) TimeEstimateShow(false);
}

// With fromData the geometry comes from the stored settings; otherwise meniscus, base and speed
// are read from the page's boxes, while the temperature is the stored one in both cases.
void CFitParamsDlg::TimeEstimateShow(bool fromData) {
  const ControlFileRecord& c = Record();
  const SimSettings& sim = c.simSettings;
  // Has to come before the new estimate is assigned below, or the previous one would be lost.
  simulationPage_->previousTimeEstimate = simulationPage_->timeEstimate;
  const int mode = fromData ? 2 : 1;
  const auto value = [&](int row, int species) {
    // A model without this parameter has a negative row, which must not be used as an index;
    // NO_VALUE marks the gap instead.
    return row < 0 ? NO_VALUE : model_.MolParValueGet(row, species, 0, mode, true);
  };
  std::vector<SpeciesHydro> species;
  const int count = std::clamp(model_.currentModel().speciesCount, 0, kControlSpecies);
  const double density = model_.cellInfo.density;
  for (int i = 0; i < count; ++i) {
    double b = value(c.paramRowDensInc, i);
    // A partial specific volume row takes precedence over the density increment row. A density of
    // 1.0 and a volume of 0.73 give 1 - 0.73 = 0.27; a missing volume stays missing and is not
    // calculated with.
    if (c.paramRowPSV >= 0) {
      const double vbar = value(c.paramRowPSV, i);
      b = vbar == NO_VALUE ? NO_VALUE : 1.0 - density * vbar;
    }
    species.push_back({value(c.paramRowS, i), value(c.paramRowD, i), value(c.paramRowM, i), b});
  }
  const HydroRows rows{c.paramRowS >= 0, c.paramRowD >= 0, c.paramRowM >= 0,
                       c.paramRowDensInc >= 0 || c.paramRowPSV >= 0};
  RunGeometry run{sim.meniscus, sim.base, sim.speed, sim.temperature};
  if (!fromData) {
    run.meniscus = TextToDouble(Text(ControlPage::kSimulation, CFitSimulateDialog::kMeniscusEdit));
    run.base = TextToDouble(Text(ControlPage::kSimulation, CFitSimulateDialog::kBaseEdit));
    run.speed = TextToDouble(Text(ControlPage::kSimulation, CFitSimulateDialog::kSpeedEdit));
  }
  const TimeEstimate estimate = TimeEstimateCompute(species, rows, run);
  simulationPage_->timeEstimate = estimate.seconds;
  const auto show = [this](int id, const std::string& text) { TextSet(ControlPage::kSimulation, id, text); };
  // A negative time means no estimate could be made. The four boxes are emptied so that no old
  // figures remain, and the slowest species is not looked up.
  if (estimate.seconds < 0.0) {
    for (int id : {CFitSimulateDialog::kBottomSecondsEdit, CFitSimulateDialog::kBottomTimeEdit,
                   CFitSimulateDialog::kEquilibriumSecondsEdit, CFitSimulateDialog::kEquilibriumTimeEdit})
      show(id, "");
    return;
  }
  show(CFitSimulateDialog::kBottomSecondsEdit, SecondsText(estimate.seconds));
  show(CFitSimulateDialog::kBottomTimeEdit, HoursMinutesText(estimate.seconds));
  // The group box is found by its object name, which is its id written as a number.
  auto* group = simulationPage_->findChild<QGroupBox*>(QString::number(CFitSimulateDialog::kTimeEstimateGroup));
  group->setTitle(QString::fromStdString(SlowestSpeciesCaption(
      group->title().toStdString(), c.speciesName[static_cast<size_t>(estimate.slowestSpecies)])));
  // The time to the bottom can be known without the time to equilibrium; the equilibrium boxes are
  // then emptied.
  show(CFitSimulateDialog::kEquilibriumSecondsEdit,
       estimate.equilibriumKnown ? SecondsText(estimate.equilibriumSeconds) : "");
  show(CFitSimulateDialog::kEquilibriumTimeEdit,
       estimate.equilibriumKnown ? HoursMinutesText(estimate.equilibriumSeconds) : "");
}

}  // namespace brunvel
