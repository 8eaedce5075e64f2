// Byte writer and reader for the program's binary files: little-endian, as
// the program's own files are, or big-endian where a file format of the
// centrifuge's detectors needs it. Fields are encoded one by one (never by
// copying structs), so the stored layout does not depend on the compiler's
// padding or the machine's byte order. Both classes offer the same field(...)
// call, so one field list can drive both directions and the two cannot drift
// apart.
//
// The reader never reads past its bytes: a read beyond the end leaves the
// value zero, marks the reader failed and every later read fails as well, so
// a caller may decode a whole record and test ok() once at the end.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>
#include <vector>

namespace brunvel {

// The order of a field's bytes in a file.
enum class ByteOrder { Little, Big };

namespace byte_codec_detail {
template <class T>
using Bits = std::conditional_t<
    sizeof(T) == 1, uint8_t,
    std::conditional_t<sizeof(T) == 2, uint16_t, std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>>;
template <class T>
inline constexpr bool kScalar = std::is_arithmetic_v<T> && (sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4 ||
                                                           sizeof(T) == 8);

// The shift that places byte k (0 the first in the file) of an n-byte field.
constexpr size_t Shift(ByteOrder order, size_t k, size_t n) { return 8 * (order == ByteOrder::Little ? k : n - 1 - k); }

// Whether the file's order is the machine's, so a run of fields is a plain copy.
constexpr bool Native(ByteOrder order) {
  return order == (std::endian::native == std::endian::little ? ByteOrder::Little : ByteOrder::Big);
}
}  // namespace byte_codec_detail

class ByteWriter {
 public:
  explicit ByteWriter(ByteOrder order = ByteOrder::Little) : order_(order) {}

  template <class T>
  void field(const T& value) {
    if constexpr (std::is_array_v<T>) {
      for (const auto& element : value) field(element);
    } else {
      static_assert(byte_codec_detail::kScalar<T>, "only integers and IEEE reals are encoded");
      const auto bits = std::bit_cast<byte_codec_detail::Bits<T>>(value);
      for (size_t k = 0; k < sizeof(T); ++k)
        bytes_.push_back(static_cast<uint8_t>(bits >> byte_codec_detail::Shift(order_, k, sizeof(T))));
    }
  }
  // A run of fields, encoded in one pass into space grown once (the scans'
  // point lists are most of a cell data file).
  template <class T>
  void fields(std::span<const T> values) {
    static_assert(byte_codec_detail::kScalar<T>, "only integers and IEEE reals are encoded");
    if (byte_codec_detail::Native(order_)) {
      // Copied in as they are, without zeroing the space first.
      const auto* from = reinterpret_cast<const uint8_t*>(values.data());
      bytes_.insert(bytes_.end(), from, from + values.size() * sizeof(T));
      return;
    }
    const size_t at = bytes_.size();
    bytes_.resize(at + values.size() * sizeof(T));
    uint8_t* to = bytes_.data() + at;
    for (const T& value : values) {
      const auto bits = std::bit_cast<byte_codec_detail::Bits<T>>(value);
      for (size_t k = 0; k < sizeof(T); ++k)
        *to++ = static_cast<uint8_t>(bits >> byte_codec_detail::Shift(order_, k, sizeof(T)));
    }
  }
  void reserve(size_t total) { bytes_.reserve(total); }
  void pad(size_t count) { bytes_.insert(bytes_.end(), count, uint8_t{0}); }
  void raw(std::span<const uint8_t> data) { bytes_.insert(bytes_.end(), data.begin(), data.end()); }

  // Overwrites an already written field at the given offset (for lengths and
  // tables filled in after what they describe). False when it would not fit.
  template <class T>
  bool patch(size_t at, const T& value) {
    static_assert(byte_codec_detail::kScalar<T>);
    if (at > bytes_.size() || bytes_.size() - at < sizeof(T)) return false;
    const auto bits = std::bit_cast<byte_codec_detail::Bits<T>>(value);
    for (size_t k = 0; k < sizeof(T); ++k)
      bytes_[at + k] = static_cast<uint8_t>(bits >> byte_codec_detail::Shift(order_, k, sizeof(T)));
    return true;
  }

  size_t offset() const { return bytes_.size(); }
  const std::vector<uint8_t>& bytes() const { return bytes_; }
  std::vector<uint8_t> take() { return std::move(bytes_); }
  void clear() { bytes_.clear(); }

 private:
  ByteOrder order_;
  std::vector<uint8_t> bytes_;
};

class ByteReader {
 public:
  explicit ByteReader(std::span<const uint8_t> bytes, ByteOrder order = ByteOrder::Little)
      : bytes_(bytes), order_(order) {}

  template <class T>
  void field(T& value) {
    if constexpr (std::is_array_v<T>) {
      for (auto& element : value) field(element);
    } else {
      static_assert(byte_codec_detail::kScalar<T>, "only integers and IEEE reals are decoded");
      using Bits = byte_codec_detail::Bits<T>;
      if (!take(sizeof(T))) {
        value = T{};
        return;
      }
      Bits bits = 0;
      for (size_t k = 0; k < sizeof(T); ++k)
        bits |= static_cast<Bits>(Bits{bytes_[at_ + k]} << byte_codec_detail::Shift(order_, k, sizeof(T)));
      at_ += sizeof(T);
      value = std::bit_cast<T>(bits);
    }
  }
  // A run of fields into values; on a short input all of them are zero and
  // the reader has failed.
  template <class T>
  void fields(std::span<T> values) {
    static_assert(byte_codec_detail::kScalar<T>, "only integers and IEEE reals are decoded");
    using Bits = byte_codec_detail::Bits<T>;
    const size_t count = values.size() * sizeof(T);
    if (!take(count)) {
      std::fill(values.begin(), values.end(), T{});
      return;
    }
    const uint8_t* from = bytes_.data() + at_;
    at_ += count;
    if (byte_codec_detail::Native(order_)) {
      if (count != 0) std::memcpy(values.data(), from, count);
      return;
    }
    for (T& value : values) {
      Bits bits = 0;
      for (size_t k = 0; k < sizeof(T); ++k)
        bits |= static_cast<Bits>(Bits{from[k]} << byte_codec_detail::Shift(order_, k, sizeof(T)));
      from += sizeof(T);
      value = std::bit_cast<T>(bits);
    }
  }
  template <class T>
  T get() {
    T value{};
    field(value);
    return value;
  }
  void pad(size_t count) {
    if (take(count)) at_ += count;
  }
  // The next count bytes, or an empty span (and the reader failed) when fewer remain.
  std::span<const uint8_t> raw(size_t count) {
    if (!take(count)) return {};
    const auto part = bytes_.subspan(at_, count);
    at_ += count;
    return part;
  }
  // Moves to an absolute offset; failed when it lies beyond the end.
  void seek(size_t at) {
    if (at > bytes_.size()) failed_ = true;
    if (!failed_) at_ = at;
  }

  // Marks the input as unusable (a count read from it was found corrupt).
  void fail() { failed_ = true; }
  bool ok() const { return !failed_; }
  size_t offset() const { return at_; }
  size_t remaining() const { return failed_ ? 0 : bytes_.size() - at_; }
  size_t size() const { return bytes_.size(); }

 private:
  bool take(size_t count) {
    if (failed_ || count > bytes_.size() - at_) {
      failed_ = true;
      return false;
    }
    return true;
  }

  std::span<const uint8_t> bytes_;
  ByteOrder order_;
  size_t at_ = 0;
  bool failed_ = false;
};

}  // namespace brunvel
