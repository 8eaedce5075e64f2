// Two-line entries of the preprocessor's scan-set list.
#include "ui/preprocessor/centrifuge_set_delegate.h"

#include <QApplication>
#include <QComboBox>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include "screens/preprocessor/experiment_file_lists.h"
#include "ui/controls/combo_box_file.h"

namespace brunvel {

namespace {

// The two lines of an entry: from its set, or its text alone.
std::pair<std::string, std::string> EntryLines(const CComboBoxFile& combo, int row) {
  const std::string text = combo.itemText(row).toStdString();
  // An entry without a record gets an empty second line, which LinesDraw leaves out.
  if (const CFileInfo* set = combo.ItemRecord(row)) return CentrifugeSetItemText(text, *set);
  return {text, {}};
}

// drawText takes the baseline, not the top, so the font's ascent is added to bring the text down
// into the rectangle. The second line starts 16 pixels lower, half of kItemHeight. The caller sets
// the pen beforehand.
void LinesDraw(QPainter& painter, const QRect& rect, const QFont& font,
               const std::pair<std::string, std::string>& lines) {
  const QFontMetrics metrics(font);
  const QPoint corner = rect.topLeft();
  // A set without a first line (no known time) shows its second line on top.
  const bool single = lines.first.empty();
  painter.drawText(corner + QPoint(2, metrics.ascent()), QString::fromStdString(single ? lines.second : lines.first));
  if (!single && !lines.second.empty())
    painter.drawText(corner + QPoint(2, 16 + metrics.ascent()), QString::fromStdString(lines.second));
}

}  // namespace

void CentrifugeSetDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
  const bool selected = (option.state & QStyle::State_Selected) != 0;
  const bool enabled = (option.state & QStyle::State_Enabled) != 0;
  const QPalette& palette = option.palette;
  // Odd item numbers white, even ones yellow (numbered from 0).
  QColor background = index.row() % 2 == 1 ? QColor(255, 255, 255) : QColor(255, 255, 0);
  // The later test wins: a disabled row loses its yellow or white, and a selected row takes the
  // highlight colour even when disabled.
  if (!enabled) background = palette.color(QPalette::Button);
  if (selected) background = palette.color(QPalette::Highlight);
  painter->save();
  painter->fillRect(option.rect, background);

  // The display text alone is the fallback when the delegate's parent is not a CComboBoxFile.
  // Otherwise the row number serves as the combo's item index to find the record behind the entry.
  std::pair<std::string, std::string> lines{index.data(Qt::DisplayRole).toString().toStdString(), {}};
  if (const auto* combo = dynamic_cast<const CComboBoxFile*>(parent())) lines = EntryLines(*combo, index.row());
  painter->setPen(palette.color(selected ? QPalette::HighlightedText : QPalette::WindowText));
  LinesDraw(*painter, option.rect, option.font, lines);
  painter->restore();
}

// Keeps the style's width but fixes the height, as the base class would measure a single line of
// text.
QSize CentrifugeSetDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QSize size = QStyledItemDelegate::sizeHint(option, index);
  size.setHeight(kItemHeight);
  return size;
}

CentrifugeSetCombo::CentrifugeSetCombo(QWidget* parent) : CComboBoxFile(parent) {
  // The combo has to be the delegate's parent: paint() reaches the records through parent(), and
  // the combo deletes the delegate with itself.
  setItemDelegate(new CentrifugeSetDelegate(this));
}

QSize CentrifugeSetCombo::sizeHint() const {
  QSize size = CComboBoxFile::sizeHint();
  // At least 32 + 6 = 38 pixels, so that both lines fit inside the box's edges.
  size.setHeight(std::max(size.height(), CentrifugeSetDelegate::kItemHeight + 6));
  return size;
}

// The same floor as in sizeHint(), so a layout short of space does not squeeze the closed box to
// one line.
QSize CentrifugeSetCombo::minimumSizeHint() const {
  QSize size = CComboBoxFile::minimumSizeHint();
  size.setHeight(std::max(size.height(), CentrifugeSetDelegate::kItemHeight + 6));
  return size;
}

void CentrifugeSetCombo::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionComboBox option;
  initStyleOption(&option);
  // The style draws the box and its arrow without text; the two lines are added below by the same
  // EntryLines and LinesDraw that serve the list.
  option.currentText.clear();
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  // With no entry chosen the index is -1, and the box stays empty.
  if (currentIndex() < 0) return;
  const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
  painter.setPen(palette().color(QPalette::WindowText));
  // Centres the 32-pixel entry in the field: a field 38 high starts it 3 pixels down. In a field
  // lower than 32 it starts at the top, not above it.
  const int top = field.top() + std::max(0, (field.height() - CentrifugeSetDelegate::kItemHeight) / 2);
  LinesDraw(painter, QRect(field.left(), top, field.width(), CentrifugeSetDelegate::kItemHeight), font(),
            EntryLines(*this, currentIndex()));
}

}  // namespace brunvel
