// The wavelength choice dialog of the preprocessor.
#include "ui/preprocessor/wavelength_select_dlg.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "config/preference_set.h"
#include "ui/controls/dialog_units.h"

namespace brunvel {

namespace {

// Instructions on the read-only colour, notes on the note colour.
const QColor kReadOnlyBackground(224, 255, 224);
const QColor kNoteBackground(255, 255, 192);

// Makes a wrapped text box in the given colours; the parent owns it. Without autoFillBackground a
// child label would not paint its Window colour and the dialog's own background would show.
QLabel* Label(QWidget* parent, int id, const QString& text, const QColor& background, const QColor& ink) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::number(id));
  label->setWordWrap(true);
  label->setAutoFillBackground(true);
  QPalette palette = label->palette();
  palette.setColor(QPalette::Window, background);
  palette.setColor(QPalette::WindowText, ink);
  label->setPalette(palette);
  return label;
}

}  // namespace

// Offers the choices as radio buttons whose group ids are the values of choice, so OnChoice can
// store the clicked id unchanged. The texts are built once from the tally and the tolerance
// preference, and later changes to either do not reach the open dialog. Cancel does not reset
// choice, so a caller must look at the dialog's result before using it.
CWavelengthSelectDlg::CWavelengthSelectDlg(const ScanWavelengthTally& tally, QWidget* parent)
    : QDialog(parent), choices_(new QButtonGroup(this)) {
  setObjectName(QStringLiteral("232"));
  setWindowTitle(QStringLiteral("Scans with multiple wavelengths detected"));
  // Set before the children are made, which inherit it, and before the final resize, which
  // measures dialog units in this font.
  setFont(QFont(QStringLiteral("Microsoft Sans Serif"), 10));
  const WavelengthChoiceTexts texts = WavelengthChoiceTextsBuild(tally, thePreferences.sameWavelengthTolerance);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(
      Label(this, kInstructions,
            QStringLiteral(" Your data contains scans at multiple wavelengths.\n These scans can be output "
                           "together in a single run\n file, or can be separated into run files by "
                           "wavelength.\n Choose one of those options below."),
            kReadOnlyBackground, Qt::black));
  // The id decides the object name and the stored value, while the order of the calls decides the
  // place in the window. All scans comes first on screen although its id is 4, which names its
  // button 3576 + 4 = 3580.
  const auto addChoice = [&](int choice, const std::string& text, bool shown) {
    auto* button = new QRadioButton(QString::fromStdString(text), this);
    button->setObjectName(QString::number(kFirstChoice + choice));
    button->setVisible(shown);
    choices_->addButton(button, choice);
    layout->addWidget(button);
  };
  addChoice(kAllScans, "Preprocess all scans, into a single run file", true);
  for (int i = 0; i < WavelengthChoiceTexts::kChoices; ++i) {
    // Buttons are made for all the slots, and those without a text stay hidden and take no room in
    // the layout. With two texts, ids 0 and 1 are shown and id 2 is not.
    const bool offered = i < static_cast<int>(texts.choices.size());
    addChoice(i, offered ? texts.choices[static_cast<size_t>(i)] : std::string(), offered);
  }
  addChoice(kInterferenceOnly, "Preprocess only interference scans", false);

  auto* further = Label(this, kFurtherNote, QString::fromStdString(texts.furtherNote), kNoteBackground, Qt::red);
  auto* tolerance =
      Label(this, kToleranceNote, QString::fromStdString(texts.toleranceNote), kNoteBackground, Qt::black);
  further->setVisible(!texts.furtherNote.empty());
  tolerance->setVisible(!texts.toleranceNote.empty());
  layout->addWidget(further);
  layout->addWidget(tolerance);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  ok_ = buttons->button(QDialogButtonBox::Ok);
  ok_->setObjectName(QStringLiteral("1"));
  // No button is checked at the start, so OK stays disabled until OnChoice has stored an id; an
  // accepted dialog therefore does not return the initial -1.
  ok_->setEnabled(false);
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("2"));
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(choices_, &QButtonGroup::idClicked, this, &CWavelengthSelectDlg::OnChoice);

  resize(DialogUnitsRect(font(), 0, 0, 269, 177).size());  // as far as the texts allow
}

void CWavelengthSelectDlg::OnChoice(int id) {
  choice = id;
  ok_->setEnabled(true);
}

}  // namespace brunvel
