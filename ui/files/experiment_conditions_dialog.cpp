// The experiment conditions dialog's window: its controls, their layout in
// bands, and the handlers that open composition rows and learn typed choices.
#include "ui/files/experiment_conditions_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "files/experiment_info_section.h"
#include "ui/framework/shared_drawing.h"

namespace brunvel {

namespace {

// Control ids of the number fields, in the model's order of number fields.
constexpr int kNumberIds[kConditionsNumbers] = {CExperimentConditionsDlg::kPhEdit,
                                                CExperimentConditionsDlg::kTemperatureEdit,
                                                CExperimentConditionsDlg::kViscosityRatioEdit,
                                                CExperimentConditionsDlg::kDensityEdit,
                                                CExperimentConditionsDlg::kCompressibilityEdit,
                                                CExperimentConditionsDlg::kPartialSpecificVolumeEdit};
// Parallel to kNumberIds: index v picks the control id, the label and numbers_[v] together, so a
// change of order in one table has to be made in the other too.
const char* const kNumberLabels[kConditionsNumbers] = {
    "pH  ",           "Temperature, deg C",    "Viscosity ratio",
    "Density, g/cm ", "Compressibility, 1/Ba", "Partial specific vol, v-bar  "};
// Indexed by the model's group number, like kGroups. Groups 0 to 3 are laid out as composition
// rows with amounts and units, the later ones as a plain label and box.
const char* const kGroupLabels[kConditionsGroups] = {"Solvent",
                                                     "Material being studied",
                                                     "Buffer components",
                                                     "Other solutes",
                                                     "Investigator",
                                                     "Technician",
                                                     "Machine",
                                                     "Location",
                                                     "Affiliation",
                                                     "Rotor",
                                                     "Cell",
                                                     "Windows",
                                                     "Centerpiece"};
// Positions in both kGroupLabels and kGroups; a wrong number would put a label beside another
// group's box.
constexpr int kInvestigator = 4, kTechnician = 5, kMachine = 6, kLocation = 7, kAffiliation = 8, kRotor = 9, kCell = 10,
              kWindows = 11, kCenterpiece = 12;

// Object names are the decimal control ids, so a control can be looked up by number: the combo box
// k = 3 is named "3245" (3242 + 3).
QString Id(int id) { return QString::number(id); }

// A background from the shared brushes of the interface colours.
void Background(QWidget* widget, int panelColour, QPalette::ColorRole role) {
  // Works on a copy of the widget's palette, so roles other than the given one keep their colours.
  // The brush is set for the three colour groups alike, so the background does not change when the
  // window loses activation or the control is disabled.
  QPalette palette = widget->palette();
  const QBrush& brush = TheSharedDrawing().panelBrushes[panelColour];
  palette.setBrush(QPalette::Active, role, brush);
  palette.setBrush(QPalette::Inactive, role, brush);
  palette.setBrush(QPalette::Disabled, role, brush);
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
}

QFrame* Separator(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  return line;
}

}  // namespace

// Builds the controls first and arranges them afterwards. The combo boxes stay without items here;
// OnInitDialog fills them once the database is open. The dialog is the parent of the controls and
// so deletes them.
CExperimentConditionsDlg::CExperimentConditionsDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QString(76, ' ') + "Data for this experiment");
  for (int k = 0; k < kConditionsCombos; ++k) {
    QComboBox* combo = combos_[k] = new QComboBox(this);
    combo->setObjectName(Id(kComboFirst + k));
    combo->setEditable(true);
    // Keeps Qt from adding typed text to the list by itself. New items come in through ChoiceShow,
    // which keeps item positions equal to the positions in the model's choice list.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(16);
    combo->lineEdit()->setMaxLength(static_cast<int>(ExperimentField::kMaxDescriptionLength));
    // Focus changes have no signal in QComboBox, so eventFilter watches for them and calls
    // OnComboSetFocus and OnComboKillFocus.
    combo->installEventFilter(this);
    // Picking an item and typing a text arrive by different signals. One pick may raise both,
    // which does no harm, as the handler just derives the enabled states again from what the rows
    // hold.
    connect(combo, &QComboBox::currentIndexChanged, this, [this, k] { OnComboChange(k); });
    connect(combo, &QComboBox::editTextChanged, this, [this, k] { OnComboChange(k); });
  }
  for (int k = 0; k < kAmountCombos; ++k) {
    QLineEdit* amount = amounts_[k] = new QLineEdit(this);
    amount->setObjectName(Id(kAmountEditFirst + k));
    // An amount opens once its row shows a component or an amount; see GroupControlsUpdate.
    amount->setEnabled(false);
    amount->setMaximumWidth(amount->fontMetrics().horizontalAdvance("0.000000e-00") + 12);
    connect(amount, &QLineEdit::textChanged, this, [this, k] { OnAmountChange(k); });
    QPushButton* unit = units_[k] = new QPushButton("mg/mL", this);
    unit->setObjectName(Id(kUnitButtonFirst + k));
    unit->setFlat(true);
    unit->setEnabled(false);
    unit->setMinimumWidth(unit->fontMetrics().horizontalAdvance("vol %  ") + 16);
    Background(unit, 5, QPalette::Button);
    // A closed row's unit stays legible on its coloured background.
    QPalette palette = unit->palette();
    // Changes the palette read back after Background, so the coloured button brush set there is
    // kept.
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(96, 96, 96));
    unit->setPalette(palette);
    connect(unit, &QPushButton::clicked, this, [this, k] { OnUnitClick(k); });
  }
  // From group 1 on, a group starts with just its first box open: with firstCombo 5 and size 4,
  // boxes 6, 7 and 8 are closed. Group 0 is skipped, so its boxes start open until
  // GroupControlsUpdate first walks that group.
  for (int g = 1; g < kCompositionGroups; ++g)
    for (int k = kGroups[g].firstCombo + 1; k < kGroups[g].firstCombo + kGroups[g].size; ++k)
      combos_[k]->setEnabled(false);
  for (int v = 0; v < kConditionsNumbers; ++v) {
    numbers_[v] = new QLineEdit(this);
    numbers_[v]->setObjectName(Id(kNumberIds[v]));
    numbers_[v]->setMaximumWidth(numbers_[v]->fontMetrics().horizontalAdvance("0.000000e-00") + 12);
  }
  labNotebook_ = new QLineEdit(this);
  labNotebook_->setObjectName(Id(kLabNotebookEdit));
  labNotebook_->setMaxLength(kExperimentInfoMaxTextBytes);
  comments_ = new QPlainTextEdit(this);
  comments_->setObjectName(Id(kCommentsEdit));
  comments_->setFixedSize(comments_->fontMetrics().averageCharWidth() * 40, comments_->fontMetrics().lineSpacing() * 5);
  flotation_ = new QCheckBox("Flotation", this);
  flotation_->setObjectName(Id(kFlotationCheck));
  readOnly_ = new QLineEdit(this);
  readOnly_->setObjectName(Id(kReadOnlyEdit));
  readOnly_->setReadOnly(true);
  readOnly_->setFocusPolicy(Qt::NoFocus);
  Background(readOnly_, 2, QPalette::Base);
  hint_ = new QLabel("Enter composition for each component; click on units to change.", this);
  hint_->setObjectName(Id(kHintLabel));
  hint_->setWordWrap(true);
  hint_->setMargin(4);
  Background(hint_, 3, QPalette::Window);
  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("1");
  // Enter presses the default button without moving the focus, which is why accept completes the
  // text of the focused box itself.
  ok->setDefault(true);
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("2");
  connect(ok, &QPushButton::clicked, this, &CExperimentConditionsDlg::accept);
  // Cancel goes straight to reject, so neither Store nor the assignment to *info is reached.
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto label = [this](const char* text) { return new QLabel(text, this); };
  // Takes two grid columns, label then box, hence the starting columns 0, 2 and 4 below. It places
  // the group's first box and no other.
  auto single = [&](QGridLayout* grid, int row, int column, int group) {
    grid->addWidget(label(kGroupLabels[group]), row, column);
    grid->addWidget(combos_[kGroups[group].firstCombo], row, column + 1);
  };

  auto* people = new QGridLayout;
  single(people, 0, 0, kInvestigator);
  single(people, 0, 2, kAffiliation);
  people->addWidget(label("Lab notebook reference "), 0, 4);
  people->addWidget(labNotebook_, 0, 5);
  people->addWidget(readOnly_, 0, 6);
  single(people, 1, 0, kTechnician);
  single(people, 1, 2, kMachine);
  single(people, 1, 4, kLocation);

  // A composition group: its label, then per combo box the box with its
  // amount and unit below it; four columns, the hint beside the solvents.
  auto composition = [&](int group) {
    auto* grid = new QGridLayout;
    auto* name = label(kGroupLabels[group]);
    // Every composition group has a grid of its own, so the label column gets a common minimum
    // width, that of the longest label, to line the boxes up from band to band.
    name->setMinimumWidth(name->fontMetrics().horizontalAdvance("Material being studied") + 8);
    grid->addWidget(name, 0, 0);
    for (int i = 0; i < kGroups[group].size; ++i) {
      const int k = kGroups[group].firstCombo + i;
      grid->addWidget(combos_[k], 0, 1 + i);
      auto* amountRow = new QHBoxLayout;
      amountRow->addWidget(amounts_[k]);
      amountRow->addWidget(units_[k]);
      amountRow->addStretch(1);
      grid->addLayout(amountRow, 1, 1 + i);
    }
    // Stretches four columns even where a group has fewer boxes; an empty column then still takes
    // its share of the width and the boxes of different groups stay about equally wide.
    for (int column = 1; column <= 4; ++column) grid->setColumnStretch(column, 1);
    return grid;
  };
  QGridLayout* solvent = composition(0);
  // The hint covers both rows of the fourth box column, so the solvent group can have at most
  // three boxes.
  solvent->addWidget(hint_, 0, 4, 2, 1);

  auto* values = new QGridLayout;
  for (int v = 0; v < kConditionsNumbers; ++v) {
    const int row = v < 4 ? 0 : 1;
    // The first four fields fill row 0 at columns 0, 2, 4 and 6. In row 1, v = 4 gives column 0
    // and v = 5 gives 2 * 1 + 4 = 6, which leaves columns 2 and 3 free for the flotation box.
    const int column = v < 4 ? 2 * v : 2 * (v - 4) + (v == 5 ? 4 : 0);
    values->addWidget(label(kNumberLabels[v]), row, column);
    values->addWidget(numbers_[v], row, column + 1);
  }
  values->addWidget(flotation_, 1, 2, 1, 2);
  auto* note = label("            Used for dc/dt only.  ");
  // Row 2, column 6 puts the note directly under the partial specific volume, the field v = 5.
  values->addWidget(note, 2, 6, 1, 2);

  auto* parts = new QGridLayout;
  single(parts, 0, 0, kRotor);
  single(parts, 0, 2, kCell);
  single(parts, 1, 0, kWindows);
  single(parts, 1, 2, kCenterpiece);
  parts->addWidget(label("Comments "), 0, 4, Qt::AlignTop | Qt::AlignRight);
  parts->addWidget(comments_, 0, 5, 3, 1);
  // The comments span three rows while the parts fill two; the stretch sends spare height to the
  // empty third row and keeps the parts together at the top.
  parts->setRowStretch(2, 1);

  auto* bands = new QVBoxLayout;
  bands->addLayout(people);
  bands->addWidget(Separator(this));
  // Group 1, the material, is shown above group 0, the solvent, so the order on the screen differs
  // from the order of the group numbers.
  bands->addLayout(composition(1));
  bands->addWidget(Separator(this));
  bands->addLayout(solvent);
  bands->addLayout(composition(2));
  bands->addLayout(composition(3));
  bands->addWidget(Separator(this));
  bands->addLayout(values);
  bands->addWidget(Separator(this));
  bands->addLayout(parts);

  auto* buttons = new QVBoxLayout;
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  buttons->addStretch(1);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(bands, 1);
  layout->addLayout(buttons);
}

// Preparation comes first, so when the database cannot be opened the window is never shown and the
// caller sees the same result as for Cancel.
int CExperimentConditionsDlg::exec() {
  if (!OnInitDialog()) return QDialog::Rejected;
  return QDialog::exec();
}

// The order matters: Open provides the choices, GroupFill puts them into the boxes, and ScreenShow
// then finds the record's codes among those items.
bool CExperimentConditionsDlg::OnInitDialog() {
  if (!model_.Open()) return false;
  for (int g = 0; g < kConditionsGroups; ++g) GroupFill(g);
  // A run's record is shown empty over a new database (its entries name none
  // of its fields); entries by kind mean the same over any database. The
  // record is replaced only on OK.
  if (info == nullptr || (model_.created() && !entriesByKind)) {
    ScreenShow(ConditionsScreen{});
  } else {
    // Entries by kind are translated to the database's fields for showing; accept translates them
    // back with EntriesByKind.
    ScreenShow(model_.InfoToScreen(entriesByKind ? model_.EntriesByDatabaseField(*info) : *info));
  }
  // Entries by kind carry only the solution's values: what the other
  // controls took would be dropped, so they take nothing.
  if (entriesByKind) {
    // Has to follow ScreenShow, which enables the rows it fills. The number fields are left out
    // and stay editable.
    for (QComboBox* combo : combos_) combo->setEnabled(false);
    for (QLineEdit* amount : amounts_) amount->setEnabled(false);
    for (QPushButton* unit : units_) unit->setEnabled(false);
    for (QWidget* text : std::initializer_list<QWidget*>{labNotebook_, comments_, flotation_}) text->setEnabled(false);
  }
  return true;
}

// Closes the dialog only after Store succeeds; on failure QDialog::accept is not called and the
// window stays open with its entries.
void CExperimentConditionsDlg::accept() {
  // A text typed into the box that has the focus counts as if the focus had left it.
  for (int k = 0; k < kConditionsCombos; ++k)
    if (combos_[k]->hasFocus()) OnComboKillFocus(k);
  // Store works on a copy, so a refused OK leaves the caller's record as it was. Without a record
  // it starts from an empty one, and the result is not handed back.
  ExperimentInfo stored = info != nullptr ? *info : ExperimentInfo{};
  if (!model_.Store(ScreenRead(), stored)) return;
  if (info != nullptr) *info = entriesByKind ? model_.EntriesByKind(stored) : stored;
  QDialog::accept();
}

// Only observes: the event goes on to the box, which still does its own focus handling.
bool CExperimentConditionsDlg::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
    for (int k = 0; k < kConditionsCombos; ++k) {
      if (watched != combos_[k]) continue;
      // Opening a popup, such as the box's own list, also takes the focus away. That is not
      // leaving the box, so a half-typed text is not turned into a choice then.
      if (event->type() == QEvent::FocusIn)
        OnComboSetFocus(k);
      else if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        OnComboKillFocus(k);
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Gives every box of the group the same items in the model's order, with the choice's code as item
// data. Signals are blocked, since clearing and adding would otherwise run OnComboChange
// repeatedly.
void CExperimentConditionsDlg::GroupFill(int group) {
  const std::vector<ConditionsChoice>& list = model_.choices(group);
  for (int k = kGroups[group].firstCombo; k < kGroups[group].firstCombo + kGroups[group].size; ++k) {
    const QSignalBlocker blocker(combos_[k]);
    combos_[k]->clear();
    for (const ConditionsChoice& choice : list) combos_[k]->addItem(QString::fromStdString(choice.text), choice.code);
    // Adding the first item to an empty box makes it current; this returns the box to showing no
    // choice.
    combos_[k]->setCurrentIndex(-1);
    combos_[k]->setEditText(QString());
  }
}

// Inserts into all boxes of the group, not just the one typed into, so that a position from the
// model means the same item in each of them.
void CExperimentConditionsDlg::ChoiceShow(int group, int position) {
  const ConditionsChoice& choice = model_.choices(group)[position];
  for (int k = kGroups[group].firstCombo; k < kGroups[group].firstCombo + kGroups[group].size; ++k) {
    QComboBox* combo = combos_[k];
    const QSignalBlocker blocker(combo);
    // Index and text are read before the insertion, which may change both.
    const int selected = combo->currentIndex();
    const QString text = combo->currentText();
    combo->insertItem(position, QString::fromStdString(choice.text), choice.code);
    // A box that was empty takes its first item as current; keep it unselected.
    if (selected < 0) {
      combo->setCurrentIndex(-1);
      combo->setEditText(text);
    }
  }
}

// The index alone is not enough, because typing in an editable box leaves the last picked index in
// place: with "Water" picked and "Wat" typed, the index still points to "Water" but the texts
// differ, so nothing counts as selected.
bool CExperimentConditionsDlg::ComboHasSelection(int k) const {
  const QComboBox* combo = combos_[k];
  return combo->currentIndex() >= 0 && combo->itemText(combo->currentIndex()) == combo->currentText();
}

// Code 0 stands for no selection, so a text that matches no item is not passed on; accept
// therefore runs OnComboKillFocus on the focused box first. Amounts and numbers are handed over as
// text, unparsed.
ConditionsScreen CExperimentConditionsDlg::ScreenRead() const {
  ConditionsScreen screen;
  for (int k = 0; k < kConditionsCombos; ++k)
    screen.comboCode[k] = ComboHasSelection(k) ? combos_[k]->currentData().toInt() : 0;
  for (int k = 0; k < kAmountCombos; ++k) {
    screen.amountText[k] = amounts_[k]->text().toStdString();
    screen.comboUnit[k] = comboUnit_[k];
  }
  for (int v = 0; v < kConditionsNumbers; ++v) screen.numberText[v] = numbers_[v]->text().toStdString();
  screen.labNotebook = labNotebook_->text().toStdString();
  screen.comments = comments_->toPlainText().toStdString();
  screen.flotation = flotation_->isChecked();
  return screen;
}

// Expects boxes fresh from GroupFill: a code of 0, or one that is not in the list, is skipped and
// does not clear the box.
void CExperimentConditionsDlg::ScreenShow(const ConditionsScreen& screen) {
  for (int k = 0; k < kConditionsCombos; ++k) {
    if (screen.comboCode[k] == 0) continue;
    const int item = combos_[k]->findData(screen.comboCode[k]);
    if (item < 0) continue;
    // Without the blocker, OnComboChange would walk the group while the amounts are still unset
    // and close rows on that basis.
    const QSignalBlocker blocker(combos_[k]);
    combos_[k]->setCurrentIndex(item);
    // A row that shows a component is open, whatever the rows above it hold.
    if (k < kAmountCombos) {
      combos_[k]->setEnabled(true);
      amounts_[k]->setEnabled(true);
    }
  }
  for (int k = 0; k < kAmountCombos; ++k) {
    comboUnit_[k] = screen.comboUnit[k];
    if (screen.amountShown[k]) UnitShow(k);
    // Not blocked on purpose of effect: a non-empty amount runs OnAmountChange, which opens the
    // row's unit and the next row's box.
    amounts_[k]->setText(QString::fromStdString(screen.amountText[k]));
  }
  for (int v = 0; v < kConditionsNumbers; ++v) numbers_[v]->setText(QString::fromStdString(screen.numberText[v]));
  labNotebook_->setText(QString::fromStdString(screen.labNotebook));
  comments_->setPlainText(QString::fromStdString(screen.comments));
  flotation_->setChecked(screen.flotation);
}

// comboUnit_[k] must lie in 0 to kUnitCount - 1, as it indexes the names unchecked.
void CExperimentConditionsDlg::UnitShow(int k) { units_[k]->setText(kUnitNames[comboUnit_[k]]); }

void CExperimentConditionsDlg::OnComboChange(int k) { GroupControlsUpdate(k); }

// Walks the group's rows: a row is open when it shows a component, or when
// the row above it has an amount; its unit opens with its own amount.
void CExperimentConditionsDlg::GroupControlsUpdate(int k) {
  // k only tells which group to walk. Example with three rows, the first holding a component and
  // the amount "5", the others empty: row one is open with its unit, row two has its box open but
  // amount and unit closed, and row three is closed because row two has no amount.
  const int group = ComboGroup(k);
  // The other groups have no amount rows, so going on would index amounts_ and units_ past their
  // ends.
  if (group >= kCompositionGroups) return;
  // Starts true so that the group's first box is open even when the whole group is empty.
  bool enable = true;
  for (int j = kGroups[group].firstCombo; j < kGroups[group].firstCombo + kGroups[group].size; ++j) {
    if (combos_[j]->currentText().isEmpty()) {
      combos_[j]->setEnabled(enable);
      amounts_[j]->setEnabled(false);
      units_[j]->setEnabled(false);
    } else {
      combos_[j]->setEnabled(true);
      amounts_[j]->setEnabled(true);
    }
    const bool amount = !amounts_[j]->text().isEmpty();
    // Reopens what the empty-box branch has just closed: an amount left without a component stays
    // editable and can be removed.
    if (amount) {
      amounts_[j]->setEnabled(true);
      units_[j]->setEnabled(true);
    }
    enable = amount;
  }
}

void CExperimentConditionsDlg::OnAmountChange(int k) {
  // Emptying an amount closes nothing at once; the rows below follow at the next
  // GroupControlsUpdate, for instance when a box of the group loses the focus.
  if (amounts_[k]->text().isEmpty()) return;
  amounts_[k]->setEnabled(true);
  units_[k]->setEnabled(true);
  const ConditionsGroup& group = kGroups[ComboGroup(k)];
  // The bound keeps the last row from opening the first box of the next group: with firstCombo 5
  // and size 4, k = 8 gives 9 < 9 and opens nothing.
  if (k + 1 < group.firstCombo + group.size) combos_[k + 1]->setEnabled(true);
}

void CExperimentConditionsDlg::OnComboSetFocus(int k) {
  // Serves OnComboKillFocus twice: to tell whether the text changed, and to restore it when a new
  // choice is refused.
  comboTextOnFocus_[k] = combos_[k]->currentText().toStdString();
}

// A text typed into a box becomes its selection: the list's item of that
// text (ignoring case), or a new choice of the group.
void CExperimentConditionsDlg::OnComboKillFocus(int k) {
  // Runs before the early return, so the rows are brought up to date even when the text did not
  // change.
  GroupControlsUpdate(k);
  const std::string text = combos_[k]->currentText().toStdString();
  if (text.empty() || text == comboTextOnFocus_[k]) return;
  const int group = ComboGroup(k);
  int position = model_.ChoiceFind(group, text);
  if (position < 0) {
    position = model_.ChoiceAdd(group, text);
    if (position < 0) {
      // Refused: the box returns to what it held before.
      const QSignalBlocker blocker(combos_[k]);
      combos_[k]->setEditText(QString::fromStdString(comboTextOnFocus_[k]));
      return;
    }
    // The item must be in the box before its position can be made current below.
    ChoiceShow(group, position);
  }
  combos_[k]->setCurrentIndex(position);
  // Puts the list's spelling in place of the typed one, "Water" for "water", because
  // ComboHasSelection compares the texts exactly.
  combos_[k]->setEditText(combos_[k]->itemText(position));
}

void CExperimentConditionsDlg::OnUnitClick(int k) {
  // Steps to the next unit and from the last, kUnitCount - 1, back to 0. The amount stays as
  // typed; it is not converted.
  comboUnit_[k] = (comboUnit_[k] + 1) % kUnitCount;
  UnitShow(k);
}

}  // namespace brunvel
