// The edit box with its browse button.
#include "ui/control/file_browse_edit.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

#include <filesystem>

#include "ui/framework/prompt_service.h"

namespace brunvel {

FileBrowseEdit::FileBrowseEdit(QWidget* parent, int id) : QWidget(parent) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  edit_ = new QLineEdit(this);
  edit_->setObjectName(QString::number(id));
  button_ = new QToolButton(this);
  button_->setObjectName(QString::number(id) + ".browse");
  button_->setText("...");
  // Only the box stretches; the button keeps its natural width.
  layout->addWidget(edit_, 1);
  layout->addWidget(button_);
  connect(button_, &QToolButton::clicked, this, &FileBrowseEdit::OnBrowse);
}

void FileBrowseEdit::OnBrowse() {
  FileDialogRequest request;
  request.kind = FileDialogKind::Open;
  // The box's text is split for the dialog: "/data/run/a.txt" opens "/data/run" with "a.txt" as
  // the name, and an empty box gives an empty folder and name. Cancel returns no value and leaves
  // the box as it was; a choice set with setText raises textChanged but not textEdited.
  const std::filesystem::path current(edit_->text().toStdString());
  request.directory = current.parent_path().string();
  request.fileName = current.filename().string();
  request.filter = "All files (*)";
  if (std::optional<std::string> chosen = PromptService::FileDialog(request))
    edit_->setText(QString::fromStdString(*chosen));
}

}  // namespace brunvel
