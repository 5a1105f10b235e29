#pragma once
// A uniformly random entry of a row list, drawn with the game's random source.

#include <vector>

#include "engine/Random.h"

template <typename Row>
const Row* RandomPick(const std::vector<const Row*>& rows) {
  // An empty group has nothing to offer; indexing it would read past the end.
  if (rows.empty()) return nullptr;
  const int index = engine::Random::Game().Range(0, static_cast<int>(rows.size()));
  return rows[static_cast<size_t>(index)];
}
