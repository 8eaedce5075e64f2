// Property sheets: a dialog of tab pages, each of which may refuse to be left
// (its values are checked when the user switches pages, presses OK or Apply),
// ending with OK (1), Cancel (2) or any result a page chooses, such as a
// request to rebuild the sheet.
#pragma once

#include <QDialog>
#include <QString>
#include <QWidget>

#include <vector>

class QDialogButtonBox;
class QPushButton;
class QTabWidget;

class CPropertySheet;

class CPropertyPage : public QWidget {
  Q_OBJECT

 public:
  explicit CPropertyPage(const QString& caption, QWidget* parent = nullptr);

  const QString& caption() const { return caption_; }
  // The sheet the page was added to; null before that.
  CPropertySheet* sheet() const { return sheet_; }
  bool initialised() const { return initialised_; }

  // Once, when the page is shown for the first time: fill the controls.
  virtual void OnInitDialog() {}
  // Each time the page becomes the current page.
  virtual void OnSetActive() {}
  // When the user leaves the page, presses OK or Apply: take the controls'
  // values; false keeps the user on the page.
  virtual bool OnKillActive() { return true; }
  // After Apply, for every page that has been shown.
  virtual void OnApply() {}

 private:
  friend class CPropertySheet;
  QString caption_;
  CPropertySheet* sheet_ = nullptr;
  bool initialised_ = false;
};

class CPropertySheet : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kResultOk = 1;
  static constexpr int kResultCancel = 2;

  // The sheet opens on page selectedPage (0-based) once the pages are added.
  explicit CPropertySheet(const QString& caption, QWidget* parent = nullptr, int selectedPage = 0);

  // The sheet takes the page; pages show in the order they are added.
  void AddPage(CPropertyPage* page);
  int PageCount() const { return static_cast<int>(pages_.size()); }
  CPropertyPage* Page(int index) const;
  int ActiveIndex() const;
  // Leaves the current page (it may refuse) and shows page index.
  bool SetActivePage(int index);

  // Without the Apply button unless set before the sheet is shown.
  void ApplyButtonShow(bool shown);

  // Shows the sheet modally; the result is 1 for OK, 2 for Cancel or the
  // value a page passed to EndDialog.
  int DoModal();
  // Ends the sheet with result (a page's own ending, such as a restart).
  void EndDialog(int result);

  QTabWidget* tabs() const { return tabs_; }

 public Q_SLOTS:
  void accept() override;
  void reject() override;

 Q_SIGNALS:
  void applied();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Activate(int index);
  void CurrentChanged(int index);
  bool LeaveCurrent();
  void Apply();

  QTabWidget* tabs_ = nullptr;
  QDialogButtonBox* buttons_ = nullptr;
  QPushButton* applyButton_ = nullptr;
  std::vector<CPropertyPage*> pages_;
  int selectedPage_ = 0;
  int current_ = -1;
  bool switching_ = false;
  bool ended_ = false;  // a page or a button ended the sheet during this showing
};
