// The weights dialog's choices, read-out and transfer to the data set's record.
#include "ui/control/weight_dlg.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "config/preference_set.h"
#include "files/control/control_file_services.h"
#include "screens/control/weight_display.h"
#include "ui/control/file_browse_edit.h"
#include "ui/framework/text_conversions.h"
#include "ui/preferences/page_controls.h"

namespace brunvel {

using namespace pages;

namespace {

struct ChoiceSpec {
  int id;
  const char* text;
};
constexpr ChoiceSpec kChoices[5] = {
    {CWeightDlg::kNoWeightingRadio, "No weighting (i e, all points are weighted equally)."},
    {CWeightDlg::kByScanTypeRadio,
     "Assign weight based on scan type (interference, absorbance, etc). The default standard deviation for each scan "
     "type is set in Preferences. The weight will be 1/(std dev)  ."},
    {CWeightDlg::kFromPlateauRadio, "Determine weights automatically from plateau region"},
    {CWeightDlg::kStdDevRadio, "Specify a standard deviation for this cell. The weight will be 1/(std dev)  ."},
    {CWeightDlg::kStdDevFileRadio, "File containing standard deviation by wavelength (multi-wavelength data only)"},
};

QLineEdit* ReadOut(QWidget* parent, int id) {
  QLineEdit* box = NewEdit(parent, id);
  box->setReadOnly(true);
  return box;
}

}  // namespace

CWeightDlg::CWeightDlg(const WeightSpec& initial, int cell, bool multiWavelength, const CellInfo& cellInfo,
                       QWidget* parent)
    : QDialog(parent), weights(initial) {
  setObjectName("197");
  setWindowTitle("Weighting");
  typeDefault_ = StdDevDefaultForDataType(cellInfo.dataType, thePreferences);
  auto* layout = new QGridLayout(this);

  QLabel* heading = NewLabel(this, "", kHeading);
  QFont face("Tahoma");
  face.setStyleHint(QFont::SansSerif);
  face.setPointSize(16);
  face.setBold(true);
  heading->setFont(face);
  heading->setText(QString("Weighting for cell %1").arg(cell + 1));
  layout->addWidget(heading, 0, 0, 1, 2);

  choices_ = new QButtonGroup(this);
  auto* choiceColumn = new QVBoxLayout;
  QLabel* texts[5] = {};
  for (int c = 0; c < 5; ++c) {
    // The long texts wrap in a label beside an unlabelled radio button.
    QRadioButton* radio = NewRadio(this, kChoices[c].id, "");
    radio->setAccessibleName(QString::fromUtf8(kChoices[c].text));
    QLabel* text = NewLabel(this, kChoices[c].text);
    text->setWordWrap(true);
    text->setMinimumWidth(380);
    text->setBuddy(radio);
    texts[c] = text;
    auto* row = new QHBoxLayout;
    row->addWidget(radio, 0, Qt::AlignTop);
    row->addWidget(text, 1);
    choices_->addButton(radio, c);
    choiceColumn->addLayout(row);
    if (c == 3) {
      stdDevEdit_ = NewEdit(this, kStdDevEdit);
      stdDevEdit_->setMaximumWidth(120);
      choiceColumn->addWidget(stdDevEdit_);
    }
  }
  pathEdit_ = new FileBrowseEdit(this, kStdDevFileEdit);
  choiceColumn->addWidget(pathEdit_);
  layout->addLayout(choiceColumn, 1, 0, 2, 1);

  useErrors_ = NewCheck(this, kUseScanErrorsCheck, "Use errors from scan if available, overriding choice at left");
  layout->addWidget(useErrors_, 1, 1);
  auto* result = NewGroup(this, "This cell will have");
  auto* resultGrid = new QGridLayout(result);
  stdDevShown_ = ReadOut(result, kStdDevShown);
  weightShown_ = ReadOut(result, kWeightShown);
  resultGrid->addWidget(NewLabel(result, "Std dev"), 0, 0);
  resultGrid->addWidget(stdDevShown_, 0, 1);
  resultGrid->addWidget(NewLabel(result, "Weight"), 1, 0);
  resultGrid->addWidget(weightShown_, 1, 1);
  QLabel* pairNote = NewLabel(result, "(weight is for scan pair)", kScanPairNote);
  resultGrid->addWidget(pairNote, 2, 1);
  layout->addWidget(result, 2, 1, Qt::AlignTop);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons, 3, 0, 1, 2);

  const int choice = weights.weightingChoice;
  if (choice >= 0 && choice <= 4) choices_->button(choice)->setChecked(true);
  stdDevEdit_->setText(CompactNumberText(weights.stdDevUser));
  useErrors_->setChecked(weights.weightUseError);
  pathEdit_->Edit()->setText(QString::fromStdString(weights.stdDevPath));
  stdDevEdit_->setEnabled(choice == 3);
  pathEdit_->setEnabled(choice == 4);
  choices_->button(2)->setEnabled(false);  // weights from the plateau are not available
  choices_->button(4)->setEnabled(multiWavelength);
  for (int c = 0; c < 5; ++c) texts[c]->setEnabled(choices_->button(c)->isEnabled());
  // Velocity residuals are scan-pair differences; equilibrium data has none.
  pairNote->setVisible((cellInfo.flags & 1) == 0);
  DisplayUpdate(choice);

  connect(choices_, &QButtonGroup::idClicked, this, &CWeightDlg::OnChoice);
  connect(stdDevEdit_, &QLineEdit::textChanged, this, [this] { DisplayUpdate(3); });
  connect(useErrors_, &QCheckBox::clicked, this, &CWeightDlg::OnUseErrors);
}

void CWeightDlg::OnChoice(int choice) {
  stdDevEdit_->setEnabled(choice == 3);
  pathEdit_->setEnabled(choice == 4);
  DisplayUpdate(choice);
}

void CWeightDlg::OnUseErrors() {
  // The scans' errors override the choice; without them the choice's box is editable again.
  weights.weightUseError = useErrors_->isChecked();
  const int choice = choices_->checkedId();
  stdDevEdit_->setEnabled(!weights.weightUseError && choice == 3);
  pathEdit_->setEnabled(!weights.weightUseError && choice == 4);
  DisplayUpdate(choice);
}

void CWeightDlg::DisplayUpdate(int choice) {
  const WeightDisplay shown =
      WeightDisplayFor(choice, useErrors_->isChecked(), RealValue(TextOf(stdDevEdit_)), typeDefault_);
  stdDevShown_->setText(QString::fromStdString(shown.stdDev));
  weightShown_->setText(QString::fromStdString(shown.weight));
}

void CWeightDlg::accept() {
  const int choice = choices_->checkedId();
  weights.weightingChoice = choice >= 1 && choice <= 4 ? choice : 0;
  weights.stdDevUser = RealValue(TextOf(stdDevEdit_));
  weights.weightUseError = useErrors_->isChecked();
  weights.stdDevPath = TextOf(pathEdit_->Edit()).substr(0, 260);
  QDialog::accept();
}

bool WeightsEdit(WeightSpec& weights, int cell, bool multiWavelength, const CellInfo& cellInfo, QWidget* parent) {
  CWeightDlg dialog(weights, cell, multiWavelength, cellInfo, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  weights = dialog.weights;
  return true;
}

}  // namespace brunvel
