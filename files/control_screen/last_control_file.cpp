// The program's record of the control file stored last.
#include "files/control_screen/last_control_file.h"

namespace brunvel {

LastControlFile& TheLastControlFile() {
  static LastControlFile last;
  return last;
}

}  // namespace brunvel
