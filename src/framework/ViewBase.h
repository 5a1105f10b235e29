#pragma once
// Base of every panel and dialog: a scene component that loads its skin template under its
// own node, binds named children and wires its "Btn_" nodes to its click handler.
//
// Init() runs once, in a fixed order the managers rely on:
//   OnInitFront      find the root UI node "Canvas" (derived views then set their type)
//   OnInitSkinFront  derived views set the skin path
//   OnInitSkin       load the skin (or make an empty "Skin"), make it a child of the view's
//                    node, then OnDynamicLoad binds the view's DynamicLoad table
//   button wiring    every node under the view whose name begins with "Btn_"
// A derived view declares itself with SNACK_VIEW(ClassName) and is registered by name in
// ViewRegistry so the panel and dialog managers can create it.

#include <string>
#include <vector>

#include "engine/Node.h"
#include "framework/DynamicLoad.h"

// Names the view class (for the registry and diagnostics) and lets its node be cloned.
// Like SNACK_COMPONENT it leaves the class body in public access.
#define SNACK_VIEW(Name) \
  SNACK_COMPONENT(Name)  \
  std::unique_ptr<::engine::Component> Clone() const override { return std::make_unique<Name>(*this); }

class ViewBase : public engine::Component {
 public:
  static constexpr const char* kButtonPrefix = "Btn_";
  static constexpr const char* kClickSound = "Audio/click";

  engine::Node* skin() const { return skin_.Get(); }
  engine::Node* skinTrs() const { return skin_.Get(); }
  // The root UI node's rectangle, or null when the scene has no "Canvas".
  engine::RectData* M_Canvas() const;
  engine::Node* canvasNode() const { return m_Canvas.Get(); }
  bool initialized() const { return isInit; }
  const std::string& mainSkinPathText() const { return mainSkinPath; }
  const std::vector<engine::Node*>& walkedNodes() const { return transList; }

  // Input hooks, each with the node that received the input. The default click plays the
  // common click sound ("Audio/click" once, at full volume, through SoundManager); the others
  // do nothing. Derived views call the base OnClick first
  // and then route by the node's name.
  virtual void OnClick(engine::Node* node);
  virtual void OnDown(engine::Node*) {}
  virtual void OnEnter(engine::Node*) {}
  virtual void onExit(engine::Node*) {}
  virtual void OnUp(engine::Node*) {}
  virtual void onDrag(engine::Node*) {}
  virtual void onBeginDrag(engine::Node*) {}
  virtual void onEndDrag(engine::Node*) {}
  virtual void onRightClick(engine::Node*) {}
  virtual void onMiddleClick(engine::Node*) {}
  virtual void onDoubleClick(engine::Node*) {}

  // The initialisation sequence; a second call only sets the flag again.
  virtual void Init();

  void SetMainSkinPath(std::string path) { mainSkinPath = std::move(path); }
  // Instantiates the template at `path` through ResourceMgr without caching the template;
  // null (with the loader's warning) when it cannot be made.
  engine::Node* LoadSrc(const std::string& path);

 protected:
  virtual void OnInitSkinFront() {}
  virtual void OnInitSkin();
  virtual void OnInitFront();
  virtual void OnDynamicLoad();
  // The view's child bindings: derived views add their members here, e.g.
  //   table.Bind(LoadSlider, "LoadSlider");
  // The table is rebuilt for every binding, so a copied view never points at another's members.
  virtual void DeclareDynamicLoad(DynamicLoad& /*table*/) {}

  void RemapReferences(const engine::NodeMap& map) override;

  std::vector<engine::Node*> transList;
  std::string mainSkinPath;
  bool isInit = false;
  engine::Handle<engine::Node> skin_;
  engine::Handle<engine::Node> m_Canvas;

 private:
  void WireButtons();
};
