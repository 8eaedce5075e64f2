// The name dialog of new cell data files and reports.
#include "ui/preprocessor/cell_filename_dlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <filesystem>

#include "core/data/services/prompt_services.h"
#include "files/preprocessor/cell_file_name_rules.h"
#include "ui/files/folder_browse.h"

namespace brunvel {

namespace {

QString Starred(QString text, const std::string& kindWord) {
  return text.replace('*', QString::fromStdString(kindWord));
}

}  // namespace

CCellFilenameDlg::CCellFilenameDlg(const std::string& kindWord, const std::string& prefix,
                                   const std::string& initialSuffix, const std::string& extension,
                                   const std::string& initialDirectory, bool compressChoice, QWidget* parent)
    : QDialog(parent), prefix_(prefix), extension_(extension) {
  setWindowTitle(Starred("Choose * file name", kindWord));
  name_ = new QLineEdit(this);
  name_->setObjectName("1209");
  name_->setReadOnly(true);
  suffix_ = new QLineEdit(QString::fromStdString(initialSuffix), this);
  suffix_->setObjectName("1212");
  directory_ = new QLineEdit(QString::fromStdString(initialDirectory), this);
  directory_->setObjectName("3420");
  auto* browse = new QPushButton("Browse...", this);
  browse->setObjectName("1130");
  compress_ = new QCheckBox("Compress", this);
  compress_->setObjectName("6074");
  compress_->setChecked(compressChoice);

  auto* form = new QFormLayout;
  form->addRow(Starred("Suffix for the * file name:", kindWord), suffix_);
  form->addRow(Starred("* file name:", kindWord), name_);
  auto* folderRow = new QHBoxLayout;
  folderRow->addWidget(directory_);
  folderRow->addWidget(browse);
  form->addRow("Directory:", folderRow);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(compress_);
  layout->addWidget(buttons);

  connect(suffix_, &QLineEdit::textChanged, this, [this] { OnSuffixChange(); });
  connect(browse, &QPushButton::clicked, this, [this, kindWord] {
    std::string folder = directory_->text().toStdString();
    FolderBrowse("Directory for " + kindWord, folder);
    if (!folder.empty()) directory_->setText(QString::fromStdString(folder));
  });
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  OnSuffixChange();
}

void CCellFilenameDlg::OnSuffixChange() {
  name_->setText(QString::fromStdString(
      CellFileNameCompose(prefix_, "_", suffix_->text().toStdString(), std::string(), extension_)));
}

void CCellFilenameDlg::accept() {
  const std::string name = name_->text().toStdString();
  const std::string folder = directory_->text().toStdString();
  if (const std::string problem = CellFileNameProblem(folder, name, extension_); !problem.empty()) {
    CoreMessageShow(PromptIcon::Error, problem);
    return;
  }
  std::error_code error;
  if (std::filesystem::exists(folder + "/" + name, error) || error) {
    PromptRequest request;
    request.text = "File " + name + " already exists in\n\n" + folder + "\n\nDo you want to overwrite it?";
    request.caption = "Brunvel";
    request.buttons = PromptButtons::YesNo;
    request.icon = PromptIcon::Question;
    if (CorePrompt(request) != PromptAnswer::Yes) return;
  }
  fileName = name;
  directory = folder;
  suffix = suffix_->text().toStdString();
  compress = compress_->isChecked();
  QDialog::accept();
}

}  // namespace brunvel
