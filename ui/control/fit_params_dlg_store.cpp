// Leaving the control screen: store and start (the default button), store
// only with its balloon, a Save As dialog where the store needs a file name,
// Cancel with the question about unsaved changes, and the table of file-name
// sets the screen owns.
#include <QLineEdit>
#include <QPushButton>

#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>

#include "config/control_file_path.h"
#include "core/data/services/prompt_services.h"
#include "files/recent_file_list.h"
#include "screens/control/analysis_rows.h"
#include "screens/control/store_checks.h"
#include "ui/controls/balloon_help.h"
#include "ui/control/fit_analyze_page.h"
#include "ui/control/fit_kinetics_page.h"
#include "ui/control/fit_params_dlg.h"
#include "ui/control/fit_params_pages.h"
#include "ui/control/fit_simulate_page.h"
#include "ui/framework/prompt_service.h"
#include "ui/framework/system_sound.h"
#include "util/session_files.h"
#include "util/tracked_files.h"
#include "util/value_text_formats.h"

namespace brunvel {

namespace {

constexpr int kNameCheck = 2;  // the number of the store's check of the name
constexpr int kStoredBalloonMs = 5000;
constexpr int kNumberRefused = 82;  // a number box holds something else

// The boxes whose text the screen reads as a number: first id and count,
// and what a refusal says beside the text typed.
struct NumberBoxes {
  ControlPage page;
  int first, count;
  const char* refusal = "\" is not a number.\n\nType a number into the box, or leave it empty.";
};
constexpr NumberBoxes kNumberBoxes[] = {
    {ControlPage::kScreen, CFitParamsDlg::kKeqEditFirst, 18},  // Keq, kf and kr of six reactions
    {ControlPage::kScreen, CFitParamsDlg::kMolParEditFirst, 56},
    {ControlPage::kAnalysis, kRowMeniscusEdit, kAnalysisPageRows},
    {ControlPage::kAnalysis, kRowFitFromEdit, kAnalysisPageRows},
    {ControlPage::kAnalysis, kRowFitToEdit, kAnalysisPageRows},
    {ControlPage::kAnalysis, kRowBaseEdit, kAnalysisPageRows},
    {ControlPage::kAnalysis, kRowYOffsetEdit, kAnalysisPageRows},
    {ControlPage::kAnalysis, kRowLoadConcEdit, kAnalysisPageRows * kAnalysisPageColumns},
    {ControlPage::kKinetics, CFitKineticsDialog::kConcentrationEditFirst, 28},
    // A list of speeds (a multi-speed run's, say) would be simulated at its
    // first speed alone: the box is refused with what a simulation spins at.
    {ControlPage::kSimulation, CFitSimulateDialog::kSpeedEdit, 1,
     "\" is not one speed.\n\nA simulation spins at one rotor speed: type one speed in rpm into the box \"Speed, "
     "rpm\", and simulate each further speed as a simulation of its own."},
    {ControlPage::kSimulation, CFitSimulateDialog::kMeniscusEdit, 1},
    {ControlPage::kSimulation, CFitSimulateDialog::kBaseEdit, 1},
    {ControlPage::kSimulation, kLoadConcEditId, kLoadConcColumns},
    {ControlPage::kSimulation, CFitSimulateDialog::kFirstScanEdit, 1},
    {ControlPage::kSimulation, CFitSimulateDialog::kScanIntervalEdit, 1},
    {ControlPage::kSimulation, CFitSimulateDialog::kNoiseEdit, 1},
    {ControlPage::kSimulation, CFitSimulateDialog::kRadiusNoiseEdit, 1},
    {ControlPage::kSimulation, CFitSimulateDialog::kSignalFromEdit, 1},
    {ControlPage::kSimulation, CFitSimulateDialog::kSignalToEdit, 1},
};

}  // namespace

// TextToDouble reads a box's leading number and drops the rest, so "abc"
// would go on as 0 and "nan" into the file, where the reader refuses it: such
// a box is named before anything is read or asked.
int CFitParamsDlg::NumberBoxesCheck() {
  for (const NumberBoxes& boxes : kNumberBoxes) {
    for (int id = boxes.first; id < boxes.first + boxes.count; ++id) {
      auto* box = qobject_cast<QLineEdit*>(Control(boxes.page, id));
      if (box == nullptr || !box->isVisibleTo(this) || !box->isEnabled() || box->isReadOnly()) continue;
      const std::string text = box->text().toStdString();
      if (NumberTextReadable(text)) continue;
      CoreErrorShow("\"" + text + boxes.refusal);
      box->setFocus();
      box->selectAll();
      return kNumberRefused;
    }
  }
  return 0;
}

int CFitParamsDlg::CheckBeforeStore(bool storeOnly, bool forceWrite) {
  if (const int refused = NumberBoxesCheck()) return refused;
  ScreenToControlData();
  // A set-up the calculation refuses is said before a file name is asked for.
  if (const int refused = EquilibriumCalculatorSetUpCheck(model_, storeOnly)) return refused;
  if (!ControlFileNameAsk()) return kNameCheck;
  const PreferenceValues& prefs = model_.preferences();
  StoreRequest request;
  request.storeOnly = storeOnly;
  request.forceWrite = forceWrite;
  request.controlFileName = controlFileName_;
  request.actualPathData = prefs.actualPathData;
  request.defPathData = prefs.defPathData;
  request.now = std::time(nullptr);
  StoreOutcome outcome;
  const int code = brunvel::CheckBeforeStore(model_, request, &outcome);
  if (code == kStoreRereadChosen) {
    // The user took the file as it now is on disk over what the screen held.
    const std::string path = Record().controlFilePath;
    ControlFileOpen(path, false);
    return code;
  }
  // The check holds values (derived ones, missing ones) as it goes, even when it refuses.
  ParameterBoxesPaint();
  analysisPage_->ColoursRefresh();
  if (outcome.controlPathAccepted) {
    controlFileName_ = Record().controlFilePath;
    QLineEdit* box = ScreenEdit(kControlFileNameEdit);
    const QSignalBlocker blocker(box);
    box->setText(QString::fromStdString(controlFileName_));
  }
  return code;
}

bool CFitParamsDlg::ControlFileNameAsk() {
  ControlFileRecord& c = Record();
  const PreferenceValues& prefs = model_.preferences();
  // Without a model the check refuses before it looks at the name.
  if (model_.currentSlot == kWorkingSlot) return true;
  // A typed name that is not a full path is completed as Enter in the name
  // box completes it: a partial path inside the data folder, a bare name in
  // the folder of the control file in use or of the most recent one.
  std::string reference = model_.StoredCopy().record().controlFilePath;
  std::vector<RecentFileEntry> recent;
  if (reference.empty() && RecentFilesRead(kRecentControlFilesList, recent) > 0) reference = recent.back().path;
  const bool partial = c.controlFilePath.find_first_of("/\\") != std::string::npos;
  if (!c.controlFilePath.empty() && c.controlFilePath.front() != '/' && (partial || !reference.empty())) {
    std::string completed = c.controlFilePath;
    if (ControlFilePathResolve(reference, prefs.actualPathData, completed) >= 0) {
      c.controlFilePath = completed;
      c.pathPrefixLength = 0;
    }
  }
  if (!ControlFileNameWanted(c.controlFilePath, prefs.actualPathData, prefs.defPathData)) return true;
  FileDialogRequest request;
  request.kind = FileDialogKind::Save;
  request.caption = "Store the control file as";
  // Where the store will accept the name typed: never a folder it then refuses.
  request.directory = ControlFileSaveFolder(c, {reference, CurrentDataDir, prefs.actPathModel, prefs.actualPathData,
                                                prefs.defPathData});
  request.fileName = controlFileName_.substr(controlFileName_.find_last_of("/\\") + 1);
  request.filter = "Fitting control files (*.abc);;All files (*)";
  request.defaultExtension = "abc";
  const std::optional<std::string> chosen = PromptService::FileDialog(request);
  if (!chosen) return false;
  // The dialog asked before it let an existing file be chosen: the store
  // does not ask again about the file as it stands now.
  ControlFileSeenTake(model_.seenOnDisk, *chosen);
  controlFileName_ = *chosen;
  c.controlFilePath = *chosen;
  c.pathPrefixLength = 0;
  QLineEdit* box = ScreenEdit(kControlFileNameEdit);
  const QSignalBlocker blocker(box);
  box->setText(QString::fromStdString(*chosen));
  return true;
}

void CFitParamsDlg::accept() {
  if (FocusId() == kControlFileNameEdit) {
    OnControlFileEnter();
    return;
  }
  SessionLogWriteText(true, "Store and fit");
  Record().exitAction = 1;
  if (CheckBeforeStore(false, false) != 0) return;
  ModelEditorClose();
  QDialog::accept();
}

void CFitParamsDlg::OnControlFileEnter() {
  SessionLogWriteText(true, "Control file Enter");
  controlFileName_ = Text(ControlPage::kScreen, kControlFileNameEdit);
  std::string reference;
  // A name that says its folder, whole or under the data folder, needs no
  // earlier control file to be placed by: only a bare name does.
  const bool bareName = controlFileName_.find_first_of("\\/") == std::string::npos;
  if (RecentControlFilesRead(reference, -1) != 0 && bareName) {
    SystemSoundPlay(SystemSound::Beep);
    CoreMessageShow(PromptIcon::Error,
                    "Brunvel doesn't know which directory the new control file goes in.\n\nUse the \"New\" button to "
                    "create a new control file");
    return;
  }
  std::string name = controlFileName_;
  const int32_t found = ControlFilePathResolve(reference, model_.preferences().actualPathData, name);
  controlFileName_ = name;
  if (found == 0) {
    ControlFileChoose(name, false);
  } else if (found > 0) {
    if (CoreYesNo("No such control file; do you want to create it?")) model_.ControlFileNameTake(name);
  } else if (found < 0) {
    std::error_code error;
    (void)std::filesystem::status(name, error);
    CoreMessageShow(PromptIcon::Error,
                    "Can't open control file " + name + ".\n\nError: " + (error ? error.message() : "unknown"));
  }
}

void CFitParamsDlg::reject() {
  SessionLogWriteText(true, "Cancel");
  if (SaveChangesAsk(0) != PromptAnswer::Cancel) QDialog::reject();
}

PromptAnswer CFitParamsDlg::SaveChangesAsk(int32_t exitAction) {
  if (ChangesStoreAsk(exitAction) == PromptAnswer::Cancel) return PromptAnswer::Cancel;
  ModelEditorClose();
  return PromptAnswer::Yes;
}

bool CFitParamsDlg::ReplaceAllowed() {
  const int32_t exitAction = Record().exitAction;
  const bool allowed = ChangesStoreAsk(0) != PromptAnswer::Cancel;
  Record().exitAction = exitAction;
  return allowed;
}

PromptAnswer CFitParamsDlg::ChangesStoreAsk(int32_t exitAction) {
  ControlFileRecord& c = Record();
  c.exitAction = exitAction;
  ScreenToControlData();
  ControlScreenModel& stored = model_.StoredCopy();
  if (equilibriumCalculator_) c.numDataSets = stored.record().numDataSets;
  const int status = ControlScreenModel::CompareControlData(model_, stored);
  if (status <= 0) return PromptAnswer::Yes;
  // The question names the file a Yes stores into; a set-up not yet named is
  // named by the store's own dialog.
  const std::string& path = c.controlFilePath;
  const PromptAnswer answer =
      CoreAsk("Do you want to save the changes to the control file " + (path.empty() ? "not yet named" : path) +
                  " (Status=" + std::to_string(status) + ")?",
              PromptButtons::YesNoCancel, PromptIcon::Error);
  if (answer == PromptAnswer::Cancel) return PromptAnswer::Cancel;
  if (answer == PromptAnswer::Yes) {
    // The store keeps the way out asked for; a store that fails keeps the screen open.
    const int storeCode = ControlFileStore();
    c.exitAction = exitAction;
    if (storeCode != 0) return PromptAnswer::Cancel;
  }
  return answer;
}

void CFitParamsDlg::OnStoreOnly() {
  SessionLogWriteText(true, "Store");
  ControlFileStore();
}

int CFitParamsDlg::ControlFileStore() {
  Record().exitAction = 0;
  if (const int code = CheckBeforeStore(true, true)) return code;
  ControlScreenModel::CopyControlData(model_, model_.StoredCopy());
  BalloonAnchorsSet(kStoredBalloonMs);
  balloon_->TitleSet("Control file stored");
  balloon_->TextSet(QString::fromStdString(Record().controlFilePath));
  balloon_->ShowAt(storeAnchor_);
  return 0;
}

void CFitParamsDlg::BalloonAnchorsSet(int timeoutMs) {
  const auto corner = [this](int id) {
    QWidget* button = Control(ControlPage::kScreen, id);
    return button ? button->mapTo(this, QPoint(0, 0)) : QPoint();
  };
  storeAnchor_ = corner(kStoreOnlyButton);
  packageAnchor_ = corner(kPackageButton);
  // One balloon per screen, used again for every confirmation.
  if (!balloon_) balloon_ = new CBalloonHelp(this, timeoutMs);
  balloon_->TimeoutSet(timeoutMs);  // each confirmation stays up for its own time
  balloon_->hide();
  balloon_->TitleSet("");
  balloon_->TextSet("");
}

int CFitParamsDlg::RecentControlFilesRead(std::string& path, int32_t session) const {
  const ControlFileRecord& c = model_.record();
  if (!c.controlFilePath.empty()) {
    path = c.controlFilePath;
    return 0;
  }
  std::vector<RecentFileEntry> entries;
  if (RecentFilesRead(kRecentControlFilesList, entries) <= 0) return -1;
  const RecentFileEntry* chosen = &entries.back();
  if (session > 0)
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
      if (it->session == session) {
        chosen = &*it;
        break;
      }
  path = chosen->path;
  return 0;
}

bool CFitParamsDlg::FileInfoRegister(CFileInfo* info) {
  if (fileInfos_.size() >= kFileInfoCapacity) return false;
  fileInfos_.emplace_back(info);
  return true;
}

}  // namespace brunvel
