// The core's display-pipe service writes through the one pipe of the process.
#include "ui/shell/display_pipe_install.h"

#include "core/data/services/core_services.h"
#include "platform/display_pipe.h"

namespace brunvel {

void DisplayPipeInstall() {
  coreServices().displayPipeSend = [](std::string_view text) { SendPlotMonitor(text); };
}

}  // namespace brunvel
