#pragma once
// Idempotency keys of money operations: 32 random hex digits from the system's random
// source. One key per logical operation; a retry of that operation sends the same key.

#include <string>

struct RequestId {
  static std::string New();
};
