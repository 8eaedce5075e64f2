// The script chooser window and the main menu's script entry.
#include "ui/shell/script_select_dlg.h"

#include <algorithm>

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QWindow>

#include "config/preference_set.h"
#include "files/recent_file_list.h"
#include "ui/controls/colour_ref.h"
#include "ui/controls/dialog_units.h"
#include "ui/fit/fit_screen.h"
#include "ui/framework/private_message.h"
#include "ui/framework/prompt_service.h"
#include "ui/framework/window_fit.h"
#include "ui/shell/main_menu.h"
#include "ui/shell/main_workflows.h"
#include "util/script_file.h"
#include "util/script_playback.h"
#include "util/session_files.h"
#include "util/text_helpers.h"

using namespace brunvel;

namespace brunvel {

// Lets the user pick a script, start it and watch its rows, while the main window does the loading
// and stepping. Choosing a name posts the load message and "Run script" posts the step message;
// the results come back through callbacks that ScriptChooserOpen hangs on the shared playback
// object, which the chooser reads to redraw its list and caption. Opening resets that playback and
// destroying the chooser ends it, so the two live and die together. After a script stops, the
// window watches focus changes to bring itself forward once the script's screens have closed.
const char ScriptChooserHelpText[] =
    "    A script is a list of operations you wish Brunvel to perform. Normally, Brunvel is operated by a\n"
    " user, who enters values, and specifies the operations to be done. When this process needs to be\n"
    " repeated many times, it can be more convenient to write a script and let Brunvel go through it.\n"
    " This can be done for either analyzing experimental data, or creating simulated data.\n"
    "    As an example, suppose we want to generate simulated data for a monomer-trimer-hexamer\n"
    " system, with load concentrations of 1e-6, 2e-6, 4e-6 and 8e-6 mol/L. A script to do this is\n"
    "\n"
    "\tBrunvel script 1\t\t\t\tThis script assumes there is a control file\n"
    "\t//2-fold changes in load concentrations\t\tsim_MonTriHex.abc in the experiment\n"
    "\tMENU FIT\t\t\t\t\tfolder MyExperiment, and that control file\n"
    "\tLOAD MyExperiment/sim_MonTriHex.abc\thas a load concentration of 1e-6 mol/L.\n"
    "\tFIT\n"
    "\tLOAD MyExperiment/sim_MonTriHex.abc\n"
    "\tMODIFY L(1,1)=L(1,1)*2\n"
    "\tFIT\n"
    "\tLOAD MyExperiment/sim_MonTriHex.abc\n"
    "\tMODIFY L(1,1)=L(1,1)*4\n"
    "\tFIT\n"
    "\tLOAD MyExperiment/sim_MonTriHex.abc\n"
    "\tMODIFY L(1,1)=L(1,1)*8\n"
    "\tFIT\n"
    "\n"
    " The script file itself has an .abs extension; create this file with a text editor. Blank lines, and lines\n"
    " beginning with \"//\" are ignored. The first line of the script must be exactly as in the example above.\n"
    "    Each time FIT appears in a script, a new control file with a suffix _scriptNNN is stored (for\n"
    " the example, sim_MonTriHex_script001.abc, sim_MonTriHex_script002.abc, etc).";

// At most one chooser exists per main window: a second call only brings the open one forward and
// leaves its playback untouched. For a new chooser the playback is reset before the callbacks are
// set, as the reset would wipe them.
void ScriptChooserOpen(const WorkflowContext& context) {
  CMainMenu* main = context.mainWindow;
  if (main == nullptr) return;
  if (main->scriptChooser) {
    main->scriptChooser->show();
    main->scriptChooser->raise();
    main->scriptChooser->activateWindow();
    return;
  }
  auto* chooser = new CScriptSelectDlg(main);
  main->scriptChooser = chooser;
  TheScriptPlayback() = ScriptPlayback{};
  TheScriptPlayback().chooserOpen = true;
  // The callbacks hold the bare pointer, so they are valid only while the chooser lives; its
  // destructor ends the playback for that reason.
  TheScriptPlayback().rowsShow = [chooser] { chooser->RowsShow(); };
  TheScriptPlayback().copyPathShow = [chooser](const std::string& path) { chooser->ScriptCopyPathShow(path); };
  TheScriptPlayback().chooserClose = [chooser] { chooser->reject(); };
  chooser->show();
}

// The fit screen's hook reads the running flag each time it is asked, so it can be installed at
// start-up, long before a script exists.
void InstallScriptWorkflow() {
  TheMainWorkflows().script = ScriptChooserOpen;
  // A fit a script ordered closes its screen by itself, so the script goes on.
  FitScreenScriptRunning() = [] { return TheScriptPlayback().running; };
}

}  // namespace brunvel

namespace {

// Case-sensitive. The size test comes first because the subtraction is unsigned and would wrap for
// a text shorter than the suffix.
bool EndsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The index is used unchecked, so it must lie within panelColours; this window uses 2 for the list
// and path field and 3 for the help text.
QColor ScreenColour(int index) { return QColorOf(static_cast<COLORREF>(thePreferences.panelColours[index])); }

// Item views and line edits paint their background from Base, labels from Window, so both are set.
// A label paints its background only with autoFillBackground on.
void BackgroundSet(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Base, colour);
  palette.setColor(QPalette::Window, colour);
  palette.setColor(QPalette::Text, Qt::black);
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
}

// The help text keeps its lines and tab columns; where the substitute of the
// dialog's face is wider than the original, its font shrinks until the
// longest line fits the field.
void HelpTextFit(QLabel& label) {
  QFont font = label.font();
  const QStringList lines = label.text().split('\n');
  // Leaves out the frame, the label's margin on both sides and 4 pixels of slack.
  const int room = label.contentsRect().width() - 2 * label.margin() - 4;
  // Measures with tabs expanded, as the label draws them, in a rectangle far wider than any line
  // so that nothing is cut. The loop below drops one point at a time and stops at 6 even if the
  // text is still too wide; from the dialog's 10 points that is four steps at most.
  const auto widest = [&lines](const QFont& f) {
    const QFontMetrics metrics(f);
    int width = 0;
    for (const QString& line : lines)
      width = std::max(width, metrics.boundingRect(QRect(0, 0, 100000, 100), Qt::TextExpandTabs, line).width());
    return width;
  };
  while (font.pointSize() > 6 && widest(font) > room) font.setPointSize(font.pointSize() - 1);
  label.setFont(font);
}

}  // namespace

CScriptSelectDlg::CScriptSelectDlg(QWidget* mainWindow)
    : QDialog(mainWindow, Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      mainWindow_(mainWindow) {
  setObjectName("220");
  // Cancel, the title bar's close button and the playback's chooserClose thus all destroy the
  // window, which runs the destructor and then posts the end message.
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  setSizeGripEnabled(true);
  setWindowTitle("Select a script file");
  connect(qApp, &QGuiApplication::focusWindowChanged, this, &CScriptSelectDlg::FrontOnMenuReturn);
  // The font must be set before the controls are placed, since DialogUnitsRect converts the layout
  // by the dialog's font.
  QFont dialogFont("Microsoft Sans Serif");
  dialogFont.setPointSize(10);
  setFont(dialogFont);

  runScript_ = new QPushButton("Run script", this);
  runScript_->setObjectName(QString::number(kRunButton));
  runScript_->setDefault(true);
  runScript_->setEnabled(false);
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName(QString::number(kCancelButton));
  auto* browse = new QPushButton("Browse...", this);
  browse->setObjectName(QString::number(kBrowseButton));
  // An auto-default button takes over the Enter key while it has the focus; without that, Enter
  // stays with "Run script".
  browse->setAutoDefault(false);
  scriptName_ = new QComboBox(this);
  scriptName_->setObjectName(QString::number(kScriptCombo));
  scriptName_->setEditable(true);
  scriptName_->setInsertPolicy(QComboBox::InsertAlphabetically);
  lines_ = new QListWidget(this);
  lines_->setObjectName(QString::number(kLinesList));
  // Clicks must not colour rows, because the row background alone marks the line being run.
  lines_->setSelectionMode(QAbstractItemView::NoSelection);
  pathField_ = new QLineEdit(this);
  pathField_->setObjectName(QString::number(kPathField));
  pathField_->setReadOnly(true);
  BackgroundSet(pathField_, ScreenColour(2));
  help_ = new QPushButton("Help", this);
  help_->setObjectName(QString::number(kHelpButton));
  help_->setAutoDefault(false);
  helpText_ = new QLabel(QString::fromLatin1(ScriptChooserHelpText), this);
  helpText_->setObjectName(QString::number(kHelpText));
  helpText_->setFrameShape(QFrame::Box);
  helpText_->setTextFormat(Qt::PlainText);
  helpText_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  BackgroundSet(helpText_, ScreenColour(3));

  struct Placed {
    QWidget* widget;
    int x, y, width, height;
  };
  // Positions and sizes are in dialog units within a 300 by 393 dialog; the help text, for
  // instance, spans 135 to 387 vertically.
  const Placed placed[] = {{runScript_, 254, 7, 43, 14}, {cancel, 254, 24, 43, 14},   {browse, 216, 3, 32, 14},
                           {scriptName_, 3, 4, 209, 12}, {lines_, 3, 22, 241, 89},    {pathField_, 3, 115, 257, 12},
                           {help_, 277, 114, 20, 14},    {helpText_, 3, 135, 292, 252}};
  for (const Placed& p : placed) p.widget->setGeometry(DialogUnitsRect(font(), p.x, p.y, p.width, p.height));
  // Must follow the placing, as the fit is measured against the label's final width.
  HelpTextFit(*helpText_);

  fullRect = QRect(QPoint(0, 0), DialogUnitsRect(font(), 0, 0, 300, 393).size());
  shortRect = fullRect;
  // A QRect includes its bottom row: with the help text's top at 200, the bottom becomes 197 and
  // the height 198.
  shortRect.setBottom(helpText_->geometry().top() - 3);
  helpText_->hide();
  resize(shortRect.size());

  connect(browse, &QPushButton::clicked, this, &CScriptSelectDlg::Browse);
  connect(runScript_, &QPushButton::clicked, this, &CScriptSelectDlg::accept);
  connect(cancel, &QPushButton::clicked, this, &CScriptSelectDlg::reject);
  connect(help_, &QPushButton::clicked, this, &CScriptSelectDlg::HelpToggle);
  // The activated signal comes from user choices only, not from setCurrentIndex, so Browse calls
  // ScriptChoice itself.
  connect(scriptName_, &QComboBox::activated, this, &CScriptSelectDlg::ScriptChoice);
  // The main window hears of the chooser's end after its window has gone.
  QPointer<QWidget> receiver(mainWindow);
  // The signal fires from the QObject destructor, when the dialog's own members are already gone,
  // so the lambda captures only the guarded receiver and not this.
  connect(this, &QObject::destroyed, [receiver] {
    if (receiver) PostPrivateMessage(receiver, kScriptEndMessage);
  });

  RecentScriptsFill();
}

// The end message calls End again unless a new chooser is open by then, so End has to tolerate a
// repeated call.
CScriptSelectDlg::~CScriptSelectDlg() { TheScriptPlayback().End(); }

// Entries are shown relative to the current data folder (only below it: a
// sibling folder whose name begins alike stays a full path) and without
// ".abs", sorted; an extension in capitals stays, as it is part of another name.
void CScriptSelectDlg::RecentScriptsFill() {
  std::vector<RecentFileEntry> entries;
  RecentFilesRead(kRecentScriptFilesList, entries);
  scriptName_->clear();
  QStringList texts;
  for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
    std::string text = entry->path;
    std::string folder = CurrentDataDir;
    if (!folder.empty() && folder.back() != '/') folder += '/';
    // The size test excludes an empty folder and the root "/", whose removal would turn a full
    // path into a relative one. With folder "/data", "/data/run/a.abs" becomes "run/a" below,
    // while "/data2/a.abs" becomes "/data2/a".
    if (folder.size() > 1 && text.rfind(folder, 0) == 0) text.erase(0, folder.size());
    if (EndsWith(text, ".abs")) text.resize(text.size() - 4);
    texts.push_back(QString::fromStdString(text));
  }
  texts.sort(Qt::CaseInsensitive);
  scriptName_->addItems(texts);
  scriptName_->setCurrentIndex(-1);
}

// LoadScript reads this when the posted message arrives, so it sees the combo box text of that
// moment, not scriptPath.
std::string CScriptSelectDlg::ScriptNameText() const { return scriptName_->currentText().toStdString(); }

// Turns "run/a" into "run/a.abs" but leaves "A.ABS" alone; accept later stores this path in the
// recent list. The load is only posted here, so the button is enabled before the load runs and a
// failed load can disable it again. Were the load run directly, the last line would undo that.
void CScriptSelectDlg::ScriptChoice() {
  scriptPath = ScriptNameText();
  if (StringCompareNoCase(StringRight(scriptPath, 4), ".abs") != 0) scriptPath += ".abs";
  PostPrivateMessage(mainWindow_, kScriptLoadMessage);
  runScript_->setEnabled(true);
}

void CScriptSelectDlg::Browse() {
  FileDialogRequest request;
  request.kind = FileDialogKind::Open;
  request.caption = "Choose a script file";
  request.directory = thePreferences.defPathData;
  request.fileName = "*.abs";
  request.filter = "Brunvel script files (*.abs);;All files (*)";
  request.defaultExtension = "abs";
  const std::optional<std::string> chosen = PromptService::FileDialog(request);
  if (!chosen) return;
  scriptPath = *chosen;
  // Entries are listed without ".abs", so the chosen path must lose it too before the comparison.
  if (EndsWith(scriptPath, ".abs")) scriptPath.resize(scriptPath.size() - 4);
  int index = -1;
  for (int i = 0; i < scriptName_->count() && index < 0; ++i)
    if (StringCompareNoCase(scriptName_->itemText(i).toStdString(), scriptPath) == 0) index = i;
  if (index < 0) {
    // The sorted copy serves only to find the insertion place: adding "beta" to "alpha" and
    // "gamma" gives index 1.
    QStringList texts;
    for (int i = 0; i < scriptName_->count(); ++i) texts.push_back(scriptName_->itemText(i));
    texts.push_back(QString::fromStdString(scriptPath));
    texts.sort(Qt::CaseInsensitive);
    index = static_cast<int>(texts.indexOf(QString::fromStdString(scriptPath)));
    scriptName_->insertItem(index, QString::fromStdString(scriptPath));
  }
  // Puts the name into the edit field, which the load reads, so it must come before ScriptChoice.
  scriptName_->setCurrentIndex(index);
  ScriptChoice();
}

// "Run script": remembers the script and asks for the next step; the chooser
// stays open. The list keeps the script's full path, so a later change of the
// current data folder cannot make the entry name another script.
void CScriptSelectDlg::accept() {
  RecentFilesUpdate(kRecentScriptFilesList, "", ScriptPathResolve(scriptPath).path, '0', 0, nullptr);
  // Set before PlayingShow, which reads it. QDialog::accept is deliberately not called, since it
  // would close and so destroy the chooser.
  runPressed_ = true;
  PlayingShow();
  PostPrivateMessage(mainWindow_, kScriptStepMessage);
}

void CScriptSelectDlg::PlayingShow() {
  const ScriptPlayback& playback = TheScriptPlayback();
  // The finished text as last row counts as the end even while running is still set.
  const bool finished = !playback.rows.empty() && playback.rows.back() == kScriptFinishedText;
  const bool playing = runPressed_ && playback.running && !finished;
  // RowsShow calls this at each update, so without this return every step would set the caption
  // and pull the window forward.
  if (playing == playing_) return;
  setWindowTitle(playing ? "Brunvel is running under control of a script" : "Select a script file");
  // playing_ still holds the previous state here, so true means the script has just stopped; it
  // must be updated only afterwards.
  if (playing_) {
    show();
    raise();
    activateWindow();
    frontWanted_ = true;
    screenOpen_ = QApplication::activeModalWidget() != nullptr;
  }
  playing_ = playing;
}

// After the script stopped: a screen of the script still open (or opened
// again after its fit) hands the keyboard back to the main menu when it
// closes, over the chooser; the chooser then comes to the front once more.
// Shown in front with no screen left, it stays where the user puts it.
void CScriptSelectDlg::FrontOnMenuReturn(QWindow* focus) {
  // The focus window is null while no window of the program has the focus, which says nothing
  // about a closed screen.
  if (!frontWanted_ || focus == nullptr) return;
  if (QApplication::activeModalWidget() != nullptr) {
    screenOpen_ = true;
    return;
  }
  if (focus == windowHandle() && !screenOpen_) frontWanted_ = false;
  if (mainWindow_ == nullptr || focus != mainWindow_->windowHandle() || !screenOpen_ || !isVisible()) return;
  // Cleared before activating, because the activation changes the focus and calls this slot again.
  frontWanted_ = false;
  raise();
  activateWindow();
}

void CScriptSelectDlg::HelpToggle() {
  helpShown = !helpShown;
  help_->setText(helpShown ? "Hide" : "Help");
  helpText_->setVisible(helpShown);
  WindowDesignResize(*this, (helpShown ? fullRect : shortRect).size());
  repaint();
}

void CScriptSelectDlg::RunScriptDisable() { runScript_->setEnabled(false); }

void CScriptSelectDlg::ScriptLoadedShow() {
  // LoadScript has already started the playback at this point; clearing the flag keeps the new
  // script from being shown as playing before "Run script" is pressed. If the previous script was
  // playing, PlayingShow treats this as a stop.
  runPressed_ = false;
  PlayingShow();
  BackgroundSet(lines_, ScreenColour(2));
  lines_->repaint();
}

// The row being run is light red, every other row the light yellow of the
// list. A new script refills the list; otherwise only added rows and the two
// rows whose highlight changes are touched, so a step costs the same however
// long the script is.
void CScriptSelectDlg::RowsShow() {
  const ScriptPlayback& playback = TheScriptPlayback();
  const QColor executing(255, 160, 160);
  const QColor other = ScreenColour(2);
  // The start count tells a new script from further rows of the same one, even when both have
  // equally many rows.
  if (shownScript_ != playback.started) {
    lines_->clear();
    shownScript_ = playback.started;
    highlighted_ = -1;
  }
  // Relies on rows only being appended within one playback: with 5 items shown and 7 rows, rows 5
  // and 6 are added, and a changed text in an earlier row would not appear.
  while (lines_->count() < static_cast<int>(playback.rows.size())) {
    auto* item = new QListWidgetItem(QString::fromStdString(playback.rows[static_cast<size_t>(lines_->count())]));
    item->setBackground(other);
    lines_->addItem(item);
  }
  if (highlighted_ != playback.currentLine) {
    // item() returns null for an index outside the list, so -1 for no highlight needs no separate
    // test.
    if (QListWidgetItem* item = lines_->item(highlighted_)) item->setBackground(other);
    if (QListWidgetItem* item = lines_->item(playback.currentLine)) item->setBackground(executing);
    highlighted_ = playback.currentLine;
  }
  // Without a valid current line the last row is scrolled into view; for an empty list this gives
  // -1 and nothing is scrolled.
  const int shown = playback.currentLine >= 0 && playback.currentLine < lines_->count() ? playback.currentLine
                                                                                          : lines_->count() - 1;
  if (shown >= 0) lines_->scrollToItem(lines_->item(shown));
  // Draws at once, since the main window can run several MENU lines in a loop without returning to
  // the event loop.
  lines_->repaint();
  PlayingShow();
}

void CScriptSelectDlg::ScriptCopyPathShow(const std::string& path) {
  pathField_->setText(QString::fromStdString(path));
}
