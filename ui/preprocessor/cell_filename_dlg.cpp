// The name dialog of new cell data files and reports.
#include "ui/preprocessor/cell_filename_dlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

#include "core/data/services/prompt_services.h"
#include "screens/preprocessor/cell_file_name_rules.h"
#include "ui/files/folder_browse.h"

namespace brunvel {

namespace {

// Works on its own copy of the text and replaces each '*' in it: with the kind word "cell",
// "Choose * file name" becomes "Choose cell file name".
QString Starred(QString text, const std::string& kindWord) {
  return text.replace('*', QString::fromStdString(kindWord));
}

}  // namespace

// Builds the controls, then connects them, then composes the first name. An expectedFiles below 1
// is raised to 1, so accept() asks for at least one name.
CCellFilenameDlg::CCellFilenameDlg(int mode, const std::string& kindWord, const std::string& prefix,
                                   const std::string& initialSuffix, const std::string& extension,
                                   const std::string& initialDirectory, bool compressChoice, int expectedFiles,
                                   QWidget* parent)
    : QDialog(parent), prefix_(prefix), extension_(extension), expectedFiles_(std::max(expectedFiles, 1)) {
  setWindowTitle(Starred("Choose * file name", kindWord));
  name_ = new QLineEdit(this);
  name_->setObjectName(QString::number(kFileNameEdit));
  suffix_ = new QLineEdit(QString::fromStdString(initialSuffix), this);
  suffix_->setObjectName(QString::number(kSuffixEdit));
  directory_ = new QLineEdit(QString::fromStdString(initialDirectory), this);
  directory_->setObjectName(QString::number(kDirectoryEdit));
  auto* browse = new QPushButton("Browse...", this);
  browse->setObjectName(QString::number(kBrowseButton));
  allPoints_ = new QCheckBox("WDA report includes all radial points, not just the selected ones", this);
  allPoints_->setObjectName(QString::number(kAllRadialPointsCheck));
  allPoints_->setVisible((mode & kAllPointsChoice) != 0);
  compress_ = new QCheckBox("Compress output .abr. Requires Brunvel v7.77 or later to read.", this);
  compress_->setObjectName(QString::number(kCompressCheck));
  compress_->setChecked(compressChoice);
  // A check box the mode leaves out is still created, only hidden, so accept() can read both
  // without asking the mode. A hidden compression box hands back the compressChoice it was given.
  compress_->setVisible((mode & kCompressChoice) != 0);

  auto* form = new QFormLayout;
  form->addRow(Starred("Choose a suffix for the * file name", kindWord), suffix_);
  auto* folderRow = new QHBoxLayout;
  folderRow->addWidget(directory_);
  folderRow->addWidget(browse);
  form->addRow(Starred("The * file will be stored in the directory", kindWord), folderRow);
  form->addRow("with the file name", name_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(allPoints_);
  layout->addWidget(compress_);
  layout->addWidget(buttons);

  connect(suffix_, &QLineEdit::textChanged, this, [this] { OnSuffixChange(); });
  // kindWord is captured as a copy, since the click comes after the constructor's reference
  // parameter has gone.
  connect(browse, &QPushButton::clicked, this, [this, kindWord] {
    std::string folder = directory_->text().toStdString();
    FolderBrowse("Directory for " + kindWord, folder);
    if (!folder.empty()) directory_->setText(QString::fromStdString(folder));
  });
  // QDialog::accept is virtual, so OK reaches the checks in accept() below before anything closes.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // The initial suffix was set before textChanged was connected, so the first name has to be
  // composed by hand.
  OnSuffixChange();
  // The remembered suffix is offered selected, so that typing a new one
  // replaces it rather than extending it ("c08c04").
  suffix_->setFocus();
  suffix_->selectAll();
}

void CCellFilenameDlg::OnSuffixChange() {
  name_->setText(QString::fromStdString(
      CellFileNameCompose(prefix_, "_", suffix_->text().toStdString(), std::string(), extension_)));
}

// Checks the name field, not the suffix, since the name may have been typed over. Each early
// return leaves the dialog open and the result fields unchanged; they are filled only after every
// name has passed.
void CCellFilenameDlg::accept() {
  const std::string name = name_->text().toStdString();
  const std::string folder = directory_->text().toStdString();
  // With one expected file the name is taken as it stands, without looking for alternatives; with
  // two, "{ WDA | WDA-avg }" has to yield exactly two names.
  const std::vector<std::string> names =
      expectedFiles_ > 1 ? CellFileNameAlternatives(name) : std::vector<std::string>{name};
  if (names.size() != static_cast<size_t>(expectedFiles_)) {
    CoreMessageShow(PromptIcon::Error, "This needs " + std::to_string(expectedFiles_) +
                                           " file names: write the suffix as alternatives, e.g. { WDA | WDA-avg }.");
    return;
  }
  std::vector<std::string> accepted;
  for (const std::string& each : names) {
    if (const std::string problem = CellFileNameProblem(folder, each, extension_); !problem.empty()) {
      CoreMessageShow(PromptIcon::Error, problem);
      return;
    }
    const std::string path = folder + "/" + each;
    std::error_code error;
    // exists() returns false when the check itself fails, so the error is tested too: a path that
    // cannot be examined leads to the question, not to a silent overwrite.
    if (std::filesystem::exists(path, error) || error) {
      if (!CoreYesNo("File " + each + " already exists in\n\n" + folder + "\n\nDo you want to overwrite it?")) return;
    }
    // Collected apart from the result, so that refusing the second file does not leave the first
    // one in paths.
    accepted.push_back(path);
  }
  fileName = name;
  directory = folder;
  suffix = suffix_->text().toStdString();
  paths = std::move(accepted);
  compress = compress_->isChecked();
  allPoints = allPoints_->isChecked();
  QDialog::accept();
}

}  // namespace brunvel
