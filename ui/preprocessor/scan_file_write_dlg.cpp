// The scan-file write dialog: fields, the example name that follows them and
// the checks at OK.
#include "ui/preprocessor/scan_file_write_dlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/data/services/prompt_services.h"
#include "ui/files/folder_browse.h"

namespace brunvel {

namespace {

// Builds the export dialog in code and turns its fields into a ScanExportChoice. The constructor
// copies the initial choice, creates the widgets, sets their state and only then connects the
// signals that keep the example file name current. Pressing OK runs accept, which calls Take to
// move the fields into choice and then checks them; a refusal shows a message and keeps the dialog
// open. The caller reads choice after an accepted exec.
template <class Widget>
Widget* Named(Widget* widget, int id) {
  widget->setObjectName(QString::number(id));
  return widget;
}

// A child label normally lets its parent's background show through, so the Window colour has an
// effect only with autoFillBackground switched on.
QLabel* Note(QWidget* parent, int id, const QString& text, const QColor& colour) {
  auto* label = Named(new QLabel(text, parent), id);
  label->setAutoFillBackground(true);
  QPalette palette = label->palette();
  palette.setColor(QPalette::Window, colour);
  label->setPalette(palette);
  return label;
}

// Each radio gets two numbers: its object name counts from firstId, its group id from 0. With
// firstId 5524, the second radio is named 5525 but has id 1, and checkedId returns the latter.
QButtonGroup* Radios(QWidget* parent, QBoxLayout* box, int firstId, const QStringList& texts) {
  auto* group = new QButtonGroup(parent);
  for (int i = 0; i < texts.size(); ++i) {
    auto* radio = Named(new QRadioButton(texts[i], parent), firstId + i);
    group->addButton(radio, i);
    box->addWidget(radio);
  }
  return group;
}

}  // namespace

// The constructor works from its own copy in choice, so the caller's initial values are never
// altered. The order inside matters: widgets first, then their state, then the connections.
CScanFileWriteDlg::CScanFileWriteDlg(const ScanExportChoice& initial, bool equilibrium, int blankSets,
                                     bool multiWavelength, QWidget* parent)
    : QDialog(parent), choice(initial), multiWavelength_(multiWavelength) {
  setObjectName("103");
  setWindowTitle("Choose directory for XLI scan files");
  directory_ = Named(new QLineEdit(QString::fromStdString(choice.directory), this), kDirectoryEdit);
  auto* browse = Named(new QPushButton("Browse...", this), kBrowseButton);
  // Push buttons in a dialog are auto-default unless told otherwise, and a focused one would take
  // the Enter key. Switching this off here and on Cancel leaves Enter to OK.
  browse->setAutoDefault(false);
  // Never shown; the label serves only as the widget handed to FolderBrowseAnchor below.
  auto* anchor = Named(new QLabel("Directory browse dialog box will go here", this), kBrowseAnchorLabel);
  anchor->hide();
  prefix_ = Named(new QLineEdit(QString::fromStdString(choice.prefix), this), kPrefixEdit);
  digits_ = Named(new QSpinBox(this), kDigitsSpin);
  // Bounds the digit count at 1 to 9, so Take needs no range check of its own.
  digits_->setRange(1, 9);
  digits_->setValue(choice.digits);
  original_ = Named(new QCheckBox("Use original scan numbers", this), kOriginalNumbersCheck);
  original_->setChecked(choice.originalNumbers);
  start_ = Named(new QLineEdit(QString::number(choice.startNumber), this), kStartNumberEdit);
  startLabel_ = Named(new QLabel("Start with", this), kStartNumberLabel);
  suffix_ = Named(new QLineEdit(QString::fromStdString(choice.suffix), this), kSuffixEdit);
  extension_ = Named(new QLineEdit(QString::fromStdString(choice.extension), this), kExtensionEdit);
  wavelengthName_ = Named(new QCheckBox(this), kWavelengthNameCheck);
  auto* wavelengthLabel = Named(new QLabel("Wave- length", this), kWavelengthNameLabel);
  example_ = Named(new QLineEdit(this), kExampleEdit);
  example_->setReadOnly(true);
  QPalette field = example_->palette();
  field.setColor(QPalette::Base, QColor(255, 255, 192));
  example_->setPalette(field);

  auto* names = new QGridLayout;
  names->addWidget(new QLabel("Directory where scan files are to be written", this), 0, 0, 1, 4);
  names->addWidget(directory_, 1, 0, 1, 5);
  names->addWidget(browse, 1, 5);
  names->addWidget(anchor, 2, 0);
  names->addWidget(new QLabel("Prefix", this), 3, 0);
  names->addWidget(new QLabel("Number of digits", this), 3, 1);
  names->addWidget(new QLabel("Suffix", this), 3, 2);
  names->addWidget(wavelengthLabel, 3, 3);
  names->addWidget(new QLabel("Extension", this), 3, 4);
  names->addWidget(prefix_, 4, 0);
  names->addWidget(digits_, 4, 1);
  names->addWidget(suffix_, 4, 2);
  names->addWidget(wavelengthName_, 4, 3);
  names->addWidget(extension_, 4, 4);
  names->addWidget(original_, 5, 0, 1, 2);
  names->addWidget(startLabel_, 5, 2);
  names->addWidget(start_, 5, 3, 1, 2);
  names->addWidget(new QLabel("What scan filenames will look like", this), 6, 0, 1, 2);
  names->addWidget(example_, 6, 2, 1, 3);

  auto* groups = new QVBoxLayout;
  // The group ids 0 to 4 follow the order of these texts. They are looked up through the kExport
  // constants below and stored as choice.group, so the texts cannot be reordered alone.
  group_ =
      Radios(this, groups, kScanGroupRadioFirst, {"Data", "Data - blank", "Blank set 1", "Blank set 2", "Blank set 3"});
  auto* explanation = Note(this, 0,
                           " For an equilibrium run, you have to choose a group of scans to be output.\n\n If more "
                           "than one group of scan files is being written to the same directory,\n you may have to "
                           "change the prefix or start number to avoid file name conflicts.",
                           QColor(224, 255, 224));
  // Replaces the placeholder name "0" that Note has just given the label.
  explanation->setObjectName("equilibriumExplanation");
  groups->addWidget(explanation);
  auto* kinds = new QVBoxLayout;
  // Id 0 is the identical copy and id 1 the corrected data, which is how choice.corrected is set
  // and read back.
  kind_ = Radios(this, kinds, kScanKindRadioFirst,
                 {"Scan file will be identical to original input scan files from which this run file was created",
                  "Scan files will contain corrected data; i e, have jitter and fringe jumps removed"});
  overwrite_ = Named(new QCheckBox("Overwrite existing scan files without asking", this), kOverwriteCheck);
  removePoints_ = Named(new QCheckBox("Remove deleted scan points", this), kRemoveDeletedPointsCheck);
  removeScans_ = Named(new QCheckBox("Remove deleted scans", this), kRemoveDeletedScansCheck);
  auto* pointsNote = Note(this, kDeletedPointsNote,
                          " If this is checked, scan points that were marked for deletion in\n the preprocessor will "
                          "not appear in the output scan files.\n Otherwise,deleted scan points will be marked with -1 "
                          "in column 3.",
                          QColor(224, 255, 224));
  // The element type is spelled out because the list mixes check boxes and a label, from which no
  // common pointer type would be deduced.
  for (QWidget* w : std::initializer_list<QWidget*>{overwrite_, removePoints_, pointsNote, removeScans_})
    kinds->addWidget(w);
  auto* waves = new QVBoxLayout;
  wavelengths_ = Radios(this, waves, kWavelengthsRadioFirst, {"All wavelengths", "Selected wavelengths"});
  separate_ = Named(new QCheckBox("Create a separate directory for each wavelength", this), kSeparateDirectoriesCheck);
  waves->addWidget(separate_);

  auto* ok = Named(new QPushButton("OK", this), 1);
  ok->setDefault(true);
  auto* cancel = Named(new QPushButton("Cancel", this), 2);
  cancel->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* options = new QHBoxLayout;
  options->addLayout(groups);
  options->addLayout(kinds);
  options->addLayout(waves);
  auto* top = new QVBoxLayout(this);
  top->addLayout(names);
  top->addLayout(options);
  top->addLayout(buttons);

  // The initial state.
  group_->button(equilibrium && blankSets > 0 ? kExportDataMinusBlank : kExportData)->setChecked(true);
  // A run with several wavelengths starts on "Selected wavelengths", any other on "All
  // wavelengths".
  wavelengths_->button(multiWavelength ? 1 : 0)->setChecked(true);
  kind_->button(choice.corrected ? 1 : 0)->setChecked(true);
  // Set by hand because the toggled connection that does this later is not made yet.
  start_->setEnabled(!choice.originalNumbers);
  startLabel_->setEnabled(!choice.originalNumbers);
  explanation->setVisible(equilibrium);
  // Subtracting a blank needs an equilibrium run with at least one blank set, the same condition
  // that made this radio the initial one above.
  group_->button(kExportDataMinusBlank)->setEnabled(equilibrium && blankSets > 0);
  // Only sets that exist can be chosen: with blankSets = 2, sets 1 and 2 are enabled and set 3
  // stays grey. Without equilibrium all three are disabled.
  for (int k = 1; k <= 3; ++k) group_->button(kExportBlankSet1 + k - 1)->setEnabled(equilibrium && k <= blankSets);
  // Disabled controls are still read by Take. For a run of one wavelength they stay unchecked or
  // on "All wavelengths", so the three wavelength options in choice come out false.
  for (QWidget* w : std::initializer_list<QWidget*>{wavelengthLabel, wavelengthName_, wavelengths_->button(0),
                                                    wavelengths_->button(1), separate_})
    w->setEnabled(multiWavelength);
  wavelengthName_->setChecked(multiWavelength);
  separate_->setChecked(multiWavelength);
  removePoints_->setChecked(true);
  removeScans_->setChecked(true);
  FolderBrowseAnchor = anchor;
  // Opens the guard in ExampleNameUpdate, which reads several widgets and so must not run until
  // all of them exist. The call that follows fills in the first example.
  initialised_ = true;
  ExampleNameUpdate();

  for (QLineEdit* edit : {prefix_, suffix_, extension_})
    connect(edit, &QLineEdit::textChanged, this, [this] { ExampleNameUpdate(); });
  connect(digits_, &QSpinBox::valueChanged, this, [this] { ExampleNameUpdate(); });
  // clicked reports only the user's action, whereas toggled, used for the next box, also reports a
  // change made by code.
  connect(wavelengthName_, &QCheckBox::clicked, this, [this] { ExampleNameUpdate(); });
  // The start number matters only when files are renumbered, so the field and its label are
  // disabled while original numbers are in use.
  connect(original_, &QCheckBox::toggled, this, [this](bool on) {
    start_->setEnabled(!on);
    startLabel_->setEnabled(!on);
  });
  connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
  connect(ok, &QPushButton::clicked, this, &CScanFileWriteDlg::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Rebuilds the whole name from the fields as they are now, without touching choice, which changes
// only at OK.
void CScanFileWriteDlg::ExampleNameUpdate() {
  if (!initialised_) return;
  // The wavelength part is added only if the run has several wavelengths and the box is checked.
  example_->setText(QString::fromStdString(
      ExportExampleName(prefix_->text().toStdString(), digits_->value(), suffix_->text().toStdString(),
                        multiWavelength_ && wavelengthName_->isChecked(), extension_->text().toStdString())));
}

void CScanFileWriteDlg::OnBrowse() {
  // The present text goes in with the call, and the same string brings the chosen folder back. If
  // it is empty afterwards, the field keeps its old text.
  std::string folder = directory_->text().toStdString();
  FolderBrowse("Directory where scan files are to be written", folder);
  if (!folder.empty()) directory_->setText(QString::fromStdString(folder));
}

// Copies every field except the start number, which accept converts separately because its text
// may be refused.
void CScanFileWriteDlg::Take() {
  choice.directory = directory_->text().toStdString();
  choice.prefix = prefix_->text().toStdString();
  choice.digits = digits_->value();
  choice.suffix = suffix_->text().toStdString();
  choice.extension = extension_->text().toStdString();
  choice.originalNumbers = original_->isChecked();
  choice.group = group_->checkedId();
  choice.corrected = kind_->checkedId() == 1;
  choice.overwriteAll = overwrite_->isChecked();
  choice.removeDeletedPoints = removePoints_->isChecked();
  choice.removeDeletedScans = removeScans_->isChecked();
  choice.wavelengthInName = wavelengthName_->isChecked();
  choice.selectedWavelengths = wavelengths_->checkedId() == 1;
  choice.separateDirectories = separate_->isChecked();
}

// Checks the directory, the start number and the name parts in that order and stops at the first
// refusal, so the user sees one message at a time. Only the base class call at the end closes the
// dialog.
void CScanFileWriteDlg::accept() {
  // Has to come first, because the checks below read choice and not the widgets. A refused attempt
  // therefore leaves choice changed, and the next OK overwrites it.
  Take();
  if (choice.directory.empty()) {
    CoreMessageShow(PromptIcon::Error, "Choose the directory the scan files are to be written into.");
    return;
  }
  // Only the first 50 characters of the field are considered.
  const std::string text = start_->text().left(50).toStdString();
  // The digit count just taken goes in with the text, so the number is judged against the width
  // chosen for the file names. An empty optional means no objection.
  if (const auto refusal = StartNumberRefusal(text, choice.digits, choice.startNumber)) {
    CoreMessageShow(PromptIcon::Error, *refusal);
    return;
  }
  if (const auto refusal = NamePartsRefusal(choice.prefix, choice.suffix, choice.extension)) {
    CoreMessageShow(PromptIcon::Error, *refusal);
    return;
  }
  QDialog::accept();
}

}  // namespace brunvel
