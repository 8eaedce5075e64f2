// The species page of the model editor.
#include "ui/models/model_editor_species.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

#include "models/model_record.h"
#include "screens/models/model_editor_rules.h"
#include "ui/models/model_editor_page.h"
#include "util/value_text_formats.h"

using namespace brunvel;

namespace {

// Edits the species through a ten-row window over the species list, beside a panel of parameter
// settings for one current species. Roles, load settings and parameter settings go straight into
// record_, and the Show functions redraw the controls from it; a new name or count is only
// announced by a signal. first_ is the zero-based species in the top row and current_ the one the
// panel describes, so row r stands for species first_ + r. ready_ is false while controls are
// being filled, which keeps those changes from being taken for user input.
constexpr int kLastFirstRow = kMaxSpecies - CModelEditorSpecies::kRows;  // 86

QFont TitleFont() {
  QFont font(QStringLiteral("Tahoma"));
  font.setPointSize(24);
  font.setBold(true);
  return font;
}

// A filter that makes a species current when its name field gets the focus.
class FocusWatch : public QObject {
 public:
  FocusWatch(QObject* parent, std::function<void()> act) : QObject(parent), act_(std::move(act)) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The filter only observes: it passes the event on, so the field still takes the focus as
    // usual.
    if (event->type() == QEvent::FocusIn) act_();
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> act_;
};

}  // namespace

// Builds and connects the controls; the record's values appear only once Show is called.
CModelEditorSpecies::CModelEditorSpecies(ModelRecord& record, QWidget* parent) : QWidget(parent), record_(record) {
  auto* page = new QHBoxLayout(this);

  // The species rows.
  auto* left = new QVBoxLayout;
  page->addLayout(left);
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(QStringLiteral("Number of species"), this));
  count_ = PageControl<QSpinBox>(this, kSpeciesCountSpin);
  count_->setRange(0, 999);
  top->addWidget(count_);
  auto* reset = PageControl<QPushButton>(this, kResetComponentsButton, QStringLiteral("Reset components"));
  top->addWidget(reset);
  top->addStretch();
  left->addLayout(top);
  down_ = PageControl<QPushButton>(this, kRowsDownButton);
  // down_ lowers first_ and so moves towards the first species, hence the upward arrow; up_ raises
  // first_ and has the downward one.
  down_->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
  left->addWidget(down_);
  auto* grid = new QGridLayout;
  left->addLayout(grid);
  const char* headings[] = {"", "Default name", "C", "I", "N"};
  // What the one-letter role headings and buttons stand for.
  const char* roleTips[] = {
      "C: component. Its loading concentration is given (the range and fit on this row); every other species is "
      "made of components.",
      "I: intermediate. In a kinetic model, a species that the reactions make and use up on the way; it is not "
      "loaded.",
      "N: neither a component nor an intermediate: a species made of the components by the reactions."};
  for (int c = 0; c < 5; ++c) {
    auto* heading = new QLabel(QString::fromLatin1(headings[c]), this);
    // The role columns start at 2, so columns 2 to 4 take tips 0 to 2.
    if (c >= 2) heading->setToolTip(QString::fromLatin1(roleTips[c - 2]));
    grid->addWidget(heading, 0, c);
  }
  // One heading over both fields of the load range.
  grid->addWidget(new QLabel(QStringLiteral("Min -- Max load conc"), this), 0, 5, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("Default is fit"), this), 0, 7);
  for (int r = 0; r < kRows; ++r) {
    Row& row = rows_[r];
    row.number = PageControl<QLabel>(this, kSpeciesNumberFirst + r);
    row.name = PageControl<QLineEdit>(this, kSpeciesNameFirst + r);
    // Each row needs its own group. Radio buttons with the same parent otherwise exclude one
    // another, and choosing a role in one row would clear it in the others.
    row.group = new QButtonGroup(this);
    const char* roles[] = {"C", "I", "N"};
    for (int k = 0; k < 3; ++k) {
      row.roles[k] = PageControl<QRadioButton>(this, kRoleFirst + 3 * r + k, QString::fromLatin1(roles[k]));
      row.roles[k]->setToolTip(QString::fromLatin1(roleTips[k]));
      // The button's id in the group is its role index; idClicked hands it to RoleClicked, whose
      // roles array must keep the same order C, I, N.
      row.group->addButton(row.roles[k], k);
      grid->addWidget(row.roles[k], r + 1, 2 + k);
    }
    row.low = PageControl<QLineEdit>(this, kLoadConcLowFirst + r);
    row.high = PageControl<QLineEdit>(this, kLoadConcHighFirst + r);
    row.fit = PageControl<QCheckBox>(this, kLoadConcFitFirst + r);
    grid->addWidget(row.number, r + 1, 0);
    grid->addWidget(row.name, r + 1, 1);
    grid->addWidget(row.low, r + 1, 5);
    grid->addWidget(row.high, r + 1, 6);
    grid->addWidget(row.fit, r + 1, 7);
    // The name field owns its filter, which is deleted with it. first_ is read when the focus
    // arrives, not when the filter is made: with first_ at 20, row 3 selects species 23, shown as
    // number 24.
    row.name->installEventFilter(new FocusWatch(row.name, [this, r] { CurrentSet(first_ + r); }));
    // textEdited is raised by typing but not by setText, so filling the row from the record sends
    // no speciesNameEdited.
    connect(row.name, &QLineEdit::textEdited, this, [this, r](const QString& text) {
      speciesTitle_->setText(text);
      Q_EMIT speciesNameEdited(first_ + r, text);
    });
    connect(row.group, &QButtonGroup::idClicked, this, [this, r](int role) { RoleClicked(r, role); });
    connect(row.low, &QLineEdit::textEdited, this, [this, r] { LoadEdited(r, rows_[r].low); });
    connect(row.high, &QLineEdit::textEdited, this, [this, r] { LoadEdited(r, rows_[r].high); });
    // No field is passed, so only the fit mark is stored and both limits keep their full stored
    // precision.
    connect(row.fit, &QCheckBox::clicked, this, [this, r] { LoadEdited(r, nullptr); });
  }
  up_ = PageControl<QPushButton>(this, kRowsUpButton);
  up_->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
  left->addWidget(up_);
  auto* units = new QHBoxLayout;
  // The role buttons are in groups, so these two are the only ungrouped radio buttons directly on
  // the page and exclude each other.
  molar_ = PageControl<QRadioButton>(this, kMolarUnitsRadio, QStringLiteral("mol/L"));
  grams_ = PageControl<QRadioButton>(this, kGramUnitsRadio, QStringLiteral("g/L"));
  grams_->setChecked(true);
  units->addWidget(new QLabel(QStringLiteral("Load concentration units"), this));
  units->addWidget(molar_);
  units->addWidget(grams_);
  units->addStretch();
  left->addLayout(units);
  left->addStretch();

  // The parameter panel of the current species.
  auto* right = new QVBoxLayout;
  page->addLayout(right);
  auto* type = new QGroupBox(QStringLiteral("Model type"), this);
  auto* typeLayout = new QHBoxLayout(type);
  // The group box as parent keeps this pair apart from the unit buttons, which are children of the
  // page.
  velocityChoice_ = PageControl<QRadioButton>(type, kVelocityRadio, QStringLiteral("Velocity"));
  equilibriumChoice_ = PageControl<QRadioButton>(type, kEquilibriumRadio, QStringLiteral("Equilibrium"));
  velocityChoice_->setChecked(true);
  typeLayout->addWidget(velocityChoice_);
  typeLayout->addWidget(equilibriumChoice_);
  right->addWidget(type);
  title_ = PageControl<QLabel>(this, kTableTitle);
  speciesTitle_ = PageControl<QLabel>(this, kSpeciesTitle);
  // The titles wrap between words rather than widen the page when they are set.
  for (QLabel* heading : {title_, speciesTitle_}) {
    heading->setFont(TitleFont());
    heading->setWordWrap(true);
  }
  right->addWidget(title_);
  right->addWidget(speciesTitle_);
  auto* panel = new QGridLayout;
  right->addLayout(panel);
  // The long headings wrap, so that the panel and the species rows fit a
  // laptop's screen side by side.
  const char* columns[] = {"Parameter",
                           "Default is fit",
                           "Sum",
                           "mass-wtd avg",
                           "Copy",
                           "Parameter is required",
                           "Value to use if parameter is omitted",
                           "Low",
                           "High"};
  for (int c = 0; c < 9; ++c) {
    auto* heading = new QLabel(QString::fromLatin1(columns[c]), this);
    heading->setWordWrap(true);
    panel->addWidget(heading, 0, c);
  }
  for (int i = 0; i < kParams; ++i) {
    ParamRow& p = params_[i];
    p.name = PageControl<QLabel>(this, kParamNameFirst + i);
    p.fit = PageControl<QCheckBox>(this, kParamFitFirst + i);
    p.sum = PageControl<QCheckBox>(this, kParamSumFirst + i);
    p.average = PageControl<QCheckBox>(this, kParamAverageFirst + i);
    p.copy = PageControl<QCheckBox>(this, kParamCopyFirst + i);
    p.required = PageControl<QCheckBox>(this, kParamRequiredFirst + i);
    p.omitted = PageControl<QLineEdit>(this, kParamOmittedValueFirst + i);
    p.low = PageControl<QLineEdit>(this, kParamLowFirst + i);
    p.high = PageControl<QLineEdit>(this, kParamHighFirst + i);
    // The order must match the column headings above, since both are placed by index.
    QWidget* cells[] = {p.name, p.fit, p.sum, p.average, p.copy, p.required, p.omitted, p.low, p.high};
    for (int c = 0; c < 9; ++c) panel->addWidget(cells[c], i + 1, c);
    // The three ways to calculate exclude one another.
    const std::array<QCheckBox*, 3> calculated{p.sum, p.average, p.copy};
    for (QCheckBox* box : calculated) {
      connect(box, &QCheckBox::clicked, this, [this, i, box, calculated](bool checked) {
        // The other boxes are cleared before ParamsGather reads them. It tests Sum first, so with
        // Sum still checked a click on Copy would be stored as a sum. setChecked raises no clicked
        // signal, so the clearing does not call this handler again.
        if (checked)
          for (QCheckBox* other : calculated)
            if (other != box) other->setChecked(false);
        ParamsGather(i, nullptr);
      });
    }
    for (QCheckBox* box : {p.fit, p.required})
      connect(box, &QCheckBox::clicked, this, [this, i] { ParamsGather(i, nullptr); });
    for (QLineEdit* field : {p.omitted, p.low, p.high}) {
      // Wide enough for a limit such as -1.2345e-10 however narrow the page gets.
      field->setMinimumWidth(field->fontMetrics().horizontalAdvance("-1.2345e-10") + 12);
      connect(field, &QLineEdit::textEdited, this, [this, i, field] { ParamsGather(i, field); });
    }
  }
  right->addStretch();
  // The panel beside the rows where the screen has room for both, else below
  // them (reached by scrolling down), so that nothing scrolls sideways; the
  // allowance is the editor's frame and margins and the tab frame around the page.
  constexpr int kAllowance = 80;
  // Measured only now that both sides are filled. If they need 1300 pixels on a screen 1366 wide,
  // 1300 + 80 = 1380 is too much and the panel goes below the rows.
  const int both = left->minimumSize().width() + page->spacing() + right->minimumSize().width() +
                   page->contentsMargins().left() + page->contentsMargins().right();
  if (both + kAllowance > screen()->availableGeometry().width()) page->setDirection(QBoxLayout::TopToBottom);

  connect(count_, &QSpinBox::valueChanged, this, [this](int count) {
    // valueChanged is also raised by setValue, so Show would otherwise announce its own filling as
    // an edit.
    if (!ready_) return;
    // With species 7 current, a count of 5 makes species 4 current, the last one left; a count of
    // 0 leaves current_ alone.
    if (count > 0 && current_ >= count) current_ = std::min(count, kMaxSpecies) - 1;
    Q_EMIT speciesCountEdited(count);
  });
  connect(down_, &QPushButton::clicked, this, [this] { ScrollTo(first_ - 1); });
  connect(up_, &QPushButton::clicked, this, [this] { ScrollTo(first_ + 1); });
  connect(reset, &QPushButton::clicked, this, [this] {
    // The record is changed before the signal, so a connected slot already reads the new
    // components.
    ComponentsReset(record_);
    Q_EMIT componentsReset();
  });
  const auto unitsSet = [this] {
    // Each entry gets the same unit, 0 for g/L and 1 for mol/L, whether or not a component uses
    // it. Only the mark changes; the limits are not converted.
    for (LoadConcentration& load : record_.loadConcentrations) load.units = grams_->isChecked() ? 0 : 1;
  };
  connect(molar_, &QRadioButton::clicked, this, unitsSet);
  connect(grams_, &QRadioButton::clicked, this, unitsSet);
  connect(velocityChoice_, &QRadioButton::clicked, this, [this] {
    // Must be set before the redraw, because ShownTable chooses the table by it.
    velocity_ = true;
    ParamsShow();
  });
  connect(equilibriumChoice_, &QRadioButton::clicked, this, [this] {
    velocity_ = false;
    ParamsShow();
  });
}

// Both the drawing and the gathering of the panel go through here, so an edit lands in the table
// that is on view.
ModelParamTable& CModelEditorSpecies::ShownTable() {
  return velocity_ ? record_.velocityParams : record_.equilibriumParams;
}

void CModelEditorSpecies::Show() {
  ready_ = false;
  count_->setValue(record_.speciesCount);
  ready_ = true;
  // The first entry speaks for all, as the unit buttons set them together; without components g/L
  // is shown.
  const bool molar = record_.componentCount > 0 && record_.loadConcentrations[0].units == 1;
  (molar ? molar_ : grams_)->setChecked(true);
  // The inner max keeps the upper bound at 0 when there are no species, as clamp needs a bound
  // that is not below the lower one.
  current_ = std::clamp(current_, 0, std::max(record_.speciesCount, 1) - 1);
  RowsShow();
  ParamsShow();
}

void CModelEditorSpecies::ScrollReset() {
  first_ = 0;
  current_ = 0;
}

// Takes the current species along when it would leave the window: going from first 0 to 1 with
// species 0 current makes species 1 current. An out-of-range first is limited to 0 or 86, so the
// buttons can pass first_ - 1 and first_ + 1 unchecked.
void CModelEditorSpecies::ScrollTo(int first) {
  first_ = std::clamp(first, 0, kLastFirstRow);
  current_ = std::clamp(current_, first_, first_ + kRows - 1);
  RowsShow();
  ParamsShow();
}

void CModelEditorSpecies::RowsShow() {
  down_->setEnabled(first_ > 0);
  // At first_ = 86 the window ends with the last species: 86 + 10 is not below 96, and the button
  // goes grey.
  up_->setEnabled(first_ + kRows < kMaxSpecies);
  for (int r = 0; r < kRows; ++r) {
    Row& row = rows_[r];
    const int s = first_ + r;
    // Rows beyond the species count stay visible but greyed.
    const bool present = s < record_.speciesCount;
    row.number->setText(QString::asprintf("%2d", s + 1));
    FieldTextShow(row.name, record_.speciesNames[s]);
    row.name->setStyleSheet(s == current_ ? QStringLiteral("QLineEdit { border: 1px solid rgb(255, 0, 0); }")
                                          : QString());
    for (QWidget* control : {static_cast<QWidget*>(row.number), static_cast<QWidget*>(row.name)})
      control->setEnabled(present);
    const SpeciesRole role = SpeciesRoleOf(record_, s);
    // The exclusive group clears the other two marks. setChecked raises no idClicked, so drawing a
    // role does not set it again.
    row.roles[role == SpeciesRole::Component ? 0 : role == SpeciesRole::Intermediate ? 1 : 2]->setChecked(true);
    for (QRadioButton* radio : row.roles) radio->setEnabled(present);
    // Load settings are stored by component slot, not by species; a negative slot means the
    // species is no component and has none.
    const int slot = ComponentSlotOf(record_, s);
    const bool load = present && slot >= 0;
    for (QWidget* field :
         {static_cast<QWidget*>(row.low), static_cast<QWidget*>(row.high), static_cast<QWidget*>(row.fit)})
      field->setEnabled(load);
    if (load) {
      FieldNumberShow(row.low, record_.loadConcentrations[slot].rangeLow);
      FieldNumberShow(row.high, record_.loadConcentrations[slot].rangeHigh);
      row.fit->setChecked(record_.loadConcentrations[slot].fit != 0);
    } else {
      row.low->clear();
      row.high->clear();
      row.fit->setChecked(false);
    }
  }
  speciesTitle_->setText(QString::fromStdString(record_.speciesNames[current_]));
}

// Called without an argument it refreshes all fields; ParamsGather passes the field being edited
// so that its text is left alone.
void CModelEditorSpecies::ParamsShow(const QLineEdit* typing) {
  ready_ = false;
  title_->setText(velocity_ ? QStringLiteral("Sedimentation velocity") : QStringLiteral("Sedimentation equilibrium"));
  const ModelParamTable& table = ShownTable();
  const int s = current_;
  for (int i = 0; i < kParams; ++i) {
    ParamRow& p = params_[i];
    const ParamRowEnabling enabling = ParamRowEnablingOf(record_, table, i, s);
    p.name->setText(QString::fromStdString(table.names[i]));
    for (QWidget* control :
         {static_cast<QWidget*>(p.name), static_cast<QWidget*>(p.fit), static_cast<QWidget*>(p.required),
          static_cast<QWidget*>(p.low), static_cast<QWidget*>(p.high)})
      control->setEnabled(enabling.row);
    p.sum->setEnabled(enabling.sumAndAverage);
    p.average->setEnabled(enabling.sumAndAverage);
    p.copy->setEnabled(enabling.copy);
    p.omitted->setEnabled(enabling.omittedValue);
    // A row that does not apply is emptied and skipped, so no values of the species shown before
    // remain in it.
    if (!enabling.row) {
      for (QCheckBox* box : {p.fit, p.sum, p.average, p.copy, p.required}) box->setChecked(false);
      for (QLineEdit* field : {p.omitted, p.low, p.high}) field->clear();
      continue;
    }
    const int32_t calc = table.calcType[i][s];
    p.fit->setChecked(table.fit[i][s] != 0);
    p.sum->setChecked(calc == 1);
    p.average->setChecked(calc == 2);
    // Codes from 10 to 105 all show as Copy; a code that is neither 1, 2 nor in this range leaves
    // the three boxes empty.
    p.copy->setChecked(calc >= 10 && calc <= 105);
    p.required->setChecked(table.rq[i][s] != 0);
    const std::pair<QLineEdit*, double> numbers[] = {
        {p.omitted, table.defaultValue[i][s]}, {p.low, table.rangeLow[i][s]}, {p.high, table.rangeHigh[i][s]}};
    for (const auto& [field, value] : numbers) {
      if (field != typing) FieldNumberShow(field, value);
    }
  }
  ready_ = true;
}

void CModelEditorSpecies::CurrentSet(int species) {
  // Focus returning to the current species needs no redraw, and a species beyond the count cannot
  // become current.
  if (species == current_ || species >= record_.speciesCount) return;
  current_ = species;
  RowsShow();
  ParamsShow();
}

void CModelEditorSpecies::RoleClicked(int row, int role) {
  const int s = first_ + row;
  const SpeciesRole roles[] = {SpeciesRole::Component, SpeciesRole::Intermediate, SpeciesRole::Neither};
  // A row that was no component shows its load fields empty: a species made
  // a component there gets the blank model's range, not 0 - 0.
  const auto range = [](const QLineEdit* field, double blank) {
    const std::string text = FieldText(field);
    return text.find_first_not_of(' ') == std::string::npos ? blank : EditDoubleGet(text);
  };
  // The limits are read from the fields before RowsShow refills or clears them. A low field
  // holding only spaces gives kBlankModelLoad.rangeLow, while a typed number is parsed and used.
  SpeciesRoleSet(record_, s, roles[role], range(rows_[row].low, kBlankModelLoad.rangeLow),
                 range(rows_[row].high, kBlankModelLoad.rangeHigh));
  // The marks are read back from the record, so the row shows the role SpeciesRoleSet left there,
  // and its load fields are enabled or cleared to match.
  RowsShow();
}

// Load settings go into the record as they are typed, so values in rows
// scrolled away are kept; only the edited field is taken, so a number shown
// in six digits never replaces the one stored.
void CModelEditorSpecies::LoadEdited(int row, const QLineEdit* edited) {
  const int slot = ComponentSlotOf(record_, first_ + row);
  if (slot < 0) return;
  LoadConcentration& load = record_.loadConcentrations[slot];
  // The fields are compared by address, so nullptr from the fit box matches neither limit.
  if (edited == rows_[row].low) load.rangeLow = EditDoubleGet(FieldText(rows_[row].low));
  if (edited == rows_[row].high) load.rangeHigh = EditDoubleGet(FieldText(rows_[row].high));
  load.fit = rows_[row].fit->isChecked() ? 1 : 0;
}

// The check boxes of parameter row i, and the number field that was edited,
// into the shown table for the current species.
void CModelEditorSpecies::ParamsGather(int i, const QLineEdit* edited) {
  ModelParamTable& table = ShownTable();
  // The panel has eight rows whatever the table holds: with five parameters, rows 5 to 7 have
  // nothing to write to.
  if (!ready_ || i >= table.paramCount) return;
  const int s = current_;
  const ParamRow& p = params_[i];
  table.fit[i][s] = p.fit->isChecked() ? 1 : 0;
  // Stores 1 for a sum, 2 for an average, 10 for a copy and 0 for none, the codes ParamsShow turns
  // back into marks.
  table.calcType[i][s] = p.sum->isChecked() ? 1 : p.average->isChecked() ? 2 : p.copy->isChecked() ? 10 : 0;
  table.rq[i][s] = p.required->isChecked() ? 1 : 0;
  // As with the load limits, only the edited number is parsed; the others may be shown rounded and
  // keep their stored values.
  if (edited == p.omitted) table.defaultValue[i][s] = EditDoubleGet(FieldText(p.omitted));
  if (edited == p.low) table.rangeLow[i][s] = EditDoubleGet(FieldText(p.low));
  if (edited == p.high) table.rangeHigh[i][s] = EditDoubleGet(FieldText(p.high));
  // Which controls are enabled is worked out from the table, so the panel is redrawn after each
  // change.
  ParamsShow(edited);
}
