// The scan comparison dialog over ScanFilesCompare.
#include "ui/preprocessor/scan_match_dlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "screens/preprocessor/scan_match.h"
#include "ui/framework/prompt_service.h"

namespace brunvel {

namespace {

// A path edit with its browse button.
QLineEdit* BrowseEdit(QWidget* parent, QGridLayout* grid, int row, int id, const QString& label) {
  // Both widgets are children of parent, which owns and deletes them, so the caller may keep the
  // returned pointer for as long as the dialog lives. The button's object name is the edit's with
  // a suffix, for instance "5730browse" beside "5730".
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::number(id));
  auto* browse = new QPushButton("...", parent);
  browse->setObjectName(QString::number(id) + "browse");
  browse->setAutoDefault(false);
  grid->addWidget(new QLabel(label, parent), row, 0);
  grid->addWidget(edit, row, 1);
  grid->addWidget(browse, row, 2);
  // The edit is the connection's context object, so Qt drops the connection if the edit is
  // destroyed and the captured pointer is not used after that. The request starts from the path
  // already typed, and when the file dialog yields no path the text stays as it was.
  QObject::connect(browse, &QPushButton::clicked, edit, [edit] {
    FileDialogRequest request;
    request.kind = FileDialogKind::Open;
    request.fileName = edit->text().toStdString();
    if (const auto path = PromptService::FileDialog(request)) edit->setText(QString::fromStdString(*path));
  });
  return edit;
}

}  // namespace

Preprocess_ScanMatchDlg::Preprocess_ScanMatchDlg(QWidget* parent) : QDialog(parent), result_(new QPlainTextEdit(this)) {
  setObjectName("338");
  setWindowTitle("Compare scans");
  setFont(QFont("Microsoft Sans Serif", 10));
  auto* grid = new QGridLayout(this);
  first_ = BrowseEdit(this, grid, 0, kFirstScanEdit, "First scan");
  second_ = BrowseEdit(this, grid, 1, kSecondScanEdit, "Second scan");
  result_->setObjectName(QString::number(kResultText));
  result_->setReadOnly(true);
  grid->addWidget(result_, 2, 0, 1, 3);
  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("1");
  ok->setDefault(true);
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("2");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  grid->addLayout(buttons, 3, 0, 1, 3);
  // OK runs the comparison and does not call accept(), which is what keeps the dialog open for
  // another pair. Cancel goes to reject() and closes it.
  connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  resize(560, 260);
}

// Each path is cut to its first 260 UTF-16 units before it is converted to UTF-8, so a longer text
// is compared by its shortened form. The new result replaces the text of the one before.
void Preprocess_ScanMatchDlg::OnOK() {
  const ScanMatchStats stats = ScanFilesCompare(first_->text().left(260).toStdString(),
                                                second_->text().left(260).toStdString());
  result_->setPlainText(QString::fromStdString(ScanMatchText(stats)).replace("\r\n", "\n"));
}

}  // namespace brunvel
