#pragma once
// Shows a count of seconds as HH:MM:SS in its label (the day part is dropped).

#include <cstdint>

#include "engine/Node.h"
#include "engine/Text.h"

class CountdownTimer : public engine::ComponentOf<CountdownTimer> {
  SNACK_COMPONENT(CountdownTimer)
 public:
  engine::Text* m_CountdownText = nullptr;

  void Bind(int64_t seconds);
  void Awake() override;
  bool WantsUpdate() const override { return false; }
};
