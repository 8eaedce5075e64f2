// The print module's page: one landscape page on a printer.
#pragma once

#include <string>

#include "ui/shell/landscape_page_print.h"

class QPrinter;

// Sets printer to landscape and documentName, and paints one page on it; no
// page when the printer cannot be painted on.
void LandscapePageOnPrinter(QPrinter& printer, const std::string& documentName, const PagePaint& paint);
