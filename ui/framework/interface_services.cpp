// Fills the core's service table with the interface's implementations.
#include "ui/framework/interface_services.h"

#include "core/data/core_services.h"
#include "files/dcdt_cell_data_source.h"
#include "platform/trace.h"
#include "ui/framework/prompt_service.h"

namespace brunvel {

void InstallInterfaceServices() {
  CoreServices& services = coreServices();
  services.prompt = [](const PromptRequest& request) { return PromptService::Show(request); };
  services.trace = [](std::string_view line) { TraceLine(line); };
  DcdtCellDataServicesInstall(services);
}

}  // namespace brunvel
