#pragma once
// The full-screen panels. A panel's name is also the name of its class and of its skin
// template ("UI/Panel/<name>").

#include <string>
#include <string_view>

enum class PanelName { None = 0, PanelLoading = 1, PanelMain = 2 };

inline std::string PanelNameText(PanelName name) {
  switch (name) {
    case PanelName::None: return "None";
    case PanelName::PanelLoading: return "PanelLoading";
    case PanelName::PanelMain: return "PanelMain";
  }
  return std::to_string(static_cast<int>(name));
}

// The skin template of a panel; empty for None.
inline std::string PanelSkinPath(PanelName name) {
  return name == PanelName::None ? std::string() : "UI/Panel/" + PanelNameText(name);
}
