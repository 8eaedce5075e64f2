// Tooltip texts of the fit analysis page and the loading concentrations of
// the simulation page.
#include "screens/control/analysis_page_tips.h"

#include <algorithm>

#include "screens/control/load_conc_values.h"
#include "util/value_text_formats.h"

namespace brunvel {
namespace {

// Builds the analysis page's tooltip texts from the state passed in, without changing it. Most
// tips are fixed sentences chosen by flags or run numbers. The loading concentration tip is
// calculated: it converts the field's text between mol/L and g/L with molar masses from
// DerivedQuantityGet. It takes its total as an argument, which LoadConcTotal can supply for the
// same page and data set. Both read field values through FieldValue, so analysis and simulation
// fields share one calculation.
std::string Number(double x) { return DoubleTextCompact(x, 6); }

// Looks up the component's species first and then that species' name. Both indexes are checked, so
// an unused component gives an empty name.
std::string SpeciesNameOf(const ControlFileRecord& c, int comp) {
  const int species = comp >= 0 && comp < kControlComponents ? c.component[static_cast<size_t>(comp)] : -1;
  return species >= 0 && species < kControlSpecies ? c.speciesName[static_cast<size_t>(species)] : std::string();
}

// Gives -1 for a component outside the table, so that no entry beyond it is read.
int SpeciesOf(const ControlFileRecord& c, int comp) {
  return comp >= 0 && comp < kControlComponents ? c.component[static_cast<size_t>(comp)] : -1;
}

// massForm is passed on to the page's own getter: LoadConcTotal asks for the mass form so that it
// can add up components, while the ratio calculation in the tip asks for the value as entered.
double FieldValue(const ControlScreenModel& screen, LoadConcPage page, int comp, int cell, bool massForm,
                  const ExperimentDatabase& database) {
  return page == LoadConcPage::kAnalysis ? AnalysisFieldValueGet(screen, comp, cell, massForm, database)
                                         : SimulateFieldValueGet(screen, comp, cell, massForm, database);
}

}  // namespace

std::string TooltipCut(std::string text) {
  if (text.size() > kTooltipMaxChars) text.resize(kTooltipMaxChars);
  return text;
}

std::string BrowseTip() {
  return "Use Browse to select data files (.abr) that are NOT descendents of the experiment folder of the control "
         "file (.abc).\nThe data files that are in the control file's experiment folder can be chosen from the "
         "dropdown lists.";
}

std::string FitFromTip(int run) {
  return "The meniscus (low) end of the range of experimental data to be fitted for run " + std::to_string(run) +
         ".\nThe range is set using the Preprocessor option.";
}

// The same sentence as the fit-from tip, with the blank before the run number.
std::string FitToTip(int run) {
  return "The base (high) end of the range of experimental data to be fitted for run " + std::to_string(run) +
         ".\nThe range is set using the Preprocessor option.";
}

std::string YOffsetTip(int run) {
  return "The signal offset to be applied to the experimental data for run " + std::to_string(run) +
         ".\nThis parameter is used only for equilibrium runs.";
}

std::string MeniscusBaseTipTextBuild(const std::string& name, bool readOnly, bool held) {
  // Tested first, because held has no bearing on the text while the preprocessor's value is in
  // use.
  if (readOnly)
    return "You may fit for the " + name + " position by right-clicking here.\nOtherwise, the " + name +
           " will have the value selected in the preprocessor, initially visible in the window";
  const std::string usePreprocessor = "\nShift-right-click to use the preprocessor value";
  if (held) return "Right-click to allow the " + name + " position to vary during fitting" + usePreprocessor;
  return "Right-click to hold the " + name + " position constant during fitting" + usePreprocessor;
}

// Searches outwards from the run: up to the first run without a link, then down to the next run
// without one.
std::string PhysicalCellTip(const std::array<int32_t, 32>& masterCell, int cell) {
  const int c = std::clamp(cell, 0, 31);
  int head = c;
  while (head > 0 && masterCell[static_cast<size_t>(head)] >= 0) --head;
  // end is one past the chain's last index, which makes it the last run's number when counting
  // from 1. With runs 4 and 5 linked to run 3, head is 2 and end is 5, giving "Runs 3 - 5".
  int end = c + 1;
  while (end < 32 && masterCell[static_cast<size_t>(end)] >= 0) ++end;
  std::string text;
  if (end == head + 1)
    text = "Run " + std::to_string(head + 1) + " is a physically unique cell";
  else if (end == head + 2)
    text = "Runs " + std::to_string(head + 1) + " and " + std::to_string(end) + " are the same physical cell";
  else
    text = "Runs " + std::to_string(head + 1) + " - " + std::to_string(end) + " are all the same physical cell";
  return text +
         "\r\nClick on a run number to indicate that it is the same physical cell as the one above it.\r\nClick "
         "again to undo that; i e, to indicate the run is a cell distinct from the one above.";
}

std::string DataFileBoxTip(bool hasFile, const std::string& nameAndTime, bool boxHasItems) {
  if (hasFile) return nameAndTime;
  if (boxHasItems)
    return "Choose one of the run files from the drop-down list by clicking the triangle to the right\r\nor use the "
           "Browse button to select a file from another folder";
  return "You have to choose an experiment folder before run files will appear in the list.\r\nChoose an experiment "
         "folder by opening an existing control file, or creating a new one.";
}

// Type and units are read from data set 0, which speaks for the whole column; DataFileTake copies
// the same two settings from there to the other data sets.
std::string LoadConcHeaderTipTextBuild(const ControlScreenModel& screen, int column) {
  const ControlFileRecord& c = screen.record();
  const int comp = c.firstComponent + column;
  if (comp < 0 || comp >= kControlComponents) return "";
  const size_t k = static_cast<size_t>(comp);
  std::string text;
  // Component 0 is what the ratios are taken against, so it gets no ratio text, only the choice of
  // units.
  if (comp > 0) {
    const std::string name = SpeciesNameOf(c, comp) + "/" + SpeciesNameOf(c, 0);
    const bool ratio = c.loadConcType[0][k] == 3;
    if (ratio) {
      if (c.constantRatio[k])
        text += "Click in the brown to remove the constant ratio and allow\n " + name +
                " to be specified independently in all cells\n\n";
      else
        text += "Click in the brown to establish a constant ratio " + name + " in all cells\n\n";
    }
    text += ratio ? "Click on the green square to change to concentration input\n\n"
                  : "Click on the yellow square to change to ratio input\n\n";
  }
  // Each sentence offers the opposite of the present setting; units 1 is molar, so it offers
  // weight.
  text += c.loadConcUnits[0][k] == 1 ? "Click on the blue square to change to weight units"
                                     : "Click on the red square to change to molar units";
  return text;
}

// Returning 0 for an incomplete data set is a signal as well: the tip leaves out the percentage
// unless the total is above zero.
double LoadConcTotal(const ControlScreenModel& screen, int cell, LoadConcPage page, const ExperimentDatabase& database) {
  const ControlFileRecord& c = screen.record();
  const int components = std::clamp(screen.currentModel().componentCount, 0, kControlComponents);
  if (cell < 0 || cell >= kControlDataSets) return 0.0;
  const double first = FieldValue(screen, page, 0, cell, true, database);
  double total = 0.0;
  for (int comp = 0; comp < components; ++comp) {
    double w = FieldValue(screen, page, comp, cell, true, database);
    if (!HasValue(w)) return 0.0;
    // A type 3 entry is a ratio and becomes an amount only when multiplied by component A. With A
    // at 2 g/L and a ratio of 0.5, it adds 1 g/L and the total is 3.
    if (c.loadConcType[static_cast<size_t>(cell)][static_cast<size_t>(comp)] == 3) {
      if (!HasValue(first)) return 0.0;
      w *= first;
    }
    total += w;
  }
  return total;
}

// Works in three steps: find the field's data set and component from its id, derive the molar and
// weight amounts from the text, then put the sentence together. The limits appear even when the
// text holds no number.
std::string LoadConcTipTextBuild(const ControlScreenModel& screen, const std::string& text, int id, LoadConcPage page,
                                 double total, const ExperimentDatabase& database) {
  const ControlFileRecord& c = screen.record();
  const int offset = id - kLoadConcEditBase;
  // The ids cover ten rows of four columns. Offset 6 is row 1, column 2, counted from the first
  // visible row and component.
  if (offset < 0 || offset >= 40) return "";
  const int cell = page == LoadConcPage::kAnalysis ? c.firstRow + offset / 4 : 0;
  const int comp = c.firstComponent + offset % 4;
  if (cell < 0 || cell >= kControlDataSets || comp < 0 || comp >= kControlComponents) return "";
  const size_t d = static_cast<size_t>(cell), k = static_cast<size_t>(comp);

  std::string sentence, unused;
  // e is the molar mass of this field's component and f that of component A; f matters only for
  // ratios.
  const double e = DerivedQuantityGet(screen, cell, SpeciesOf(c, comp), sentence, database);
  const double f = DerivedQuantityGet(screen, cell, SpeciesOf(c, 0), unused, database);
  const bool ratio = c.loadConcType[d][k] == 3;

  const std::string limits = "\nLimits: " + Number(c.loadConcLo[d][k]) + " - " + Number(c.loadConcHi[d][k]);
  std::string note;
  // The Svedberg note applies only when the model has no molar mass row of its own.
  if (c.paramRowM < 0) {
    if (HasValue(e)) note = "\nM(" + SpeciesNameOf(c, comp) + ")=" + Number(e) + " from Svedberg equation" + sentence;
    if (ratio && HasValue(f)) note += "  M(" + SpeciesNameOf(c, 0) + ")=" + Number(f) + " from Svedberg equation";
  }

  const double x = TextToDouble(text);
  if (!HasValue(x)) return limits;

  const bool weight = c.loadConcUnits[d][k] == 0;
  // w stays at NO_VALUE on each path that cannot find a weight, and that is what later selects the
  // "Molar mass unknown" text.
  double m = 0.0, w = NO_VALUE;
  if (c.loadConcType[d][k] == 0) {
    if (HasValue(e) && e != 0.0) {
      if (weight) {
        w = x;
        m = x / e;
      } else {
        m = x;
        w = e * x;
      }
    }
  } else if (ratio) {
    const bool aWeight = c.loadConcUnits[d][0] == 0;
    // A's molar mass is needed only when A and this component use different units, and it must not
    // be zero because one branch divides by it.
    if (aWeight == weight || (HasValue(f) && f != 0.0)) {
      const int aCell = c.constantRatio[k] ? 0 : cell;
      const double a = FieldValue(screen, page, 0, aCell, false, database);
      // Without A's value the ratio says nothing about the amount.
      if (HasValue(a)) {
        const double amount = a * x;
        if (weight) {
          w = aWeight ? amount : f * amount;
        } else if (aWeight) {
          // The ratio is molar but A is in g/L, so A is converted first. With A at 2, a ratio of
          // 0.5 and f = 50000, m is 0.00002 mol/L; with e = 20000 that makes 0.4 g/L.
          m = amount / f;
          if (HasValue(e)) w = e * m;
        } else {
          m = amount;
          if (HasValue(e)) w = e * amount;
        }
      }
    }
  }

  std::string tip;
  if (!HasValue(e) || !HasValue(w)) {
    tip = "Molar mass unknown";
  } else {
    // Completes the pair from the side that was entered. A weight ratio needs this, since its
    // branch above leaves m at zero.
    if (weight && e != 0.0)
      m = w / e;
    else
      w = e * m;
    tip = Number(m) + " mol/L = " + Number(w) + " g/L";
    // The test also protects the division. For instance, 0.4 g/L in a total of 1.6 g/L is 25%.
    if (total > 0.0) tip += "  " + Number(100.0 * w / total) + "% by weight";
    tip += note;
  }
  return tip + limits;
}

}  // namespace brunvel
