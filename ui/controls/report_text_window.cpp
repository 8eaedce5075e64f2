// The rich text window and its growing text control.
#include "ui/controls/report_text_window.h"

#include <QAbstractTextDocumentLayout>
#include <QTextDocument>
#include <QTextEdit>

#include <cmath>

namespace {
constexpr int kMargin = 7;
}

RichEditWindow::RichEditWindow(QWidget* parent)
    : QDialog(parent), font(QStringLiteral("Courier New"), 12) {
  setWindowTitle(QStringLiteral("Dialog"));
  resize(320, 200);
  richEdit = new QTextEdit(this);
  richEdit->setObjectName(QString::number(kTextEdit));
  richEdit->setGeometry(kMargin, kMargin, width() - 2 * kMargin, height() - 2 * kMargin);
}

void RichEditWindow::ResizeRequestsEnable() {
  connect(richEdit->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
          &RichEditWindow::OnRequestResize, Qt::UniqueConnection);
  OnRequestResize();
}

// The control keeps its top-left corner and takes the height its text asks
// for, with its frame around it.
void RichEditWindow::OnRequestResize() {
  const int textHeight = static_cast<int>(std::ceil(richEdit->document()->size().height()));
  const int height = textHeight + 2 * richEdit->frameWidth();
  richEdit->setGeometry(richEdit->x(), richEdit->y(), richEdit->width(), height);
  richEdit->update();
}
