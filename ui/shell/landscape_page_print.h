// A window printed on one landscape page. The print dialog and the printer
// live in the print module (modules/print), loaded at the first print, so
// that start-up does not load Qt Print Support.
#pragma once

#include <functional>
#include <string>

class QPainter;
class QRect;
class QWidget;

// Draws the page; page is its printable rectangle in the printer's pixels.
using PagePaint = std::function<void(QPainter& painter, const QRect& page)>;

// The print dialog over parent (no printing to a file, no selection, no page
// range), then one landscape page named documentName, drawn by paint. When
// the print module cannot be loaded the user is told why and nothing prints.
void LandscapePagePrint(QWidget* parent, const std::string& documentName, const PagePaint& paint);

// The print module's entry: the dialog and the page.
extern "C" void BrunvelLandscapePagePrint(QWidget* parent, const std::string& documentName, const PagePaint& paint);
