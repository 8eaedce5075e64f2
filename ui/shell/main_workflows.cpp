// The process-wide workflow table.
#include "ui/shell/main_workflows.h"

namespace brunvel {

MainWorkflows& TheMainWorkflows() {
  static MainWorkflows workflows;
  return workflows;
}

}  // namespace brunvel
