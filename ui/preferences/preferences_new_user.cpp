// The new-user and rename-user dialog with its checks of lengths and folder.
#include "ui/preferences/preferences_new_user.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <filesystem>

#include <fmt/printf.h>

#include "ui/preferences/page_controls.h"
#include "ui/files/folder_browse.h"

using namespace brunvel;
using namespace brunvel::pages;

// The labels get the new-user wording here; DoModal rewords them when an existing user is edited.
// The members with the starting texts are not read until DoModal, so a caller can set them after
// construction.
Preferences_NewUser::Preferences_NewUser(QWidget* parent) : QDialog(parent) {
  auto* layout = new QGridLayout(this);
  nameLabel_ = NewLabel(this, "New user name", kNameLabel);
  fileLabel_ = NewLabel(this, "New user's preference file name", kFileLabel);
  directoryLabel_ = NewLabel(this, "Directory for new preference file", kDirectoryLabel);
  name_ = NewEdit(this, kNameEdit);
  file_ = NewEdit(this, kFileEdit);
  directory_ = NewEdit(this, kDirectoryEdit);
  QPushButton* browse = NewButton(this, kDirectoryBrowseButton, "...");
  // The browser starts from whatever is typed at that moment, and an empty result leaves the entry
  // as it was.
  connect(browse, &QPushButton::clicked, this, [this] {
    std::string folder = TextOf(directory_);
    brunvel::FolderBrowse("Directory for preference file", folder);
    if (!folder.empty()) TextSet(directory_, folder);
  });
  notice_ = NewLabel(this, "", kNoticeLabel);
  notice_->setWordWrap(true);
  NoticeLook(notice_);
  notice_->setMinimumWidth(460);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &Preferences_NewUser::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &Preferences_NewUser::reject);
  layout->addWidget(nameLabel_, 0, 0);
  layout->addWidget(name_, 0, 1, 1, 2);
  layout->addWidget(fileLabel_, 1, 0);
  layout->addWidget(file_, 1, 1, 1, 2);
  layout->addWidget(directoryLabel_, 2, 0);
  layout->addWidget(directory_, 2, 1);
  layout->addWidget(browse, 2, 2);
  layout->addWidget(notice_, 3, 0, 1, 3);
  layout->addWidget(buttons, 4, 0, 1, 3);
}

// The caller sets newUser and the three texts first, since they are copied into the edits here.
// exec() returns the code given to done(): 1 from accept, 2 from reject.
int Preferences_NewUser::DoModal() {
  TextSet(name_, userName);
  TextSet(file_, fileName);
  TextSet(directory_, directory);
  if (newUser) {
    setWindowTitle("Information for new user");
    notice_->setText(
        " The new user name is shown above; it can be changed.\n Select a preference file directory and/or file "
        "name, or use the defaults shown.\n A new preference file will be written, with all settings copied from the "
        "current user.");
  } else {
    setWindowTitle(QString::fromStdString("Edit information for existing user " + userName));
    nameLabel_->setText("User name");
    fileLabel_->setText("User's preference file name");
    directoryLabel_->setText("Directory for preference file");
    notice_->setText(
        " The proposed user name is shown above.\n You can also change the preference file directory and/or file "
        "name, but this does not remove\n the old preference file.");
  }
  return exec();
}

// Replaces QDialog's own result of 0 for a rejected dialog. Escape and the window's close button
// also arrive here, so they count as Cancel too.
void Preferences_NewUser::reject() { done(2); }

// Checks name, file and folder in that order. The first failure shows its message and returns
// without done(), which keeps the dialog open for correction. Each text is copied to its member as
// soon as it passes, so the members count as a complete answer only when DoModal returns 1.
void Preferences_NewUser::accept() {
  const std::string name = TextOf(name_);
  if (name.empty() || name.size() > kNameLength) {
    Error(fmt::sprintf("The user name must be between 1 and %d characters in length.", kNameLength));
    return;
  }
  userName = name;
  const std::string file = TextOf(file_);
  if (file.empty() || file.size() > kNameLength) {
    Error(fmt::sprintf("The file name must be between 1 and %d characters in length.", kNameLength));
    return;
  }
  fileName = file;
  const std::string folder = TextOf(directory_);
  // File name and folder share one limit of 259. A file name of 20 leaves 239 for the folder,
  // which is the number the message gives; as the file name is at most 50 by now, the folder has
  // room for at least 209.
  if (file.size() + folder.size() > kPathLength) {
    Error(fmt::sprintf("The directory name must be between 1 and %d characters in length.",
                       kPathLength - static_cast<int>(file.size())));
    return;
  }
  directory = folder;
  std::error_code error;
  // An empty folder passes the length check above, so it is caught here. The error_code overload
  // returns false instead of throwing when the path can't be examined, and that case gets the same
  // message.
  if (folder.empty() || !std::filesystem::is_directory(folder, error)) {
    Error(fmt::sprintf("\"%s\" is not a valid directory, or the directory does not exist.", folder));
    return;
  }
  done(1);
}
