#pragma once
// The reception desk's label on the street; a tap opens the reception dialog when there is
// income to collect.

#include <string>

#include "engine/PointerEvent.h"
#include "engine/Text.h"
#include "framework/SingletonMono.h"

class UpdateReceptionText : public Common::SingletonMono<UpdateReceptionText>, public engine::IPointerHandler {
  SNACK_COMPONENT(UpdateReceptionText)
 public:
  engine::Handle<engine::Text> CoinText;

  void Awake() override;
  bool WantsUpdate() const override { return false; }
  void OnPointerClick(const engine::PointerEventData&) override;

  void Init();
  void UpdateText(const std::string& text, bool open);
};
