// The extinction-coefficient files dialog: rows, checks, marks, browse and the wavelength panel.
#include "ui/control/ext_coeff_file_dlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QVBoxLayout>

#include "config/preference_set.h"
#include "files/control/ext_coeff_wavelengths.h"
#include "platform/app_profile.h"
#include "screens/control/control_screen_model.h"
#include "screens/control/ext_coeff_files.h"
#include "ui/controls/wavelength_plot_select_dlg.h"
#include "ui/preferences/page_controls.h"
#include "util/tracked_files.h"

namespace brunvel {

using namespace pages;

namespace {

QFont TitleFont(int pointSize) {
  QFont face("Tahoma");
  face.setStyleHint(QFont::SansSerif);
  face.setPointSize(pointSize);
  face.setBold(true);
  return face;
}

}  // namespace

// All ten rows are built once, whatever the data set needs; OnInitDialog later hides the surplus
// ones. Control i of each kind is named by its first identifier plus i, so the i used here must
// stay the index into paths, speciesNames and rowStatus_ as well.
ExtinctionCoeffFileDlg::ExtinctionCoeffFileDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("279");
  setWindowTitle("Select file containing extinction coefficients for this cell");
  auto* layout = new QVBoxLayout(this);
  title_ = NewLabel(this, "Extinction coefficient file for cell N", kTitle);
  title_->setAlignment(Qt::AlignCenter);
  title_->setFont(TitleFont(16));
  layout->addWidget(title_);
  // A user asked for these files may have none yet: the dialog says how to make one.
  formatNote_ = NewLabel(this,
                         "Each file is plain text for one species: one line per wavelength, holding the wavelength "
                         "in nm and then the species' extinction coefficient at it, separated by blanks, in "
                         "ascending wavelengths. Lines that do not begin with two numbers (a heading, say) are "
                         "skipped, and \"//\" starts a comment. A simulation covers the whole nanometres the "
                         "files span.",
                         kFormatNote);
  formatNote_->setWordWrap(true);
  layout->addWidget(formatNote_);
  auto* rows = new QGridLayout;
  for (int i = 0; i < kExtCoeffFileRows; ++i) {
    // Default captions run from "Species A" for row 0 to "Species J" for row 9; OnInitDialog
    // replaces them where speciesNames has an entry.
    const std::string label = std::string("Species ") + static_cast<char>('A' + i);
    labels_[i] = NewLabel(this, label.c_str(), kSpeciesLabelFirst + i);
    labels_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edits_[i] = NewEdit(this, kFileEditFirst + i);
    edits_[i]->setMinimumWidth(380);
    browse_[i] = NewButton(this, kBrowseButtonFirst + i, "...");
    browse_[i]->setMaximumWidth(36);
    marks_[i] = NewLabel(this, "", kMarkFirst + i);
    marks_[i]->setFont(TitleFont(12));
    QPalette alert = marks_[i]->palette();
    alert.setColor(QPalette::WindowText, Qt::red);
    marks_[i]->setPalette(alert);
    // Marks start hidden, and FilesCheckShow brings one up when its row's file is missing.
    marks_[i]->hide();
    rows->addWidget(labels_[i], i, 0);
    rows->addWidget(edits_[i], i, 1);
    rows->addWidget(browse_[i], i, 2);
    rows->addWidget(marks_[i], i, 3);
    connect(browse_[i], &QPushButton::clicked, this, [this, i] { OnBrowse(i); });
    // A name typed is checked as one browsed for, once the user leaves it.
    connect(edits_[i], &QLineEdit::editingFinished, this, [this, i] { OnTyped(i); });
  }
  layout->addLayout(rows);
  samePrevious_ = NewCheck(this, kSamePreviousCheck, "Use the same extinction coefficient files as for cell *");
  // Connected to clicked rather than toggled, so a setChecked from code does not run the handler;
  // OnInitDialog calls it by hand when it ticks the box itself.
  connect(samePrevious_, &QCheckBox::clicked, this, &ExtinctionCoeffFileDlg::OnSameAsPreviousClicked);
  layout->addWidget(samePrevious_);
  hint_ = NewLabel(this, " Correct the indicated paths,\n  click OK to exit this window,\n then re-enter it.", kHint);
  hint_->hide();
  layout->addWidget(hint_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  // accept is virtual, so this connection reaches the override below, which checks the files and
  // may keep the dialog open.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

ExtinctionCoeffFileDlg::~ExtinctionCoeffFileDlg() { delete wavelengthPanel; }

// Runs the whole exchange with the caller: it remembers the texts, fills the rows, waits for the
// user and undoes the path changes unless OK was taken. The caller's wavelengths need no undoing,
// because only accept writes them.
int ExtinctionCoeffFileDlg::Exec() {
  // Copied before OnInitDialog, which already overwrites derived rows and, through FilesCheck,
  // writes the checked texts back through the pointers. A null pointer gets an empty entry so that
  // the indexes of opening_ and paths stay in step.
  for (std::string* path : paths) opening_.push_back(path ? *path : std::string());
  OnInitDialog();
  const int result = exec();
  if (result != QDialog::Accepted)
    for (size_t i = 0; i < paths.size(); ++i)
      if (paths[i]) *paths[i] = opening_[i];
  if (wavelengthPanel) CWavelengthPlotSelectDlg::Attach(wavelengthPanel, this, run, false);
  return result;
}

// Turns the caller's fields into the visible state. The boxes must be filled before
// FilesCheckShow, since the check reads its texts from them and not from paths.
void ExtinctionCoeffFileDlg::OnInitDialog() {
  // Noise mode has one row; otherwise the count is held within the rows that exist, so 12 species
  // would show 10 rows and a negative count none.
  const int rows = noiseMode ? 1 : std::clamp(rowCount, 0, kExtCoeffFileRows);
  title_->setText(noiseMode ? QString("Noise spectrum file for simulation")
                            : QString::asprintf("Extinction coefficient files for cell %d", cell + 1));
  bool allEmpty = true;
  for (int i = 0; i < kExtCoeffFileRows; ++i) {
    // A row needs both an index below the row count and a path to edit; a null or absent path
    // hides its box, label and button.
    const bool shown = i < rows && i < static_cast<int>(paths.size()) && paths[i] != nullptr;
    edits_[i]->setVisible(shown);
    labels_[i]->setVisible(shown && !noiseMode);
    browse_[i]->setVisible(shown);
    if (!shown) continue;
    if (!noiseMode) {
      // A derived species has no file to choose: its path becomes the kCalculatedSpectrum text and
      // its box and button are locked. That text can also make the row count as filled, which
      // keeps "same as previous" from being ticked below.
      if (i < static_cast<int>(derived.size()) && derived[i]) {
        *paths[i] = kCalculatedSpectrum;
        edits_[i]->setReadOnly(true);
        browse_[i]->setEnabled(false);
      }
      if (i < static_cast<int>(speciesNames.size())) labels_[i]->setText(QString::fromStdString(speciesNames[i]));
      if (!paths[i]->empty()) allEmpty = false;
    }
    TextSet(edits_[i], *paths[i]);
  }
  // The first data set has no previous one to take files from: its box would
  // name a "cell 0" that does not exist.
  const bool first = cell <= 0 || previousPaths.empty();
  samePrevious_->setVisible(!noiseMode && !first);
  formatNote_->setVisible(!noiseMode);
  // The window's caption says which file it asks for.
  if (noiseMode) setWindowTitle("Noise spectrum file for simulation");
  if (noiseMode) return;
  // Loads the data set's selection into the run before the check, because FilesCheckShow may
  // resize these flags to a new wavelength list and show them in the panel. On OK, accept copies
  // them back.
  if (run && wavelengths) run->wavelengthsToFit = wavelengths->Flags(run->WavelengthCount());
  FilesCheckShow();
  // cell counts from 0, so the bare number names the previous cell as users count: with cell = 2
  // the title says "cell 3" and this box "cell 2".
  samePrevious_->setText(samePrevious_->text().replace('*', QString::number(cell)));
  samePrevious_->setEnabled(!first);
  // Ticked at the start only when no shown row has a path yet, so files already chosen are not
  // replaced by the previous cell's.
  samePrevious_->setChecked(!first && allEmpty);
  if (samePrevious_->isChecked()) OnSameAsPreviousClicked();
}

// Reads the shown boxes, lets ExtCoeffFilesCheck judge them against baseFolder, reports its
// warnings and stores the texts in the caller's strings. It works the same in noise mode, with one
// row and another name in the messages. The paths change even when the result is false, which is
// why Exec keeps the opening texts.
bool ExtinctionCoeffFileDlg::FilesCheck() {
  const int rows = noiseMode ? 1 : std::clamp(rowCount, 0, kExtCoeffFileRows);
  std::vector<std::string> texts;
  for (int i = 0; i < rows && i < static_cast<int>(paths.size()); ++i) texts.push_back(TextOf(edits_[i]));
  const ExtCoeffFilesChecked checked =
      ExtCoeffFilesCheck(texts, noiseMode ? "Noise spectrum" : "Extinction coefficient", baseFolder);
  for (const std::string& warning : checked.warnings) Warning(warning);
  for (size_t i = 0; i < texts.size(); ++i)
    if (paths[i]) *paths[i] = texts[i];
  rowStatus_ = checked.rowStatus;
  return checked.allUsable;
}

// Adds the visible result to FilesCheck. A missing file brings up its X and the hint; only when
// none is missing and all are usable are the wavelengths read and the panel shown. A row that is
// unusable for another reason gets neither, just the warnings.
bool ExtinctionCoeffFileDlg::FilesCheckShow() {
  const bool usable = FilesCheck();
  bool missing = false;
  for (size_t i = 0; i < rowStatus_.size(); ++i)
    if (rowStatus_[i] == kRowMissing) {
      marks_[i]->setText("X");
      marks_[i]->show();
      missing = true;
    }
  if (missing) {
    hint_->show();
  } else if (usable && !noiseMode) {
    ExtCoeffSimWavelengthsSet(PathTexts(), simulation, run);
    WavelengthPanelShow();
  }
  return usable;
}

void ExtinctionCoeffFileDlg::WavelengthPanelShow() {
  // The panel edits the data set's wavelengths to fit or simulate, the
  // selection OK hands back, not the run's plotted ones. It belongs to this
  // dialog, so that the dialog's modality leaves it to the user, and stands
  // beside the screen.
  CWavelengthPlotSelectDlg::Attach(wavelengthPanel, this, run, true, run ? &run->wavelengthsToFit : nullptr, screen);
  if (wavelengthPanel)
    wavelengthPanel->setWindowTitle(simulation ? "Select wavelengths to be simulated"
                                               : "Select wavelengths to be fitted");
}

void ExtinctionCoeffFileDlg::OnTyped(int row) {
  // Leaving a box also finishes its editing, so only text the user has modified is checked; locked
  // boxes are passed over.
  if (!edits_[row]->isModified() || edits_[row]->isReadOnly()) return;
  // Cleared before the check, so that a second editingFinished, such as one caused by focus moving
  // to a warning, does not check the same text again.
  edits_[row]->setModified(false);
  FilesCheckShow();
}

void ExtinctionCoeffFileDlg::OnBrowse(int row) {
  SessionLogWriteText(false, "Browse for ext coeff file");
  // The folder last browsed comes first, then the data folder of the preferences when there is no
  // profile or nothing is stored.
  std::string folder = profile ? profile->ProfileStringGet("FitParams", "ExtCoeffDir", "") : std::string();
  if (folder.empty()) folder = thePreferences.actualPathData;
  std::string chosen;
  if (OpenFileDialogRun("Extinction coefficient file", folder, "txt", "*.txt",
                        "Text files (*.txt);;Comma-separated value files (*.csv);;All files (*)", chosen) != 1)
    return;
  // The box is filled first because FilesCheckShow takes its texts from the boxes.
  TextSet(edits_[row], chosen);
  if (profile) profile->ProfileStringWrite("FitParams", "ExtCoeffDir", ExtCoeffFolderOf(chosen));
  FilesCheckShow();
}

std::vector<std::string> ExtinctionCoeffFileDlg::PathTexts() const {
  std::vector<std::string> files;
  for (const std::string* path : paths) files.push_back(path ? *path : std::string());
  return files;
}

// Ticking copies the previous cell's paths into the boxes and locks them; unticking empties and
// unlocks them. Rows beyond previousPaths become empty. Only the boxes change here: paths follow
// at the next FilesCheck, at the latest the one in accept.
void ExtinctionCoeffFileDlg::OnSameAsPreviousClicked() {
  const bool same = samePrevious_->isChecked();
  for (int i = 0; i < kExtCoeffFileRows; ++i) {
    edits_[i]->setReadOnly(same);
    TextSet(edits_[i], same && i < static_cast<int>(previousPaths.size()) ? previousPaths[i] : std::string());
  }
}

// Unusable files do not hold the dialog open, in keeping with the hint that tells the user to
// click OK and come back. Only a simulation with readable wavelengths and none of them chosen
// stops the close.
void ExtinctionCoeffFileDlg::accept() {
  // Files typed rather than browsed for give a simulation its wavelengths here.
  if (FilesCheck() && !noiseMode && simulation && run) {
    ExtCoeffSimWavelengthsSet(PathTexts(), simulation, run);
    // A simulation of no wavelength can only be refused when it is stored:
    // the dialog stays, with the wavelengths on offer beside it.
    const bool noneChosen = std::none_of(run->wavelengthsToFit.begin(), run->wavelengthsToFit.end(),
                                         [](bool chosen) { return chosen; });
    // With an empty wavelength list there is nothing to pick, so asking for a choice would trap
    // the user; the dialog then closes.
    if (noneChosen && run->WavelengthCount() > 0) {
      WavelengthPanelShow();
      Message(PromptIcon::Information, kChooseSimulatedWavelengths);
      return;
    }
  }
  if (!noiseMode && run && wavelengths) *wavelengths = ControlBitSet::FromFlags(run->wavelengthsToFit);
  QDialog::accept();
}

// The files are read before the simulation test, so a fit has them read as well while its run
// keeps its own wavelength list.
void ExtCoeffSimWavelengthsSet(const std::vector<std::string>& paths, bool simulation, CellScanData2* run) {
  int32_t errors = 0;
  const std::vector<int32_t> codes = ExtCoeffFilesRead(paths, errors);
  if (simulation && run) {
    run->WavelengthsSetFromVector(SimulatedWavelengths(codes));
    // The data set's selection keeps its flags over the new list.
    run->wavelengthsToFit.resize(static_cast<size_t>(run->WavelengthCount()), false);
  }
}

int OpenFileDialogRun(const std::string& title, const std::string& folder, const std::string& extension,
                      const std::string& pattern, const std::string& filter, std::string& path) {
  FileDialogRequest request;
  request.kind = FileDialogKind::Open;
  request.caption = title;
  request.directory = folder;
  request.defaultExtension = extension;
  request.fileName = pattern;
  request.filter = filter;
  const std::optional<std::string> chosen = PromptService::FileDialog(request);
  // Cancel gives 2 and leaves path untouched, so callers compare with 1 rather than test for
  // non-zero.
  if (!chosen) return 2;
  path = *chosen;
  return 1;
}

}  // namespace brunvel
