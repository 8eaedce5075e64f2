#include "tests/support/ordinary_user_rights.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace brunvel::testing {

namespace {
constexpr uid_t kNobodyUid = 65534;
}

OrdinaryUserRights::OrdinaryUserRights() {
  if (::geteuid() != 0) return;
  if (::seteuid(kNobodyUid) != 0) {
    unavailable_ = std::string("the superuser cannot take another user's rights here: ") + std::strerror(errno);
    return;
  }
  dropped_ = true;
}

OrdinaryUserRights::~OrdinaryUserRights() {
  // Back to the superuser: the real user id is still 0, which allows it.
  if (dropped_ && ::seteuid(0) != 0) std::abort();
}

}  // namespace brunvel::testing
