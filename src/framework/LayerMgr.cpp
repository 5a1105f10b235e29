/*
 * Parents views under per-type layer nodes and assigns their drawing orders. SetLayer drives the
 * work: it has BuildLayers fill in missing layers, moves the view, then rewrites the order of the
 * canvases inside it. Dialogs share lastSortingOrder_, which SetLayer raises and ClearLayer
 * lowers, so a dialog's order depends on the calls made before it.
 */
#include "framework/LayerMgr.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/SpriteRenderer.h"
#include "framework/LogUtils.h"

LayerMgr* LayerMgr::GetInstance() {
  if (LayerMgr* live = mInstance.Get(); live && !live->destroyed()) return live;
  auto* created = engine::Engine::Current().scene().CreateRoot("_LayerMgr")->AddComponent<LayerMgr>();
  mInstance = created;
  return created;
}

void LayerMgr::Awake() { mInstance = this; }

void LayerMgr::OnDestroy() {
  // A manager that is no longer the registered one must not clear the handle of its successor.
  if (mInstance.Get() == this) mInstance.Reset();
}

engine::Node* LayerMgr::LayerNode(LayerType layerType) const {
  auto it = mLayerDic.find(layerType);
  return it == mLayerDic.end() ? nullptr : it->second.Get();
}

size_t LayerMgr::LiveLayerCount() const {
  // Entries stay in mLayerDic after their nodes are gone, so the map's size would not show that a
  // layer needs rebuilding.
  return static_cast<size_t>(std::count_if(mLayerDic.begin(), mLayerDic.end(), [](auto& e) { return e.second.IsAlive(); }));
}

void LayerMgr::BuildLayers() {
  engine::Node* canvasRoot = engine::Engine::Current().scene().FindNode("Canvas");
  mParent = canvasRoot;
  if (!canvasRoot) {
    LogUtils::LogError("Tip", "场景中不存在Canvas ,请创建！");
    return;
  }
  for (LayerType type : kLayerTypes) {
    if (LayerNode(type)) continue;
    const std::string name = LayerTypeText(type);
    // A layer left by an earlier manager is taken over rather than built twice.
    engine::Node* layer = canvasRoot->FindChild(name);
    if (!layer) layer = canvasRoot->AddChild(name);
    layer->SetLocalPosition({0, 0, 0});
    layer->SetLocalEulerAngles({0, 0, 0});
    layer->SetLocalScale({1, 1, 1});
    auto* canvas = layer->GetComponent<engine::Canvas>();
    if (!canvas) canvas = layer->AddComponent<engine::Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingOrder = static_cast<int>(type);
    canvas->sortingLayerName = kSortingLayer;
    if (!layer->GetComponent<engine::GraphicRaycaster>()) layer->AddComponent<engine::GraphicRaycaster>();
    mLayerDic[type] = layer;
  }
}

void LayerMgr::SetLayer(engine::Node* object, LayerType layerType) {
  if (!object) return;
  // Checked on every call, so lost layers are rebuilt. Without "Canvas" the view keeps its parent
  // but still gets its orders below.
  if (LiveLayerCount() < kLayerTypes.size()) BuildLayers();
  if (engine::Node* layer = LayerNode(layerType)) object->SetParent(layer);

  auto* own = object->GetComponent<engine::Canvas>();
  if (!own) own = object->AddComponent<engine::Canvas>();
  if (!object->GetComponent<engine::GraphicRaycaster>()) object->AddComponent<engine::GraphicRaycaster>();
  own->overrideSorting = true;
  // Zeroed so that the loop, which adds the base to this canvas too, starts from exactly the base,
  // whatever order the view came with.
  own->sortingOrder = 0;
  own->sortingLayerName = kSortingLayer;

  const int base = static_cast<int>(layerType);
  const bool dialog = layerType == LayerType::Dialog;
  for (engine::Canvas* canvas : object->GetComponentsInChildren<engine::Canvas>()) {
    int order = base + canvas->sortingOrder;
    if (dialog) {
      // With a running order of 0, a dialog's own canvas gets 200, an inner canvas of order 5 gets
      // 205 and the mask 199. The running order then ends at 215, where the next dialog starts. A
      // mask's own sum still counts towards the maximum.
      lastSortingOrder_ = std::max(order, lastSortingOrder_);
      // The walk meets the dialog's own canvas first, so its order is final here.
      order = canvas->node()->name() == kMaskName && canvas != own ? own->sortingOrder - 1 : lastSortingOrder_;
    }
    canvas->sortingOrder = order;
    LogUtils::Log("lastSortingOrder", fmt::format("{0}----{1}", canvas->node()->name(), order));
    if (auto* renderer = canvas->node()->GetComponent<engine::SpriteRenderer>()) renderer->sortingOrder = order;
  }
  if (dialog) lastSortingOrder_ += 10;
}

void LayerMgr::ClearLayer(LayerType layerType, bool isSet) {
  if (layerType != LayerType::Dialog) return;
  lastSortingOrder_ = isSet ? 0 : lastSortingOrder_ - 10;
}

void LayerMgr::SetDialogsLayer(const std::vector<DialogBase*>&) {}
