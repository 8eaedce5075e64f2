// The fit screen's input window, its screen images and the cell data
// writer's progress bar.
#include "ui/fit/fit_screen.h"

#include <QLabel>
#include <QProgressBar>

#include <algorithm>

#include "config/preference_set.h"
#include "screens/fit/fit_screen_layout.h"
#include "ui/controls/screen_capture.h"
#include "ui/fit/fit_companions.h"
#include "ui/fit/fit_screen_shared.h"
#include "ui/shell/main_menu.h"

namespace brunvel {

using namespace fit_screen;

// The fit input window, made at the first fit, lists this fit's data rows.
void CFitScreen::InputWindowFill(const ControlScreenOutcome& outcome) {
  if (!inputWindow_) inputWindow_ = new CFitInputWindow(&main_);
  inputWindow_->RowsSet(outcome.rows);
  runFileNames_ = {};
  runDescriptions_ = {};
  for (size_t i = 0; i < outcome.rows.size() && i < runFileNames_.size(); ++i) {
    const CFileInfo& file = outcome.rows[i].file;
    runFileNames_[i] = RunFileNameText(file.baseName, file.ScanFilePath(0));
    runDescriptions_[i] = outcome.rows[i].description;
  }
  inputWindow_->FullTextsSet(runFileNames_, runDescriptions_);
}

// Command 32787: hidden when shown; else its output files listed, then shown.
void CFitScreen::InputWindowToggle() {
  if (!inputWindow_) return;
  if (inputWindow_->isVisible()) {
    inputWindow_->hide();
    return;
  }
  if (const auto& write = TheFitCompanionWindows().outputFilesListWrite)
    write(*inputWindow_->list(), LatestFrame()->outputFiles);
  inputWindow_->show();
}

std::string CFitScreen::ImageSave() {
  const std::string report = LatestFrame()->reportPath;
  if (report.empty()) return {};
  // The core asks for the image once its curves are written: the image shows
  // them, and the status as it stands then, not as the last post left it.
  ProgressUpdate(0, 0);
  engine_.PlotsRead();
  std::string path = ScreenImageName(report, ++imageCounter_);
  if (ScreenImageSave(thePreferences.imageFormat, window(), path) != kScreenImageSaved) return {};
  savedTipText_ = QString::fromStdString("Screen saved as image in file\r\n" + path);
  return path;
}

// -1 shows the bar with its label for scanCount scans, a scan index moves it,
// -2 hides both.
void CFitScreen::CellWriteProgress(long long word, long long scanCount) {
  if (word == -1) {
    writeBar_->setRange(0, static_cast<int>(std::max(0LL, scanCount - 1)));
    writeBar_->setValue(0);
    writeBar_->show();
    writeLabel_->show();
  } else if (word == -2) {
    writeBar_->hide();
    writeLabel_->hide();
  } else if (word >= 0) {
    writeBar_->setValue(static_cast<int>(word));
  }
}

}  // namespace brunvel
