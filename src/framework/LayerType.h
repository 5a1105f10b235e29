#pragma once
// The four drawing layers under the root UI node "Canvas", by their base drawing order.
// Each layer is a child node named after its type.

#include <array>
#include <string>

enum class LayerType { Panel = 50, Dialog = 200, Tips = 800, Notice = 1000 };

// Every layer type in ascending order, the order in which the layers are built.
inline constexpr std::array<LayerType, 4> kLayerTypes = {LayerType::Panel, LayerType::Dialog, LayerType::Tips,
                                                          LayerType::Notice};

inline std::string LayerTypeText(LayerType type) {
  switch (type) {
    case LayerType::Panel: return "Panel";
    case LayerType::Dialog: return "Dialog";
    case LayerType::Tips: return "Tips";
    case LayerType::Notice: return "Notice";
  }
  return std::to_string(static_cast<int>(type));
}
