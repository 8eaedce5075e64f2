// The selection assistant: its fields re-select at once through the owner's
// selection operations.
#include "ui/preprocessor/scan_select_asst.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "ui/preprocessor/scan_select_class.h"

namespace brunvel {

namespace {

QSpinBox* Field(QWidget* parent, int id) {
  auto* spin = new QSpinBox(parent);
  spin->setObjectName(QString::number(id));
  spin->setGroupSeparatorShown(false);
  // With keyboard tracking on, valueChanged fires on each keystroke and not just when editing
  // ends, so the stride is applied while the user is still typing.
  spin->setKeyboardTracking(true);
  return spin;
}

}  // namespace

// This runs inside ScanSelectClass's own constructor, before the derived dialog exists. The
// owner's selection operations are still pure virtual at that point, so the constructor may only
// store owner_ and must not call them. The connections below reach them later, when a control is
// used.
CScanSelectAsst::CScanSelectAsst(ScanSelectClass* owner)
    : QGroupBox(owner),
      owner_(owner),
      start_(Field(this, kStartSpin)),
      increment_(Field(this, kIncrementSpin)),
      end_(Field(this, kEndSpin)),
      startSet_(new QComboBox(this)),
      endSet_(new QComboBox(this)),
      startAt_(new QLabel("@", this)),
      endAt_(new QLabel("@", this)),
      showCorrected_(new QCheckBox("Show corr", this)),
      unselectAll_(new QPushButton("Unselect all", this)),
      selectAll_(new QPushButton("Select all", this)) {
  setObjectName("246");
  startSet_->setObjectName(QString::number(kStartSetCombo));
  endSet_->setObjectName(QString::number(kEndSetCombo));
  startAt_->setObjectName(QString::number(kStartAtLabel));
  endAt_->setObjectName(QString::number(kEndAtLabel));
  showCorrected_->setObjectName(QString::number(kShowCorrectedCheck));
  unselectAll_->setObjectName(QString::number(kUnselectAllButton));
  selectAll_->setObjectName(QString::number(kSelectAllButton));
  unselectAll_->setAutoDefault(false);
  selectAll_->setAutoDefault(false);
  auto* startLabel = new QLabel("Start with scan", this);
  startLabel->setObjectName(QString::number(kStartLabel));
  auto* endLabel = new QLabel("End with scan", this);
  endLabel->setObjectName(QString::number(kEndLabel));

  auto* grid = new QGridLayout(this);
  grid->addWidget(unselectAll_, 0, 0);
  grid->addWidget(selectAll_, 0, 1, 1, 2);
  grid->addWidget(startLabel, 1, 0);
  grid->addWidget(start_, 1, 1);
  grid->addWidget(startAt_, 1, 2);
  grid->addWidget(startSet_, 1, 3);
  grid->addWidget(new QLabel("Increment by", this), 2, 0);
  grid->addWidget(increment_, 2, 1);
  grid->addWidget(endLabel, 3, 0);
  grid->addWidget(end_, 3, 1);
  grid->addWidget(endAt_, 3, 2);
  grid->addWidget(endSet_, 3, 3);
  grid->addWidget(showCorrected_, 4, 0, 1, 2);

  // scanSet_ is read at the time of the click, so both buttons act on the set that FieldsSet was
  // last called for.
  connect(selectAll_, &QPushButton::clicked, this, [this] { owner_->AllScansSelect(scanSet_); });
  connect(unselectAll_, &QPushButton::clicked, this, [this] { owner_->AllScansUnselect(scanSet_); });
  for (QSpinBox* spin : {start_, increment_, end_})
    connect(spin, &QSpinBox::valueChanged, this, [this] { OnFieldChange(); });
  // activated is emitted for a choice made by the user and not for setCurrentIndex, so the combo
  // changes made in ControlsArrange, FieldsSet and OnFieldChange do not come back through
  // OnSetChosen. In the same way clicked on the check box ignores setChecked.
  connect(startSet_, &QComboBox::activated, this, [this] { OnSetChosen(true); });
  connect(endSet_, &QComboBox::activated, this, [this] { OnSetChosen(false); });
  connect(showCorrected_, &QCheckBox::clicked, this, [this](bool on) { owner_->showCorrected = on; });
}

void CScanSelectAsst::ControlsArrange(bool equilibrium, bool allSpeeds) {
  showCorrected_->setVisible(equilibrium);
  const ScanSelectModel& model = owner_->Model();
  // The speed combos and their "@" labels make sense only with more than one speed to choose from,
  // so a run with a single set hides them even when all speeds are offered.
  const bool combos = allSpeeds && model.SetCount() > 1;
  for (QWidget* w : std::initializer_list<QWidget*>{startSet_, endSet_, startAt_, endAt_}) w->setVisible(combos);
  startSet_->clear();
  endSet_->clear();
  // Items are added in set order, so a combo's index is the set index. OnFieldChange and
  // OnSetChosen pass currentIndex() on as a set and rely on this.
  for (int set = 0; set < model.SetCount() && set < ScanSelection::kMaxSets; ++set) {
    startSet_->addItem(QString::number(model.Speed(set)));
    endSet_->addItem(QString::number(model.Speed(set)));
  }
  // The initial choice spans the whole run, from the first set to the last. With no sets the end
  // index is -1, which Qt takes as no current item.
  startSet_->setCurrentIndex(0);
  endSet_->setCurrentIndex(endSet_->count() - 1);
}

void CScanSelectAsst::FieldsSet(int scanSet) {
  // setRange and setValue below emit valueChanged whenever they alter a value. While this flag is
  // false OnFieldChange returns at once. Without it, half-filled fields would re-select the
  // owner's scans just because they are being shown.
  fieldsActive_ = false;
  scanSet_ = scanSet;
  const ScanSelection& selection = *owner_->selection;
  if (selection.equilibriumInfo != nullptr) showCorrected_->setChecked((selection.equilibriumInfo->blankFlags & 1) != 0);
  AssistantStoreFill(store_, selection);
  const AssistantFields fields = AssistantFieldsFor(store_, scanSet, selection, owner_->Model());
  if (fields.startSet >= 0) startSet_->setCurrentIndex(fields.startSet);
  if (fields.endSet >= 0) endSet_->setCurrentIndex(fields.endSet);
  // Ranges have to be set before values, because setValue clamps to the range in force. A new
  // QSpinBox runs from 0 to 99, so an end of 150 would become 99 if it were set first. The
  // std::max keeps the range valid when upper is below lower.
  start_->setRange(fields.lower, std::max(fields.lower, fields.upper));
  end_->setRange(fields.lower, std::max(fields.lower, fields.upper));
  // The increment never goes below 1, even for an empty set, so the stride it gives can always
  // advance.
  increment_->setRange(1, std::max(fields.count, 1));
  start_->setValue(fields.start);
  end_->setValue(fields.end);
  increment_->setValue(fields.step);
  fieldsActive_ = true;
}

// Turns the three fields and the two combos into a stride, writes the adjusted values back into
// the controls, then applies the stride through the owner. It does nothing until the owner's Setup
// has finished or while code is filling the fields.
void CScanSelectAsst::OnFieldChange() {
  if (!owner_->Initialised() || !fieldsActive_) return;
  const StrideChoice choice = StrideFromFields(owner_->Model(), start_->value(), increment_->value(), end_->value(),
                                               startSet_->currentIndex(), endSet_->currentIndex());
  // Writing the adjusted values back would emit valueChanged and enter this method again, so the
  // flag stays off until the controls agree with the choice.
  fieldsActive_ = false;
  if (choice.startShown != start_->value()) start_->setValue(choice.startShown);
  if (choice.endShown != end_->value()) end_->setValue(choice.endShown);
  if (choice.startSet >= 0) startSet_->setCurrentIndex(choice.startSet);
  if (choice.endSet >= 0) endSet_->setCurrentIndex(choice.endSet);
  fieldsActive_ = true;
  owner_->ScanStrideSelect(scanSet_, choice.first, choice.step, choice.last);
}

// Choosing a speed at the start moves the start field to that set's first scan, and choosing one
// at the end moves the end field to its last. For a set with scans 11 to 20 that is 11 or 20.
void CScanSelectAsst::OnSetChosen(bool start) {
  const auto [first, last] = owner_->Model().SpeedSetScanRange((start ? startSet_ : endSet_)->currentIndex());
  fieldsActive_ = false;
  (start ? start_ : end_)->setValue(start ? first : last);
  // The field was changed with the flag off, so the stride is applied by one explicit call. This
  // also covers a field that already held the value, for which setValue emits nothing.
  fieldsActive_ = true;
  OnFieldChange();
}

}  // namespace brunvel
