// A row of controls that wraps onto further lines where its window is
// narrower than the row, so that a screen with little room shows every
// control without scrolling sideways.
//
// Where the window is wide enough the row is one line, laid out as a
// QHBoxLayout lays out its row: controls at their preferred widths, the room
// left over given to the stretches and to the controls that grow. Narrower,
// the row breaks between controls into lines, each laid out the same way.
// A caption and its box, or a stretch and the controls right of it, stay on
// one line: add them with `addTogether`, or after `addStretch`, which keeps
// the stretch with the control that follows it (so "Help" after a stretch
// stays at the right edge of whichever line it lands on).
//
//   auto* row = new FlowLayout;
//   row->addTogether({new QLabel("at", this), meniscusEdit});
//   row->addStretch();
//   row->addWidget(help);
//
// The layout's height depends on its width (heightForWidth): a parent box
// layout and the scroll area of a fitted window ask for it.
#pragma once

#include <QLayout>

#include <initializer_list>
#include <vector>

namespace brunvel {

class FlowLayout : public QLayout {
  // A window is asked whether it holds such a row by its type
  // (findChild<FlowLayout*>): without its own meta-object every layout would
  // pass for one.
  Q_OBJECT

 public:
  explicit FlowLayout(QWidget* parent = nullptr);
  ~FlowLayout() override;

  // A control with the share of spare room a box layout's stretch factor
  // would give it; kept on one line with the next control where asked.
  void addWidget(QWidget* widget, int stretch = 0, bool withNext = false);
  // Controls that stay together on one line, in order.
  void addTogether(std::initializer_list<QWidget*> widgets);
  // Spare room, kept on one line with the control added next.
  void addStretch(int stretch = 1);
  // A column of controls (a widget with its own layout): beside the others
  // while the line has room, below them otherwise; it takes its line's whole
  // height, so that columns of one line start level at its top.
  void addColumn(QWidget* column, int stretch = 0);

  void addItem(QLayoutItem* item) override;
  int count() const override;
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  Qt::Orientations expandingDirections() const override;
  bool hasHeightForWidth() const override;
  int heightForWidth(int width) const override;
  QSize minimumSize() const override;
  QSize sizeHint() const override;
  void setGeometry(const QRect& rect) override;
  void invalidate() override;

 private:
  struct Entry {
    QLayoutItem* item = nullptr;
    int stretch = 0;
    bool withNext = false;  // stays on the line of the next shown entry
    bool column = false;    // as tall as its line, from its top
  };
  // The shown entries in units that stay on one line.
  std::vector<std::vector<const Entry*>> Units() const;
  // Lays the entries out in `rect` (placing them when asked) and gives the
  // height the lines take.
  int Arrange(const QRect& rect, bool place) const;
  int HorizontalSpacing() const;
  int VerticalSpacing() const;

  std::vector<Entry> entries_;
  mutable int cachedWidth_ = -1;
  mutable int cachedHeight_ = -1;
};

}  // namespace brunvel
