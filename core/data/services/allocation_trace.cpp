// The allocation trace of the core's arrays: one line per allocation or
// release, and a table of what is still allocated.
#include "core/data/services/allocation_trace.h"

#include <mutex>
#include <string>
#include <vector>

#include "core/data/services/log_services.h"
#include "core/data/text/fixed_text.h"
#include "core/data/text/fortran_format.h"

using brunvel::FortranWrite;

namespace {

// The trace table: one entry per traced name; a released entry keeps its
// name with zero counts and is reused by the same name. The lock keeps it
// whole while the WDA's parallel loop allocates work arrays.
struct TraceEntry {
  brunvel::FixedText<30> name;
  int64_t elements = 0;
  int64_t bytes = 0;
  int32_t inUse = 0;
};
// The session's: arrays a job leaves allocated for the screens stay in the
// table until whoever frees them, in this job or a later one.
std::mutex traceLock;
std::vector<TraceEntry> traceTable;
int64_t traceTotal = 0;

TraceEntry* FindEntry(const brunvel::FixedText<30>& name) {
  for (TraceEntry& e : traceTable)
    if (e.name == name) return &e;
  return nullptr;
}

}  // namespace

void AllocationTrace(std::string_view name, char kind, int32_t status, std::initializer_list<int64_t> extents) {
  const brunvel::FixedText<30> key(name);
  std::string line;
  {
    const std::lock_guard lock(traceLock);
    TraceEntry* entry = FindEntry(key);
    if (kind == 'x') {
      if (!entry) {
        line = FortranWrite("(A,A,A,T30,A)", "\n", "AT: ", key, "is not allocated");
      } else {
        traceTotal -= entry->bytes;
        entry->elements = entry->bytes = 0;
        entry->inUse = 0;
        line = FortranWrite("(A,A,A,T30,1X,A,1X,I4,T99,I15)", "\n", "AT: ", key, std::string_view(&kind, 1), status,
                            traceTotal);
      }
    } else {
      int64_t elements = 1;
      for (int64_t e : extents) elements *= e;
      const int64_t bytes = elements * (kind == 'D' ? 8 : kind == 'I' || kind == 'F' ? 4 : 0);
      if (!entry) entry = &traceTable.emplace_back(TraceEntry{key});
      traceTotal += bytes;
      entry->elements = elements;
      entry->bytes = bytes;
      entry->inUse = 1;
      std::vector<brunvel::FortranItem> items{"\n", "AT: ", key, std::string_view(&kind, 1), status};
      items.insert(items.end(), extents.begin(), extents.end());
      items.insert(items.end(), {elements, bytes, traceTotal});
      const std::string each = extents.size() == 0 ? "" : std::to_string(extents.size()) + "(I6,1X),";
      line = brunvel::FortranWriteItems("(A,A,A,T30,1X,A,1X,I4,1X," + each + "T75,I10,1X,I12,1X,I15)", items);
    }
  }
  brunvel::CoreTrace(line);
}

// No program road calls this; it is kept for tests/core/dcdt/dcdt_arrays_test.cpp.
int64_t AllocationTraceTotal() {
  const std::lock_guard lock(traceLock);
  return traceTotal;
}
