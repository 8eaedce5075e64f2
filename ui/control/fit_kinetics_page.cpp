// The kinetics page: species labels on brown beside their value edits, in
// four columns of seven.
#include "ui/control/fit_kinetics_page.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "ui/control/fit_params_pages.h"

namespace brunvel {

// Lays out species names beside their initial concentrations and moves the concentrations between
// the edits and texts. The constructor gives each edit its number as object name, and Exchange
// finds it again by that number. The boxes stay empty until Exchange(false) fills them from texts.
CFitKineticsDialog::CFitKineticsDialog(QWidget* parent) : QWidget(parent) {
  setObjectName("226");
  QFont pageFont("MS Shell Dlg");
  pageFont.setPointSize(8);
  setFont(pageFont);
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel("Initial concentrations in mol/L", this), 0, 0, 1, 8);
  for (int i = 0; i < kShown; ++i) {
    auto* label = NamedControl<QLineEdit>(this, kSpeciesLabelFirst + i);
    label->setReadOnly(true);
    label->setAlignment(Qt::AlignCenter);
    label->setFixedWidth(90);
    label->setStyleSheet("background-color: rgb(201, 151, 75);");
    // Species 9 goes to row 1 + 9 % 7 = 3 and column 2 * (9 / 7) = 2, its edit to column 3.
    grid->addWidget(label, 1 + i % 7, 2 * (i / 7));
    grid->addWidget(NamedControl<QLineEdit>(this, kConcentrationEditFirst + i), 1 + i % 7, 2 * (i / 7) + 1);
  }
}

void CFitKineticsDialog::ConstantsGridPlace(QWidget* grid) {
  static_cast<QGridLayout*>(layout())->addWidget(grid, 8, 0, 1, 8, Qt::AlignLeft | Qt::AlignTop);
}

void CFitKineticsDialog::Exchange(bool saving) {
  // Entries 28 to 95 of texts have no edit and stay as they are in either direction.
  for (int i = 0; i < kShown; ++i) {
    auto* edit = findChild<QLineEdit*>(QString::number(kConcentrationEditFirst + i));
    if (saving)
      texts[static_cast<size_t>(i)] = edit->text().toStdString();
    else
      edit->setText(QString::fromStdString(texts[static_cast<size_t>(i)]));
  }
}

}  // namespace brunvel
