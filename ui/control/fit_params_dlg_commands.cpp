// The control screen's other commands: the limit summary, the package
// exchange, the equations, the developer options, help, the point count
// mirrored into the simulation page and the developers' run list.
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>

#include <algorithm>
#include <vector>

#include "config/preference_set.h"
#include "equations/eqn_dlg_model.h"
#include "files/control/control_file_writer.h"
#include "files/package/package_import.h"
#include "files/read_diagnostics.h"
#include "models/model_param_table.h"
#include "platform/app_profile.h"
#include "platform/help_topics.h"
#include "screens/control/control_equation_check.h"
#include "screens/control/developer_run_list.h"
#include "screens/control/developer_values.h"
#include "screens/developer/developer_test_folder.h"
#include "ui/controls/balloon_help.h"
#include "ui/controls/file_list_dlg.h"
#include "ui/developer/developer_options_dlg.h"
#include "ui/equations/eqn_dlg.h"
#include "ui/files/package_dlg.h"
#include "ui/control/fit_params_addendum.h"
#include "ui/control/fit_params_dlg.h"
#include "ui/control/fit_params_pages.h"
#include "ui/control/fit_simulate_page.h"
#include "ui/control/limit_summary_dlg.h"
#include "util/session_files.h"
#include "util/tracked_files.h"

namespace brunvel {

namespace {

// Turns clicks on the control screen's buttons into dialogs and windows that work on the screen's
// model and its control record. OtherCommandsConnect ties buttons to handlers; a modal handler
// copies data into a dialog and takes the result back once the dialog closes. The package command
// goes furthest: an import can add a model to the screen's slots through ScreenModelList, after
// which the model list and the control file are loaded again. The limit summary and the run list
// are built on first use and kept, so later clicks only bring them forward.
constexpr int kPackageBalloonMs = 10000;

// The screen's model slots as the package import merges a model into them.
class ScreenModelList : public PackageModelList {
 public:
  // Starts the counter at the highest model number in the filled slots, or 0 with none: numbers 3,
  // 7 and 5 give 7. A number above the counter is therefore not yet taken on the screen.
  explicit ScreenModelList(ControlScreenModel& screen) : screen_(screen) {
    for (int slot = 0; slot < ModelCount(); ++slot) counter_ = std::max(counter_, ModelAt(slot).modelNumber);
  }
  // The clamp keeps a bad stored count from sending the constructor's loop past the slot array.
  int ModelCount() const override { return std::clamp(screen_.modelCount, 0, kModelSlots); }
  const ModelRecord& ModelAt(int slot) const override { return screen_.slots()[static_cast<size_t>(slot)]; }
  // Returns a reference, so whoever takes a new number can advance the counter in place for the
  // next model.
  int& ModelCounter() override { return counter_; }
  // Appends behind the last filled slot and makes the new model current: with 3 models it lands in
  // slot 3 and the count becomes 4. The added flag is what tells OnPackage to reload the model
  // list.
  int ModelAdd(const ModelRecord& model) override {
    const int slot = ModelCount();
    screen_.slots()[static_cast<size_t>(slot)].Assign(model);
    screen_.modelCount = slot + 1;
    screen_.currentSlot = slot;
    added = true;
    return slot;
  }
  bool added = false;

 private:
  // Held by reference, so a merge changes the screen's own slots at once, and the screen model
  // must outlive this object.
  ControlScreenModel& screen_;
  int counter_ = 0;
};

}  // namespace

// Null as long as the window has not been built, so callers have to check.
FittingParams_LimitSummary* CFitParamsDlg::LimitSummary() const { return limitSummary_; }

// Can be called at any time: before the window exists there is nothing to refill.
void CFitParamsDlg::LimitSummaryRefresh() {
  if (limitSummary_) limitSummary_->LimitListFill();
}

// The window is not modal, so the control screen stays usable beside it. It is placed only when
// built; a later click leaves it where the user moved it.
void CFitParamsDlg::OnShowLimits() {
  if (!limitSummary_) {
    limitSummary_ = new FittingParams_LimitSummary(model_, this);
    // These buttons are handed over so that the new window can be placed without covering them.
    std::vector<const QWidget*> commands;
    for (int id : {kStoreOnlyButton, kOkButton, kCancelButton, kShowLimitsButton})
      commands.push_back(Control(ControlPage::kScreen, id));
    limitSummary_->PlaceClearOf(*this, commands);
  }
  limitSummary_->show();
  limitSummary_->raise();
  limitSummary_->activateWindow();
}

// Collects what an export needs, then lets the dialog run either an export or an import. After an
// import the control file that came with the package is opened; after an export a balloon shows
// the path.
void CFitParamsDlg::OnPackage() {
  SessionLogWriteText(false, "Package");
  ControlFileRecord& c = Record();
  PackageExportInput input;
  input.controlFilePath = c.controlFilePath;
  // One clamped count bounds both the copy of the run list and the loop over data sets, so the
  // lists in the input have equal length.
  const int sets = std::clamp(c.numDataSets, 0, kControlDataSets);
  input.runs.assign(c.cellFile.begin(), c.cellFile.begin() + sets);
  input.simulation = c.simulation;
  input.multiWavelength = c.simSettings.multiWavelength;
  const int species = std::clamp(model_.currentModel().speciesCount, 0, kControlSpecies);
  // The record stores paths by species, then data set; the input wants them by data set, then
  // species. With 2 species and 3 data sets this makes 3 lists of 2 paths.
  for (int d = 0; d < sets; ++d) {
    std::vector<std::string> paths;
    for (int s = 0; s < species; ++s) paths.push_back(c.extCoeffPath[static_cast<size_t>(s)][static_cast<size_t>(d)]);
    input.extCoeffPaths.push_back(std::move(paths));
    input.syntheticBoundary.push_back(c.syntheticBoundary[static_cast<size_t>(d)]);
    input.syntheticBoundaryInit.push_back(c.syntheticBoundaryInit[static_cast<size_t>(d)]);
  }
  if (model_.currentSlot < kModelSlots) input.model = model_.currentModel();
  ScreenModelList models(model_);
  CPackageDlg dialog(std::move(input), &models, this);
  const bool accepted = dialog.exec() == QDialog::Accepted;
  // The test is on imported(), not on how the dialog was closed, because an import may already
  // have changed the slots. An import flagged dcdt takes neither this branch nor the balloon's.
  if (dialog.imported() && !dialog.importResults().dcdt) {
    const PackageImportResults& results = dialog.importResults();
    // A merged model joins the list as the model file now holds it.
    if (models.added) ModelListReload();
    if (ControlFileOpen(results.controlFilePath, true)) {
      if (!c.simulation) {
        // Both objects are named locals so that they live until the loop is over and span the
        // checks of all the data sets.
        const ReadMessagesOnceEach once;
        const ReadMessagesByFile together;  // files missing alike: one box that names them
        for (int d = 0; d < std::clamp(c.numDataSets, 0, kControlDataSets); ++d) RunTypeCheck(d, false);
      }
      if (results.modelNameAsRead != results.model.name) {
        // The package's model was merged under a new name: the control file names that one from now on.
        for (int slot = 0; slot < std::clamp(model_.modelCount, 0, kModelSlots); ++slot)
          if (model_.slots()[static_cast<size_t>(slot)].name == results.model.name) model_.currentSlot = slot;
        // A copy, because the same path is needed for writing and for opening again, while the
        // record that holds it is being loaded anew.
        const std::string path = c.controlFilePath;
        // The file is read back only if the write succeeded; otherwise the screen keeps what it
        // has.
        if (ControlFileWrite(model_, path)) ControlFileOpen(path, false);
      }
    }
  } else if (accepted && !dialog.imported()) {
    // Reached only when the dialog was accepted without an import. The balloon stays for 10000 ms,
    // which is ten seconds.
    BalloonAnchorsSet(kPackageBalloonMs);
    balloon_->TitleSet("Package stored");
    balloon_->TextSet(QString::fromStdString(dialog.packagePath()));
    balloon_->ShowAt(packageAnchor_);
  }
  SessionLogWriteText(false, "Done package");
}

void CFitParamsDlg::OnEquations() {
  SessionLogWriteText(false, "Eqn edit");
  ControlFileRecord& c = Record();
  const ModelParamTable& table = model_.CurrentRecordGet();
  EqnDlgInput input;
  input.modelEquations = EquationBlockLines(table.equationBlock);
  input.controlEquations = ControlEquationLines(c);
  input.customEquations = c.eqnU;
  for (int p = 0; p < std::clamp(table.paramCount, 0, kControlParams); ++p)
    input.params.push_back({table.types[static_cast<size_t>(p)], table.symbols[static_cast<size_t>(p)],
                            table.names[static_cast<size_t>(p)]});
  input.hasReactions = model_.currentModel().reactionCount > 0;
  input.equilibriumAnalysis = c.fitType;
  // The dialog edits this separate copy. On Cancel it is dropped and the record's equations stay
  // as they were.
  std::vector<std::string> custom = c.eqnU;
  CEqnDlg dialog(input, custom, this);
  if (dialog.exec() == QDialog::Accepted) {
    c.eqnU = custom;
    // Follows the store above, so the relations are updated when the record already holds the
    // accepted equations.
    model_.KineticRelationsUpdate(model_.CurrentRecordGet());
  }
  SessionLogWriteText(false, "Done eqn edit");
}

void CFitParamsDlg::OnDeveloperOptions() {
  SessionLogWriteText(false, "Developer options");
  ControlFileRecord& c = Record();
  // The spare flags are no part of the control data: they live with the
  // screen, as a property of it, from one opening of the dialog to the next.
  constexpr char kSpareProperty[] = "developerSpareFlags";
  // On the first opening the property does not exist yet; its empty value converts to 0, so the
  // flags start out false.
  const unsigned keptBits = property(kSpareProperty).toUInt();
  DeveloperSpareFlags spare{};
  for (size_t k = 0; k < spare.size(); ++k) spare[k] = (keptBits >> k & 1U) != 0;
  CDeveloperOptionsDlg dialog(ControlDeveloperValues(c, spare), this);
  // Capturing the record by reference is sound because the dialog is a local that ends with this
  // method.
  dialog.addendumEdit = [this, &c](QWidget* parent) { AddendumEdit(c, model_.currentModel().speciesCount, parent); };
  if (dialog.exec() == QDialog::Accepted) {
    ControlDeveloperValuesTake(dialog.values, c, spare);
    unsigned bits = 0;
    // Flag k becomes bit k, the reverse of the unpacking above: flags 0 and 2 set give 1 + 4 = 5.
    for (size_t k = 0; k < spare.size(); ++k) bits |= (spare[k] ? 1U : 0U) << k;
    setProperty(kSpareProperty, bits);
  }
  SessionLogWriteText(false, "Done developer options");
}

void CFitParamsDlg::OnHelp() {
  HelpTopicShow(model_.preferences().helpFilePath, kineticCalculator_ ? HelpTopic::KineticCalculator : HelpTopic::ControlScreen);
}

// The folder is searched only when the window is first built; later clicks show the same rows
// again.
void CFitParamsDlg::OnTest() {
  if (!runListWindow_) {
    auto* window = new CFileListDlg(this);
    runListWindow_ = window;
    QTreeWidget& list = window->list();
    const QStringList headers = {"Run date", "File", "Cell", "Optics", "RPM", "Temp", "Scan #s", "Description"};
    list.setColumnCount(static_cast<int>(headers.size()));
    list.setHeaderLabels(headers);
    for (int k = 0; k < headers.size(); ++k) list.setColumnWidth(k, 50);
    const QIcon icons[] = {style()->standardIcon(QStyle::SP_FileIcon), style()->standardIcon(QStyle::SP_FileLinkIcon)};
    const std::string folder = AppProfile::Instance().ProfileStringGet(kDeveloperProfileSection,
                                                                      kDeveloperRunListFolderKey, CurrentDataDir);
    int n = 0;
    for (const DeveloperRunRow& row : DeveloperRunsFind(folder)) {
      auto* item = new QTreeWidgetItem(&list);
      item->setText(0, QString::fromStdString(row.runDate));
      item->setText(1, QString::fromStdString(row.file));
      // Icons alternate by row: the first gets the file icon, the second the link icon, the third
      // the file icon again.
      item->setIcon(0, icons[n++ % 2]);
    }
  }
  runListWindow_->show();
  runListWindow_->raise();
  runListWindow_->activateWindow();
}

// Has to run after the screen's controls are built, since it looks the buttons up by id and
// connects what it finds.
void CFitParamsDlg::OtherCommandsConnect() {
  const auto button = [this](int id) { return qobject_cast<QPushButton*>(Control(ControlPage::kScreen, id)); };
  connect(button(kShowLimitsButton), &QPushButton::clicked, this, &CFitParamsDlg::OnShowLimits);
  connect(button(kPackageButton), &QPushButton::clicked, this, &CFitParamsDlg::OnPackage);
  connect(button(kEquationsButton), &QPushButton::clicked, this, &CFitParamsDlg::OnEquations);
  connect(button(kDeveloperOptionsButton), &QPushButton::clicked, this, &CFitParamsDlg::OnDeveloperOptions);
  connect(button(kHelpButton), &QPushButton::clicked, this, &CFitParamsDlg::OnHelp);
  // The points between meniscus and base are the simulation's output grid size too.
  connect(ScreenEdit(kPointsEdit), &QLineEdit::textChanged, this, [this](const QString& text) {
    // textChanged also fires when the program sets the text, so a value loaded from a file reaches
    // the simulation page as well as a typed one.
    TextSet(ControlPage::kSimulation, CFitSimulateDialog::kOutputGridPointsEdit, text.toStdString());
  });
  // The developers' run list has a button no one sees.
  auto* test = NamedControl<QPushButton>(this, kTestButton, "Test");
  test->hide();
  screenControls_[kTestButton] = test;
  connect(test, &QPushButton::clicked, this, &CFitParamsDlg::OnTest);
  // Enabled last, when the handlers of these five buttons are already connected.
  for (const int id : {kShowLimitsButton, kPackageButton, kEquationsButton, kDeveloperOptionsButton, kHelpButton})
    EnabledSet(ControlPage::kScreen, id, true);
}

}  // namespace brunvel
