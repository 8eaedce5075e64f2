// The control screen's analysis and simulation pages: their controls,
// captions and layout.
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

// Builds the data-row page of the fitting controls: a heading row, ten rows of inputs, a vertical
// scroll bar beside the rows and a horizontal one under the concentration columns. Numbered
// controls carry their identifier as object name, in the rows a base plus the row index, so they
// can be found again by number. RowNumbersSet relies on those names to number the rows from a
// given first row, and a pick in a file combo leaves the page as fileChosen with its row.
QLineEdit* FixedWidthEdit(QWidget* parent, int id, int width) {
  auto* edit = NamedControl<QLineEdit>(parent, id);
  edit->setFixedWidth(width);
  return edit;
}

QPushButton* LoadConcHeadingButton(QWidget* parent, int column) {
  auto* button = NamedControl<QPushButton>(parent, kLoadConcHeadingId + column, "Loading conc");
  button->setMinimumHeight(34);
  return button;
}

int SliderScrollCode(int action) {
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub: return 0;
    case QAbstractSlider::SliderSingleStepAdd: return 1;
    case QAbstractSlider::SliderPageStepSub: return 2;
    case QAbstractSlider::SliderPageStepAdd: return 3;
    case QAbstractSlider::SliderMove: return 5;
    case QAbstractSlider::SliderToMinimum: return 6;
    case QAbstractSlider::SliderToMaximum: return 7;
    default: return -1;
  }
}

CFitAnalyzeDialog::CFitAnalyzeDialog(QWidget* parent) : QWidget(parent) {
  setObjectName("152");
  auto* grid = new QGridLayout(this);
  grid->setHorizontalSpacing(3);
  grid->setVerticalSpacing(2);
  const char* headings[] = {"Cell data file", "Description", "Meniscus", "Fit from", "Fit to", "Base"};
  for (int c = 0; c < 6; ++c) grid->addWidget(new QLabel(headings[c], this), 0, c + 1);
  for (int j = 0; j < kLoadConcColumns; ++j) grid->addWidget(LoadConcHeadingButton(this, j), 0, 7 + j);
  grid->addWidget(NamedControl<QLabel>(this, 3045, "Y offset"), 0, 11);
  auto* browse = NamedControl<QPushButton>(this, 3099, "Browse");
  grid->addWidget(browse, 0, 0);
  // The identifier blocks at 1088, 1098, 1108 and 1118 lie ten apart, so more than ten rows would
  // give two controls the same object name.
  for (int k = 0; k < kAnalysisRows; ++k) {
    grid->addWidget(NamedControl<QLabel>(this, 1098 + k), k + 1, 0);
    auto* combo = NamedControl<QComboBox>(this, 1172 + k);
    combo->setMinimumWidth(150);
    fileCombos_[static_cast<size_t>(k)] = combo;
    // QComboBox::activated is emitted for a user's pick and not for setCurrentIndex, so filling
    // the combos from code raises no fileChosen.
    connect(combo, &QComboBox::activated, this, [this, k](int index) { Q_EMIT fileChosen(k, index); });
    grid->addWidget(combo, k + 1, 1);
    grid->addWidget(NamedControl<QLineEdit>(this, 1194 + k), k + 1, 2);
    grid->addWidget(FixedWidthEdit(this, 1088 + k, 64), k + 1, 3);
    grid->addWidget(FixedWidthEdit(this, 1108 + k, 64), k + 1, 4);
    grid->addWidget(FixedWidthEdit(this, 1118 + k, 64), k + 1, 5);
    grid->addWidget(FixedWidthEdit(this, 1140 + k, 64), k + 1, 6);
    // Identifiers run along the row first: row 2, column 3 gives 2800 + 4 * 2 + 3 = 2811.
    for (int j = 0; j < kLoadConcColumns; ++j) grid->addWidget(FixedWidthEdit(this, kLoadConcEditId + 4 * k + j, 78), k + 1, 7 + j);
    grid->addWidget(FixedWidthEdit(this, 3035 + k, 64), k + 1, 11);
  }
  rowBar_ = NamedControl<QScrollBar>(this, 3095, Qt::Vertical);
  grid->addWidget(rowBar_, 1, 12, kAnalysisRows, 1);
  componentBar_ = NamedControl<QScrollBar>(this, 3096, Qt::Horizontal);
  grid->addWidget(componentBar_, kAnalysisRows + 1, 7, 1, kLoadConcColumns);
  // This comes after the loop because RowNumbersSet looks up the row labels by name and needs all
  // ten to exist.
  RowNumbersSet(0);
}

// A firstRow of 10 numbers the rows 11 to 20; the data set index counts from 0, the label from 1.
void CFitAnalyzeDialog::RowNumbersSet(int firstRow) {
  for (int k = 0; k < kAnalysisRows; ++k) {
    char text[16];
    std::snprintf(text, sizeof text, "%2d", firstRow + k + 1);
    findChild<QLabel*>(QString::number(1098 + k))->setText(text);
  }
}

}  // namespace brunvel
