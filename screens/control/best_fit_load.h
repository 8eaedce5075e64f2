// Loads the best-fit values of a control file's latest fit from the minimum
// file of its first data set into the control data, marking each value as
// coming from a fit, and passes them on to the values that follow them.
#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <string>
#include <vector>

#include "screens/control/control_screen_model.h"

namespace brunvel {

// One parameter code of a minimum file: its type and its index (data set ×
// 1000 + species, or a reaction number).
struct MinParamCode {
  int32_t type = 0;
  int32_t index = 0;
};

// The values after " Params:" and their codes, in order.
struct BestFitValues {
  std::vector<double> values;
  std::vector<MinParamCode> codes;  // codes[i] belongs to values[i]; fewer when the file lists fewer
};

// A codes line with fewer than 20 numbers rewritten as plain pairs: a number
// of 100000 or more is a compact code, type × 100000 + index. A line of 20
// numbers comes back unchanged; the result holds at most 222 characters.
std::string MinCodesLineNormalize(const std::string& line);

// The minimum file of data set 1 for a control file: stem + "_01Min" and the
// highest three-digit number of such files when that is above 0, else stem +
// "_01.min". Empty when the path does not end in ".abc" (case kept).
std::string BestFitFileName(const std::string& controlFilePath);

// Reads the values and codes of a minimum file: at most 4,413 values, three a
// line, ended by the first line without a number, which holds the codes after
// its first ':', ten pairs a line.
BestFitValues BestFitParse(std::istream& in);

// Stores each value whose code names a quantity of the current model and data
// sets, setting its best-fit mark; a code naming nothing is skipped with a
// session-log line. Returns the number of values stored.
int BestFitValuesStore(ControlScreenModel& model, const BestFitValues& fit);

// Passes the values of one molecular-parameter row on to the species whose
// values follow them (cell 32: the global values of the per-data-set row).
void MolParRowPropagate(ControlScreenModel& model, const ModelParamTable& table, int row, int cell);

// After values were stored: rows propagated, copied rate constants passed on,
// user equations evaluated, and each data set linked to the one before it
// takes its loading concentrations, marked as best fit.
void BestFitFollowUp(ControlScreenModel& model);

enum class BestFitOutcome { kNotControlFile, kNoFile, kNoValues, kNoneMatched, kLoaded };

// The whole load for the model's control file. When no minimum file can be
// opened the user is told how to have a fit write one; a file that holds no
// values, or none this control file can take, is named in a message. show is
// called once the file was read, whatever came of it; only a load that stored
// values then passes them on, so a failed one leaves the control data as they
// were.
BestFitOutcome BestFitLoad(ControlScreenModel& model, const std::function<void()>& show);

}  // namespace brunvel
