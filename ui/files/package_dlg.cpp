// The package dialog: two modes over one set of controls, with the package
// work done by the widget-free engine in files/package.
#include "ui/files/package_dlg.h"

#include <QCheckBox>
#include <QEvent>
#include <QBoxLayout>
#include <QGroupBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <filesystem>
#include <utility>

#include "config/preference_set.h"
#include "core/data/services/prompt_services.h"
#include "files/experiment_database.h"
#include "platform/app_profile.h"
#include "ui/controls/dialog_units.h"
#include "ui/framework/prompt_service.h"
#include "util/session_files.h"

namespace brunvel {

namespace {

constexpr char kExportDcdt[] =
    "This function will create a zip file (the \"package\") containing all the data needed to reproduce your dc/dt "
    "session on another machine.\n\nThe package file includes the control file and the cell data file it refers to.";
constexpr char kImportDcdt[] =
    "This function will import a zip file (the \"package\") that was created by the main menu function \"dc/dt\" to "
    "your machine.\n\nIt will copy the control file and the run file it refers to.\n \nThe files will appear in the "
    "same corresponding directories on your machine as the sender's. Directories will be created as needed. ";
constexpr char kExportFit[] =
    "This function will create a zip file (the \"package\") containing all the data needed to reproduce the fit on "
    "another machine.\n\nThe package file includes the control file, all the run files it refers to, model "
    "information, session files (what you did), and, optionally, the experiment information.";
constexpr char kImportFit[] =
    "This function will import a zip file (the \"package\") that was created by the main menu function \"Fit "
    "preprocessed data\" to your machine. \n\nIt will copy the control file, all the run files it refers to, the "
    "model information, and, optionally, the experiment information. \n\nThe files will appear in the same "
    "corresponding directories on your machine as the sender's. Directories will be created as needed, and the "
    "model will be added to your model file if necessary. ";

template <class Widget>
Widget* Named(Widget* widget, int id) {
  widget->setObjectName(QString::number(id));
  return widget;
}

// Text broken between words so that each line fits width in metrics.
QString WordsWrapped(const QString& text, const QFontMetrics& metrics, int width, int& lines) {
  QString wrapped;
  QString line;
  lines = 1;
  for (const QString& word : text.split(' ')) {
    const QString longer = line.isEmpty() ? word : line + ' ' + word;
    if (!line.isEmpty() && metrics.horizontalAdvance(longer) > width) {
      wrapped += line + '\n';
      line = word;
      ++lines;
    } else {
      line = longer;
    }
  }
  return wrapped + line;
}

// A multi-line button: its text broken between words, in a smaller font
// where the dialog's font would need more lines than the button holds.
void MultiLineTextSet(QPushButton* button, const QString& text, const QFont& font) {
  QFont fitting = font;
  for (;;) {
    const QFontMetrics metrics(fitting);
    int lines = 0;
    const QString wrapped = WordsWrapped(text, metrics, button->width() - 8, lines);
    if (lines * metrics.lineSpacing() + 4 <= button->height() || fitting.pointSize() <= 7) {
      button->setFont(fitting);
      button->setText(wrapped);
      return;
    }
    fitting.setPointSize(fitting.pointSize() - 1);
  }
}

void BackgroundSet(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, colour);
  palette.setColor(QPalette::Base, colour);
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
}

}  // namespace

CPackageDlg::CPackageDlg(PackageExportInput input, PackageModelList* models, QWidget* parent,
                         std::string exportRefusal)
    : QDialog(parent), input_(std::move(input)), models_(models) {
  setObjectName(QStringLiteral("206"));
  setWindowTitle(QStringLiteral("Import or export a package file"));
  setFont(QFont(QStringLiteral("MS Sans Serif"), 10));
  auto at = [this](int width, int height) { return DialogUnitsRect(font(), 0, 0, width, height).size(); };
  resize(at(540, 367));

  // Laid out rather than placed, so that on a small or scaled screen the
  // description wraps and the path and the list narrow, and the buttons at the
  // top right stay in sight without a sideways scroll.
  exportRadio_ = Named(new QRadioButton(QStringLiteral("Create package for export"), this), kExportRadio);
  importRadio_ = Named(new QRadioButton(QStringLiteral("Import files from package"), this), kImportRadio);
  description_ = Named(new QLabel(this), kDescriptionLabel);
  description_->setWordWrap(true);
  description_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  description_->setFont(QFont(QStringLiteral("MS Sans Serif"), 10));
  description_->setMinimumWidth(at(150, 0).width());
  description_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  BackgroundSet(description_, QColor(224, 255, 224));
  auto* include = new QGroupBox(QStringLiteral("Include in output"), this);
  experimentInformation_ =
      Named(new QCheckBox(QStringLiteral("Experiment information"), include), kExperimentInfoCheck);
  sessionFiles_ = Named(new QCheckBox(QStringLiteral("Session files"), include), kSessionFilesCheck);
  ok_ = Named(new QPushButton(this), 1);
  ok_->setDefault(true);
  cancel_ = Named(new QPushButton(this), 2);
  for (QPushButton* button : {ok_, cancel_}) button->setFixedSize(at(65, 22));
  path_ = Named(new QLineEdit(this), kPathEdit);
  path_->installEventFilter(this);
  pathCaption_ = Named(new QLabel(this), kPathCaption);
  pathCaption_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  listCaption_ = Named(new QLabel(this), kListCaption);
  listCaption_->setWordWrap(true);
  listCaption_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  listCaption_->setFixedWidth(at(32, 0).width());
  browse_ = Named(new QPushButton(QStringLiteral("Browse..."), this), kBrowseButton);
  list_ = Named(new QListWidget(this), kFileList);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  list_->setMinimumHeight(at(0, 40).height());
  BackgroundSet(list_, QColor(224, 224, 224));
  progress_ = new QProgressBar(this);
  progress_->hide();

  auto* modes = new QVBoxLayout;
  modes->addWidget(exportRadio_);
  modes->addWidget(importRadio_);
  modes->addStretch();
  auto* ends = new QVBoxLayout;
  ends->addWidget(ok_);
  ends->addWidget(cancel_);
  ends->addStretch();
  auto* top = new QHBoxLayout;
  top->addLayout(modes);
  top->addWidget(description_, 1);
  top->addLayout(ends);
  auto* pathRow = new QHBoxLayout;
  pathRow->addWidget(pathCaption_);
  pathRow->addWidget(path_, 1);
  pathRow->addWidget(browse_);
  auto* listRow = new QHBoxLayout;
  listRow->addWidget(listCaption_);
  listRow->addWidget(list_, 1);
  auto* includeLayout = new QVBoxLayout(include);
  includeLayout->addWidget(experimentInformation_);
  includeLayout->addWidget(sessionFiles_);
  auto* includeRow = new QHBoxLayout;
  includeRow->addWidget(include);
  includeRow->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(pathRow);
  layout->addLayout(listRow, 1);
  layout->addWidget(progress_);
  layout->addLayout(includeRow);

  connect(exportRadio_, &QRadioButton::clicked, this, &CPackageDlg::OnCreatePackage);
  connect(importRadio_, &QRadioButton::clicked, this, &CPackageDlg::OnImportPackage);
  connect(browse_, &QPushButton::clicked, this, &CPackageDlg::OnBrowse);
  // The list shows what the package will hold, so it follows the boxes.
  for (QCheckBox* box : {experimentInformation_, sessionFiles_})
    connect(box, &QCheckBox::toggled, this, [this] {
      if (!importMode()) ExportListShow();
    });
  connect(ok_, &QPushButton::clicked, this, &CPackageDlg::accept);
  connect(cancel_, &QPushButton::clicked, this, &CPackageDlg::reject);

  places_ = PackagePlacesOf(thePreferences, CurrentDataDir);
  const std::string& control = input_.controlFilePath;
  // A dc/dt session and a fit of the same run keep their control files side
  // by side under one name: their packages get names of their own, so that
  // one does not stand where the other is proposed.
  const char* suffix = input_.dcdt ? "_dcdt_Package.zip" : "_Package.zip";
  packagePath_ = control.size() >= 5 ? PackageControlBase(control) + suffix
                                     : places_.userDataDir + "/NoControlFile" + suffix;
  if (exportRefusal.empty()) {
    OnCreatePackage();
    return;
  }
  // Nothing to send, but a package can still be brought in.
  exportRadio_->setEnabled(false);
  exportRadio_->setToolTip(QString::fromStdString(exportRefusal));
  OnImportPackage();
}

CPackageDlg::~CPackageDlg() { PackageTemporariesRemove(exportList_); }

PackageImportLimits CPackageDlg::ImportLimits() {
  const AppProfile& profile = AppProfile::Instance();
  PackageImportLimits limits;
  const int entry = profile.ProfileIntGet("Packages", "EntryLimitMiB", static_cast<int>(limits.entryBytes >> 20));
  const int package =
      profile.ProfileIntGet("Packages", "PackageLimitMiB", static_cast<int>(limits.packageBytes >> 20));
  if (entry > 0) limits.entryBytes = static_cast<uint64_t>(entry) << 20;
  if (package > 0) limits.packageBytes = static_cast<uint64_t>(package) << 20;
  return limits;
}

bool CPackageDlg::importMode() const { return importRadio_->isChecked(); }

PackageOptions CPackageDlg::Options() const {
  PackageOptions options;
  options.experimentInformation = experimentInformation_->isChecked();
  options.sessionFiles = sessionFiles_->isChecked();
  options.database = &theExperimentDatabase;
  return options;
}

void CPackageDlg::ModeTextsSet(bool import) {
  const bool dcdt = input_.dcdt;
  description_->setText(QString::fromLatin1(import ? (dcdt ? kImportDcdt : kImportFit) : (dcdt ? kExportDcdt : kExportFit)));
  pathCaption_->setText(import ? QStringLiteral("Importing package file") : QStringLiteral("Output to file"));
  listCaption_->setText(import ? QStringLiteral("What the package contains") : QStringLiteral("What the output will contain"));
  MultiLineTextSet(ok_,
                   import ? QStringLiteral("Import files from this package and exit")
                          : QStringLiteral("Write package file and exit"),
                   font());
  MultiLineTextSet(cancel_,
                   import ? QStringLiteral("Exit without importing anything")
                          : QStringLiteral("Exit without writing anything"),
                   font());
}

void CPackageDlg::OnCreatePackage() {
  exportRadio_->setChecked(true);
  experimentInformation_->show();
  list_->clear();
  path_->setReadOnly(true);
  path_->setText(QString::fromStdString(packagePath_));
  BackgroundSet(path_, QColor(255, 255, 192));
  ModeTextsSet(false);
  browse_->hide();
  ExportListShow();
}

void CPackageDlg::ExportListShow() {
  list_->clear();
  listResult_ = PackageListBuild(input_, places_, Options(), exportList_);
  if (listResult_ < 0) return;
  for (const FileListEntry& entry : exportList_) list_->addItem(QString::fromStdString(entry.ListText()));
}

void CPackageDlg::OnImportPackage() {
  importRadio_->setChecked(true);
  experimentInformation_->hide();
  list_->clear();
  path_->setReadOnly(false);
  path_->clear();
  path_->setPalette(QPalette());
  path_->setAutoFillBackground(false);
  ModeTextsSet(true);
  browse_->show();
}

void CPackageDlg::OnBrowse() {
  FileDialogRequest request;
  request.kind = FileDialogKind::Open;
  request.caption = "Locate the package you want to import";
  request.directory = places_.userDataDir;
  request.fileName = "*.zip";
  request.filter = "Brunvel packages (*.zip);;All files (*)";
  request.defaultExtension = "zip";
  const std::optional<std::string> chosen = PromptService::FileDialog(request);
  if (!chosen) return;
  packagePath_ = *chosen;
  path_->setText(QString::fromStdString(packagePath_));
  PackageList();
}

void CPackageDlg::PackageList() {
  list_->clear();
  PackageImportResults listing;
  PackageImport(packagePath_, true, places_, ImportLimits(), nullptr, listing);
  for (const std::string& line : listing.listLines) list_->addItem(QString::fromStdString(line));
}

// Enter in the path field lists the package named there and keeps the dialog
// open; so does leaving the field with Tab after typing a new path, as a user
// who typed the path expects to see what the package holds. A click elsewhere
// (Browse, Cancel) does not list a path that may be half typed.
bool CPackageDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == path_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      TypedPackageList();
      return true;
    }
  }
  if (watched == path_ && event->type() == QEvent::FocusOut) {
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    const bool tabbedAway = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
    if (tabbedAway && importMode() && path_->text().left(260).toStdString() != packagePath_) TypedPackageList();
  }
  return QDialog::eventFilter(watched, event);
}

void CPackageDlg::TypedPackageList() {
  packagePath_ = path_->text().left(260).toStdString();
  path_->setText(QString::fromStdString(packagePath_));
  PackageList();
}

CPackageDlg::ImportOutcome CPackageDlg::ImportWork(const ImportInput& input, ProgressReporter<ImportProgress>& reporter,
                                                   std::stop_token stop) {
  // Stopped by Cancel, or by the dialog going away while the files are staged.
  std::stop_source either;
  const std::stop_callback byJob(stop, [&either] { either.request_stop(); });
  const std::stop_callback byUser(input.userStop->get_token(), [&either] { either.request_stop(); });
  PackageImportWork work;
  work.progress = [&reporter](int64_t done, int64_t total) { reporter.report({done, total}); };
  work.stop = either.get_token();
  ImportOutcome outcome;
  outcome.code = PackageImportFiles(input.packagePath, input.places, input.limits, input.mergeModel, outcome.results,
                                    work);
  return outcome;
}

void CPackageDlg::ImportControlsEnable(bool enable) {
  for (QWidget* control : std::initializer_list<QWidget*>{ok_, browse_, path_, importRadio_, exportRadio_})
    control->setEnabled(enable && (control != exportRadio_ || exportRadioEnabled_));
}

void CPackageDlg::ImportStart() {
  imported_ = false;
  leaveWhenEnded_ = false;
  importStop_ = std::make_shared<std::stop_source>();
  ImportInput input{path_->text().left(260).toStdString(), places_, ImportLimits(), models_ != nullptr, importStop_};
  importJob_.onProgress([this](const ImportProgress& step) {
    progress_->setRange(0, static_cast<int>(std::max<int64_t>(step.second, 1)));
    progress_->setValue(static_cast<int>(step.first));
  });
  importJob_.onDone([this](ImportOutcome outcome) { ImportEnded(std::move(outcome)); });
  importJob_.onFailed([this](const std::string& why) {
    ImportEnded({kPackageImportNotCreated, {}});
    CoreMessageShow(PromptIcon::Error, "The package could not be imported: " + why);
  });
  exportRadioEnabled_ = exportRadio_->isEnabled();
  ImportControlsEnable(false);
  progress_->setRange(0, 0);  // busy until the entries are counted
  progress_->show();
  setCursor(Qt::BusyCursor);
  importJob_.start(std::move(input));
}

void CPackageDlg::ImportEnded(ImportOutcome outcome) {
  progress_->hide();
  unsetCursor();
  ImportControlsEnable(true);
  importResults_ = std::move(outcome.results);
  int result = outcome.code;
  // The recent list and the model merge belong to this thread.
  if (result == kPackageImportDone) result = PackageImportFinish(places_, models_, importResults_);
  // Only a finished import counts: the opener loads the imported control file.
  imported_ = result == kPackageImportDone;
  if (imported_) {
    QDialog::accept();
  } else if (std::exchange(leaveWhenEnded_, false)) {
    QDialog::reject();
  }
}

void CPackageDlg::reject() {
  // "Exit without importing anything" during an import stops it and leaves
  // once it has ended: nothing was placed, unless the placing had begun, and
  // then the import is finished as any other.
  if (importJob_.running()) {
    leaveWhenEnded_ = true;
    if (importStop_ != nullptr) importStop_->request_stop();
    return;
  }
  QDialog::reject();
}

void CPackageDlg::accept() {
  if (importMode()) {
    if (importJob_.running()) return;
    if (path_->text().isEmpty()) {
      CoreMessageShow(PromptIcon::Error, kPackageNoPackageText);
      return;
    }
    ImportStart();
    return;
  }
  if (listResult_ < 0) {
    // The list was not made (its reason was shown then): there is nothing to write.
    CoreMessageShow(PromptIcon::Error, "The package's list of files could not be made, so no package was written.");
    return;
  }
  // The path is proposed, not chosen: what stands there may be another
  // package or a file of the user's, so it is replaced only when they say so.
  std::error_code error;
  if (std::filesystem::exists(std::filesystem::symlink_status(packagePath_, error)) &&
      !CoreYesNo("The file\n\n" + packagePath_ + "\n\nalready exists. Do you want to overwrite it?"))
    return;
  if (PackageWrite(exportList_, packagePath_, Options()) == 0) QDialog::accept();
}

}  // namespace brunvel
