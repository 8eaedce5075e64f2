// Trace output of the kinetic integrator.
#include "core/ode/ode_trace.h"

#include "core/data/text/fortran_format.h"
#include "core/data/services/unit_table.h"

namespace brunvel {

std::string TraceReal(double value, int width, int decimals) {
  const std::string format = "(ES" + std::to_string(width) + "." + std::to_string(decimals) + ")";
  return FortranWrite(format, value);
}

std::string TraceVector(const double* v, int32_t n, int width, int decimals, std::string_view separator) {
  std::string text;
  for (int32_t i = 0; i < n; ++i) {
    text += TraceReal(v[i], width, decimals);
    text += separator;
  }
  return text;
}

void WriteOdeDetail(std::string_view record) { UNITTABLE::UnitWrite(ODE_INTEGRATORS::kOdeDetailUnit, record); }

}  // namespace brunvel
