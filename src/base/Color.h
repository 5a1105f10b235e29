/*
 * Stores a colour as four floats, opaque white by default, and converts to and from 8-bit
 * channels. The constructors do not clamp; only ToByte limits its input.
 */
#pragma once
// RGBA colour with float channels in 0..1, as the UI components store it.

#include <cstdint>

namespace base {

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static constexpr Color FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
  // Adding 0.5 rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128.
  static constexpr uint8_t ToByte(float v) {
    return v <= 0 ? 0 : v >= 1 ? 255 : static_cast<uint8_t>(v * 255.0f + 0.5f);
  }
  constexpr bool operator==(const Color&) const = default;
};

}  // namespace base
