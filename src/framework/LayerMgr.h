#pragma once
// Puts views on the four drawing layers under the root UI node "Canvas" and gives them
// their drawing orders.
//
// The layers ("Panel" 50, "Dialog" 200, "Tips" 800, "Notice" 1000) are built on first use
// as children of "Canvas", each with an overriding canvas on the sorting layer "UI".
// SetLayer moves a view under its layer and adds the layer's base order to every canvas in
// the view. On the Dialog layer the orders also follow a running order: every canvas draws
// at least at the running order, a "DialogMask" canvas draws one below its dialog's own
// canvas, and the running order rises by 10 after each dialog, so each dialog draws above
// the previous one.

#include <map>
#include <vector>

#include "engine/Node.h"
#include "framework/LayerType.h"

class DialogBase;

class LayerMgr : public engine::ComponentOf<LayerMgr> {
  SNACK_COMPONENT(LayerMgr)
 public:
  static constexpr const char* kSortingLayer = "UI";
  static constexpr const char* kMaskName = "DialogMask";

  // The manager, created on a scene object "_LayerMgr" when there is none.
  static LayerMgr* GetInstance();

  void SetLayer(engine::Node* object, LayerType layerType);
  // Dialog layer only: the running order back to 0 (isSet) or 10 lower.
  void ClearLayer(LayerType layerType, bool isSet);
  // Kept for callers that hand over their open dialogs; the orders need no change.
  void SetDialogsLayer(const std::vector<DialogBase*>& dialogs);

  int lastSortingOrder() const { return lastSortingOrder_; }
  // The layer's node, or null before the layers are built (or without "Canvas").
  engine::Node* LayerNode(LayerType layerType) const;

  void Awake() override;
  void OnDestroy() override;
  bool WantsUpdate() const override { return false; }

 private:
  void BuildLayers();
  size_t LiveLayerCount() const;

  static inline engine::Handle<LayerMgr> mInstance;
  int lastSortingOrder_ = 0;
  std::map<LayerType, engine::Handle<engine::Node>> mLayerDic;
  engine::Handle<engine::Node> mParent;
};
