// Read-only folders hold for an ordinary user only: the superuser writes
// anywhere. A test of a read-only folder runs the code under test with the
// rights of the user "nobody" (65534) when the process is the superuser.
#pragma once

#include <string>

namespace brunvel::testing {

// Takes the rights of "nobody" for its lifetime when the process runs as the
// superuser, and gives the superuser's back afterwards; an ordinary user keeps
// its own. Every thread of the process changes with it.
class OrdinaryUserRights {
 public:
  OrdinaryUserRights();
  ~OrdinaryUserRights();
  OrdinaryUserRights(const OrdinaryUserRights&) = delete;
  OrdinaryUserRights& operator=(const OrdinaryUserRights&) = delete;

  // Empty while the process has an ordinary user's rights; otherwise why it
  // cannot have them, for the test to skip with.
  const std::string& unavailable() const { return unavailable_; }

 private:
  bool dropped_ = false;
  std::string unavailable_;
};

}  // namespace brunvel::testing
