// The General preference page: users and their files, owner and keys,
// directories, image format and the machine panels.
#include "ui/preferences/preference_general.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QStyle>
#include <QSysInfo>
#include <QTextEdit>
#include <QVBoxLayout>

#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>

#include <fmt/printf.h>

#include "config/developer_mode.h"
#include "config/preference_table.h"
#include "ui/preferences/page_controls.h"
#include "ui/preferences/preference_path_change_dlg.h"
#include "ui/preferences/preferences_new_user.h"
#include "ui/preferences/system_panels.h"
#include "config/preferences_file.h"
#include "ui/files/folder_browse.h"
#include "ui/framework/flow_layout.h"
#include "platform/app_profile.h"
#include "ui/controls/keyboard_list.h"
#include "ui/controls/message_box_dlg.h"
#include "util/file_name_checks.h"

using namespace brunvel;
using namespace brunvel::pages;

namespace {

using P = PreferenceValues;
// Runs the page on which a preference user is chosen, added or renamed and that user's file,
// owner, keys and directories are edited. The binding ties controls to fields of form_'s copy:
// Load fills the copy, OnInitDialog shows it, OnKillActive checks the page and takes it back, and
// Store writes it out. Adding and renaming change just that copy, while a switch changes
// thePreferences directly and ends the sheet. The two userName flags record that the name in the
// user list was typed over, which OnKillActive must settle before it takes the controls. The
// machine panels are refilled by each OnInitDialog.
constexpr int kMaxUsers = CPreferenceGeneral::kMaxUsers;

// The index is clamped to the array, not to the number of users, so a stored index of -1 gives
// slot 0 and an index past the end gives the last slot.
PreferenceUser& CurrentUser(P& p) { return p.preferenceUsers[std::clamp(p.preferenceUserIndex, 0, kMaxUsers - 1)]; }
std::string& CurrentUserPath(P& p) { return CurrentUser(p).path; }
bool& CurrentUserSameDir(P& p) { return CurrentUser(p).sameDir; }

// The controls and the preference each edits. The users are edited through
// the user list and its dialogs; the path and the switch on the page are the
// current user's, so they follow the users in the list.
const SettingsBinding<P>& GeneralBinding() {
  // Built on the first call and shared by each instance of the page. It must therefore hold no
  // pointer to a page or a settings object; its accessors are handed the settings to work on.
  static const SettingsBinding<P> binding = [] {
    using Page = CPreferenceGeneral;
    SettingsBinding<P> b;
    // The user count, index and slots have no control of their own here, but the page reads and
    // changes them through form_.settings(), so the form has to carry them as well.
    b.Held(&P::preferenceUserCount, "");
    b.Held(&P::preferenceUserIndex, "");
    for (int k = 0; k < kMaxUsers; ++k) {
      // The slot number is captured by value because the accessor is called long after the loop
      // has ended.
      b.Held([k](P& p) -> std::string& { return p.preferenceUsers[k].name; }, "");
      b.Held([k](P& p) -> std::string& { return p.preferenceUsers[k].path; }, "");
      b.Held([k](P& p) -> bool& { return p.preferenceUsers[k].sameDir; }, "");
    }
    // These two accessors look up the user through preferenceUserIndex each time they are called.
    // Whoever changes the index therefore also changes which slot the path edit and the switch
    // stand for.
    b.Text(Page::kPreferencePathEdit, CurrentUserPath, "");
    b.Check(Page::kSameDirectoryCheck, CurrentUserSameDir, "");
    b.Text(Page::kOwnerEdit, &P::owner, "owner");
    // The key is a number: a word typed there would be taken as 0 unseen.
    b.Integer(Page::kKeyEdit, &P::key, "key")
        .Blank(0)
        .Strict()
        .Range(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(),
               "The developer key must be a whole number; leave it empty (or 0) if you are not a developer of "
               "Brunvel.")
        .AsError();
    b.Integer(Page::kDatabaseKeyEdit, &P::databaseKey, "databaseKey").Blank(0).Format("%08d");
    b.Text(Page::kDataDirectoryEdit, &P::defPathData, "");
    b.Text(Page::kModelDirectoryEdit, &P::defPathModel, "");
    // The radio order on the page: PNG, JPEG, bmp.
    b.Choice({Page::kPngRadio, Page::kJpegRadio, Page::kBmpRadio}, &P::imageFormat, "imageFormat")
        .Codes({2, 1, 0})
        .Otherwise(0)
        .NoneAs(2);
    return b;
  }();
  return binding;
}

// A name cleaned to a file-name component: the characters a file name may not
// hold removed, '*' as '_', control and non-ASCII characters removed.
std::string FileNameComponent(const std::string& name) {
  // A name that passes the check is returned untouched; the filter below runs just for names it
  // rejects.
  if (FileNameValid(name.c_str())) return name;
  std::string cleaned;
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    // '*' is not in the list because the next line turns it into '_': "Lab*A/B" becomes "Lab_AB".
    // The test works on bytes, so a UTF-8 letter outside ASCII loses each of its bytes. The result
    // can be empty.
    if (u < 32 || u > 126 || std::string("<>:\"/\\|?").find(c) != std::string::npos) continue;
    cleaned += c == '*' ? '_' : c;
  }
  return cleaned;
}

// "/home/ana/P.txt" gives "/home/ana". A file directly under the root gives an empty string, and
// UserDialog gets the right path back by joining folder and name with "/".
std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// The counterpart of FolderOf: "/home/ana/P.txt" gives "P.txt", a path without a slash is returned
// whole, and one that ends in a slash gives an empty string.
std::string LastComponentOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

QTextEdit* NewPanel(QWidget* parent, int id) {
  auto* panel = Named(new QTextEdit(parent), id);
  panel->setReadOnly(true);
  return panel;
}

}  // namespace

// form_ is constructed before Build has made a single control, so the edits and buttons do not
// exist yet while the form is being set up.
CPreferenceGeneral::CPreferenceGeneral(AppProfile& profile, QWidget* parent)
    : CPreferencePage("General", parent), profile_(profile), form_(*this, GeneralBinding(), PreferencesTable) {
  Build();
}

// The widgets are children of the page and are deleted with it; the member pointers are plain
// references to them. The identifiers given here are the ones the binding uses, so a control and
// its binding entry must change together.
void CPreferenceGeneral::Build() {
  // The machine panels stand right of the settings where the screen has room
  // for both, else below them: nothing scrolls sideways on a small screen.
  auto* layout = new FlowLayout(this);
  auto* left = new QGridLayout;
  auto* right = new QVBoxLayout;
  ColumnAdd(this, layout, left);
  ColumnAdd(this, layout, right, 1);

  users_ = Named(new QComboBox(this), kUsersCombo);
  users_->setEditable(true);
  // Without NoInsert, pressing Enter on a typed name would add a list entry that has no user slot
  // behind it. The position in the list must equal the slot number.
  users_->setInsertPolicy(QComboBox::NoInsert);
  path_ = NewEdit(this, kPreferencePathEdit);
  QPushButton* pathBrowse = NewButton(this, kPreferencePathBrowseButton, "...");
  sameDir_ =
      NewCheck(this, kSameDirectoryCheck, "Use Preferences.txt in Brunvel's configuration folder, not the path above");
  QLineEdit* owner = NewEdit(this, kOwnerEdit);
  QLineEdit* key = NewEdit(this, kKeyEdit);
  QLineEdit* databaseKey = NewEdit(this, kDatabaseKeyEdit);
  dataDirectory_ = NewEdit(this, kDataDirectoryEdit);
  modelDirectory_ = NewEdit(this, kModelDirectoryEdit);
  QPushButton* dataBrowse = NewButton(this, kDataDirectoryBrowseButton, "Browse...");
  QPushButton* modelBrowse = NewButton(this, kModelDirectoryBrowseButton, "Browse...");
  QGroupBox* formats = NewGroup(this, "Format for saved screen images");
  auto* formatLayout = new QHBoxLayout(formats);
  auto* imageFormats = new QButtonGroup(this);
  for (auto [id, text] : {std::pair{kPngRadio, "PNG"}, std::pair{kJpegRadio, "JPEG"}, std::pair{kBmpRadio, "bmp"}}) {
    QRadioButton* radio = NewRadio(formats, id, text);
    imageFormats->addButton(radio);
    formatLayout->addWidget(radio);
  }
  crash_ = NewButton(this, kCrashButton, "Crash");
  crashText_ = NewLabel(this, "Clicking this will cause Brunvel to crash immediately", kCrashLabel);

  int row = 0;
  // Each call uses two grid rows, the label above and the field below, and leaves row at the next
  // free one. The first call puts its label in row 0 and its field in row 1, and row ends at 2. A
  // field without an extra button spans both columns.
  auto labelled = [&](const char* text, QWidget* field, QWidget* extra = nullptr) {
    QLabel* label = NewLabel(this, text);
    label->setWordWrap(true);
    left->addWidget(label, row++, 0, 1, 2);
    left->addWidget(field, row, 0, 1, extra == nullptr ? 2 : 1);
    if (extra != nullptr) left->addWidget(extra, row, 1);
    ++row;
  };
  labelled("User: Choice of Preferences to be used", users_);
  labelled("Path to this preference file", path_, pathBrowse);
  left->addWidget(sameDir_, row++, 0, 1, 2);
  labelled("Owner: last name of the person responsible for this copy of Brunvel", owner);
  labelled("Key: should be blank, except for developers", key);
  labelled("Database key: enter a random 8-digit number", databaseKey);
  labelled("User data directory", dataDirectory_, dataBrowse);
  labelled("Model file directory", modelDirectory_, modelBrowse);
  left->addWidget(formats, row++, 0, 1, 2);
  left->addWidget(crash_, row, 0);
  crashText_->setWordWrap(true);
  left->addWidget(crashText_, row++, 1);
  // By now row is one past the last used row. Giving that empty row the stretch lets it take the
  // spare height, so the settings stay together at the top.
  left->setRowStretch(row, 1);
  left->setColumnStretch(0, 1);
  for (QWidget* field : {static_cast<QWidget*>(users_), static_cast<QWidget*>(path_)}) field->setMinimumWidth(300);
  // The text of a check box does not wrap, so the column has to be at least as wide as the whole
  // sentence.
  sameDir_->setMinimumWidth(sameDir_->sizeHint().width());

  cpuPanel_ = NewPanel(this, kCpuPanel);
  coreList_ = Named(new QListWidget(this), kCoreList);
  crashPanel_ = NewPanel(this, kCrashPanel);
  compilersPanel_ = NewPanel(this, kCompilersPanel);
  monitorsPanel_ = NewPanel(this, kMonitorsPanel);
  monitorList_ = Named(new CListCtrlKeyboard(this), kMonitorList);
  auto* cpuRow = new QHBoxLayout;
  cpuRow->addWidget(cpuPanel_, 1);
  auto* coreColumn = new QVBoxLayout;
  QLabel* coreLabel = NewLabel(this, "Logical processors sharing a core");
  coreLabel->setWordWrap(true);
  coreLabel->setMaximumWidth(130);
  coreColumn->addWidget(coreLabel);
  coreColumn->addWidget(coreList_, 1);
  coreList_->setMaximumWidth(130);
  cpuRow->addLayout(coreColumn);
  right->addLayout(cpuRow, 3);
  right->addWidget(crashPanel_, 1);
  right->addWidget(compilersPanel_, 1);
  right->addWidget(monitorsPanel_, 1);
  right->addWidget(monitorList_, 2);
  cpuPanel_->setMinimumSize(500, 170);
  for (QTextEdit* panel : {crashPanel_, compilersPanel_, monitorsPanel_}) panel->setMinimumHeight(80);
  monitorList_->setMinimumHeight(90);

  // The chosen file goes into the edit and nowhere else; OnKillActive later notices that the text
  // differs from the stored path and checks it. A cancelled dialog leaves the edit alone.
  connect(pathBrowse, &QPushButton::clicked, this, [this] {
    FileDialogRequest request;
    request.kind = FileDialogKind::Open;
    request.caption = "Path to this preference file";
    request.directory = FolderOf(TextOf(path_));
    if (std::optional<std::string> chosen = PromptService::FileDialog(request)) TextSet(path_, *chosen);
  });
  // folder goes in as the starting directory and comes back as the choice; an empty result leaves
  // the edit as it was.
  connect(modelBrowse, &QPushButton::clicked, this, [this] {
    std::string folder = TextOf(modelDirectory_);
    FolderBrowse("Model file directory", folder);
    if (!folder.empty()) TextSet(modelDirectory_, folder);
  });
  connect(dataBrowse, &QPushButton::clicked, this, [this] {
    std::string folder = TextOf(dataDirectory_);
    FolderBrowse("User directory", folder);
    if (!folder.empty()) TextSet(dataDirectory_, folder);
  });
  // abort ends the process at once with SIGABRT: no destructors run and unsaved preferences are
  // lost. OnInitDialog shows the button in developer mode only.
  connect(crash_, &QPushButton::clicked, this, [] { std::abort(); });
  // activated is emitted for a choice by the user, not when code sets the index, so the
  // setCurrentIndex calls elsewhere cannot start a switch. Picking the current user again does
  // nothing.
  connect(users_, &QComboBox::activated, this, [this](int selected) {
    if (selected != form_.settings().preferenceUserIndex) UserSwitch(selected);
  });
  // Code that changes the list blocks its signals first, so that just typing or picking by the
  // user sets the flags.
  connect(users_, &QComboBox::editTextChanged, this, [this] {
    if (!users_->signalsBlocked()) userNameEditing_ = userNameChanged_ = true;
  });
  // Leaving the edit ends the editing but not the change: userNameChanged_ stays set until the
  // name has been dealt with, so OnKillActive still asks about it.
  connect(users_->lineEdit(), &QLineEdit::editingFinished, this, [this] { userNameEditing_ = false; });
  connect(sameDir_, &QCheckBox::clicked, this, [this](bool checked) { path_->setEnabled(!checked); });
}

void CPreferenceGeneral::Load(const PreferenceSet& set) {
  form_.Load(set);
  // A move chosen in an earlier edit must not carry over, since this path names a file that is to
  // be removed.
  movedFromPath.clear();
}

// The form has to store first, because the actual directories are copied from the default ones it
// has just written. Setting both makes a newly entered directory the one in use as well.
void CPreferenceGeneral::Store(PreferenceSet& set) const {
  form_.Store(set);
  set.actualPathData = set.defPathData;
  set.actPathModel = set.defPathModel;
}

void CPreferenceGeneral::OnInitDialog() {
  form_.Fill();
  const PreferenceValues& copy = form_.settings();
  // Clearing and refilling the list changes the edit text, which would otherwise count as a name
  // typed by the user.
  users_->blockSignals(true);
  users_->clear();
  // The count is clamped so that a bad stored value cannot run past the array; a negative count
  // lists nobody.
  for (int k = 0; k < std::clamp(copy.preferenceUserCount, 0, kMaxUsers); ++k)
    users_->addItem(QString::fromStdString(copy.preferenceUsers[k].name));
  users_->setCurrentIndex(copy.preferenceUserIndex);
  users_->blockSignals(false);

  PreferenceSet& global = thePreferences;
  // Developer mode is worked out from the key in the global set, not from the one in the form's
  // copy. A key just typed here has no effect on the buttons until it has reached that set and the
  // page is initialised again. The Non-ideality page reads the same flag.
  global.developerMode = DeveloperModeOn(global.key, profile_);
  crash_->setVisible(global.developerMode);
  crashText_->setVisible(global.developerMode);

  PanelsFill();
  userNameEditing_ = userNameChanged_ = false;
}

// Reads the machine afresh and takes colours, dpi and scale from thePreferences, so edits still
// held in the form do not show in the panels.
void CPreferenceGeneral::PanelsFill() {
  const PreferenceSet& set = thePreferences;
  const int32_t background = set.panelColours[2];
  CpuIdInfo cpu;
  CpuIdentify(&cpu);
  const CpuTopology topology = CpuTopologyRead("/sys/devices/system/cpu");
  PanelWrite(*cpuPanel_, "CPU information",
             CpuPanelText(QSysInfo::machineHostName().toStdString(), CpuBrandText(), topology, cpu), background);
  coreList_->clear();
  for (const std::string& line : topology.coreLines) coreList_->addItem(QString::fromStdString(line));

  std::string pattern;
  std::ifstream patternFile("/proc/sys/kernel/core_pattern");
  // If the file cannot be opened, getline fails and pattern stays empty, which is what the panel
  // text is then made from.
  std::getline(patternFile, pattern);
  rlimit limit{};
  long long coreLimit = 0;
  // The soft limit is passed on in bytes, with -1 for unlimited. A failed call leaves 0, the same
  // value as a limit that allows no core file.
  if (getrlimit(RLIMIT_CORE, &limit) == 0)
    coreLimit = limit.rlim_cur == RLIM_INFINITY ? -1 : static_cast<long long>(limit.rlim_cur);
  PanelWrite(*crashPanel_, "Crash reporting", CrashPanelText(pattern, coreLimit), background);
  PanelWrite(*compilersPanel_, "Compilers", CompilersPanelText(set), background);
  const std::vector<MonitorFacts> monitors = MonitorsRead();
  PanelWrite(*monitorsPanel_, "Monitors", MonitorsPanelText(monitors, set), background);

  const QStringList headings = {"Mon",   "Name", "Size, pixels", "Coords, pixels", "x dpi", "y dpi",
                                "Scale", "Mfr",  "Width, cm",    "Height, cm",     ""};
  monitorList_->clear();
  // The column count has to be set before the labels, because labels for columns that do not exist
  // are dropped. The eleventh column has an empty heading and gets no cells.
  monitorList_->setColumnCount(static_cast<int>(headings.size()));
  monitorList_->setHorizontalHeaderLabels(headings);
  monitorList_->verticalHeader()->hide();
  monitorList_->setShowGrid(true);
  monitorList_->setRowCount(static_cast<int>(monitors.size()));
  QPalette palette = monitorList_->palette();
  palette.setColor(QPalette::Base, QColorOf(static_cast<COLORREF>(background)));
  // The background comes from the preferences, so the text colour is fixed too; a light desktop
  // text colour could otherwise vanish against it.
  palette.setColor(QPalette::Text, Qt::black);
  monitorList_->setPalette(palette);
  for (int r = 0; r < static_cast<int>(monitors.size()); ++r) {
    const MonitorFacts& m = monitors[static_cast<size_t>(r)];
    const QRect& g = m.geometry;
    // An empty manufacturer marks a monitor without EDID data. Its last three cells then read
    // "---", "EDID not" and "available", one message spread over the two size columns.
    const bool edid = !m.manufacturer.empty();
    // The far corner is left plus width because QRect::right() is one less: a 1920 x 1080 monitor
    // at (1920, 0) reads "(1920, 0) - (3840, 1080)". The dpi values in the set are shown for the
    // primary monitor alone and left blank for the others.
    const std::string cells[] = {
        std::to_string(r) + (m.primary ? "Pri" : ""),
        m.name,
        fmt::sprintf("%d x %d", g.width(), g.height()),
        fmt::sprintf("(%d, %d) - (%d, %d)", g.left(), g.top(), g.left() + g.width(), g.top() + g.height()),
        m.primary ? std::to_string(set.dpiX) : std::string(),
        m.primary ? std::to_string(set.dpiY) : std::string(),
        fmt::sprintf("%.2g", m.primary ? static_cast<double>(set.displayScale) : m.scale),
        edid ? m.manufacturer : "---",
        edid ? fmt::sprintf("%.1f", m.widthCm) : "EDID not",
        edid ? fmt::sprintf("%.1f", m.heightCm) : "available"};
    for (int c = 0; c < 10; ++c) {
      auto* item = new QTableWidgetItem(QString::fromStdString(cells[c]));
      // Columns from 4 on hold numbers and are aligned right, except column 7, the manufacturer.
      if (c >= 4 && c != 7) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      monitorList_->setItem(r, c, item);
    }
  }
  monitorList_->ColumnsAutoSize();
  for (int c = 0; c < 10; ++c) {
    const int width = monitorList_->columnWidth(c);
    // Narrow columns get 15 percent more room, in whole pixels: 80 becomes 92, while 100 and above
    // stay. This has to follow the automatic sizing, which would undo it.
    if (width < 100) monitorList_->setColumnWidth(c, width * 115 / 100);
  }
  monitorList_->setColumnWidth(10, 1);
}

// Returns false when something on the page was refused or cancelled. The path is checked first,
// then a typed name, and the controls are taken last, because the name step can change the current
// user and the path edit.
bool CPreferenceGeneral::OnKillActive() {
  PreferenceValues& copy = form_.settings();
  const std::string path = TextOf(path_);
  std::error_code error;
  // Only a path the user typed names a file to check: the current user's own
  // file is written from the whole set the program holds, whatever became of
  // it on disk (emptied, overwritten) since it was read.
  const bool typed = path != CurrentUserPath(copy);
  // The error_code form of exists does not throw; a path that cannot be examined counts as missing
  // and leads to the path dialog.
  if (typed && std::filesystem::exists(path, error)) {
    std::ifstream file;
    int32_t version = 0;
    int32_t items = 0;
    // Just the verdict on the header matters; the version and item count are not used, and no
    // preferences are loaded from the file here.
    if (!FileHeaderCheck(path, file, version, items)) {
      Warning(fmt::sprintf("%s\nis not a valid preferences file.", path));
      return false;
    }
  } else if (typed) {
    PreferencePathChangeDlg change(CurrentUserPath(copy), path, this);
    if (change.DoModal() != 1) return false;
    // The old path is remembered only if the user chose to move the file. Otherwise the member is
    // emptied, so the old file stays where it is.
    movedFromPath = change.moveChosen ? change.oldPath : std::string();
  }
  if (userNameChanged_ || userNameEditing_) {
    switch (TypedNameHandle()) {
      // UserSwitch has already run this method again and asked the sheet to end, so the steps
      // below must not be repeated.
      case NameOutcome::Switched: return true;
      case NameOutcome::Stay: return false;
      case NameOutcome::Added:
      case NameOutcome::Unchanged: break;
    }
  }
  // The path and the switch on the page belong to the user the list shows.
  copy.preferenceUserIndex = users_->currentIndex();
  // Take must follow the index assignment, since the accessors for the path and the switch choose
  // the slot by it. In the other order both would land in the previous user's slot.
  if (!form_.Take()) return false;
  // Trailing separators go; a root folder keeps its one.
  std::string& dataDirectory = copy.defPathData;
  // "/data/runs//" becomes "/data/runs". The size test also keeps back() from being called on an
  // empty string.
  while (dataDirectory.size() > 1 && (dataDirectory.back() == '\\' || dataDirectory.back() == '/'))
    dataDirectory.pop_back();
  return true;
}

// Looks for the typed name among the users and, if it is new, asks whether it means another user
// or a new name for this one. Added is returned for a rename too, as both cases simply let
// OnKillActive go on.
CPreferenceGeneral::NameOutcome CPreferenceGeneral::TypedNameHandle() {
  const PreferenceValues& copy = form_.settings();
  const std::string typed = users_->currentText().toStdString();
  const int current = std::clamp(copy.preferenceUserIndex, 0, kMaxUsers - 1);
  const int count = std::clamp(copy.preferenceUserCount, 0, kMaxUsers);
  for (int k = 0; k < count; ++k) {
    // The match is exact, including case, and the first of two equal names wins. Retyping the
    // current user's own name ends as Unchanged, without a question.
    if (copy.preferenceUsers[k].name != typed) continue;
    userNameEditing_ = userNameChanged_ = false;
    users_->blockSignals(true);
    users_->setCurrentIndex(k);
    users_->blockSignals(false);
    if (k == current) return NameOutcome::Unchanged;
    UserSwitch(k);
    return NameOutcome::Switched;
  }
  // Puts the stored name back and clears the flags, so that a cancelled name is not asked about
  // again the next time the page is left.
  auto reselect = [this, &copy, current] {
    users_->blockSignals(true);
    users_->setCurrentIndex(current);
    users_->setEditText(QString::fromStdString(copy.preferenceUsers[current].name));
    users_->blockSignals(false);
    userNameEditing_ = userNameChanged_ = false;
  };
  CMessageBoxDlg box(this);
  box.caption = "Enter a new user?";
  box.texts[1] = QString::fromStdString("Do you want to enter a new user, or just change this user's name from \"" +
                                        copy.preferenceUsers[current].name + "\" to\n\"" + typed + "\"?");
  box.buttonCaptions = {"New user", "Edit name", "Cancel", ""};
  box.leftIcon = style()->standardIcon(QStyle::SP_MessageBoxQuestion);
  // The answer is the position of the button in the captions: 0 is a new user and 1 a rename.
  // Other results fall through to the end and count as a cancel.
  const int answer = box.DoModal();
  userNameEditing_ = userNameChanged_ = false;
  if (answer == 0) {
    // A new user goes into slot count, the first free one. With the list full, that index would
    // lie past the end of the array.
    if (count >= kMaxUsers) {
      Message(PromptIcon::Warning,
              fmt::sprintf("You already have the maximum of %d users, so you cannot add another user.", kMaxUsers));
      reselect();
      return NameOutcome::Stay;
    }
    if (!UserDialog(true, count, typed)) {
      reselect();
      return NameOutcome::Stay;
    }
    return NameOutcome::Added;
  }
  if (answer == 1) {
    if (!UserDialog(false, current, typed)) {
      reselect();
      return NameOutcome::Stay;
    }
    return NameOutcome::Added;
  }
  reselect();
  return NameOutcome::Stay;
}

// The copy is changed after the dialog has been accepted, so a cancel leaves the users as they
// were. For a new user, slot must equal the current count, because addItem appends at that
// position.
bool CPreferenceGeneral::UserDialog(bool newUser, int slot, const std::string& typedName) {
  PreferenceValues& copy = form_.settings();
  Preferences_NewUser dialog(this);
  dialog.newUser = newUser;
  dialog.userName = typedName.substr(0, kUserNameLength);
  if (newUser) {
    // The file name is a suggestion built from the user name: "Ana" gives "Preferences_Ana.txt",
    // in the folder of the first user's file. A rename offers the user's present file and folder
    // instead.
    dialog.fileName = ("Preferences_" + FileNameComponent(dialog.userName) + ".txt").substr(0, kUserNameLength);
    dialog.directory = FolderOf(copy.preferenceUsers[0].path);
  } else {
    dialog.fileName = LastComponentOf(copy.preferenceUsers[slot].path);
    dialog.directory = FolderOf(copy.preferenceUsers[slot].path);
  }
  if (dialog.DoModal() != 1) return false;
  PreferenceUser& user = copy.preferenceUsers[slot];
  user.name = dialog.userName;
  user.path = dialog.directory + "/" + dialog.fileName;
  users_->blockSignals(true);
  if (newUser) {
    user.sameDir = false;
    users_->addItem(QString::fromStdString(user.name));
    ++copy.preferenceUserCount;
    // From here on CurrentUser means the new slot, so the later checks compare the path edit with
    // the new user's path.
    copy.preferenceUserIndex = slot;
  } else {
    users_->setItemText(slot, QString::fromStdString(user.name));
  }
  users_->setCurrentIndex(slot);
  users_->blockSignals(false);
  // Take writes these two controls back into the current user, so they have to show the new values
  // or the old ones would overwrite the slot.
  TextSet(path_, user.path);
  sameDir_->setChecked(user.sameDir);
  return true;
}

// Loads another user's file into thePreferences and ends the sheet with kRestartResult. An index
// outside the listed users, such as -1, is ignored.
void CPreferenceGeneral::UserSwitch(int index) {
  if (index < 0 || index >= std::clamp(form_.settings().preferenceUserCount, 0, kMaxUsers)) return;
  PreferenceSet& global = thePreferences;
  // The copy is taken at the first switch only, so that Cancel returns to the
  // state the editor started with however many users were visited.
  if (backupSlot != nullptr && !*backupSlot) *backupSlot = std::make_unique<PreferenceSet>(global);
  // The index changes after the backup is taken; otherwise the backup would already name the new
  // user.
  global.preferenceUserIndex = index;
  std::string dataDirectory;
  std::string modelDirectory;
  // If the file cannot be read, the directories keep their previous values. On success the default
  // and actual ones are set together, as in Store.
  if (PreferenceFileRead(index, global.preferencesDirectory, dataDirectory, modelDirectory, profile_)) {
    global.defPathData = global.actualPathData = dataDirectory;
    global.defPathModel = global.actPathModel = modelDirectory;
  }
  // The flags must be cleared before OnKillActive, which would otherwise handle the name again and
  // could come back here.
  userNameEditing_ = userNameChanged_ = false;
  OnKillActive();
  if (sheet() != nullptr) sheet()->EndDialog(kRestartResult);
  userNameChanged_ = false;
}
