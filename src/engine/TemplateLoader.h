#pragma once
// Scene templates: JSON files under the resource root, addressed by resource path without
// extension. A template is one node object:
//   {"name": "DialogStore", "active": true,
//    "position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1],
//    "rect": {"size": [720, 1280], "pos": [0, 0], "anchorMin": [0.5, 0.5],
//             "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5]},
//    "components": [{"type": "Image", "sprite": "UI/Texture/Bg", "color": "#FFFFFF"}],
//    "children": [ ...nodes... ]}
// Loading gives a detached prototype tree; instances are clones of it. A malformed
// template is reported with its resource path and the parser's position and yields nothing.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/Node.h"

namespace engine {

class TemplateLoader {
 public:
  // Reads and builds the template at the resource path; null (with an error line in the
  // engine log) when it is missing or malformed.
  static std::unique_ptr<Node> Load(std::string_view resourcePath);
  // Builds a node tree from template text; `source` names it in error lines.
  static std::unique_ptr<Node> FromText(std::string_view text, std::string_view source);
  // Builds from an already parsed node object; on error returns null and sets `error`.
  static std::unique_ptr<Node> FromJson(const nlohmann::json& node, std::string& error);
};

}  // namespace engine
