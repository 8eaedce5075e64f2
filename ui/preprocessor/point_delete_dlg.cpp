// The restore dialog of deleted points.
#include "ui/preprocessor/point_delete_dlg.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace brunvel {

// Builds a small modal-style form and turns its radio buttons into two flags for the caller. The
// constructor makes two pairs of radios, one for scans and one for wavelengths, and keeps a
// pointer to the "all" radio of each. OK leads to accept(), which reads those two; Cancel leaves
// the flags as they were. No marks are changed here: that is left to the caller.
Preprocess_PointDeleteDlg::Preprocess_PointDeleteDlg(int scanNumber, int wavelength, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle("Undo deleted scan points");
  auto* instructions =
      new QLabel(" This allows you to restore (remove the deletion marks)\n for individual scan points.", this);
  instructions->setObjectName(QString::number(kInstructionsLabel));
  // A label paints its palette's Window colour only with this on; without it the green set below
  // would not show.
  instructions->setAutoFillBackground(true);
  QPalette palette = instructions->palette();
  palette.setColor(QPalette::Window, QColor(224, 255, 224));
  instructions->setPalette(palette);
  const auto radio = [this](int id, const QString& text) {
    auto* button = new QRadioButton(text, this);
    button->setObjectName(QString::number(id));
    return button;
  };
  // The two "this ..." captions name the scan and the wavelength in place of NNN.
  QRadioButton* thisScan =
      radio(kThisScanRadio, QString("This scan (NNN) only").replace("NNN", QString::number(scanNumber)));
  QRadioButton* everyScan = everyScan_ = radio(kAllScansRadio, "All scans");
  // The wavelength comes in tenths of a nanometre and is split by integer division and remainder:
  // 2805 gives 280 and 5, shown as "280.5".
  QRadioButton* thisWavelength =
      radio(kThisWavelengthRadio, QString("This wavelength (NNN) only")
                                      .replace("NNN", QString("%1.%2").arg(wavelength / 10).arg(wavelength % 10)));
  QRadioButton* everyWavelength = everyWavelength_ = radio(kAllWavelengthsRadio, "All wavelengths");
  // Marks are restored at every wavelength.
  thisWavelength->setEnabled(false);
  everyWavelength->setEnabled(false);
  everyScan->setChecked(true);
  everyWavelength->setChecked(true);
  // All four radios share the dialog as parent, so Qt would by itself treat them as one exclusive
  // set; a group per pair lets a scan choice leave the wavelength choice alone.
  auto* scans = new QButtonGroup(this);
  scans->addButton(thisScan);
  scans->addButton(everyScan);
  auto* wavelengths = new QButtonGroup(this);
  wavelengths->addButton(thisWavelength);
  wavelengths->addButton(everyWavelength);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText("OK to restore deleted points");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(instructions);
  for (QWidget* widget : {thisScan, everyScan, thisWavelength, everyWavelength}) layout->addWidget(widget);
  layout->addWidget(buttons);
  // QDialog::accept is virtual, so OK runs this class's accept() and the flags are read.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// The flags are taken before the base call, which ends the dialog, so they are ready once it
// reports acceptance.
void Preprocess_PointDeleteDlg::accept() {
  allScans = everyScan_->isChecked();
  // Stays true, since this radio is checked and both of its pair are disabled.
  allWavelengths = everyWavelength_->isChecked();
  QDialog::accept();
}

}  // namespace brunvel
