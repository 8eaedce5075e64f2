// The scan selection dialogs' base: owns the assistant.
#include "ui/preprocessor/scan_select_class.h"

#include "ui/preprocessor/scan_select_asst.h"

namespace brunvel {

ScanSelectClass::ScanSelectClass(QWidget* parent) : QDialog(parent), assistant_(new CScanSelectAsst(this)) {}

ScanSelectClass::~ScanSelectClass() = default;

}  // namespace brunvel
