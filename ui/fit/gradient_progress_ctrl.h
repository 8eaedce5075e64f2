// A progress bar that paints its filled part as a colour gradient spread over
// the whole width and writes a text across itself.
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class QPainter;

namespace brunvel {

class CGradientProgressCtrl final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kTextCapacity = 80;

  explicit CGradientProgressCtrl(QWidget* parent = nullptr);

  void SetRange(int lower, int upper);
  void SetPos(int position);
  // At most 80 characters are kept.
  void SetText(const QString& text);
  void SetColours(QColor start, QColor end, QColor background, QColor text);

  int lower() const { return lower_; }
  int upper() const { return upper_; }
  int pos() const { return position_; }
  const QString& text() const { return text_; }

  // Paints the gradient into rect: the bands up to the one holding
  // filledWidth, the background after it.
  void GradientDraw(QPainter& painter, const QRect& rect, int filledWidth) const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int lower_ = 0;
  int upper_ = 100;
  int position_ = 0;
  QColor start_;
  QColor end_;
  QColor background_;
  QColor textColour_{255, 255, 255};
  QString text_;
};

}  // namespace brunvel
