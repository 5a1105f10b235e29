#pragma once
// The game's random sources. Every draw that can change the game comes from Game(); purely
// cosmetic draws (effects, idle animations) come from Cosmetic(), so adding an effect never
// changes a seeded run. Both are reseeded by tests and headless runs.

#include <cstdint>

namespace engine {

class Random {
 public:
  explicit Random(uint64_t seed = 0x5eed5eedULL) { Seed(seed); }

  void Seed(uint64_t seed);
  uint64_t Next();

  // Uniform integer in [min, max): the upper bound is exclusive; min when max <= min.
  int Range(int min, int max);
  // Uniform float in [min, max].
  float Range(float min, float max);
  // Uniform float in [0, 1).
  double Value();

  static Random& Game();
  static Random& Cosmetic();

 private:
  uint64_t state_[4] = {};
};

}  // namespace engine
