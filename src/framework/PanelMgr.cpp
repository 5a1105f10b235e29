/*
 * Switches panels in a fixed order: checks, history, hiding the old panel, showing the new one,
 * then the handler. The map and the current panel are held as handles, so a panel destroyed
 * elsewhere reads as absent and is created anew on the next switch.
 */
#include "framework/PanelMgr.h"

#include "engine/Engine.h"
#include "framework/LayerMgr.h"
#include "framework/LogUtils.h"
#include "framework/ViewRegistry.h"

PanelBase* PanelMgr::Find(PanelName type) const {
  auto it = panels.find(type);
  return it == panels.end() ? nullptr : it->second.Get();
}

void PanelMgr::SwitchingPanel(PanelName type, const MsgArgs& args) {
  PanelBase* shown = current_.Get();
  if (shown && shown->type() == type) {
    LogUtils::LogWarn("试图切换场景至当前场景：", PanelNameText(type));
    return;
  }
  if (type != PanelName::None && !Find(type) && !ViewRegistry::HasPanel(type)) {
    LogUtils::LogError("Tip", "no panel class registered for " + PanelNameText(type));
    return;
  }
  // The None switch itself is still recorded, so the history restarts as [None] rather than empty.
  if (type == PanelName::None) switchRecoders_.clear();
  switchRecoders_.push_back({type, args});
  if (shown) Hide(shown);
  Show(type, args);
  // Calls a copy, so the handler may replace or clear the member while it runs.
  if (auto handler = OnSwitchingPanelHandler) handler(type);
}

void PanelMgr::Hide(PanelBase* panel) {
  // The hooks may destroy the panel, so the handle is checked after each one before the pointer is
  // used again.
  const engine::Handle<PanelBase> alive(panel);
  panel->OnHiding();
  if (alive.Get()) panel->OnHided();
  if (!alive.Get() || panel->cache()) return;
  for (auto it = panels.begin(); it != panels.end();)
    it = it->second.Get() == panel ? panels.erase(it) : std::next(it);
  if (engine::Node* n = panel->node()) engine::Engine::Current().scene().Destroy(n);
}

void PanelMgr::Show(PanelName type, const MsgArgs& args) {
  if (PanelBase* kept = Find(type)) {
    current_ = kept;
    kept->OnShowing();
    kept->OnResetArgs(args);
    if (kept->node()) kept->node()->SetActive(true);
    kept->OnShowed();
    return;
  }
  if (type == PanelName::None) {
    current_.Reset();
    return;
  }
  engine::Node* holder = engine::Engine::Current().scene().CreateRoot(PanelNameText(type));
  auto* panel = static_cast<PanelBase*>(holder->AttachComponent(ViewRegistry::CreatePanel(type)));
  current_ = panel;
  panel->OnInit(args);
  // The key is the type the panel reports, read after OnInit because initialisation sets it.
  panels[panel->type()] = panel;
  panel->OnShowing();
  LayerMgr::GetInstance()->SetLayer(holder, LayerType::Panel);
  holder->SetLocalPosition({0, 0, 0});
  holder->SetLocalEulerAngles({0, 0, 0});
  holder->SetLocalScale({1, 1, 1});
  panel->OnShowed();
}

void PanelMgr::Destroy() {
  OnSwitchingPanelHandler = nullptr;
  switchRecoders_.clear();
  panels.clear();
}

void PanelMgr::SwitchingToPrevPanel() {
  if (switchRecoders_.size() < 2) {
    LogUtils::LogWarn("Tip", "切换至上一个场景时，没有上一个场景记录！请检查逻辑!");
    return;
  }
  // Copied, since the resize below removes the entry. With history [A, B, C], B is copied, [A]
  // remains, and SwitchingPanel records B again, giving [A, B].
  SwitchRecorder previous = switchRecoders_[switchRecoders_.size() - 2];
  switchRecoders_.resize(switchRecoders_.size() - 2);
  SwitchingPanel(previous.panelType, previous.panelArgs);
}
