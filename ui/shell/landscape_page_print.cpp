// Printing through the print module.
#include "ui/shell/landscape_page_print.h"

#include "core/data/services/prompt_services.h"
#include "platform/module_loader.h"

// Asks for the module's entry on each call and hands the arguments on unchanged; if none is found,
// the module's error text goes into a message and paint never runs.
void LandscapePagePrint(QWidget* parent, const std::string& documentName, const PagePaint& paint) {
  std::string moduleError;
  void* entry = brunvel::ModuleEntry("brunvel_print_module", "BrunvelLandscapePagePrint", moduleError);
  if (entry == nullptr) {
    brunvel::CoreErrorShow("Brunvel cannot print: " + moduleError + ".");
    return;
  }
  reinterpret_cast<decltype(&BrunvelLandscapePagePrint)>(entry)(parent, documentName, paint);
}
