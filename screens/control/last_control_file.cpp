// The program's record of the control file stored last.
#include "screens/control/last_control_file.h"

namespace brunvel {

LastControlFile& TheLastControlFile() {
  static LastControlFile last;
  return last;
}

}  // namespace brunvel
