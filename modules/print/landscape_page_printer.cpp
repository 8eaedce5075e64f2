// The print module: the print dialog and the printer of Qt Print Support.
#include "modules/print/landscape_page_printer.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

void LandscapePageOnPrinter(QPrinter& printer, const std::string& documentName, const PagePaint& paint) {
  // Orientation and name are set before the painter exists, because constructing it starts the
  // print job. Its destructor ends the page and the job.
  printer.setPageOrientation(QPageLayout::Landscape);
  printer.setDocName(QString::fromStdString(documentName));
  QPainter painter(&printer);
  if (!painter.isActive()) return;
  paint(painter, printer.pageLayout().paintRectPixels(printer.resolution()));
}

extern "C" void BrunvelLandscapePagePrint(QWidget* parent, const std::string& documentName, const PagePaint& paint) {
  QPrinter printer(QPrinter::HighResolution);
  // The dialog stores the user's choices in printer itself. Landscape is set after it closes, and
  // so overrides an orientation chosen there.
  QPrintDialog dialog(&printer, parent);
  dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
  dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
  if (dialog.exec() != QDialog::Accepted) return;
  LandscapePageOnPrinter(printer, documentName, paint);
}
