/*
 * Static helpers that pass a request on to the tips logic, the host, the analytics or the sound
 * manager, or change a node found by name. They keep no state of their own, and a missing tips
 * logic, root or named node turns the call into a no-op.
 */
#include "screens/EconomyUi.h"

#include "engine/Text.h"
#include "framework/ComponentEx.h"
#include "framework/LogicMgr.h"
#include "framework/LogicTips.h"
#include "framework/SoundManager.h"
#include "framework/ViewBase.h"
#include "host/AndroidManager.h"

void EconomyUi::Tip(const std::string& text, const engine::SpritePtr& sprite) {
  if (auto* tips = LogicMgr::GetInstance()->GetLogic<LogicTips>()) tips->AddTips(text, sprite);
}

void EconomyUi::Toast(const std::string& text) { AndroidManager::Instance()->HostToast(text); }

void EconomyUi::Track(const std::string& event, const DotManager::Properties& properties) {
  DotManager::Instance()->sendEvent(event, DottingType::Tga, properties);
}

void EconomyUi::ClickSound() { SoundManager::Instance()->PlaySounds(ViewBase::kClickSound); }

bool EconomyUi::SetText(engine::Node* root, const std::string& name, const std::string& text) {
  auto* label = root ? ComponentEx::SeachTrs<engine::Text>(root, name) : nullptr;
  if (!label) return false;
  label->SetText(text);
  return true;
}

void EconomyUi::SetShown(engine::Node* root, const std::string& name, bool shown) {
  if (engine::Node* n = root ? ComponentEx::SeachTrs(root, name) : nullptr) n->SetActive(shown);
}

// Replaces the first "{0}" only: "{0}/{0}" with "5" gives "5/{0}". A pattern without the mark
// comes back unchanged.
std::string EconomyUi::Format(const std::string& pattern, const std::string& value) {
  std::string out = pattern;
  const size_t at = out.find("{0}");
  if (at != std::string::npos) out.replace(at, 3, value);
  return out;
}
