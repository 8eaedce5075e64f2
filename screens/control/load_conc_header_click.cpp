// Header clicks of the loading-concentration columns: squares, decisions,
// trace and the conversion through the mass form.
#include "screens/control/load_conc_header_click.h"

#include <algorithm>
#include <cstdio>

#include "screens/control/load_conc_values.h"
#include "util/value_text_formats.h"

namespace brunvel {

// Carries a header click from pixels to stored values. HeaderSquaresFor lays out the two corner
// squares, HeaderClickDecide turns the hit into a new type or new units, HeaderClickTrace writes
// both down as text, and LoadConcExpressionChange applies them to the record. The marks -1 and 99
// for "unchanged" mean the same in the decision and in the change, so a decision can be passed on
// as it is. Each amount is taken to mass form under the old expression and brought back under the
// new one.
HeaderSquares HeaderSquaresFor(int width, int height) {
  HeaderSquares squares;
  squares.type = {0, height - 7, 7, height};
  squares.units = {width - 7, height - 7, width, height};
  return squares;
}

HeaderClick HeaderClickDecide(int comp, int x, int y, const HeaderSquares& squares, int type, int units) {
  HeaderClick click;
  click.inType = squares.type.Contains(x, y);
  click.inUnits = squares.units.Contains(x, y);
  // Component 0 is what the ratios refer to, so its type square changes nothing. For the others
  // type 0 becomes 3, and any other type goes back to 0.
  if (click.inType && comp > 0) {
    click.newType = type == 0 ? 3 : 0;
    click.refreshKind = type == 0 ? 12 : 13;
  } else if (click.inUnits) {
    // Units 1 become 0 and any other units become 1, so a click always leaves one of these two.
    if (units == 1) {
      click.newUnits = 0;
      click.refreshKind = comp == 0 ? 8 : 9;
    } else {
      click.newUnits = 1;
      click.refreshKind = comp == 0 ? 10 : 11;
    }
  }
  return click;
}

std::string HeaderClickTrace(int column, int comp, int x, int y, const HeaderSquares& squares, const HeaderClick& click,
                             int type, int units, bool constantRatio, bool fromAnalysis) {
  const PixelRect& l = squares.type;
  const PixelRect& r = squares.units;
  char line[400];
  std::snprintf(line, sizeof line,
                "CaptLoadConcClicked: icompSlot=%d iComp=%d pt=(%d,%d) LL=(%d,%d)-(%d,%d) in=%d LR=(%d,%d)-(%d,%d) "
                "in=%d CalcType=%d Units=%d newType=%d NewUnits=%d ConstRatio=%d Analyze=%d",
                column, comp, x, y, l.left, l.top, l.right, l.bottom, click.inType ? 1 : 0, r.left, r.top, r.right,
                r.bottom, click.inUnits ? 1 : 0, type, units, click.newType, click.newUnits, constantRatio ? 1 : 0,
                fromAnalysis ? 1 : 0);
  return line;
}

void LoadConcExpressionChange(ControlScreenModel& screen, ControlScreenView* view, int comp, int newType, int newUnits,
                              int cells, LoadConcPage page, const ExperimentDatabase& database) {
  ControlFileRecord& c = screen.record();
  if (comp < 0 || comp >= kControlComponents) return;
  const size_t k = static_cast<size_t>(comp);
  // Reads the page's edit where the value is on show and the record elsewhere, so a number typed
  // but not yet stored is the one converted.
  const auto fieldValue = [&](int component, int cell, bool massForm) {
    return page == LoadConcPage::kAnalysis ? AnalysisFieldValueGet(screen, component, cell, massForm, database)
                                           : SimulateFieldValueGet(screen, component, cell, massForm, database);
  };
  for (int cell = 0; cell < std::min(cells, kControlDataSets); ++cell) {
    const size_t d = static_cast<size_t>(cell);
    // Every read down to wasRatio must come before the record's units and type are overwritten:
    // CellFieldScale picks its factors from them, and would otherwise scale the old number by the
    // new expression.
    const double entered = fieldValue(comp, cell, false);
    const double x = fieldValue(comp, cell, true);
    const double lo = CellFieldScale(screen, comp, cell, c.loadConcLo[d][k], database);
    const double hi = CellFieldScale(screen, comp, cell, c.loadConcHi[d][k], database);
    // A ratio and a concentration convert through component A's amount in g/L.
    const double base = fieldValue(0, cell, true);
    const bool wasRatio = c.loadConcType[d][k] == 3;
    if (newUnits != 99) c.loadConcUnits[d][k] = newUnits;
    if (newType != -1) c.loadConcType[d][k] = newType;
    // A units switch without a molar mass cannot re-express the amount; the
    // entered number is kept, read in the new units, rather than wiped: the
    // user switched units to say what the number means.
    const double converted = screen.CellFieldUnscale(cell, comp, x, wasRatio, base);
    // The entered number is kept only when the units alone change; a type change stores the
    // conversion's result even if it has no value.
    c.loadConc[d][k] = !HasValue(converted) && newType == -1 ? entered : converted;
    c.loadConcLo[d][k] = screen.CellFieldUnscale(cell, comp, lo, wasRatio, base);
    c.loadConcHi[d][k] = screen.CellFieldUnscale(cell, comp, hi, wasRatio, base);
    // Rows and columns count from the scroll position, four edits to a row: with firstRow 10 and
    // firstComponent 0, data set 12 of component 3 is row 2, column 3, and so edit 11 after the
    // base.
    const int row = page == LoadConcPage::kAnalysis ? cell - c.firstRow : cell;
    const int column = comp - c.firstComponent;
    const int rows = page == LoadConcPage::kAnalysis ? 10 : 1;
    if (view && row >= 0 && row < rows && column >= 0 && column < 4)
      view->TextSet(page == LoadConcPage::kAnalysis ? ControlPage::kAnalysis : ControlPage::kSimulation,
                    kLoadConcEditBase + 4 * row + column, DoubleTextCompact(c.loadConc[d][k], 6));
  }
}

}  // namespace brunvel
