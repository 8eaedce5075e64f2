// The control screen's simulation page: its controls, captions and layout.
#include "ui/fitting/fit_params_pages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cstdio>

namespace brunvel {

namespace {

constexpr int kLoadConcEdit = 2800, kLoadConcHeading = 3403;

QLineEdit* Edit(QWidget* parent, int id, int width) {
  auto* edit = NamedControl<QLineEdit>(parent, id);
  edit->setFixedWidth(width);
  return edit;
}

QPushButton* HeadingButton(QWidget* parent, int column) {
  auto* button = NamedControl<QPushButton>(parent, kLoadConcHeading + column, "Loading conc");
  button->setMinimumHeight(34);
  return button;
}

}  // namespace

CFitSimulateDialog::CFitSimulateDialog(QWidget* parent) : QWidget(parent) {
  setObjectName("151");
  auto* top = new QGridLayout(this);
  top->setVerticalSpacing(2);

  auto* optics = NamedControl<QGroupBox>(this, 1406, "Optics");
  auto* opticsLayout = new QVBoxLayout(optics);
  auto* opticsGroup = new QButtonGroup(this);
  auto* interference = NamedControl<QRadioButton>(optics, 1397, "Interference");
  auto* absorbance = NamedControl<QRadioButton>(optics, 1399, "Absorbance");
  opticsGroup->addButton(interference, 0);
  opticsGroup->addButton(absorbance, 1);
  opticsLayout->addWidget(interference);
  opticsLayout->addWidget(absorbance);
  top->addWidget(optics, 0, 0, 2, 1);

  auto* row = new QGridLayout;
  const struct {
    int id;
    const char* caption;
    int width;
  } rowEdits[] = {{2948, "Description", 180}, {1088, "Meniscus,\ncm", 60}, {1405, "Speed,\n rpm", 70}, {1140, "Base\nof cell, cm", 60}};
  for (int c = 0; c < 4; ++c) {
    row->addWidget(new QLabel(rowEdits[c].caption, this), 0, c);
    auto* edit = NamedControl<QLineEdit>(this, rowEdits[c].id);
    edit->setMinimumWidth(rowEdits[c].width);
    row->addWidget(edit, 1, c);
  }
  for (int j = 0; j < kLoadConcColumns; ++j) {
    row->addWidget(HeadingButton(this, j), 0, 4 + j);
    row->addWidget(Edit(this, kLoadConcEdit + j, 78), 1, 4 + j);
  }
  componentBar_ = NamedControl<QScrollBar>(this, 3096, Qt::Horizontal);
  row->addWidget(componentBar_, 2, 4, 1, kLoadConcColumns);
  top->addLayout(row, 0, 1, 1, 3);

  auto* runType = NamedControl<QGroupBox>(this, 6685, "Type of run");
  auto* runTypeLayout = new QVBoxLayout(runType);
  auto* runTypeGroup = new QButtonGroup(this);
  auto* velocity = NamedControl<QRadioButton>(runType, 3126, "Sedimentation velocity");
  auto* equilibrium = NamedControl<QRadioButton>(runType, 3127, "Equilibrium");
  runTypeGroup->addButton(velocity);
  runTypeGroup->addButton(equilibrium);
  runTypeLayout->addWidget(velocity);
  runTypeLayout->addWidget(equilibrium);
  top->addWidget(runType, 2, 0);

  auto* scans = NamedControl<QGroupBox>(this, 6686, "Scans to be simulated");
  auto* scansLayout = new QGridLayout(scans);
  const struct {
    int id;
    const char* caption;
  } scanEdits[] = {{1393, "Total scans"}, {1408, "First scan, sec"}, {1396, "Time between scans, sec"},
                   {2930, "Noise std dev"}};
  for (int c = 0; c < 4; ++c) {
    scansLayout->addWidget(new QLabel(scanEdits[c].caption, scans), c / 2, 2 * (c % 2));
    scansLayout->addWidget(Edit(scans, scanEdits[c].id, 80), c / 2, 2 * (c % 2) + 1);
  }
  top->addWidget(scans, 2, 1);

  auto* estimate = NamedControl<QGroupBox>(this, 3415, "Time for slowest species () to reach");
  auto* estimateLayout = new QGridLayout(estimate);
  const struct {
    int seconds, hours;
    const char* caption;
  } estimates[] = {{1398, 1402, "Bottom"}, {1401, 1407, "Equilibrium"}};
  for (int r = 0; r < 2; ++r) {
    estimateLayout->addWidget(new QLabel(estimates[r].caption, estimate), r, 0);
    for (int id : {estimates[r].seconds, estimates[r].hours}) {
      auto* box = Edit(estimate, id, 90);
      box->setReadOnly(true);
      estimateLayout->addWidget(box, r, id == estimates[r].seconds ? 1 : 2);
    }
  }
  top->addWidget(estimate, 2, 2);

  auto* wavelengths = NamedControl<QGroupBox>(this, 6684, "Multi-wavelength");
  auto* wavelengthLayout = new QGridLayout(wavelengths);
  wavelengthLayout->addWidget(NamedControl<QCheckBox>(wavelengths, 5568, "Multi-wavelength"), 0, 0);
  wavelengthLayout->addWidget(NamedControl<QPushButton>(wavelengths, 4415, "Extinction coeffs\n+ wavelengths"), 0, 1);
  wavelengthLayout->addWidget(NamedControl<QPushButton>(wavelengths, 5567, "Noise vs\nwavelength"), 0, 2);
  wavelengthLayout->addWidget(NamedControl<QPushButton>(wavelengths, 6682, "MWL schedule"), 0, 3);
  auto* format = NamedControl<QComboBox>(wavelengths, 5662);
  wavelengthLayout->addWidget(new QLabel("Scan format", wavelengths), 1, 0);
  wavelengthLayout->addWidget(format, 1, 1);
  wavelengthLayout->addWidget(NamedControl<QLineEdit>(wavelengths, 5663), 1, 2);
  top->addWidget(wavelengths, 3, 0, 1, 2);
  top->setRowStretch(5, 1);

  auto* output = new QGridLayout;
  const struct {
    int id;
    const char* caption;
  } outputEdits[] = {{5523, "Output grid\nsize, points"}, {5524, "Radius noise\nstd dev"}, {6112, "Signal from"}, {6113, "to"}};
  for (int c = 0; c < 4; ++c) {
    output->addWidget(new QLabel(outputEdits[c].caption, this), 0, c);
    output->addWidget(Edit(this, outputEdits[c].id, 80), 1, c);
  }
  output->addWidget(new QLabel("Output cell data file", this), 2, 0);
  output->addWidget(NamedControl<QLineEdit>(this, 6078), 2, 1, 1, 2);
  output->addWidget(NamedControl<QCheckBox>(this, 6077, "Compress .abr"), 2, 3);
  top->addLayout(output, 3, 2, 1, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(NamedControl<QPushButton>(this, 3306, "Experiment information..."));
  buttons->addWidget(NamedControl<QPushButton>(this, 5643, "Synthetic boundary..."));
  top->addLayout(buttons, 4, 0, 1, 2);
}

int CFitSimulateDialog::Optics() const {
  if (findChild<QRadioButton*>("1397")->isChecked()) return 0;
  if (findChild<QRadioButton*>("1399")->isChecked()) return 1;
  return -1;
}

void CFitSimulateDialog::OpticsSet(int optics) {
  auto* interference = findChild<QRadioButton*>("1397");
  auto* absorbance = findChild<QRadioButton*>("1399");
  auto* group = interference->group();
  group->setExclusive(false);
  interference->setChecked(optics == 0);
  absorbance->setChecked(optics == 1);
  group->setExclusive(true);
}

char CFitSimulateDialog::RunType() const { return findChild<QRadioButton*>("3127")->isChecked() ? 'E' : 'V'; }

void CFitSimulateDialog::RunTypeSet(char type) {
  findChild<QRadioButton*>(type == 'E' ? "3127" : "3126")->setChecked(true);
}

}  // namespace brunvel
