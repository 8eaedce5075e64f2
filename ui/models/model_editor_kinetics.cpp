// The kinetic-constants page of the model editor.
#include "ui/models/model_editor_kinetics.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

#include "models/model_record.h"
#include "screens/models/model_editor_rules.h"
#include "ui/controls/colour_ref.h"
#include "ui/models/model_editor_page.h"
#include "util/value_text_formats.h"

using namespace brunvel;

namespace {

// Control numbers of low, high, fit and copy-from of Keq, kf and kr in row 0.
using KineticsPageId = CModelEditorKinetics::ControlId;
// Indexed by constant, then by column; the row is added to the entry. The kf maximum in row 3 is
// [1][1] + 3, so 1210 + 3 = 1213.
constexpr int kConstantIds[3][4] = {{KineticsPageId::kKeqLowFirst, KineticsPageId::kKeqHighFirst, KineticsPageId::kKeqFitFirst, KineticsPageId::kKeqCopyFirst},
                                    {KineticsPageId::kKfLowFirst, KineticsPageId::kKfHighFirst, KineticsPageId::kKfFitFirst, KineticsPageId::kKfCopyFirst},
                                    {KineticsPageId::kKrLowFirst, KineticsPageId::kKrHighFirst, KineticsPageId::kKrFitFirst, KineticsPageId::kKrCopyFirst}};
// A COLORREF keeps red in its lowest byte, so the final FF is the red part.
constexpr COLORREF kKeqCaptionColour = 0x5555FF;  // RGB(255, 85, 85)

// A child widget does not paint its own Window colour unless autoFillBackground is on, so the
// palette alone would change nothing visible.
void BackgroundSet(QWidget* widget, COLORREF colour, QPalette::ColorRole role) {
  QPalette palette = widget->palette();
  palette.setColor(role, QColorOf(colour));
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
}

}  // namespace

// The page keeps a reference to the record, not a copy: the record must stay in place while the
// page is in use, and a change made to it elsewhere appears only at the next Show().
CModelEditorKinetics::CModelEditorKinetics(ModelRecord& record, QWidget* parent) : QWidget(parent), record_(record) {
  auto* page = new QVBoxLayout(this);
  // down_ lowers the first reaction shown and up_ raises it, which is why down_ carries the upward
  // arrow.
  down_ = PageControl<QPushButton>(this, kRowsDownButton);
  down_->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
  up_ = PageControl<QPushButton>(this, kRowsUpButton);
  up_->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
  auto* grid = new QGridLayout;
  const char* captions[] = {"Keq", "kf", "kr"};
  for (int kind = 0; kind < 3; ++kind) {
    auto* caption = new QLabel(QString::fromLatin1(captions[kind]), this);
    caption->setAlignment(Qt::AlignCenter);
    if (kind == 0) {
      caption->setObjectName(QString::number(kKeqCaption));
      BackgroundSet(caption, kKeqCaptionColour, QPalette::Window);
    }
    // Columns 0 and 1 hold label and name, then each constant takes four: Keq 2 to 5, kf 6 to 9,
    // kr 10 to 13.
    grid->addWidget(caption, 0, 2 + 4 * kind, 1, 4);
    const char* headings[] = {"min", "max", "Fit", "Copy\nfrom\nrxn"};
    for (int h = 0; h < 4; ++h)
      grid->addWidget(new QLabel(QString::fromLatin1(headings[h]), this), 1, 2 + 4 * kind + h);
  }
  // The ten rows of widgets are made once; scrolling moves first_ and refills them.
  for (int r = 0; r < kRows; ++r) {
    Row& row = rows_[r];
    row.label = PageControl<QLabel>(this, kReactionLabelFirst + r);
    row.name = PageControl<QLineEdit>(this, kReactionNameFirst + r);
    ReadOnlyFieldSet(row.name);
    row.name->setMinimumWidth(180);
    grid->addWidget(row.label, 2 + r, 0);
    grid->addWidget(row.name, 2 + r, 1);
    for (int kind = 0; kind < 3; ++kind) {
      Constant& constant = row.constants[kind];
      constant.low = PageControl<QLineEdit>(this, kConstantIds[kind][0] + r);
      constant.high = PageControl<QLineEdit>(this, kConstantIds[kind][1] + r);
      constant.fit = PageControl<QCheckBox>(this, kConstantIds[kind][2] + r);
      constant.copy = PageControl<QLineEdit>(this, kConstantIds[kind][3] + r);
      // Narrow, yet wide enough to show its widest entry, "[none]", whole.
      constant.copy->setFixedWidth(constant.copy->fontMetrics().horizontalAdvance(QStringLiteral("[none]")) + 18);
      QWidget* cells[] = {constant.low, constant.high, constant.fit, constant.copy};
      for (int h = 0; h < 4; ++h) grid->addWidget(cells[h], 2 + r, 2 + 4 * kind + h);
      // Each field goes into the record as it is edited, and only that field:
      // a number shown in six digits never replaces the one stored.
      for (int end = 0; end < 2; ++end) {
        QLineEdit* field = end == 0 ? constant.low : constant.high;
        // textEdited fires for the user's typing but not for setText, so filling a field does not
        // write it back. first_ is read when the signal arrives, not when it is connected: with
        // first_ at 20, row 3 writes reaction index 23.
        connect(field, &QLineEdit::textEdited, this, [this, r, kind, end, field] {
          record_.kineticValues[kind][end][first_ + r] = EditDoubleGet(FieldText(field));
        });
      }
      // clicked, unlike toggled, stays silent when Show() calls setChecked.
      connect(constant.fit, &QCheckBox::clicked, this,
              [this, r, kind](bool on) { record_.fitFlags[kind][first_ + r] = on ? 1 : 0; });
      // The parser also receives the row's own reaction index and the reaction count, both taken
      // at the time of the edit.
      connect(constant.copy, &QLineEdit::textEdited, this, [this, r, kind, copy = constant.copy] {
        const int i = first_ + r;
        record_.copyFrom[kind][i] = EditCopyFromGet(FieldText(copy), i, record_.reactionCount);
      });
    }
  }
  page->addWidget(down_);
  page->addLayout(grid);
  page->addWidget(up_);
  page->addStretch();
  connect(down_, &QPushButton::clicked, this, [this] { ScrollTo(first_ - 1); });
  connect(up_, &QPushButton::clicked, this, [this] { ScrollTo(first_ + 1); });
}

void CModelEditorKinetics::ScrollTo(int first) {
  // The last start leaves a full page: with 95 reactions it is 85, showing Reaction86 to
  // Reaction95. Clamping also lets the buttons pass first_ - 1 or first_ + 1 unchecked.
  first_ = std::clamp(first, 0, kMaxReactions - kRows);
  Show();
}

// Refills every row from the record. Rows past the reaction count are filled too but disabled:
// with a count of 3 and first_ at 0, rows 0 to 2 can be edited.
void CModelEditorKinetics::Show() {
  down_->setEnabled(first_ > 0);
  up_->setEnabled(first_ + kRows < kMaxReactions);
  for (int r = 0; r < kRows; ++r) {
    Row& row = rows_[r];
    const int i = first_ + r;
    const bool present = i < record_.reactionCount;
    // Looked up afresh on each call, since editing a reaction on the other page can change the
    // answer; a negative result means no self-association.
    const bool selfAssociation = SelfAssociationSpecies(record_, i) >= 0;
    row.label->setText(QString::asprintf("Reaction%2d", i + 1));
    FieldTextShow(row.name, record_.reactionNames[i]);
    row.label->setEnabled(present);
    row.name->setEnabled(present);
    for (int kind = 0; kind < 3; ++kind) {
      Constant& constant = row.constants[kind];
      FieldNumberShow(constant.low, record_.kineticValues[kind][0][i]);
      FieldNumberShow(constant.high, record_.kineticValues[kind][1][i]);
      constant.fit->setChecked(record_.fitFlags[kind][i] != 0);
      const int copy = record_.copyFrom[kind][i];
      // A field with the focus is left alone, so that a refresh does not rewrite an entry while it
      // is being typed. The record counts reactions from 0 and the page from 1: a stored 4 shows
      // as 5, and any negative value is passed on as -1.
      if (!constant.copy->hasFocus()) FieldTextShow(constant.copy, IntTextNone(copy < 0 ? -1 : copy + 1));
      // Keq, kind 0, stays visible for a self-association. Visibility is set both ways because the
      // same widgets show another reaction after scrolling.
      const bool hidden = kind > 0 && selfAssociation;
      for (QWidget* field : {static_cast<QWidget*>(constant.low), static_cast<QWidget*>(constant.high),
                             static_cast<QWidget*>(constant.fit)})
        field->setVisible(!hidden);
      for (QWidget* field : {static_cast<QWidget*>(constant.low), static_cast<QWidget*>(constant.high),
                             static_cast<QWidget*>(constant.fit), static_cast<QWidget*>(constant.copy)})
        field->setEnabled(present);
    }
  }
}
