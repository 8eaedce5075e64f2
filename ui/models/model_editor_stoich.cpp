// The reactions page of the model editor.
#include "ui/models/model_editor_stoich.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "models/kinetic_model_details.h"
#include "screens/models/model_editor_model.h"
#include "screens/models/model_editor_rules.h"
#include "ui/controls/report_text_window.h"
#include "ui/equations/eqn_dlg.h"
#include "ui/framework/system_sound.h"
#include "ui/framework/window_fit.h"
#include "ui/models/model_editor_page.h"

using namespace brunvel;

namespace {

// Shows a ten-by-ten window onto the working model's stoichiometric matrix and writes edits
// straight back into that record. firstReaction_ and firstSpecies_ say which part is visible; the
// handlers add them to a grid row or column when they fire, so scrolling only changes an offset
// and redraws. A cell edit passes through the model's StoichiometryEdit, after which the row is
// redrawn from the record and reactionChanged is emitted. The constructor builds controls but
// fills none, so Show must run before the page means anything. The two details commands render the
// kinetic model's text into a box on the page and, for one of them, a separate window.
constexpr int kLastFirstReaction = kMaxReactions - CModelEditorStoich::kRows;  // 85
constexpr int kLastFirstSpecies = kMaxSpecies - CModelEditorStoich::kColumns;  // 86

// Fixed at 14 by 10 pixels, so the two arrows stacked beside a cell take 20 pixels in height.
QToolButton* ArrowButton(QWidget* parent, Qt::ArrowType arrow) {
  auto* button = new QToolButton(parent);
  button->setArrowType(arrow);
  button->setFixedSize(14, 10);
  return button;
}

}  // namespace

CModelEditorStoich::CModelEditorStoich(ModelEditorModel& model, QWidget* parent) : QWidget(parent), model_(model) {
  auto* page = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(QStringLiteral("Number of reactions"), this));
  // The spin box accepts counts up to 999, although the grid scrolls over 95 reactions. The page
  // stores no count itself: it only emits reactionCountEdited.
  count_ = PageControl<QSpinBox>(this, kReactionCountSpin);
  count_->setRange(0, 999);
  top->addWidget(count_);
  kinetic_ = PageControl<QCheckBox>(this, kKineticCheck, QStringLiteral("Kinetic model"));
  top->addWidget(kinetic_);
  auto* showDetails = PageControl<QPushButton>(this, kShowDetailsButton, QStringLiteral("Show details"));
  auto* constraints = PageControl<QPushButton>(this, kConstraintsButton, QStringLiteral("Calculate constraints"));
  top->addWidget(showDetails);
  top->addWidget(constraints);
  top->addStretch();
  page->addLayout(top);

  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(2);
  page->addLayout(grid);
  // Row 0: the column scroll buttons and numbers; row 1: species names; rows
  // 3..12 the reactions between the row scroll buttons in rows 2 and 13.
  columnsDown_ = PageControl<QPushButton>(this, kColumnsDownButton);
  // "Down" means towards a lower index: this button shows a left arrow and subtracts one from
  // firstSpecies_. rowsDown_ follows the same rule with an up arrow.
  columnsDown_->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
  columnsUp_ = PageControl<QPushButton>(this, kColumnsUpButton);
  columnsUp_->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
  grid->addWidget(columnsDown_, 1, 1);
  grid->addWidget(columnsUp_, 1, 2 + kColumns);
  for (int c = 0; c < kColumns; ++c) {
    columnLabels_[c] = PageControl<QLabel>(this, kSpeciesNumberFirst + c);
    names_[c] = PageControl<QLineEdit>(this, kSpeciesNameFirst + c);
    ReadOnlyFieldSet(names_[c]);
    names_[c]->setMaximumWidth(60);
    grid->addWidget(columnLabels_[c], 0, 2 + c, Qt::AlignHCenter);
    grid->addWidget(names_[c], 1, 2 + c);
  }
  // Grid columns run: 0 row labels, 1 left scroll button, 2 to 11 species, 12 right scroll button,
  // 13 and 14 the two self-association choices, 15 the reaction text. The hint spans columns 13
  // and 14 above their headings.
  auto* hint = new QLabel(QStringLiteral("Enter \"SA\" in the stoichio-\nmetric number to enable"), this);
  grid->addWidget(hint, 0, 3 + kColumns, 1, 2);
  isodesmicLabel_ = PageControl<QLabel>(this, kIsodesmicHeading, QStringLiteral("Isodesmic"));
  isoenthalpicLabel_ = PageControl<QLabel>(this, kIsoenthalpicHeading, QStringLiteral("Isoenthalpic"));
  grid->addWidget(isodesmicLabel_, 1, 3 + kColumns);
  grid->addWidget(isoenthalpicLabel_, 1, 4 + kColumns);
  rowsDown_ = PageControl<QPushButton>(this, kRowsDownButton);
  rowsDown_->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
  rowsUp_ = PageControl<QPushButton>(this, kRowsUpButton);
  rowsUp_->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
  grid->addWidget(rowsDown_, 2, 0);
  grid->addWidget(rowsUp_, 3 + kRows, 0);
  for (int r = 0; r < kRows; ++r) {
    rowLabels_[r] = PageControl<QLabel>(this, kReactionLabelFirst + r);
    grid->addWidget(rowLabels_[r], 3 + r, 0);
    for (int c = 0; c < kColumns; ++c) {
      auto* cellBox = new QWidget(this);
      auto* cellLayout = new QHBoxLayout(cellBox);
      cellLayout->setContentsMargins(0, 0, 0, 0);
      cellLayout->setSpacing(0);
      // Column c and row r share one number, unique because a column has exactly ten rows: column
      // 3, row 7 gives 2500 + 37 = 2537. The arrows' holder uses the same offset from its own
      // base, 2700 + 37 = 2737.
      QLineEdit* cell = PageControl<QLineEdit>(cellBox, kCellFirst + 10 * c + r);
      cell->setMaximumWidth(38);
      auto* spin = PageControl<QWidget>(cellBox, kCellSpinFirst + 10 * c + r);
      auto* arrows = new QVBoxLayout(spin);
      arrows->setContentsMargins(0, 0, 0, 0);
      arrows->setSpacing(0);
      QToolButton* upArrow = ArrowButton(spin, Qt::UpArrow);
      QToolButton* downArrow = ArrowButton(spin, Qt::DownArrow);
      arrows->addWidget(upArrow);
      arrows->addWidget(downArrow);
      cellLayout->addWidget(cell);
      cellLayout->addWidget(spin);
      grid->addWidget(cellBox, 3 + r, 2 + c);
      // Both arrays are indexed column first, the reverse of the record's
      // stoichiometry[reaction][species].
      cells_[c][r] = cell;
      spins_[c][r] = spin;
      // The captured c and r are grid positions, not species or reaction indices, so the
      // connections stay right after scrolling. textEdited fires only for the user's typing, which
      // lets RowShow rewrite cells without coming back here.
      connect(cell, &QLineEdit::textEdited, this, [this, c, r, cell] { CellEdited(c, r, cell); });
      connect(upArrow, &QToolButton::clicked, this, [this, c, r] { CellStep(c, r, 1); });
      connect(downArrow, &QToolButton::clicked, this, [this, c, r] { CellStep(c, r, -1); });
    }
    isodesmic_[r] = PageControl<QRadioButton>(this, kIsodesmicFirst + r);
    isoenthalpic_[r] = PageControl<QRadioButton>(this, kIsoenthalpicFirst + r);
    // These twenty radio buttons share the page as parent, so Qt's automatic exclusion would allow
    // just one checked among them all. With it off, each row makes its own choice, and RowShow
    // keeps the two buttons of a row opposed.
    isodesmic_[r]->setAutoExclusive(false);
    isoenthalpic_[r]->setAutoExclusive(false);
    grid->addWidget(isodesmic_[r], 3 + r, 3 + kColumns, Qt::AlignHCenter);
    grid->addWidget(isoenthalpic_[r], 3 + r, 4 + kColumns, Qt::AlignHCenter);
    texts_[r] = PageControl<QLineEdit>(this, kReactionTextFirst + r);
    texts_[r]->setMinimumWidth(120);  // wider wherever the page has room
    grid->addWidget(texts_[r], 3 + r, 5 + kColumns);
    for (bool isoenthalpic : {false, true}) {
      QRadioButton* choice = isoenthalpic ? isoenthalpic_[r] : isodesmic_[r];
      connect(choice, &QRadioButton::clicked, this, [this, r, isoenthalpic] {
        const int reaction = firstReaction_ + r;
        SelfAssociationKindSet(model_.working, reaction, isoenthalpic);
        // Without automatic exclusion, a click on a checked button would uncheck it, and a click
        // on one would leave its partner checked. Redrawing the row from the record puts both
        // right.
        RowShow(r, nullptr);
        Q_EMIT reactionChanged(reaction);
      });
    }
    connect(texts_[r], &QLineEdit::textEdited, this, [this, r](const QString& text) {
      const int reaction = firstReaction_ + r;
      model_.working.reactionNames[reaction] = text.toStdString();
      Q_EMIT reactionChanged(reaction);
    });
  }
  // The constraints box goes where this hidden placeholder lies.
  placeholder_ = PageControl<QLabel>(this, kConstraintsPlace);
  placeholder_->setFixedHeight(90);
  page->addWidget(placeholder_);
  page->addStretch();

  // valueChanged also fires when Show sets the value, so filling_ keeps a redraw from being
  // reported as a user's edit. The check box below needs no such guard, since clicked is not
  // emitted by setChecked.
  connect(count_, &QSpinBox::valueChanged, this, [this](int count) {
    if (!filling_) Q_EMIT reactionCountEdited(count);
  });
  connect(kinetic_, &QCheckBox::clicked, this, [this](bool on) { model_.working.isKinetic = on ? 1 : 0; });
  connect(rowsDown_, &QPushButton::clicked, this, [this] { RowsScrollTo(firstReaction_ - 1); });
  connect(rowsUp_, &QPushButton::clicked, this, [this] { RowsScrollTo(firstReaction_ + 1); });
  connect(columnsDown_, &QPushButton::clicked, this, [this] { ColumnsScrollTo(firstSpecies_ - 1); });
  connect(columnsUp_, &QPushButton::clicked, this, [this] { ColumnsScrollTo(firstSpecies_ + 1); });
  connect(showDetails, &QPushButton::clicked, this, [this] { Details(true); });
  connect(constraints, &QPushButton::clicked, this, [this] { Details(false); });
}

// Changes the offsets only. The controls keep showing the old part of the matrix until Show is
// called.
void CModelEditorStoich::ScrollReset() {
  firstReaction_ = 0;
  firstSpecies_ = 0;
}

// The clamp keeps ten full rows in view and the indices inside the record's arrays: a request for
// 90 becomes 85, showing reactions 86 to 95, and -1 becomes 0.
void CModelEditorStoich::RowsScrollTo(int first) {
  firstReaction_ = std::clamp(first, 0, kLastFirstReaction);
  Show();
}

void CModelEditorStoich::ColumnsScrollTo(int first) {
  // Same rule for species: the highest offset, 86, shows species 87 to 96.
  firstSpecies_ = std::clamp(first, 0, kLastFirstSpecies);
  Show();
}

// Redraws from the working record without changing it. Scrolling ends here, and so must any
// outside change to the record or the offsets that the page is to reflect.
void CModelEditorStoich::Show() {
  const ModelRecord& record = model_.working;
  filling_ = true;
  count_->setValue(record.reactionCount);
  filling_ = false;
  kinetic_->setChecked(record.isKinetic != 0);
  rowsDown_->setEnabled(firstReaction_ > 0);
  // Scrolling is bounded by the capacity of the record, not by the reactions in use, so unused
  // rows can be reached; they appear disabled.
  rowsUp_->setEnabled(firstReaction_ + kRows < kMaxReactions);
  columnsDown_->setEnabled(firstSpecies_ > 0);
  columnsUp_->setEnabled(firstSpecies_ + kColumns < kMaxSpecies);
  for (int c = 0; c < kColumns; ++c) {
    const int s = firstSpecies_ + c;
    columnLabels_[c]->setText(QString::asprintf("%2d", s + 1));
    FieldTextShow(names_[c], record.speciesNames[s]);
    names_[c]->setEnabled(s < record.speciesCount);
  }
  bool anyMark = false;
  for (int r = 0; r < kRows; ++r) {
    // The row is drawn before the short-circuiting test below, so finding a mark early does not
    // leave later rows undrawn.
    RowShow(r, nullptr);
    anyMark = anyMark || SelfAssociationSpecies(record, firstReaction_ + r) >= 0;
  }
  isodesmicLabel_->setEnabled(anyMark);
  isoenthalpicLabel_->setEnabled(anyMark);
}

// One row of the grid: its numbers ("sa" for a mark, "0" beside it), its
// text, its self-association choices and what is enabled.
void CModelEditorStoich::RowShow(int r, const QLineEdit* except) {
  const ModelRecord& record = model_.working;
  const int i = firstReaction_ + r;
  const bool present = i < record.reactionCount;
  // Negative when the reaction has no self-association mark, otherwise the index of the marked
  // species, which may lie outside the visible columns.
  const int marked = SelfAssociationSpecies(record, i);
  rowLabels_[r]->setText(QString::asprintf("Reaction%3d", i + 1));
  rowLabels_[r]->setEnabled(present);
  FieldTextShow(texts_[r], record.reactionNames[i]);
  texts_[r]->setEnabled(present);
  for (int c = 0; c < kColumns; ++c) {
    const int s = firstSpecies_ + c;
    QLineEdit* cell = cells_[c][r];
    const bool enabled = present && s < record.speciesCount;
    cell->setEnabled(enabled);
    spins_[c][r]->setEnabled(enabled);
    // The cell being typed in is skipped so that a half-typed entry, such as a lone minus sign, is
    // not replaced by the stored number.
    if (cell == except) continue;
    // A mark is stored as a special number in the matrix, so it is shown as "sa" instead of its
    // value. With species 4 marked, its cell reads "sa" and the other visible cells of the row
    // read "0".
    if (marked >= 0)
      FieldTextShow(cell, s == marked ? "sa" : "0");
    else
      FieldTextShow(cell, std::to_string(record.stoichiometry[i][s]));
  }
  const bool selfAssociation = present && marked >= 0;
  // The matrix is read only when a marked species exists, because a negative index would reach
  // outside the row. Any mark other than kIsodesmicMark counts as isoenthalpic.
  const int mark = selfAssociation ? record.stoichiometry[i][marked] : 0;
  isodesmic_[r]->setEnabled(selfAssociation);
  isoenthalpic_[r]->setEnabled(selfAssociation);
  isodesmic_[r]->setChecked(selfAssociation && mark == kIsodesmicMark);
  isoenthalpic_[r]->setChecked(selfAssociation && mark != kIsodesmicMark);
}

// Handles both typed text and arrow steps. StoichiometryEdit interprets the text and changes the
// record; its result lists the species whose numbers were set to 0, and clamped tells whether the
// entry was limited.
void CModelEditorStoich::CellEdited(int column, int row, QLineEdit* cell) {
  const int reaction = firstReaction_ + row;
  int value = 0;
  bool clamped = false;
  const std::vector<int> zeroed =
      model_.StoichiometryEdit(reaction, firstSpecies_ + column, FieldText(cell), value, &clamped);
  // One beep per species set to 0, so the user hears that numbers other than the typed one may
  // have changed.
  for (size_t k = 0; k < zeroed.size(); ++k) SystemSoundPlay(SystemSound::Beep);
  // The cell being typed in keeps its text, unless it was clamped or a
  // self-association mark of its reaction set it to 0.
  const bool zeroedHere = std::find(zeroed.begin(), zeroed.end(), firstSpecies_ + column) != zeroed.end();
  RowShow(row, clamped || zeroedHere ? nullptr : cell);
  // An edit can add the first visible mark or remove the last one, so the headings are worked out
  // again over all ten visible rows, not just this one.
  bool anyMark = false;
  for (int r = 0; r < kRows; ++r) anyMark = anyMark || SelfAssociationSpecies(model_.working, firstReaction_ + r) >= 0;
  isodesmicLabel_->setEnabled(anyMark);
  isoenthalpicLabel_->setEnabled(anyMark);
  Q_EMIT reactionChanged(reaction);
}

// Steps by writing the new number into the cell and then handling it as typed text. The explicit
// call is needed because setText does not emit textEdited.
void CModelEditorStoich::CellStep(int column, int row, int step) {
  const int reaction = firstReaction_ + row;
  const int s = firstSpecies_ + column;
  const int now = model_.working.stoichiometry[reaction][s];
  // A stored number below kSelfAssociationMark is not counted from: either arrow turns it into 0.
  // Otherwise 2 steps up to 3 or down to 1, and a number at the limit stays there.
  const int next = std::clamp(now < kSelfAssociationMark ? 0 : now + step, -kStoichiometryLimit, kStoichiometryLimit);
  cells_[column][row]->setText(QString::number(next));
  CellEdited(column, row, cells_[column][row]);
}

// Both commands rebuild the constraints box; only show = true goes on to the details window.
void CModelEditorStoich::Details(bool show) {
  ModelRecord& record = model_.working;
  // The old box is replaced, not reused, so a pointer obtained from ConstraintsBox is dead after
  // the next command. On the first call the pointer is null and the delete does nothing.
  delete constraints_;
  const QRect place = placeholder_->geometry();
  // The box is placed over the placeholder by coordinates and is not put into the page's layout.
  // The placeholder's geometry therefore has to be read at this moment, and a width under 300 is
  // raised to 300.
  constraints_ = RichEditCreate(this, place.x(), place.y(), std::max(place.width(), 300), place.height());
  constraints_->setObjectName(QStringLiteral("constraints"));
  constraints_->clear();
  QFont larger = constraints_->font();
  larger.setPointSizeF(larger.pointSizeF() * 1.25);
  constraints_->setFont(larger);
  if (details_ == nullptr) DetailsWindowCreate();
  const KineticModelDetailsText text = KineticModelDetails(record, show, record.reactionCount);
  QStringList constraints;
  for (const std::string& line : text.constraints) {
    QString shown = QString::fromStdString(line);
    // The lines are joined with line feeds below, so carriage returns they carry are dropped
    // first.
    shown.remove(QLatin1Char('\r'));
    constraints << shown;
  }
  constraints_->setPlainText(constraints.join(QLatin1Char('\n')));
  if (!show) return;
  // With no intermediates there are no details to show, and a window left open by an earlier model
  // would be out of date, so it is hidden.
  if (record.intermediateCount == 0) {
    details_->hide();
    return;
  }
  details_->setWindowTitle(QString::fromStdString("Details for the kinetic model " + record.name));
  details_->richEdit->setFont(details_->font);
  QStringList lines;
  int longest = 0;
  for (const std::string& line : text.details) {
    lines << QString::fromStdString(line);
    // Counts bytes, so a line with non-ASCII characters is taken as longer than it looks, which
    // errs towards a wider window.
    longest = std::max(longest, static_cast<int>(line.size()));
  }
  QTextEdit* edit = details_->richEdit;
  edit->setLineWrapMode(QTextEdit::NoWrap);
  edit->setPlainText(lines.join(QLatin1Char('\n')));
  // The window fits its text: the longest line and every line, with the
  // margins the window keeps around its text.
  const QFontMetrics metrics(edit->font());
  // With 80 characters of 7 pixels and a frame of 1, the width is 560 + 4 + 24 = 588. Forty lines
  // give a height of 42 line spacings, two of them spare. The layout's margins are added when
  // resizing.
  const QSize fitted(longest * metrics.horizontalAdvance(QLatin1Char('0')) + 4 * edit->frameWidth() + 24,
                     (static_cast<int>(lines.size()) + 2) * metrics.lineSpacing());
  details_->resize(fitted.grownBy(details_->layout()->contentsMargins()));
  WindowPlaceByHand(*details_, [this] {
    details_->move(window()->pos() + QPoint(300, 100));
    WindowPlaceFit(*details_);
  });
  edit->moveCursor(QTextCursor::Start);
  details_->show();
}

void CModelEditorStoich::DetailsWindowCreate() {
  details_ = new RichEditWindow(this);
  // The text follows the window: a screen narrower or shorter than the text
  // gets a window fitted to it, the text scrolling inside.
  auto* layout = new QVBoxLayout(details_);
  // The margin is taken from the editor's original position, so it must be read before the layout
  // takes the editor over and moves it. Details relies on this layout existing when it asks for
  // the margins.
  const int margin = details_->richEdit->x();
  layout->setContentsMargins(margin, margin, margin, margin);
  layout->addWidget(details_->richEdit);
}
