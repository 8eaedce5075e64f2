// The control equations a control file holds beside the user's own, and the
// check that every user equation can hold beside them.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace brunvel {

struct ControlFileRecord;

// The control equations (the relations the program writes, such as
// "rw(1,2)=L(1,2)/L(1,1)"), one an entry.
std::vector<std::string> ControlEquationLines(const ControlFileRecord& c);

// Why the control file at path cannot be used as it is read: a user equation
// sets what one of its control equations computes, so that a fit would list
// a constraint it never kept. Nothing when every equation can hold.
std::optional<std::string> ControlFileEquationRefusal(const ControlFileRecord& c, const std::string& path);

}  // namespace brunvel
