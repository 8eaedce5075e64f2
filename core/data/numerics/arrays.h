// The core's arrays: indexed from a lower bound (1 unless stated), first index
// fastest (column-major), a(i, j) access, bounds checked in debug builds.
//
//   FixedArray<double, Dim{0, 10001}, Dim{1, 96}>  extents fixed at build time;
//                                                  as static storage it costs no
//                                                  memory until touched
//   AllocatableArray<double, 2>                    extents set by allocate(),
//                                                  which returns a status
//   ArrayView<double, 2>                           the same indexing over storage
//                                                  that someone else owns
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>

#if !defined(NDEBUG) || defined(BRUNVEL_CHECK_BOUNDS)
#define BRUNVEL_ARRAY_BOUNDS_CHECKED 1
#else
#define BRUNVEL_ARRAY_BOUNDS_CHECKED 0
#endif

namespace brunvel {

// One dimension: indices lo..hi inclusive.
struct Dim {
  int64_t lo = 1;
  int64_t hi = 0;
  constexpr int64_t extent() const { return hi >= lo ? hi - lo + 1 : 0; }
};

// A dimension 1..n.
constexpr Dim Dim1(int64_t n) { return Dim{1, n}; }

namespace array_detail {

[[noreturn]] inline void OutOfBounds(int dimension, int64_t index, Dim bounds) {
  std::fprintf(stderr, "array index %lld of dimension %d outside %lld..%lld\n", static_cast<long long>(index),
               dimension, static_cast<long long>(bounds.lo), static_cast<long long>(bounds.hi));
  std::abort();
}

// Number of elements; saturates instead of overflowing, so that an absurd
// request fails as "no memory".
template <size_t Rank>
inline int64_t Count(const std::array<Dim, Rank>& dims) {
  int64_t count = 1;
  for (const Dim& d : dims) {
    const int64_t extent = d.extent();
    if (extent != 0 && count > INT64_MAX / extent) return INT64_MAX;
    count *= extent;
  }
  return count;
}

// Column-major offset of an index tuple.
template <size_t Rank>
inline int64_t Offset(const std::array<Dim, Rank>& dims, const std::array<int64_t, Rank>& index) {
  int64_t offset = 0;
  int64_t stride = 1;
  for (size_t d = 0; d < Rank; ++d) {
#if BRUNVEL_ARRAY_BOUNDS_CHECKED
    if (index[d] < dims[d].lo || index[d] > dims[d].hi) OutOfBounds(static_cast<int>(d) + 1, index[d], dims[d]);
#endif
    offset += (index[d] - dims[d].lo) * stride;
    stride *= dims[d].extent();
  }
  return offset;
}

}  // namespace array_detail

template <class T, Dim... Dims>
class FixedArray {
 public:
  static constexpr size_t kRank = sizeof...(Dims);
  static constexpr std::array<Dim, kRank> kDims{Dims...};
  static constexpr int64_t kCount = (Dims.extent() * ...);

  template <class... Index>
    requires(sizeof...(Index) == kRank && (std::is_integral_v<Index> && ...))
  T& operator()(Index... index) {
    return data_[array_detail::Offset<kRank>(kDims, {static_cast<int64_t>(index)...})];
  }
  template <class... Index>
    requires(sizeof...(Index) == kRank && (std::is_integral_v<Index> && ...))
  const T& operator()(Index... index) const {
    return data_[array_detail::Offset<kRank>(kDims, {static_cast<int64_t>(index)...})];
  }

  static constexpr int64_t lbound(int dimension) { return kDims[static_cast<size_t>(dimension - 1)].lo; }
  static constexpr int64_t ubound(int dimension) { return kDims[static_cast<size_t>(dimension - 1)].hi; }
  static constexpr int64_t size() { return kCount; }

  T* data() { return data_; }
  const T* data() const { return data_; }
  T* begin() { return data_; }
  T* end() { return data_ + kCount; }
  const T* begin() const { return data_; }
  const T* end() const { return data_ + kCount; }
  void fill(const T& value) { std::fill(begin(), end(), value); }

 private:
  T data_[kCount]{};
};

// An array whose extents are chosen at run time. allocate() returns 0 on
// success and a positive status when the memory cannot be had or the array is
// already allocated, as the core's allocation check expects.
template <class T, size_t Rank>
class AllocatableArray {
 public:
  static constexpr int kStatusNoMemory = 1;
  static constexpr int kStatusAlreadyAllocated = 2;
  static constexpr int kStatusNotAllocated = 3;

  AllocatableArray() = default;
  AllocatableArray(AllocatableArray&&) noexcept = default;
  AllocatableArray& operator=(AllocatableArray&&) noexcept = default;

  template <class... D>
    requires(sizeof...(D) == Rank)
  int allocate(D... dims) {
    if (data_) return kStatusAlreadyAllocated;
    const std::array<Dim, Rank> wanted{ToDim(dims)...};
    const int64_t count = array_detail::Count<Rank>(wanted);
    if (count > PTRDIFF_MAX / static_cast<int64_t>(sizeof(T))) return kStatusNoMemory;
    data_.reset(new (std::nothrow) T[static_cast<size_t>(std::max<int64_t>(count, 1))]());
    if (!data_) return kStatusNoMemory;
    dims_ = wanted;
    count_ = count;
    return 0;
  }

  int deallocate() {
    if (!data_) return kStatusNotAllocated;
    data_.reset();
    dims_ = {};
    count_ = 0;
    return 0;
  }

  bool allocated() const { return static_cast<bool>(data_); }

  // True when the array is allocated and every index lies within its bounds.
  template <class... Index>
    requires(sizeof...(Index) == Rank && (std::is_integral_v<Index> && ...))
  bool holds(Index... index) const {
    if (!data_) return false;
    const int64_t values[] = {static_cast<int64_t>(index)...};
    for (size_t d = 0; d < Rank; ++d)
      if (values[d] < dims_[d].lo || values[d] > dims_[d].hi) return false;
    return true;
  }

  template <class... Index>
    requires(sizeof...(Index) == Rank && (std::is_integral_v<Index> && ...))
  T& operator()(Index... index) {
    return data_[static_cast<size_t>(array_detail::Offset<Rank>(dims_, {static_cast<int64_t>(index)...}))];
  }
  template <class... Index>
    requires(sizeof...(Index) == Rank && (std::is_integral_v<Index> && ...))
  const T& operator()(Index... index) const {
    return data_[static_cast<size_t>(array_detail::Offset<Rank>(dims_, {static_cast<int64_t>(index)...}))];
  }

  int64_t lbound(int dimension) const { return dims_[static_cast<size_t>(dimension - 1)].lo; }
  int64_t ubound(int dimension) const { return dims_[static_cast<size_t>(dimension - 1)].hi; }
  int64_t extent(int dimension) const { return dims_[static_cast<size_t>(dimension - 1)].extent(); }
  int64_t size() const { return count_; }

  T* data() { return data_.get(); }
  const T* data() const { return data_.get(); }
  T* begin() { return data_.get(); }
  T* end() { return data_.get() + count_; }
  const T* begin() const { return data_.get(); }
  const T* end() const { return data_.get() + count_; }
  void fill(const T& value) { std::fill(begin(), end(), value); }

 private:
  static Dim ToDim(Dim d) { return d; }
  static Dim ToDim(int64_t n) { return Dim1(n); }

  std::unique_ptr<T[]> data_;
  std::array<Dim, Rank> dims_{};
  int64_t count_ = 0;
};

// The core's indexing over storage owned elsewhere (a caller's work array, a
// column of a larger array).
template <class T, size_t Rank>
class ArrayView {
 public:
  ArrayView() = default;
  template <class... D>
    requires(sizeof...(D) == Rank)
  ArrayView(T* data, D... dims) : data_(data), dims_{ToDim(dims)...} {}

  template <class... Index>
    requires(sizeof...(Index) == Rank && (std::is_integral_v<Index> && ...))
  T& operator()(Index... index) const {
    return data_[array_detail::Offset<Rank>(dims_, {static_cast<int64_t>(index)...})];
  }

  int64_t lbound(int dimension) const { return dims_[static_cast<size_t>(dimension - 1)].lo; }
  int64_t ubound(int dimension) const { return dims_[static_cast<size_t>(dimension - 1)].hi; }
  int64_t extent(int dimension) const { return dims_[static_cast<size_t>(dimension - 1)].extent(); }
  int64_t size() const { return array_detail::Count<Rank>(dims_); }
  T* data() const { return data_; }

 private:
  static Dim ToDim(Dim d) { return d; }
  static Dim ToDim(int64_t n) { return Dim1(n); }

  T* data_ = nullptr;
  std::array<Dim, Rank> dims_{};
};

}  // namespace brunvel
