// The move-or-copy question of a preferences file's new path.
#include "ui/preferences/preference_path_change_dlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include <filesystem>

#include <fmt/printf.h>

#include "ui/preferences/page_controls.h"

using namespace brunvel;
using namespace brunvel::pages;

namespace {

// Asks whether a preferences file is to be moved or copied to a new path, and checks the target
// before agreeing. The constructor writes both paths into the two radio captions, and accept()
// records the choice, refuses a target folder that is not a directory and asks before an existing
// file is overwritten. The ways out end in done(), so DoModal() returns 1 for a confirmed choice
// and 2 for a cancelled one. No file is touched here: the choice is only left in moveChosen.
QString WithPaths(const char* text, const std::string& oldPath, const std::string& newPath) {
  QString caption = QString::fromUtf8(text);
  // The copy caption names the new path first, so the marks are found by number and not by
  // position.
  caption.replace("%1", QString::fromStdString(oldPath));
  caption.replace("%2", QString::fromStdString(newPath));
  return caption;
}

}  // namespace

PreferencePathChangeDlg::PreferencePathChangeDlg(const std::string& oldPathIn, const std::string& newPathIn,
                                                 QWidget* parent)
    : QDialog(parent), oldPath(oldPathIn), newPath(newPathIn) {
  setWindowTitle("Change the location of or copy a preference file");
  auto* layout = new QVBoxLayout(this);
  move_ = NewRadio(this, kMoveRadio, "");
  move_->setText(WithPaths("Move preferences file from\n%1\nto\n%2", oldPath, newPath));
  copy_ = NewRadio(this, kCopyRadio, "");
  copy_->setText(WithPaths("Copy preferences file to\n%2\nretaining the copy in\n%1", oldPath, newPath));
  // Matches the initial value of moveChosen.
  move_->setChecked(true);
  QLabel* notice = NewLabel(this,
                            " 'Copy' means a copy of the existing preferences file will be stored in the directory "
                            "and filename shown, and the original will remain where it is, unchanged.\n 'Move' means "
                            "a copy of the existing preferences file will be stored in the directory and filename "
                            "shown, and the original will be deleted.\n The directory for the move or copy must "
                            "already exist. If the new filename already exists, you will be warned before it is "
                            "overwritten.",
                            kExplanationLabel);
  notice->setWordWrap(true);
  NoticeLook(notice);
  notice->setMinimumWidth(420);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &PreferencePathChangeDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &PreferencePathChangeDlg::reject);
  layout->addWidget(move_);
  layout->addWidget(copy_);
  layout->addWidget(notice);
  layout->addWidget(buttons);
}

int PreferencePathChangeDlg::DoModal() { return exec(); }

// Escape and closing the window come here too; QDialog's own reject() would end with 0, not 2.
void PreferencePathChangeDlg::reject() { done(2); }

void PreferencePathChangeDlg::accept() {
  // Set before the checks, so it counts only together with a result of 1.
  moveChosen = move_->isChecked();
  const std::filesystem::path target(newPath);
  const std::string directory = target.parent_path().string();
  std::error_code error;
  // With an error code the test gives false instead of throwing, so a missing and an unreadable
  // folder both end here. A bare file name has an empty parent path and is refused too.
  if (!std::filesystem::is_directory(target.parent_path(), error)) {
    Error(fmt::sprintf("The directory %s does not exist, or is not accessible", directory));
    // Without done() the dialog stays open after the message.
    return;
  }
  if (std::filesystem::exists(target, error)) {
    PromptRequest request;
    request.text = fmt::sprintf("The file\n\n%s\n\nalready exists. Do you want to overwrite it?", newPath);
    request.icon = PromptIcon::Warning;
    request.buttons = PromptButtons::YesNo;
    // Any answer but Yes cancels the whole dialog; it does not go back to the choice.
    if (PromptService::Show(request) != PromptAnswer::Yes) {
      done(2);
      return;
    }
  }
  done(1);
}
