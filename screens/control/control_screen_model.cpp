// Construction of the control screen's engine, its stored copy and its reset,
// which the window follows by renumbering its data rows.
#include "screens/control/control_screen_model.h"

namespace brunvel {

ControlScreenModel::ControlScreenModel(const PreferenceValues& preferences)
    : ControlScreenModel(preferences, std::make_shared<ModelSlots>(kModelSlots + 1)) {}

ControlScreenModel::ControlScreenModel(const PreferenceValues& preferences, std::shared_ptr<ModelSlots> slots)
    : ControlData(preferences, std::move(slots)) {
  modelComboIndex.fill(-1);
  cellInfo = prefs_.defaultCellInfo;
}

ControlScreenModel::~ControlScreenModel() = default;

ControlScreenModel& ControlScreenModel::StoredCopy() {
  if (!storedCopy_) storedCopy_ = std::make_unique<ControlScreenModel>(prefs_, slots_);
  return *storedCopy_;
}

void ControlScreenModel::ControlDataReset() {
  ControlData::ControlDataReset();
  Run(ControlScreenOperation::kDataRowsRenumber);
}

}  // namespace brunvel
