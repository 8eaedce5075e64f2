// The near-base dialog's controls and their transfer to and from the record.
#include "ui/control/base_adj_dlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "config/preference_set.h"
#include "config/program_colours.h"
#include "ui/framework/text_conversions.h"
#include "ui/preferences/page_controls.h"
#include "util/value_text_formats.h"

namespace brunvel {

using namespace pages;

namespace {

// The line ends are \r\n; OnInitDialog drops the \r before setting the text, so the pane receives
// plain \n breaks.
constexpr const char* kExplanation =
    "Concentrations of each species can be constrained near the cell base.\r\n"
    "Affected points are chosen as either last N, or a fraction of the total points.\r\n"
    "Possible constraints are absolute concentration limits, smoothing, and fitting\r\n"
    "with an exponential. Fitting with a polynomial is not yet implemented.\r\n"
    "For smoothing, the filter is not adjustable; use odd # points for best result.\r\n"
    "Checked items are applied in the order listed.";
constexpr const char* kDeveloperNote =
    "Developers: You should remove DO 31.\r\n"
    "Adjustment is now available for all species.\r\n"
    "Check developer debug output 20 for log file.";

// Builds a read-only pane whose object name comes from the id. The text colour is set together
// with the background, because a dark theme's light text could be unreadable on the fixed notice
// colour.
QPlainTextEdit* NotePane(QWidget* parent, int id) {
  auto* pane = Named(new QPlainTextEdit(parent), id);
  pane->setReadOnly(true);
  QPalette palette = pane->palette();
  palette.setColor(QPalette::Base, QColorOf(static_cast<COLORREF>(kNoticeBackColour)));
  palette.setColor(QPalette::Text, Qt::black);
  pane->setPalette(palette);
  return pane;
}

// Overload for int32_t arguments, so that the point counts and the polynomial degree go through
// IntText instead of a floating-point format.
QString CompactNumberText(int32_t n) { return QString::fromStdString(IntText(n, false)); }

}  // namespace

// Builds and lays out the controls but fills in no record values; that waits for OnInitDialog,
// because the caller assigns params after construction.
BaseAdjDlg::BaseAdjDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("323");
  setWindowTitle("Special treatment for points near the cell base");
  auto* layout = new QVBoxLayout(this);

  auto* apply = NewGroup(this, "Apply to final");
  auto* applyGrid = new QGridLayout(apply);
  // Both radios have the group box as parent, and Qt makes radio buttons with a common parent
  // exclusive, so checking one clears the other without a button group.
  countRadio_ = NewRadio(apply, kCountRadio, "n points");
  countEdit_ = NewEdit(apply, kCountEdit);
  fractionRadio_ = NewRadio(apply, kFractionRadio, "fraction of points");
  fractionEdit_ = NewEdit(apply, kFractionEdit);
  applyGrid->addWidget(countRadio_, 0, 0);
  applyGrid->addWidget(countEdit_, 0, 1);
  applyGrid->addWidget(fractionRadio_, 1, 0);
  applyGrid->addWidget(fractionEdit_, 1, 1);
  layout->addWidget(apply);

  auto* checks = new QGridLayout;
  // The index is the flag's position in the record, not the row on screen: the rows from top to
  // bottom hold flags 3, 2, 4, 1 and 0. Changing the row order must leave these indexes alone.
  flagChecks_[3] = NewCheck(this, kMaximumCheck, "Concentration maximum (g/L)");
  highEdit_ = NewEdit(this, kMaximumEdit);
  flagChecks_[2] = NewCheck(this, kMinimumCheck, "Concentration minimum (g/L)");
  lowEdit_ = NewEdit(this, kMinimumEdit);
  flagChecks_[4] = NewCheck(this, kSmoothCheck, "Smooth every");
  smoothEdit_ = NewEdit(this, kSmoothEdit);
  flagChecks_[1] = NewCheck(this, kPolynomialCheck, "Fit polynomial of degree");
  degreeEdit_ = NewEdit(this, kDegreeEdit);
  flagChecks_[0] = NewCheck(this, kExponentialCheck, "Fit exponential to all points");
  // Fitting a polynomial is not available yet.
  flagChecks_[1]->setEnabled(false);
  degreeEdit_->setEnabled(false);
  checks->addWidget(flagChecks_[3], 0, 0);
  checks->addWidget(highEdit_, 0, 1);
  checks->addWidget(flagChecks_[2], 1, 0);
  checks->addWidget(lowEdit_, 1, 1);
  checks->addWidget(flagChecks_[4], 2, 0);
  checks->addWidget(smoothEdit_, 2, 1);
  checks->addWidget(NewLabel(this, "points"), 2, 2);
  checks->addWidget(flagChecks_[1], 3, 0);
  checks->addWidget(degreeEdit_, 3, 1);
  checks->addWidget(flagChecks_[0], 4, 0, 1, 2);
  layout->addLayout(checks);

  auto* explanation = NotePane(this, kExplanationPane);
  explanation->setMinimumSize(520, 110);
  layout->addWidget(explanation);
  developerPane_ = NotePane(this, kDeveloperPane);
  developerPane_->setMinimumHeight(60);
  developerPane_->hide();
  layout->addWidget(developerPane_);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  // accept is virtual, so this connection reaches BaseAdjDlg::accept, which reads the controls
  // before the dialog closes.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

// Loads params into the controls and then runs the modal loop. Calling exec() directly would show
// empty boxes, and OK would write those back into params.
int BaseAdjDlg::Exec() {
  OnInitDialog();
  return exec();
}

void BaseAdjDlg::OnInitDialog() {
  countRadio_->setChecked(params.useCount);
  fractionRadio_->setChecked(!params.useCount);
  highEdit_->setText(CompactNumberText(params.concLimitHi));
  lowEdit_->setText(CompactNumberText(params.concLimitLo));
  fractionEdit_->setText(CompactNumberText(params.pointFraction));
  for (int i = 0; i < 5; ++i) flagChecks_[i]->setChecked(params.flags[i]);
  // No member points at this pane; it is found by its object name, so the id given to NotePane in
  // the constructor must stay the same as the one here.
  findChild<QPlainTextEdit*>(QString::number(kExplanationPane))->setPlainText(QString(kExplanation).remove('\r'));
  developerPane_->setVisible(thePreferences.developerMode);
  if (thePreferences.developerMode) developerPane_->setPlainText(QString(kDeveloperNote).remove('\r'));
  countEdit_->setText(CompactNumberText(params.nPoints));
  degreeEdit_->setText(CompactNumberText(params.polyDegree));
  smoothEdit_->setText(CompactNumberText(params.nSmooth));
}

// Reads the controls back into params without checking ranges. The boxes of both point choices are
// stored whichever radio is checked, so the value not in use is kept too.
void BaseAdjDlg::accept() {
  params.useCount = countRadio_->isChecked();
  params.concLimitHi = TextToDouble(TextOf(highEdit_));
  params.concLimitLo = TextToDouble(TextOf(lowEdit_));
  // The disabled polynomial box takes part as well: OnInitDialog checked it from the record, so
  // flag 1 comes back as it was loaded.
  for (int i = 0; i < 5; ++i) params.flags[i] = flagChecks_[i]->isChecked();
  params.pointFraction = TextToDouble(TextOf(fractionEdit_));
  params.nPoints = CStringToInt(TextOf(countEdit_));
  params.polyDegree = CStringToInt(TextOf(degreeEdit_));
  params.nSmooth = CStringToInt(TextOf(smoothEdit_));
  // Comes last because it ends the modal loop with Accepted, after which BaseAdjEdit copies params
  // out.
  QDialog::accept();
}

bool BaseAdjEdit(BaseAdjParams& params, QWidget* parent) {
  BaseAdjDlg dialog(parent);
  dialog.params = params;
  // Cancel, Esc and closing the window all end without Accepted, and the edited copy is dropped
  // with the dialog.
  if (dialog.Exec() != QDialog::Accepted) return false;
  params = dialog.params;
  return true;
}

}  // namespace brunvel
