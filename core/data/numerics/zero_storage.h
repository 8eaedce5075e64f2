// Large zero-initialised arrays of static storage (hundreds of megabytes that
// cost nothing until a job touches them) go back to zero without being
// written: their whole pages are replaced by fresh ones, which read as zero
// and take memory again only when a job writes them.
#pragma once

#include <cstddef>
#include <type_traits>

namespace brunvel {

// Zeroes `bytes` bytes from `data`: the pages wholly inside the range are
// replaced by fresh zero pages, the partial pages at its ends are cleared in
// place, so nothing outside the range changes.
void StorageZeroWithoutTouching(void* data, size_t bytes);

template <class T>
  requires std::is_trivially_copyable_v<T>
void StorageZeroWithoutTouching(T& value) {
  StorageZeroWithoutTouching(static_cast<void*>(&value), sizeof value);
}

}  // namespace brunvel
