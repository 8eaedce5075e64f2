// The LAPACK/BLAS error handler xerbla_: an illegal argument is a program
// error, shown to the user before the program ends.
#include "core/nleq/xerbla.h"

#include <cstdlib>

#include "core/data/services/prompt_services.h"
#include "core/data/text/fortran_format.h"
#include "core/linalg/lapack.h"

namespace NLEQ {

std::string XerblaMessage(std::string_view routine, int32_t parameter) {
  std::string name(routine);
  if (name.size() < 6) name.resize(6, ' ');
  std::string text = "\nOn entry to " + name + " parameter number " + brunvel::FortranWrite("(I2)", parameter) +
                     " had an illegal value.\n\nWhen you click OK, Brunvel will exit.\n\n"
                     "Please report this program error to Brunvel's developers.";
  if (text.size() > 239) text.resize(239);  // the box's text holds 240 with its terminating zero
  return text;
}

// Empty in the program, which ends; a test sets it to see the end and
// empties it again, so it holds nothing a job could leave.
std::function<void()>& XerblaEndHook() {
  static std::function<void()> hook;
  return hook;
}

}  // namespace NLEQ

extern "C" void xerbla_(const char* name, const int32_t* info, size_t nameLength) {
  brunvel::CoreMessageShow(brunvel::PromptIcon::Error, NLEQ::XerblaMessage(std::string_view(name, nameLength), *info),
                           std::string(NLEQ::kXerblaCaption));
  if (const auto& hook = NLEQ::XerblaEndHook()) {
    hook();
    return;
  }
  std::quick_exit(EXIT_FAILURE);
}
