// Fills the core's service table with the interface's implementations.
#include "ui/shell/interface_services.h"

#include "core/data/services/core_services.h"
#include "files/cell_data_core_services.h"
#include "files/dcdt_cell_data_source.h"
#include "platform/trace.h"
#include "ui/controls/message_box_dlg.h"
#include "util/program_texts.h"
#include "ui/framework/interface_thread.h"
#include "ui/framework/prompt_service.h"
#include "ui/shell/display_pipe_install.h"

namespace brunvel {

// Routes the core's requests to the interface by filling the shared service table, directly and
// through three installers. The choice box is run through OnInterfaceThread, which hands back the
// answer; the request is captured by reference, so that call must finish before the lambda
// returns. Install before the core uses these services.
void InstallInterfaceServices() {
  CoreServices& services = coreServices();
  services.prompt = [](const PromptRequest& request) { return PromptService::Show(request); };
  services.trace = [](std::string_view line) { TraceLine(line); };
  services.choicePrompt = [](const ChoiceRequest& request) {
    return OnInterfaceThread<ChoiceAnswer>([&] { return ChoiceBoxShow(request); });
  };
  services.programTitleForCore = ProgramTitleForCore;
  DcdtCellDataServicesInstall(services);
  InstallCellDataCoreServices();
  DisplayPipeInstall();
}

}  // namespace brunvel
