// Choosing the experiment and the cell data file on the dc/dt screen: the
// experiment tree, the cell data list, Browse and the multi-speed question.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <filesystem>

#include "config/cell_data_listing.h"
#include "config/preference_set.h"
#include "core/data/services/log_services.h"
#include "core/data/services/prompt_services.h"
#include "platform/app_profile.h"
#include "screens/dcdt/cell_data_pick.h"
#include "screens/dcdt/dcdt_paths.h"
#include "ui/controls/combo_box_file.h"
#include "ui/controls/folder_tree.h"
#include "ui/controls/plot/plot_window.h"
#include "ui/controls/run_folder_tree_fill.h"
#include "ui/dcdt/dcdt_dlg.h"
#include "ui/files/run_file_pickers.h"
#include "util/tracked_files.h"

namespace brunvel {

void CdcdtDlg::OnExperimentTreeToggle() {
  if (thePreferences.exptTreeDisable) return;
  treeShown_ = !treeShown_;
  if (!treeShown_) {
    tree_->ShowDropDown(false, QString());
    leftPlot_->update();  // what was drawn while it paused
    return;
  }
  // The tree drops down from the experiment box over the upper left of the
  // screen; the controls it covers hide meanwhile and the left plot pauses.
  const QRect below = experimentEdit_->geometry();
  tree_->setGeometry(below.left(), below.bottom() + 2, std::max(below.width() * 2, 320),
                     std::max(leftPlot_->QWidget::height() * 2 / 3, 240));
  tree_->raise();
  tree_->siblings.clear();
  tree_->flags = {&leftPlot_->paintSuspended};
  if (!screen_.Wide()) tree_->siblings = {zoomLeftButton_, zeroButton_};
  for (QWidget* w : std::initializer_list<QWidget*>{
           dcdtRadio_, wideRadio_, cellCombo_, findChild<QWidget*>(QString::number(kExperimentLabel)),
           findChild<QWidget*>(QString::number(kCellDataLabel)), browse_, autoScaleOffCheck_})
    tree_->siblings.push_back(w);
  RunFolderTreeFill(RunFileFilter(2, thePreferences.abrFileNamePattern), *tree_);
  const std::string experiment =
      profile_ != nullptr ? profile_->ProfileStringGet("dcdt", "Experiment", "") : std::string();
  tree_->ShowDropDown(true, QString::fromStdString(experiment));
}

void CdcdtDlg::OnExperimentTreeNotice(int reason) {
  if (reason == 0) {
    // Focus lost to another window of the program closes the tree; the "V"
    // button closes it with its own click.
    QWidget* focus = QApplication::focusWidget();
    if (treeShown_ && focus != nullptr && focus != treeButton_) OnExperimentTreeToggle();
    return;
  }
  // A double click lists the user data directory again.
  experimentPath_ = thePreferences.actualPathData;
  RunFolderTreeFill(RunFileFilter(2, thePreferences.abrFileNamePattern), *tree_);
}

void CdcdtDlg::OnExperimentSelected(uint32_t flags) {
  treeShown_ = false;
  tree_->ShowDropDown(false, QString());
  leftPlot_->update();
  experimentPath_ = tree_->path.toStdString();
  const std::optional<std::string> relative = PathInsideFolder(experimentPath_, thePreferences.actualPathData);
  if (relative && profile_ != nullptr) profile_->ProfileStringWrite("dcdt", "Experiment", *relative);
  CellDataListFill(experimentPath_, flags);
  experimentEdit_->setText(QString::fromStdString(relative.value_or("")));
}

void CdcdtDlg::StartingListFill() {
  if (profile_ == nullptr) return;
  const std::string folder =
      StartingCellDataFolder(thePreferences.actualPathData, profile_->ProfileStringGet("dcdt", "Experiment", ""),
                             profile_->ProfileStringGet("Preprocessor", "centDataBrowseDir", ""));
  const int32_t flags = folder.empty() ? 0 : CellDataFolderFlags(folder);
  if (flags == 0) return;
  ExperimentFolderShow(folder);
  CellDataListFill(folder, static_cast<uint32_t>(flags));
}

void CdcdtDlg::ExperimentFolderShow(const std::string& folder) {
  experimentPath_ = folder;
  if (!thePreferences.exptTreeDisable)
    experimentEdit_->setText(QString::fromStdString(ExperimentBoxText(folder, thePreferences.actualPathData)));
}

void CdcdtDlg::CellDataListFill(const std::string& folder, uint32_t flags) {
  // Bit 0: the folder is an experiment with dated run folders; bit 1: run files in the folder itself.
  RunFileList list;
  CellDataFilesList(folder, static_cast<int32_t>(flags), RunFileFilter(2, thePreferences.abrFileNamePattern), list);
  cellCombo_->ListSet(list);
  cellCombo_->setCurrentIndex(-1);
}

void CdcdtDlg::OnBrowseCell() {
  SessionLogWrite(true, "dc/dt BrowseCell");
  CellDataBrowse(cellDataBrowseDir_.empty() ? thePreferences.actualPathData : cellDataBrowseDir_);
}

int CdcdtDlg::CellDataBrowse(const std::string& folder) {
  RunFilePick pick;
  RunFileChoice experiments;
  CFileInfo chosen;
  const int result = RunFilesBrowse("Cell data files to open", folder, "abr", "", kCellDataFileFilter, pick,
                                    experiments, chosen, false);
  if (result != 1) return 0;
  const std::string picked = (std::filesystem::path(chosen.directory) / pick.pickedFileName).string();
  if (const std::string refusal = CellDataPickRefusal(picked); !refusal.empty()) {
    CoreMessageShow(PromptIcon::Error, refusal);
    return 0;
  }
  // The file by its own name, also when the folder's list of cell data files
  // (its names filtered by the preferences' pattern) does not show it.
  chosen.PathSplit(picked);
  chosen.TypeSet(8);  // a cell data file
  CellDataComboShowPicked(*cellCombo_, chosen, pick.pickedFileName);
  SessionLogWrite(true, "dc/dt browsed to cell data file");
  CorePipeSend("Browsing -> DatafileCellSelected");
  CellDataFileOpen(1, false);
  return 1;
}

void CdcdtDlg::OnDatafileCellSelected() {
  SessionLogWrite(true, "dc/dt selected cell data file");
  CorePipeSend("OnDatafileCellSelected");
  CellDataFileOpen(0, false);
}

int CdcdtDlg::MultiSpeedWarning(int& stage) {
  stage = 0;
  const CellInfo& info = screen_.Run()->cellInfo;
  const int stages = CellInfoStageCount(info);
  if (screen_.Wide() || stages < 2) return 0;
  ChoiceRequest request;
  request.caption = "Brunvel";
  request.texts = {
      "WARNING: Your cell data file contains scans at multiple speeds.\n\nMultispeed data is best analyzed with "
      "Wide Distribution Analysis (WDA),\nwhich you can choose at the upper left.\n\nAlthough dc/dt analysis of a "
      "single speed of multispeed data\nis not generally useful, it can be done.\n\nTo continue with dc/dt "
      "analysis for a single speed, select the speed below\nand click 'Use dc/dt on selected speed'."};
  for (int k = 0; k < stages; ++k) request.comboChoices.push_back(std::to_string(info.speedForScans[k]));
  request.buttons = {"Switch to WDA", "Use dc/dt on selected speed", "", "Cancel"};
  const ChoiceAnswer answer = CoreChoice(request);
  stage = answer.comboSelection < 0 ? 0 : answer.comboSelection;
  return answer.button + 1;
}

}  // namespace brunvel
