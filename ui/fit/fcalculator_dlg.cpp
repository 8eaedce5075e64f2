// The "Calculator for F-statistics" dialog.
#include "ui/fit/fcalculator_dlg.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

#include "screens/control/fstat_calculator_model.h"
#include "ui/controls/dialog_units.h"

namespace brunvel {
namespace {

// The dialog reads at most this many characters of a typed text.
constexpr int kTextLimit = 30;

// The object name is the control's number as text, which lets a lookup by name find the field.
// Position is in dialog units of the parent's font, so the font must be set before the first call.
QLineEdit* Edit(QWidget* parent, int id, int x, int y, bool readOnly) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::number(id));
  edit->setGeometry(DialogUnitsRect(parent->font(), x, y, 40, 12));
  if (readOnly) {
    edit->setReadOnly(true);
    QPalette colours = edit->palette();
    colours.setColor(QPalette::Base, QColor(255, 255, 192));
    edit->setPalette(colours);
  }
  return edit;
}

// Only the top left corner of the converted rectangle is used, hence the width of 0; adjustSize
// then fits the label to its text.
void Label(QWidget* parent, const char* text, int x, int y) {
  auto* label = new QLabel(QString::fromLatin1(text), parent);
  const QRect place = DialogUnitsRect(parent->font(), x, y, 0, 8);
  label->move(place.topLeft());
  label->adjustSize();
}

// The field itself keeps everything typed; only the reading is cut, so of 35 characters the first
// 30 count. Calculating, storing and comparing the choice all read through here and so agree on
// the text.
std::string Typed(const QLineEdit* edit) { return edit->text().left(kTextLimit).toStdString(); }

}  // namespace

FCalculatorDlg::FCalculatorDlg(QWidget* parent) : QDialog(parent), formulas_(new QButtonGroup(this)) {
  setObjectName(QStringLiteral("253"));
  setWindowTitle(QStringLiteral("Calculator for F-statistics"));
  setFont(QFont(QStringLiteral("Microsoft Sans Serif"), 10));
  resize(DialogUnitsRect(font(), 0, 0, 169, 194).size());

  // Created in tab order.
  Label(this, "Params", 24, 9);
  params_ = Edit(this, kParamsEdit, 53, 7, false);
  Label(this, "Points", 29, 25);
  points_ = Edit(this, kPointsEdit, 53, 23, false);
  Label(this, "Probability, %", 7, 41);
  percent_ = Edit(this, kPercentEdit, 53, 39, false);
  auto* group = new QGroupBox(QStringLiteral("Choose which value of F to  use"), this);
  group->setGeometry(DialogUnitsRect(font(), 7, 63, 155, 115));
  // The box is a sibling of the radio buttons and not their parent, so it serves as a frame only.
  // Lowering it keeps it beneath the controls it surrounds.
  group->lower();
  // "&&" is a plain ampersand in a button text.
  struct Choice {
    int id;
    const char* text;
    int y, width;
  };
  // The row index is the formula number: it becomes the button's id in formulas_, which is what
  // gets stored, and it matches the index in values_. Reordering rows would change the meaning of
  // a stored choice, so the screen position comes from y instead.
  const Choice choices[] = {{kBrunvelFRadio, "F used by Brunvel", 76, 68},
                            {kPemberlyQuillRadio, "Pemberly && Quill eq 35", 92, 88},
                            {kNonLinF1Radio, "NonLin F1", 110, 46},
                            {kNonLinF2Radio, "NonLin F2", 127, 46},
                            {kMarrowTesselRadio, "Marrow && Tessel eq 5.30", 143, 79},
                            {kOtherValueRadio, "Other value", 160, 50}};
  for (int formula = 0; formula <= kFCalculatorOtherValueFormula; ++formula) {
    const Choice& choice = choices[formula];
    auto* button = new QRadioButton(QString::fromLatin1(choice.text), this);
    button->setObjectName(QString::number(choice.id));
    // A wider substitute font may need more room than the template gives, up
    // to the value fields.
    QRect place = DialogUnitsRect(font(), 20, choice.y, choice.width, 10);
    const int room = DialogUnitsRect(font(), 20, 0, 112 - 20 - 2, 0).width();
    // The button takes the width its text asks for, but no less than the template's and no more
    // than 90 units (112 - 20 - 2), which ends 2 units before the value fields. The inner max
    // keeps the upper bound from falling below the lower one, which std::clamp requires.
    place.setWidth(std::clamp(button->sizeHint().width(), place.width(), std::max(room, place.width())));
    button->setGeometry(place);
    formulas_->addButton(button, formula);
  }
  otherValue_ = Edit(this, kOtherValueEdit, 112, 160, false);
  // The index is the formula number, while the order of creation follows the tab order, so the
  // indices run 4, 0, 2, 1, 3.
  values_[4] = Edit(this, kMarrowTesselValue, 112, 143, true);
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QString::number(kOkButton));
  ok->setGeometry(DialogUnitsRect(font(), 136, 7, 26, 14));
  ok->setDefault(true);
  values_[0] = Edit(this, kBrunvelFValue, 112, 75, true);
  values_[2] = Edit(this, kNonLinF1Value, 112, 109, true);
  values_[1] = Edit(this, kPemberlyQuillValue, 112, 92, true);
  values_[3] = Edit(this, kNonLinF2Value, 112, 126, true);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setObjectName(QString::number(kCancelButton));
  cancel->setGeometry(DialogUnitsRect(font(), 136, 25, 26, 14));

  connect(ok, &QPushButton::clicked, this, &FCalculatorDlg::accept);
  connect(cancel, &QPushButton::clicked, this, &FCalculatorDlg::reject);
  // Connected after all of values_ exists, because the slot writes to each of them, and before the
  // presets are filled in, so that filling them already computes the values shown.
  for (QLineEdit* input : {params_, points_, percent_})
    connect(input, &QLineEdit::textChanged, this, &FCalculatorDlg::ValuesRecompute);
  // idClicked comes from clicks and not from setChecked, so the preset formula chosen below does
  // not pass through here and the state of otherValue_ is set separately.
  connect(formulas_, &QButtonGroup::idClicked, this, [this](int formula) {
    if (formula == kFCalculatorOtherValueFormula)
      OnOtherValueChosen();
    else
      OnFormulaChosen();
  });

  const FCalculatorPresets presets = FCalculatorPresetsRead();
  params_->setText(QString::fromStdString(presets.params));
  points_->setText(QString::fromStdString(presets.points));
  percent_->setText(QString::fromStdString(presets.percent));
  otherValue_->setText(QString::fromStdString(presets.otherValue));
  // A preset number without a button gives null here and leaves no formula checked.
  if (QAbstractButton* chosen = formulas_->button(presets.formula)) chosen->setChecked(true);
  otherValue_->setEnabled(presets.formula == kFCalculatorOtherValueFormula);
  // Taken last, once the presets are in the controls; an earlier snapshot would make an untouched
  // dialog look changed to keyPressEvent.
  opened_ = ChoiceNow();
}

std::pair<int, std::string> FCalculatorDlg::ChoiceNow() const { return {formulas_->checkedId(), Typed(otherValue_)}; }

// Compares the present choice with the one at opening, so switching to another formula and back
// lets Escape close the window again. Edits to the parameters, points or probability are no part
// of the choice and do not hold it open.
void FCalculatorDlg::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && ChoiceNow() != opened_) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void FCalculatorDlg::ValuesRecompute() {
  const auto values = FCalculatorValuesCompute(Typed(params_), Typed(points_), Typed(percent_));
  if (!values) return;
  for (size_t formula = 0; formula < values_.size(); ++formula)
    values_[formula]->setText(QString::fromStdString(FCalculatorValueText((*values)[formula])));
}

void FCalculatorDlg::OnFormulaChosen() { otherValue_->setEnabled(false); }

void FCalculatorDlg::OnOtherValueChosen() { otherValue_->setEnabled(true); }

// Stores the choice before the base class closes the dialog. The parameters, points and
// probability are not passed on.
void FCalculatorDlg::accept() {
  FCalculatorChoiceStore(formulas_->checkedId(), Typed(otherValue_));
  QDialog::accept();
}

void FCalculatorRun(QWidget* parent) {
  FCalculatorDlg dialog(parent);
  dialog.exec();
}

}  // namespace brunvel
