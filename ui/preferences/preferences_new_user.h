// The name, preferences-file name and folder of a new preference user, or of
// the current one when it is renamed; the caller acts on what it returns.
#pragma once

#include <QDialog>

#include <string>

class QLabel;
class QLineEdit;

class Preferences_NewUser : public QDialog {
  Q_OBJECT

 public:
  // The window's controls by identifier (their object names).
  enum ControlId : int {
    kFileLabel = 1213,
    kNameEdit = 5523,
    kFileEdit = 6020,
    kDirectoryEdit = 6021,
    kDirectoryBrowseButton = 6022,
    kDirectoryLabel = 6024,
    kNameLabel = 6025,
    kNoticeLabel = 6026,
  };

  static constexpr int kNameLength = 50;
  static constexpr int kPathLength = 259;

  explicit Preferences_NewUser(QWidget* parent = nullptr);

  // Shows the texts below; 1 for OK (the texts then hold the entries), 2 for Cancel.
  int DoModal();

  bool newUser = true;  // false: editing an existing user
  std::string userName;
  std::string fileName;
  std::string directory;

 public Q_SLOTS:
  void accept() override;
  void reject() override;

 private:
  QLineEdit* name_ = nullptr;
  QLineEdit* file_ = nullptr;
  QLineEdit* directory_ = nullptr;
  QLabel* nameLabel_ = nullptr;
  QLabel* fileLabel_ = nullptr;
  QLabel* directoryLabel_ = nullptr;
  QLabel* notice_ = nullptr;
};
