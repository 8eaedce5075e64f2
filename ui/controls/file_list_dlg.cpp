// The "Available cell data files" window.
#include "ui/controls/file_list_dlg.h"

#include <QTreeWidget>
#include <QVBoxLayout>

CFileListDlg::CFileListDlg(QWidget* parent) : QDialog(parent), list_(new QTreeWidget(this)) {
  setObjectName("183");
  setWindowTitle("Available cell data files");
  list_->setObjectName(QString::number(kFileList));
  list_->setRootIsDecorated(false);
  list_->setColumnCount(0);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
}

CFileListDlg::~CFileListDlg() = default;
