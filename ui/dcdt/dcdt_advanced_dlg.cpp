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
#include "core/data/records/core_capacities.h"
#include "core/wda/wda_settings.h"
#include "ui/framework/private_message.h"

namespace {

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

double LeadingReal(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

QString Compact(double value) { return QString::fromStdString(fmt::sprintf("%g", value)); }

}  // namespace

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
  edit(3707, "Viscosity ratio");
  connect(edit(3267, "Density"), &QLineEdit::textEdited, this, [this] { warning_->hide(); });
  connect(edit(4411, "v-bar"), &QLineEdit::textEdited, this, [this] { warning_->hide(); });
  edit(3271, "Compressibility")->setEnabled(false);
  edit(4824, "Average concs -")->setToolTip(kPointsTip);
  edit(4825, "Average concs +")->setToolTip(kPointsTip);
  edit(4826, "s* g(s*) limits -")->setVisible(false);
  edit(4827, "s* g(s*) limits +")->setVisible(false);
  form->labelForField(Edit(4826))->setVisible(false);
  form->labelForField(Edit(4827))->setVisible(false);
  warning_ = new QLabel("v-bar * density too close to 1: 1.xxxxxx", this);
  warning_->setObjectName("3740");
  warning_->setStyleSheet("color: red");
  warning_->hide();

  auto* group = new QGroupBox("Append to <run file>_WDAData.txt", this);
  group->setObjectName("4418");
  auto* groupLayout = new QVBoxLayout(group);
  unusedOn_ = new QRadioButton("unused", group);
  unusedOn_->setObjectName("4836");
  unusedOff_ = new QRadioButton("unused", group);
  unusedOff_->setObjectName("4837");
  unusedOn_->hide();
  unusedOff_->hide();
  for (int k = 0; k < 8; ++k) {
    dumps_[k] = new QCheckBox(kDumpCaptions[k], group);
    dumps_[k]->setObjectName(QString::number(4840 + k));
    groupLayout->addWidget(dumps_[k]);
  }
  auto* outputForm = new QFormLayout;
  auto* radius = new QLineEdit(group);
  radius->setObjectName("4838");
  outputForm->addRow("Radius for output (cm)", radius);
  auto* wavelength = new QLineEdit(group);
  wavelength->setObjectName("4839");
  outputForm->addRow("Wavelength for output (nm)", wavelength);
  groupLayout->addLayout(outputForm);
  auto* radii = new QHBoxLayout;
  radii->addWidget(new QLabel("Radii to output:", group));
  computed_ = new QRadioButton("Computed", group);
  computed_->setObjectName("6067");
  plotted_ = new QRadioButton("Plotted", group);
  plotted_->setObjectName("6068");
  radii->addWidget(computed_);
  radii->addWidget(plotted_);
  groupLayout->addLayout(radii);

  auto* apply = new QPushButton("Apply", this);
  apply->setObjectName("1");
  auto* close = new QPushButton("Close", this);
  close->setObjectName("2");
  auto* restore = new QPushButton("Restore experiment values", this);
  restore->setObjectName("3695");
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

QLineEdit* CdcdtAdvancedDlg::Edit(int id) const { return findChild<QLineEdit*>(QString::number(id)); }

void CdcdtAdvancedDlg::showEvent(QShowEvent* event) {
  OnInitDialog();
  QDialog::showEvent(event);
}

void CdcdtAdvancedDlg::OnInitDialog() {
  (firstOutputSwitch ? unusedOn_ : unusedOff_)->setChecked(true);
  (dumpSelectedOnly != 0 ? plotted_ : computed_)->setChecked(true);
  const bool developer = brunvel::thePreferences.developerMode;
  findChild<QGroupBox*>("4418")->setVisible(developer);
  for (int k = 0; k < 8; ++k) {
    dumps_[k]->setEnabled(developer);
    dumps_[k]->setChecked(developer && (dumpFlags & (1 << k)) != 0);
  }
  Edit(4838)->setEnabled(developer);
  viscosityRatio = expViscosityRatio;
  density = expDensity;
  compressibility = expCompressibility;
  vbar = expVbar;
  FieldsShow();
  adjustSize();
}

void CdcdtAdvancedDlg::FieldsShow() {
  Edit(3707)->setText(Compact(viscosityRatio));
  Edit(3267)->setText(Compact(density));
  Edit(4411)->setText(Compact(vbar));
  Edit(3271)->setText("not used");
  Edit(4824)->setText(QString::number(avgConcMinus));
  Edit(4825)->setText(QString::number(avgConcPlus));
  Edit(4826)->setText(sgLimitMinus == NO_VALUE ? QString() : Compact(sgLimitMinus));
  Edit(4827)->setText(sgLimitPlus == NO_VALUE ? QString() : Compact(sgLimitPlus));
}

bool CdcdtAdvancedDlg::OnApply() {
  const double newViscosity = LeadingReal(Text30(Edit(3707)));
  const double newDensity = LeadingReal(Text30(Edit(3267)));
  const double newVbar = LeadingReal(Text30(Edit(4411)));
  const double product = newVbar * newDensity;
  if (std::fabs(product - 1.0) < 0.001) {
    // s* would be divided by (almost) zero: keep the values in effect.
    warning_->setText(QString::fromStdString(fmt::sprintf("v-bar * density too close to 1: %.6f", product)));
    warning_->show();
    return false;
  }
  viscosityRatio = newViscosity;
  density = newDensity;
  vbar = newVbar;
  avgConcMinus = std::atoi(Text30(Edit(4824)).c_str());
  avgConcPlus = std::atoi(Text30(Edit(4825)).c_str());
  const std::string minus = Text30(Edit(4826)), plus = Text30(Edit(4827));
  sgLimitMinus = minus.empty() ? NO_VALUE : LeadingReal(minus);
  sgLimitPlus = plus.empty() ? NO_VALUE : LeadingReal(plus);
  firstOutputSwitch = unusedOn_->isChecked();
  dumpFlags = 0;
  for (int k = 0; k < 8; ++k)
    if (dumps_[k]->isChecked()) dumpFlags |= 1 << k;
  dumpSelectedOnly = plotted_->isChecked() ? 1 : 0;

  const float r = static_cast<float>(LeadingReal(Text30(Edit(4838))));
  dumpRadiusIndex = kNoRadius;
  for (int i = 0; i < WDA_ANALYSIS::kMaxRadialPoints; ++i) {
    if (std::fabs(r - WDA_ANALYSIS::radialPoints(i + 1)) < 0.005) {
      dumpRadiusIndex = i;
      break;
    }
  }
  WDA_ANALYSIS::wdaDumpRadius = dumpRadiusIndex == kNoRadius ? 0 : dumpRadiusIndex + 1;
  const float w = static_cast<float>(LeadingReal(Text30(Edit(4839))));
  const auto tenths = static_cast<uint16_t>(static_cast<int32_t>(std::round(10.0f * w)));
  WDA_ANALYSIS::wdaDumpWavelength = -static_cast<int32_t>(tenths);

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
  FieldsShow();
  OnApply();
}
