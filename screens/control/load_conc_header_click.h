// A click on a loading-concentration header button without widgets: which
// square it hit (type bottom left, units bottom right, each 7 x 7 pixels),
// the new type or units and the limit-list kind, its trace line, and the
// conversion of every data set's value and limits to the new expression,
// which keeps each physical amount.
#pragma once

#include <string>

#include "files/experiment_database.h"
#include "screens/control/analysis_page_tips.h"
#include "screens/control/control_screen_model.h"
#include "util/pixel_rect.h"

namespace brunvel {

// The two squares of a header button of the given client size.
struct HeaderSquares {
  PixelRect type, units;
};
HeaderSquares HeaderSquaresFor(int width, int height);

struct HeaderClick {
  bool inType = false, inUnits = false;
  int newType = -1;    // -1: unchanged
  int newUnits = 99;   // 99: unchanged
  int refreshKind = 0;
  bool Outside() const { return newType == -1 && newUnits == 99; }
};
// comp: the component of the button; type and units: data set 0's.
HeaderClick HeaderClickDecide(int comp, int x, int y, const HeaderSquares& squares, int type, int units);

// The trace line of a header click for the companion display program.
std::string HeaderClickTrace(int column, int comp, int x, int y, const HeaderSquares& squares, const HeaderClick& click,
                             int type, int units, bool constantRatio, bool fromAnalysis);

// Component comp of data sets 0..cells-1 changes to the new type (-1 kept)
// and units (99 kept); each value and its limits keep their amount. A shown
// value is rewritten in the page's edit (view may be null).
void LoadConcExpressionChange(ControlScreenModel& screen, ControlScreenView* view, int comp, int newType, int newUnits,
                              int cells, LoadConcPage page,
                              const ExperimentDatabase& database = theExperimentDatabase);

}  // namespace brunvel
