// The cell data file header viewer's window.
// The run's header first, in a block of its own: it names a parameter as
// Qt's keyword macros do.
#include "files/cell_scan_data.h"

#include "ui/files/header_info_dlg.h"

#include <QGridLayout>
#include <QPushButton>

#include "screens/preprocessor/header_info_rows.h"
#include "ui/files/mwl_header_dlg.h"
#include "ui/files/property_grid.h"
#include "ui/framework/window_fit.h"
#include "util/program_texts.h"

namespace brunvel {

CHeaderInfoDlg::CHeaderInfoDlg(QWidget* parent)
    : QDialog(parent), grid_(new PropertyGrid(this)), mwlButton_(new QPushButton("Show MWL header", this)) {
  QString caption = "Display cell data file (developer only) version";
  caption.replace(caption.indexOf("version"), 7, QString::fromStdString(DateStampText()));
  setWindowTitle(caption);
  grid_->setObjectName(QString::number(kHeaderGrid));
  mwlButton_->setObjectName(QString::number(kShowMwlHeaderButton));
  mwlButton_->setEnabled(false);
  auto* layout = new QGridLayout(this);
  layout->addWidget(mwlButton_, 0, 1);
  layout->addWidget(grid_, 1, 0, 1, 2);
  layout->setColumnStretch(0, 1);
  resize(540, 460);
  connect(mwlButton_, &QPushButton::clicked, this, &CHeaderInfoDlg::MwlHeaderShow);
}

int CHeaderInfoDlg::FieldsShow() {
  if (run_ == nullptr) return 11;
  mwlButton_->setEnabled(run_->IsMultiWavelength());
  HeaderFieldsBuild(run_, extraDataTags_, properties_);
  grid_->Show(properties_);
  return 0;
}

void CHeaderInfoDlg::MwlHeaderShow() {
  if (mwlHeader_ != nullptr) {
    mwlHeader_->CellSet(run_);  // the opener may have attached another run since
    mwlHeader_->HeaderShow();
    mwlHeader_->show();
    return;
  }
  mwlHeader_ = new MWLHeaderDlg(this);
  mwlHeader_->setWindowFlag(Qt::Window);
  mwlHeader_->CellSet(run_);
  mwlHeader_->HeaderShow();
  mwlHeader_->show();
  const QRect viewer = frameGeometry();
  mwlHeader_->move(viewer.x() + viewer.width() + 5, viewer.y());
  // Beside the viewer where the screen has room for it there, else as near
  // as it can be with the whole window on the screen.
  WindowPlaceFit(*mwlHeader_);
}

}  // namespace brunvel
