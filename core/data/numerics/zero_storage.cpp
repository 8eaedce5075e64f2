#include "core/data/numerics/zero_storage.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

namespace brunvel {

void StorageZeroWithoutTouching(void* data, size_t bytes) {
  const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto begin = reinterpret_cast<uintptr_t>(data);
  const uintptr_t end = begin + bytes;
  const uintptr_t firstWhole = (begin + page - 1) / page * page;
  const uintptr_t endWhole = end / page * page;
  if (firstWhole >= endWhole) {
    std::memset(data, 0, bytes);
    return;
  }
  std::memset(data, 0, firstWhole - begin);
  std::memset(reinterpret_cast<void*>(endWhole), 0, end - endWhole);
  void* wholePages = reinterpret_cast<void*>(firstWhole);
  const size_t wholeBytes = endWhole - firstWhole;
  // A private anonymous mapping over the same addresses: the old pages go back
  // to the system. Where the system refuses, the pages are cleared in place.
  if (mmap(wholePages, wholeBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) ==
      MAP_FAILED)
    std::memset(wholePages, 0, wholeBytes);
}

}  // namespace brunvel
