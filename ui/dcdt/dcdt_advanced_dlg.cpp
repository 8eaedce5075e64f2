// The advanced dc/dt settings dialog.
#include "ui/dcdt/dcdt_advanced_dlg.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>
#include <cstdlib>

#include <fmt/printf.h>

#include "config/preference_set.h"
#include "core/data/values/core_capacities.h"
#include "screens/dcdt/companion_reads.h"
#include "ui/framework/private_message.h"

namespace {

// Keeps the settings in public fields and copies them to and from the controls. Each show refills
// most controls from the fields. Applying reads the controls back into the fields and then sends
// the parent a message whose two arguments are zero, so the new values are found in the fields,
// not in the message. The edits are reached by object name, which is their control number as text,
// so the constructor must have made each one before it is looked up.
const char* const kDumpCaptions[8] = {"Input: iScan, cAvg, meniscus, OmSqT",
                                      "iScan, s_star, f=cAvg/sCorr",
                                      "iGrid, sStarLogGrid, sStarGrid",
                                      "iScan, s_Star, f, dcds, s_star*dcds, OmSqT",
                                      "iScan, LOG(s_Star), s_Star, sxgs",
                                      "iGrid, sStarLogGrid, sxgsGrid",
                                      "iGrid, sStarLogGrid, gHatGrid, sxgsGrid",
                                      "iGrid, nPointsAvg, sxgsGridAvg"};

const char* const kPointsTip =
    "For WDA, these are the default number of points\non each side of the nominal radii,to be used\nin computing the "
    "average concentrations.";

std::string Text30(const QLineEdit* edit) { return edit->text().left(30).toStdString(); }

// Reads the number at the start of the text and ignores what follows: "1.02 g" gives 1.02. Text
// with no leading number, empty text included, gives 0 without an error.
double LeadingReal(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

// Six significant digits: 0.9982345 shows as 0.998234 or 0.998235. Applying reads this text back,
// so the value then in effect is the rounded one.
QString Compact(double value) { return QString::fromStdString(fmt::sprintf("%g", value)); }

}  // namespace

// The two limits have no initialiser in the class, so they get the no-value mark here; FieldsShow
// compares them with it.
CdcdtAdvancedDlg::CdcdtAdvancedDlg(QWidget* parent)
    : QDialog(parent), sgLimitMinus(NO_VALUE), sgLimitPlus(NO_VALUE) {
  setObjectName("244");
  setWindowTitle("Advanced settings");
  setModal(false);
  auto* form = new QFormLayout;
  auto edit = [this, form](int id, const QString& label) {
    auto* line = new QLineEdit(this);
    line->setObjectName(QString::number(id));
    form->addRow(label, line);
    return line;
  };
  edit(kViscosityRatioEdit, "Viscosity ratio");
  // Typing over either factor of the product makes a shown warning stale. textEdited comes from
  // the user's typing only, not from setText.
  connect(edit(kDensityEdit, "Density"), &QLineEdit::textEdited, this, [this] { warning_->hide(); });
  connect(edit(kVbarEdit, "v-bar"), &QLineEdit::textEdited, this, [this] { warning_->hide(); });
  edit(kCompressibilityEdit, "Compressibility")->setEnabled(false);
  edit(kAverageMinusEdit, "Average concs -")->setToolTip(kPointsTip);
  edit(kAveragePlusEdit, "Average concs +")->setToolTip(kPointsTip);
  // The two limit edits are hidden but still live: FieldsShow fills them and OnApply reads them,
  // so they must exist.
  edit(kSgLimitMinusEdit, "s* g(s*) limits -")->setVisible(false);
  edit(kSgLimitPlusEdit, "s* g(s*) limits +")->setVisible(false);
  // The form makes the caption a widget of its own, which would stay in sight if only the edit
  // were hidden.
  form->labelForField(Edit(kSgLimitMinusEdit))->setVisible(false);
  form->labelForField(Edit(kSgLimitPlusEdit))->setVisible(false);
  warning_ = new QLabel("v-bar * density too close to 1: 1.xxxxxx", this);
  warning_->setObjectName(QString::number(kWarningLabel));
  warning_->setStyleSheet("color: red");
  warning_->hide();

  auto* group = new QGroupBox("Append to <run file>_WDAData.txt", this);
  group->setObjectName(QString::number(kWdaDataGroup));
  auto* groupLayout = new QVBoxLayout(group);
  unusedOn_ = new QRadioButton("unused", group);
  unusedOn_->setObjectName(QString::number(kUnusedOnRadio));
  unusedOff_ = new QRadioButton("unused", group);
  unusedOff_->setObjectName(QString::number(kUnusedOffRadio));
  unusedOn_->hide();
  unusedOff_->hide();
  // The index k ties together the caption, the control number and the bit in dumpFlags: k = 3 is
  // control 4843 and bit value 8. A reordering must change all three.
  for (int k = 0; k < 8; ++k) {
    dumps_[k] = new QCheckBox(kDumpCaptions[k], group);
    dumps_[k]->setObjectName(QString::number(kDumpCheckFirst + k));
    groupLayout->addWidget(dumps_[k]);
  }
  auto* outputForm = new QFormLayout;
  auto* radius = new QLineEdit(group);
  radius->setObjectName(QString::number(kOutputRadiusEdit));
  outputForm->addRow("Radius for output (cm)", radius);
  auto* wavelength = new QLineEdit(group);
  wavelength->setObjectName(QString::number(kOutputWavelengthEdit));
  outputForm->addRow("Wavelength for output (nm)", wavelength);
  groupLayout->addLayout(outputForm);
  auto* radii = new QHBoxLayout;
  radii->addWidget(new QLabel("Radii to output:", group));
  computed_ = new QRadioButton("Computed", group);
  computed_->setObjectName(QString::number(kComputedRadiiRadio));
  plotted_ = new QRadioButton("Plotted", group);
  plotted_->setObjectName(QString::number(kPlottedRadiiRadio));
  radii->addWidget(computed_);
  radii->addWidget(plotted_);
  groupLayout->addLayout(radii);

  auto* apply = new QPushButton("Apply", this);
  apply->setObjectName("1");
  auto* close = new QPushButton("Close", this);
  close->setObjectName("2");
  auto* restore = new QPushButton("Restore experiment values", this);
  restore->setObjectName(QString::number(kRestoreButton));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(apply);
  buttons->addWidget(restore);
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(warning_);
  layout->addLayout(buttons);
  layout->addWidget(group);

  connect(apply, &QPushButton::clicked, this, &CdcdtAdvancedDlg::OnApply);
  connect(restore, &QPushButton::clicked, this, &CdcdtAdvancedDlg::OnRestoreExperimentValues);
  connect(close, &QPushButton::clicked, this, &QDialog::hide);
}

// The search goes down through nested widgets, so it also finds the edits inside the group box. An
// unknown number gives null, which the callers do not test for.
QLineEdit* CdcdtAdvancedDlg::Edit(int id) const { return findChild<QLineEdit*>(QString::number(id)); }

void CdcdtAdvancedDlg::showEvent(QShowEvent* event) {
  OnInitDialog();
  QDialog::showEvent(event);
}

void CdcdtAdvancedDlg::OnInitDialog() {
  (firstOutputSwitch ? unusedOn_ : unusedOff_)->setChecked(true);
  (dumpSelectedOnly != 0 ? plotted_ : computed_)->setChecked(true);
  const bool developer = brunvel::thePreferences.developerMode;
  findChild<QGroupBox*>(QString::number(kWdaDataGroup))->setVisible(developer);
  for (int k = 0; k < 8; ++k) {
    dumps_[k]->setEnabled(developer);
    // Without developer mode the boxes are cleared as well as disabled, so the next Apply sets
    // dumpFlags to 0.
    dumps_[k]->setChecked(developer && (dumpFlags & (1 << k)) != 0);
  }
  Edit(kOutputRadiusEdit)->setEnabled(developer);
  // Each show goes back to the experiment's solvent values, while the point counts and limits keep
  // those last applied. The parent gets no message about this.
  viscosityRatio = expViscosityRatio;
  density = expDensity;
  compressibility = expCompressibility;
  vbar = expVbar;
  FieldsShow();
  // The group may just have been shown or hidden, so the window is fitted to what is left.
  adjustSize();
}

// The output radius and wavelength are not filled here; their edits keep the text last typed.
void CdcdtAdvancedDlg::FieldsShow() {
  Edit(kViscosityRatioEdit)->setText(Compact(viscosityRatio));
  Edit(kDensityEdit)->setText(Compact(density));
  Edit(kVbarEdit)->setText(Compact(vbar));
  Edit(kCompressibilityEdit)->setText("not used");
  Edit(kAverageMinusEdit)->setText(QString::number(avgConcMinus));
  Edit(kAveragePlusEdit)->setText(QString::number(avgConcPlus));
  Edit(kSgLimitMinusEdit)->setText(sgLimitMinus == NO_VALUE ? QString() : Compact(sgLimitMinus));
  Edit(kSgLimitPlusEdit)->setText(sgLimitPlus == NO_VALUE ? QString() : Compact(sgLimitPlus));
}

bool CdcdtAdvancedDlg::OnApply() {
  // The solvent values go into locals first, so a refusal leaves every field as it was.
  const double newViscosity = LeadingReal(Text30(Edit(kViscosityRatioEdit)));
  const double newDensity = LeadingReal(Text30(Edit(kDensityEdit)));
  const double newVbar = LeadingReal(Text30(Edit(kVbarEdit)));
  const double product = newVbar * newDensity;
  // With v-bar 0.8, a density of 1.25 gives 1.0 and is refused; 1.24 gives 0.992, which is 0.008
  // away, and is taken.
  if (std::fabs(product - 1.0) < 0.001) {
    // s* would be divided by (almost) zero: keep the values in effect.
    warning_->setText(QString::fromStdString(fmt::sprintf("v-bar * density too close to 1: %.6f", product)));
    warning_->show();
    return false;
  }
  viscosityRatio = newViscosity;
  density = newDensity;
  vbar = newVbar;
  avgConcMinus = std::atoi(Text30(Edit(kAverageMinusEdit)).c_str());
  avgConcPlus = std::atoi(Text30(Edit(kAveragePlusEdit)).c_str());
  const std::string minus = Text30(Edit(kSgLimitMinusEdit)), plus = Text30(Edit(kSgLimitPlusEdit));
  // An empty box means no limit, which differs from a typed 0.
  sgLimitMinus = minus.empty() ? NO_VALUE : LeadingReal(minus);
  sgLimitPlus = plus.empty() ? NO_VALUE : LeadingReal(plus);
  firstOutputSwitch = unusedOn_->isChecked();
  // Starts from zero so that unticked boxes lose their bits; boxes 0 and 3 ticked give 1 + 8 = 9.
  dumpFlags = 0;
  for (int k = 0; k < 8; ++k)
    if (dumps_[k]->isChecked()) dumpFlags |= 1 << k;
  dumpSelectedOnly = plotted_->isChecked() ? 1 : 0;

  const float r = static_cast<float>(LeadingReal(Text30(Edit(kOutputRadiusEdit))));
  const int point = brunvel::WdaRadialPointAt(r);
  // A negative index means no radial point was found, and kNoRadius stands for that.
  dumpRadiusIndex = point < 0 ? kNoRadius : point;
  const float w = static_cast<float>(LeadingReal(Text30(Edit(kOutputWavelengthEdit))));
  // 280.04 nm becomes 2800.4, rounds to 2800 and is stored as -2800. Sixteen bits hold up to
  // 6553.5 nm.
  const auto tenths = static_cast<uint16_t>(static_cast<int32_t>(std::round(10.0f * w)));
  dumpWavelength = -static_cast<int32_t>(tenths);

  // sendEvent returns only after the parent has handled the message, so every field must be set
  // before this point and the event can live on the stack.
  if (QObject* owner = parent()) {
    brunvel::PrivateMessageEvent event(kAppliedMessage, 0, 0);
    QCoreApplication::sendEvent(owner, &event);
  }
  return true;
}

void CdcdtAdvancedDlg::OnRestoreExperimentValues() {
  viscosityRatio = expViscosityRatio;
  density = expDensity;
  compressibility = expCompressibility;
  vbar = expVbar;
  // The edits must be refilled before OnApply, which reads them and would otherwise put the typed
  // values back. Point counts typed but not applied are lost here too.
  FieldsShow();
  OnApply();
}
