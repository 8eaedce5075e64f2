// The process-wide Quorbin graph table.
#include "core/data/services/quorbin_graph_services.h"

namespace brunvel {

QuorbinGraphServices& quorbinGraphServices() {
  static QuorbinGraphServices services;
  return services;
}

}  // namespace brunvel
