// The addendum dialog's two choices and the grid they open.
#include "ui/control/fit_params_addendum.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/program_colours.h"
#include "ui/control/per_species_grid_edit.h"
#include "ui/preferences/page_controls.h"

namespace brunvel {

using namespace pages;

// Offers two matrix types and opens the chosen one in the grid dialog on the caller's record. The
// constructor connects each radio button to a handler that calls MatrixEdit with its entry number
// and name. The record is held by reference, so it must outlive the dialog.
CFitParams_Addendum::CFitParams_Addendum(ControlFileRecord& record, int species, QWidget* parent)
    : QDialog(parent), record_(record), species_(species) {
  setObjectName("266");
  setWindowTitle("Addendum");
  auto* layout = new QHBoxLayout(this);
  auto* type = NewGroup(this, "Type");
  auto* typeLayout = new QVBoxLayout(type);
  QRadioButton* ks = NewRadio(type, kKsMatrixRadio, "Ks matrix");
  QRadioButton* bm1 = NewRadio(type, kBm1MatrixRadio, "BM1 matrix");
  typeLayout->addWidget(ks);
  typeLayout->addWidget(bm1);
  layout->addWidget(type);
  QLabel* note = NewLabel(this, " Select an addendum type to enter or edit.\n", kNote);
  // A label does not paint its own background by default; without this the notice colour would not
  // show.
  note->setAutoFillBackground(true);
  QPalette palette = note->palette();
  palette.setColor(QPalette::Window, QColorOf(static_cast<COLORREF>(kNoticeBackColour)));
  palette.setColor(QPalette::WindowText, Qt::black);
  note->setPalette(palette);
  note->setMinimumWidth(240);
  layout->addWidget(note, 1);
  // Closed with the close box or Escape: the buttons are there but hidden.
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->hide();
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  // setChecked does not raise clicked, so the dialog opens with Ks marked but no grid; clicking
  // the marked button still opens it.
  ks->setChecked(true);
  connect(ks, &QRadioButton::clicked, this, &CFitParams_Addendum::OnKsMatrix);
  connect(bm1, &QRadioButton::clicked, this, &CFitParams_Addendum::OnBM1Matrix);
}

int CFitParams_Addendum::MatrixEdit(int entry, const char* name) {
  // Set before the grid runs, so Entry() gives the last matrix picked even when its grid was
  // cancelled.
  entry_ = entry;
  const int result = CrossMatrixGridRun(record_, entry, name, QString("Enter or edit the %1 matrix").arg(name),
                                        species_, this);
  // After an OK this dialog stays open, so the other matrix can be edited next.
  if (result == kGridResultCancel) reject();
  return result;
}

void AddendumEdit(ControlFileRecord& record, int species, QWidget* parent) {
  CFitParams_Addendum dialog(record, species, parent);
  dialog.exec();
}

}  // namespace brunvel
