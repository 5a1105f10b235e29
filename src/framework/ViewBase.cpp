/*
 * Turns a view component into a working panel: Init loads the skin under the view's node, binds
 * children, then walks the resulting tree to route input into the virtual hooks. The order
 * matters, because the walk meets only nodes that exist by then; one added later is neither listed
 * in transList nor wired. The skin, the canvas and the view inside its callbacks are held by
 * handles and checked before use.
 */
#include "framework/ViewBase.h"

#include "engine/Engine.h"
#include "framework/ButtonEx.h"
#include "framework/LogUtils.h"
#include "framework/ResourceMgr.h"
#include "framework/SoundManager.h"

engine::RectData* ViewBase::M_Canvas() const {
  engine::Node* canvas = m_Canvas.Get();
  return canvas ? &canvas->rect() : nullptr;
}

void ViewBase::OnClick(engine::Node*) { SoundManager::Instance()->PlaySounds(kClickSound, false, 1.0f, SoundCtrl::kWholeClip); }

void ViewBase::Init() {
  if (!isInit) {
    OnInitFront();
    OnInitSkinFront();
    OnInitSkin();
    WireButtons();
  }
  // Set after the steps, so initialized() is still false inside the hooks, and a hook must not
  // call Init or the sequence would start over.
  isInit = true;
}

void ViewBase::OnInitFront() {
  transList.clear();
  m_Canvas = engine::Engine::Current().scene().FindNode("Canvas");
}

engine::Node* ViewBase::LoadSrc(const std::string& path) { return ResourceMgr::GetInstance()->CreateObject(path, false); }

void ViewBase::OnInitSkin() {
  engine::Node* loaded = nullptr;
  if (!mainSkinPath.empty()) {
    loaded = LoadSrc(mainSkinPath);
  } else {
    loaded = engine::Engine::Current().scene().CreateRoot("Skin");
  }
  // A skin that could not be loaded leaves the view without one; it stays inert rather
  // than failing later on a missing node.
  if (loaded) {
    loaded->SetParent(node());
    loaded->SetLocalEulerAngles({0, 0, 0});
    loaded->SetLocalScale({1, 1, 1});
    loaded->SetLocalPosition({0, 0, 0});
  }
  // Stored before the binding step so that DeclareDynamicLoad can already use skin(). After a
  // failed load it is null, yet the binding still runs from the view's own node.
  skin_ = loaded;
  OnDynamicLoad();
}

void ViewBase::OnDynamicLoad() {
  DynamicLoad table;
  DeclareDynamicLoad(table);
  if (table.size() > 0) table.Apply(node(), node() ? node()->name() : TypeName());
}

void ViewBase::WireButtons() {
  engine::Node* root = node();
  if (!root) return;
  const engine::Handle<ViewBase> self(this);
  // Each callback checks that the view still exists: a button may outlive a view whose
  // component alone was removed.
  auto route = [self](void (ViewBase::*hook)(engine::Node*)) {
    return [self, hook](engine::Node* n) {
      // A call through a member pointer is still virtual, so passing &ViewBase::OnClick reaches
      // the derived view's override.
      if (ViewBase* view = self.Get(); view && !view->destroyed()) (view->*hook)(n);
    };
  };
  root->Walk([&](engine::Node& n) {
    transList.push_back(&n);
    // Searching backward from position 0 can match only at the start: Btn_Close passes,
    // MyBtn_Close does not.
    if (n.name().rfind(kButtonPrefix, 0) != 0) return;
    // A node that already has a Button keeps it and reports only the click; the other hooks are
    // wired through ButtonEx. This listener receives no node, so the handle supplies it.
    if (auto* existing = n.GetComponent<engine::Button>()) {
      engine::Handle<engine::Node> target(&n);
      existing->onClick.AddListener([click = route(&ViewBase::OnClick), target] {
        if (engine::Node* t = target.Get()) click(t);
      });
      return;
    }
    auto* button = n.AddComponent<ButtonEx>();
    button->onLeftClick = route(&ViewBase::OnClick);
    button->onRightClick = route(&ViewBase::onRightClick);
    button->onDoubleClick = route(&ViewBase::onDoubleClick);
    button->onMiddleClick = route(&ViewBase::onMiddleClick);
    button->onEnter = route(&ViewBase::OnEnter);
    button->onExit = route(&ViewBase::onExit);
    button->onUp = route(&ViewBase::OnUp);
    button->onDown = route(&ViewBase::OnDown);
    button->onDrag = route(&ViewBase::onDrag);
    button->onBeginDrag = route(&ViewBase::onBeginDrag);
    button->onEndDrag = route(&ViewBase::onEndDrag);
  });
}

// Moves the skin and the node list to the nodes the map gives for them; an entry the map lacks
// stays as it is.
void ViewBase::RemapReferences(const engine::NodeMap& map) {
  if (auto it = map.find(skin_.Get()); it != map.end()) skin_ = it->second;
  for (auto& n : transList)
    if (auto it = map.find(n); it != map.end()) n = it->second;
}
