// The control screen's ways to a control file (browsing, "Last", the recent
// list and scripts, all through one load) and the loading of a fit's
// best-fit values.
#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolTip>

#include <algorithm>
#include <functional>
#include <memory>

#include "core/data/services/prompt_services.h"
#include "files/experiment_database.h"
#include "files/recent_file_list.h"
#include "files/run_description.h"
#include "platform/app_profile.h"
#include "screens/control/analysis_rows.h"
#include "screens/control/best_fit_load.h"
#include "screens/control/control_file_choice.h"
#include "screens/control/control_file_on_disk.h"
#include "screens/control/last_control_file.h"
#include "screens/control/load_conc_values.h"
#include "ui/controls/recent_files_combo.h"
#include "ui/control/fit_params_box_watch.h"
#include "ui/control/fit_params_dlg.h"
#include "ui/control/fit_params_pages.h"
#include "ui/framework/prompt_service.h"
#include "ui/framework/system_sound.h"
#include "util/script_playback.h"
#include "util/text_helpers.h"
#include "util/tracked_files.h"

namespace brunvel {

namespace {

constexpr const char* kNoRecentFiles = "[no recent files]";

// Calls back when the watched control loses the focus to anything but its own pop-up.
// Closes the recent list when its drop-down closes, or when the focus leaves
// it for another control. A click into its own dropped-down list takes the
// focus too, and must not close the list before the click chooses the entry.
class RecentListCloseWatch : public ScreenWatch {
 public:
  RecentListCloseWatch(QObject* screen, QComboBox& combo, std::function<void()> close)
      : ScreenWatch(screen), combo_(combo), close_(std::move(close)) {
    combo.installEventFilter(this);
    combo.view()->window()->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    const bool focusLeft = watched == &combo_ && event->type() == QEvent::FocusOut &&
                           static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason &&
                           !combo_.view()->isVisible();
    const bool listClosed = watched != &combo_ && event->type() == QEvent::Hide;
    if ((focusLeft || listClosed) && combo_.isVisible()) close_();
    return QObject::eventFilter(watched, event);
  }

 private:
  QComboBox& combo_;
  std::function<void()> close_;
};

// Double clicks on "Last" load the best fit; the single click still loads the file.
class DoubleClickWatch : public ScreenWatch {
 public:
  DoubleClickWatch(QObject* screen, std::function<void()> doubleClicked)
      : ScreenWatch(screen), doubleClicked_(std::move(doubleClicked)) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Consumed: a button takes a double click as a second press, whose click
    // would load the file again over what the double click loaded.
    if (event->type() == QEvent::MouseButtonDblClick) {
      doubleClicked_();
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> doubleClicked_;
};

// Shows the text a callback gives as the watched control's tip.
class TipWatch : public ScreenWatch {
 public:
  TipWatch(QObject* screen, std::function<std::string()> tip) : ScreenWatch(screen), tip_(std::move(tip)) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::ToolTip) return QObject::eventFilter(watched, event);
    const std::string text = tip_();
    if (text.empty())
      QToolTip::hideText();
    else
      QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), QString::fromStdString(text),
                         static_cast<QWidget*>(watched));
    return true;
  }

 private:
  std::function<std::string()> tip_;
};

}  // namespace

bool CFitParamsDlg::ControlFileChoose(const std::string& path, bool quiet, std::string* refusal) {
  // A file that cannot be used (unreadable, or its model gone from the model
  // file) leaves the screen as it was before the choice, never half read.
  const auto before = std::make_unique<ControlFileRecord>(Record());
  const int32_t slotBefore = model_.currentSlot;
  ControlFileRecord& c = Record();
  c.controlFilePath = RecentMarkStrip(path);
  c.editCaret = -1;
  ControlFilePathShow();
  if (!ControlFileLoad(model_, c.controlFilePath, quiet, refusal)) {
    Record() = *before;
    model_.currentSlot = slotBefore;
    ShowControlData();
    return false;
  }
  ShowControlData();
  // The model's equations read the values the screen shows, so they are
  // evaluated once it shows the file's.
  model_.KineticRelationsUpdate(model_.CurrentRecordGet());
  ParameterBoxesPaint();
  ScrollRangesSet();
  LoadConcHeadersSet();
  // The question about unsaved changes compares the screen as read back with
  // the stored copy, so the stored copy is the file as the screen reads it
  // back: a value the file holds to more digits than the screen shows, or a
  // data set the screen does not count (a calculator's mixture on the fit
  // screen), is no change the user made.
  StoredCopyFromScreen();
  if (TheScriptPlayback().running && scriptCopyPending) {
    // The script must not overwrite the file it loaded: the screen stores a copy.
    c.controlFilePath = ScriptCopyPath(c.controlFilePath, ScriptCopyNumber++);
    // The copy's name is the script's own: a script run again replaces the
    // copy its earlier run stored there, with no question that nobody is
    // there to answer while the script runs.
    ControlFileSeenTake(model_.seenOnDisk, c.controlFilePath);
    ControlFilePathShow();
    if (TheScriptPlayback().copyPathShow) TheScriptPlayback().copyPathShow(c.controlFilePath);
    scriptCopyPending = false;
  }
  LimitSummaryRefresh();
  return true;
}

bool CFitParamsDlg::ControlFileOpen(const std::string& path, bool quiet, std::string* refusal) {
  model_.ControlDataReset();
  if (ControlFileChoose(path, quiet, refusal)) return true;
  // The name box showed the refused file while it was read: it goes, so that
  // a Store cannot put the cleared set-up in that file's place.
  Record().controlFilePath.clear();
  ControlFilePathShow();
  StoredCopyFromScreen();
  return false;
}

void CFitParamsDlg::StoredCopyFromScreen() {
  ScreenToControlData();
  ControlScreenModel::CopyControlData(model_, model_.StoredCopy());
}

void CFitParamsDlg::OnBrowse() {
  SessionLogWriteText(false, "Browse for control file");
  ControlFileRecord& c = Record();
  FileDialogRequest request;
  request.kind = FileDialogKind::Open;
  request.caption = "Control file to open";
  request.directory = !c.controlFileDir.empty() ? c.controlFileDir : TheLastControlFile().path;
  request.filter = "Fitting control files (*.abc);;All files (*)";
  request.defaultExtension = "abc";
  const std::optional<std::string> chosen = PromptService::FileDialog(request);
  if (!chosen || !ReplaceAllowed()) return;
  // A file that cannot be read leaves the reset set-up shown, and its folder unremembered.
  if (!ControlFileOpen(*chosen, false)) return;
  c.controlFileDir = ControlFileFolder(c.controlFilePath);
  AppProfile::Instance().ProfileStringWrite("FitParams", "ControlFileDir", c.controlFileDir);
}

void CFitParamsDlg::OnLast() {
  SessionLogWriteText(false, "Last");
  if (LastControlFilePath(kineticCalculator_).empty()) {
    SystemSoundPlay(SystemSound::Beep);
    return;
  }
  if (ReplaceAllowed()) LastLoad();
}

bool CFitParamsDlg::LastLoad(std::string* refusal) {
  const std::string path = LastControlFilePath(kineticCalculator_);
  if (path.empty()) return false;
  return ControlFileOpen(path, false, refusal);
}

void CFitParamsDlg::OnRecentList() {
  SessionLogWriteText(false, "Recent control files");
  if (QApplication::keyboardModifiers() & Qt::ShiftModifier) {
    RecentControlFilesUpdate();
    return;
  }
  auto* combo = qobject_cast<QComboBox*>(Control(ControlPage::kScreen, kRecentCombo));
  QWidget* nameBox = Control(ControlPage::kScreen, kControlFileNameEdit);
  const std::string kinds = RecentListKinds(model_.preferences().showOnlyValidInLastList, kineticCalculator_);
  const QRect place = nameBox->geometry();
  nameBox->hide();
  combo->setMinimumWidth(place.width());
  RecentFilesComboFill(kRecentControlFilesList, *combo, {}, kinds, ".abc", *this, nullptr, QRect());
}

void CFitParamsDlg::RecentComboHide() {
  Control(ControlPage::kScreen, kRecentCombo)->hide();
  Control(ControlPage::kScreen, kControlFileNameEdit)->show();
}

void CFitParamsDlg::OnRecentComboCloseUp(int index) {
  auto* combo = qobject_cast<QComboBox*>(Control(ControlPage::kScreen, kRecentCombo));
  RecentComboHide();
  if (index < 0) return;
  const std::string text = combo->itemText(index).toStdString();
  if (text.empty() || text == kNoRecentFiles) return;
  const std::string name = text + (combo->itemData(index).toInt() == 2 ? ".abc" : "");
  // The list orders its entries by use, so a pick is easily the wrong one:
  // what the screen holds is not dropped unasked.
  if (!ReplaceAllowed()) return;
  ControlFileOpen(name, false);
}

void CFitParamsDlg::BestFitLoad() {
  if (::brunvel::BestFitLoad(model_, [this] { ShowControlData(); }) != BestFitOutcome::kLoaded) return;
  // Linked data sets took the loading concentrations of the one before them.
  DataRowsShow();
  ParameterBoxesPaint();
  LimitSummaryRefresh();
}

std::string CFitParamsDlg::RunDescriptionGet(int dataSet) const {
  if (dataSet < 0 || dataSet >= kControlDataSets) return {};
  const ControlFileRecord& c = model_.record();
  std::string description = c.runDescription[static_cast<size_t>(dataSet)];
  StringTrim(description);
  const std::shared_ptr<CellScanData2>& run = c.cellRun[static_cast<size_t>(dataSet)];
  if (description.empty() || !run) return {};
  RunDescriptionSettings settings;
  settings.speedTolerance = model_.preferences().speedTolerance;
  settings.databaseKinds = ExperimentDatabaseKinds(theExperimentDatabase);
  // The species' lines of the analysis page's parameter tip for this data set.
  const auto sigma = [this, dataSet](int species) {
    std::string text;
    ParamTipTextBuild(model_, nullptr, dataSet, species, text);
    return text;
  };
  return RunDescriptionBuild(*run, description, model_.currentModel().speciesCount, sigma, settings);
}

void CFitParamsDlg::ChoiceCommandsConnect() {
  const auto button = [this](int id) { return qobject_cast<QPushButton*>(Control(ControlPage::kScreen, id)); };
  connect(button(kBrowseButton), &QPushButton::clicked, this, &CFitParamsDlg::OnBrowse);
  connect(button(kLastButton), &QPushButton::clicked, this, &CFitParamsDlg::OnLast);
  button(kLastButton)->installEventFilter(new DoubleClickWatch(this, [this] { BestFitLoad(); }));
  connect(button(kRecentButton), &QPushButton::clicked, this, &CFitParamsDlg::OnRecentList);
  connect(button(kBestFitButton), &QPushButton::clicked, this, [this] {
    if (!Record().controlFilePath.empty()) BestFitLoad();
  });
  auto* combo = qobject_cast<QComboBox*>(Control(ControlPage::kScreen, kRecentCombo));
  connect(combo, &QComboBox::activated, this, &CFitParamsDlg::OnRecentComboCloseUp);
  new RecentListCloseWatch(this, *combo, [this] { RecentComboHide(); });
  for (const int id : {kBrowseButton, kLastButton, kRecentButton, kBestFitButton})
    EnabledSet(ControlPage::kScreen, id, true);
  // A data row's description box tells about the row's run.
  for (int row = 0; row < kAnalysisRows; ++row)
    if (QWidget* box = Control(ControlPage::kAnalysis, kRowDescriptionEdit + row))
      box->installEventFilter(new TipWatch(this, [this, row] { return RunDescriptionGet(Record().firstRow + row); }));
  OtherCommandsConnect();
}

}  // namespace brunvel
