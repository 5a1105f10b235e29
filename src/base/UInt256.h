/*
 * Keeps a wide value in four 64-bit limbs and works on them with 128-bit intermediates where a
 * product, sum or remainder needs the room. Multiply builds an exact product, the in-place
 * operations then scale, adjust or divide it, and FitsIn128 tells whether Low128 can read it back
 * whole. Overflow is not reported, so callers must respect the ranges.
 */
#pragma once
// Unsigned 256-bit integer with just the operations decimal arithmetic needs for its exact
// intermediate results (a 96-bit mantissa times 10^28, or two 96-bit mantissas multiplied).

#include <array>
#include <compare>
#include <cstdint>

namespace base {

class UInt256 {
 public:
  using U128 = unsigned __int128;

  constexpr UInt256() = default;
  constexpr explicit UInt256(U128 value) : limbs_{static_cast<uint64_t>(value), static_cast<uint64_t>(value >> 64), 0, 0} {}

  // Long multiplication with 64-bit digits: four partial products, each added at its limb offset.
  // For (2^64 + 2) * (2^64 + 3) the limbs become 6, 2 + 3 = 5, 1 and 0.
  static UInt256 Multiply(U128 a, U128 b) {
    const uint64_t a0 = static_cast<uint64_t>(a), a1 = static_cast<uint64_t>(a >> 64);
    const uint64_t b0 = static_cast<uint64_t>(b), b1 = static_cast<uint64_t>(b >> 64);
    UInt256 result(static_cast<U128>(a0) * b0);
    result.AddShifted(static_cast<U128>(a0) * b1, 1);
    result.AddShifted(static_cast<U128>(a1) * b0, 1);
    result.AddShifted(static_cast<U128>(a1) * b1, 2);
    return result;
  }

  // The caller keeps the product below 2^256; a carry out of the top limb is dropped.
  void MultiplySmall(uint64_t factor) {
    U128 carry = 0;
    for (uint64_t& limb : limbs_) {
      // Cannot overflow: (2^64 - 1)^2 plus a carry of at most 2^64 - 1 is still below 2^128.
      const U128 product = static_cast<U128>(limb) * factor + carry;
      limb = static_cast<uint64_t>(product);
      carry = product >> 64;
    }
  }

  void Add(const UInt256& other) {
    uint64_t carry = 0;
    for (size_t i = 0; i < limbs_.size(); ++i) {
      const U128 sum = static_cast<U128>(limbs_[i]) + other.limbs_[i] + carry;
      limbs_[i] = static_cast<uint64_t>(sum);
      carry = static_cast<uint64_t>(sum >> 64);
    }
  }

  // Requires *this >= other.
  void Subtract(const UInt256& other) {
    uint64_t borrow = 0;
    for (size_t i = 0; i < limbs_.size(); ++i) {
      const uint64_t rhs = other.limbs_[i];
      const uint64_t difference = limbs_[i] - rhs - borrow;
      // An equal limb borrows again only if a borrow came in. This must be computed before
      // limbs_[i] is overwritten.
      borrow = (limbs_[i] < rhs || (limbs_[i] == rhs && borrow != 0)) ? 1 : 0;
      limbs_[i] = difference;
    }
  }

  // Divides in place and returns the remainder.
  uint32_t DivideSmall(uint32_t divisor) {
    // Runs from the top limb down. The remainder stays below the 32-bit divisor, so each quotient
    // fits its limb. The divisor must not be zero.
    U128 remainder = 0;
    for (size_t i = limbs_.size(); i-- > 0;) {
      const U128 current = (remainder << 64) | limbs_[i];
      limbs_[i] = static_cast<uint64_t>(current / divisor);
      remainder = current % divisor;
    }
    return static_cast<uint32_t>(remainder);
  }

  bool FitsIn128() const { return limbs_[2] == 0 && limbs_[3] == 0; }
  // Drops the two upper limbs, so it equals the value only when FitsIn128() is true.
  U128 Low128() const { return (static_cast<U128>(limbs_[1]) << 64) | limbs_[0]; }
  bool IsOdd() const { return (limbs_[0] & 1) != 0; }

  std::strong_ordering operator<=>(const UInt256& other) const {
    // The highest limb that differs decides the order, so the scan starts at the top.
    for (size_t i = limbs_.size(); i-- > 0;) {
      if (limbs_[i] != other.limbs_[i]) return limbs_[i] <=> other.limbs_[i];
    }
    return std::strong_ordering::equal;
  }
  bool operator==(const UInt256& other) const = default;

 private:
  // Adds value * 2^(64 * limbOffset).
  void AddShifted(U128 value, size_t limbOffset) {
    UInt256 shifted;
    shifted.limbs_[limbOffset] = static_cast<uint64_t>(value);
    if (limbOffset + 1 < limbs_.size()) shifted.limbs_[limbOffset + 1] = static_cast<uint64_t>(value >> 64);
    Add(shifted);
  }

  // Least significant limb first.
  std::array<uint64_t, 4> limbs_{};
};

}  // namespace base
