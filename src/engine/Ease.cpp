/*
 * Turns a tween's linear progress into eased progress, and template names into curves.
 * EaseFromName yields the Ease that EaseValue takes; neither keeps state, so calls need no order.
 * Progress is clamped on the way in, but the result is not: the back and elastic curves swing
 * outside [0, 1].
 */
#include "engine/Ease.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <numbers>
#include <string>

namespace engine {
namespace {

float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
  if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// Keys stay lowercase, as EaseFromName lowers only its argument.
constexpr std::array<std::pair<std::string_view, Ease>, 15> kNames{{
    {"linear", Ease::Linear},     {"insine", Ease::InSine},       {"outsine", Ease::OutSine},
    {"inoutsine", Ease::InOutSine}, {"inquad", Ease::InQuad},     {"outquad", Ease::OutQuad},
    {"inoutquad", Ease::InOutQuad}, {"incubic", Ease::InCubic},   {"outcubic", Ease::OutCubic},
    {"inoutcubic", Ease::InOutCubic}, {"inback", Ease::InBack},   {"outback", Ease::OutBack},
    {"inoutback", Ease::InOutBack}, {"outbounce", Ease::OutBounce}, {"outelastic", Ease::OutElastic},
}};

}  // namespace

float EaseValue(Ease ease, float t) {
  constexpr float pi = std::numbers::pi_v<float>;
  constexpr float c1 = 1.70158f, c2 = c1 * 1.525f, c3 = c1 + 1;
  t = std::clamp(t, 0.0f, 1.0f);
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * pi / 2);
    case Ease::OutSine: return std::sin(t * pi / 2);
    case Ease::InOutSine: return -(std::cos(pi * t) - 1) / 2;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - std::pow(1 - t, 3.0f);
    case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    case Ease::InBack: return c3 * t * t * t - c1 * t * t;
    case Ease::OutBack: return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
    case Ease::InOutBack:
      return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((c2 + 1) * 2 * t - c2)) / 2
                      : (std::pow(2 * t - 2, 2.0f) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
    case Ease::OutBounce: return OutBounce(t);
    case Ease::OutElastic:
      // The formula gives about 1.0005 at t = 1, so both ends are returned exactly.
      if (t == 0 || t == 1) return t;
      return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * pi / 3)) + 1;
  }
  return t;
}

std::optional<Ease> EaseFromName(std::string_view name) {
  std::string lower;
  // std::tolower is undefined for negative values other than EOF, hence the unsigned char cast.
  for (char c : name) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  for (auto& [text, ease] : kNames)
    if (text == lower) return ease;
  return std::nullopt;
}

}  // namespace engine
