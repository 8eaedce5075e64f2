// The tips of the control screen's controls: fixed explanations, and texts
// built from the current values (limits, Keq from kf and kr, the extinction
// coefficients of each data set, the model's date).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace brunvel {

// The fixed tip of a control; none for a control whose tip is built from values.
std::optional<std::string> FixedControlTip(int controlId, bool developerMode);

// "Limits: " low " - " high, each compact with six digits.
std::string LimitsTip(double low, double high);

// The tips of a reaction's boxes (reaction counted from 1). The Keq tip says
// that rapid equilibrium is assumed when its box holds a value or a rate box
// is empty; otherwise it gives kf/kr.
std::string KeqTip(int reaction, double keqShown, double kfShown, double krShown, double low, double high);
std::string RateTip(bool reverse, int reaction, double low, double high);

// The extinction coefficients of one species by data set: the all-cells value
// (NO_VALUE when none) and each data set's own value (NO_VALUE when it has none).
std::string ExtinctionTip(const std::string& speciesName, double allCells, const std::vector<double>& perDataSet);

// The label of the extinction row.
std::string ExtinctionLabelTip(int numDataSets);

// The model box: the fixed text, and for a model of the file its name and the
// date it was last stored (month, day, year, hour, minute, second).
std::string ModelTip(const std::string* modelName, const std::array<int32_t, 6>& storedDate);
// What the model list shows while the model file holds no model, as on a
// first start: where a model comes from.
inline constexpr char kNoModelHint[] = "No model yet: make one with \"Model editor\"";

// The tip of the best-fit button for the control file shown.
std::string BestFitTip(const std::string& controlFileName);

// "%A %B %d %Y  %H:%M:%S" of a local time: the tip of any other control.
std::string DateTimeTip(std::int64_t secondsSinceEpoch);

// The loading-concentration header of a component: a ratio to the first
// component (type 3) with its units letter, or a value with its units.
std::string LoadConcHeaderText(int32_t type, int32_t units, const std::string& speciesName,
                               const std::string& firstComponentName);

}  // namespace brunvel
