/*
 * Turns template JSON into a detached node tree. Load fetches the text, FromText parses it, and
 * FromJson hands the root to the recursive Build, which sets up a node, then its components, then
 * its children. A failure in Build fills the one error string and returns null, which every level
 * above passes on, so the unique_ptrs free the half-built tree and no partial template comes out.
 * FromText logs that error; a direct caller of FromJson has to report it itself.
 */
#include "engine/TemplateLoader.h"

#include <fmt/format.h>

#include "engine/Assets.h"
#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/UiJson.h"

namespace engine {
namespace {

// Templates nest a few levels; anything deeper is a broken file, not a design.
constexpr int kMaxDepth = 64;

// `where` is the parent's path, used until the node's own name has been read. A node "Title" under
// the root "DialogStore" reports its errors as "/DialogStore/Title: ...". The root has depth 0, so
// depth 64 is still accepted and 65 is refused.
std::unique_ptr<Node> Build(const nlohmann::json& j, std::string& error, const std::string& where, int depth) {
  if (depth > kMaxDepth) {
    error = where + ": nested too deeply";
    return nullptr;
  }
  if (!j.is_object()) {
    error = where + ": a node must be a JSON object";
    return nullptr;
  }
  std::string name = "GameObject";
  uijson::ReadString(j, "name", name);
  const std::string here = where + "/" + name;
  auto node = std::make_unique<Node>(name);

  bool active = true;
  uijson::ReadBool(j, "active", active);
  node->SetActive(active);
  base::Vec3 v;
  // The three reads share one scratch vector. It is applied only when the read returns true, so a
  // missing field keeps the node's default instead of taking over the previous field's value.
  if (uijson::ReadVec3(j, "position", v)) node->SetLocalPosition(v);
  if (uijson::ReadVec3(j, "rotation", v)) node->SetLocalEulerAngles(v);
  if (uijson::ReadVec3(j, "scale", v)) node->SetLocalScale(v);

  if (auto it = j.find("rect"); it != j.end()) {
    if (!it->is_object()) {
      error = here + ": \"rect\" must be an object";
      return nullptr;
    }
    auto& r = node->rect();
    uijson::ReadVec2(*it, "size", r.sizeDelta);
    uijson::ReadVec2(*it, "pos", r.anchoredPosition);
    uijson::ReadVec2(*it, "anchorMin", r.anchorMin);
    uijson::ReadVec2(*it, "anchorMax", r.anchorMax);
    uijson::ReadVec2(*it, "pivot", r.pivot);
  }

  if (auto it = j.find("components"); it != j.end()) {
    if (!it->is_array()) {
      error = here + ": \"components\" must be an array";
      return nullptr;
    }
    for (auto& c : *it) {
      std::string type;
      if (!c.is_object() || !uijson::ReadString(c, "type", type)) {
        error = here + ": a component needs a \"type\"";
        return nullptr;
      }
      auto component = ComponentRegistry::Create(type);
      if (!component) {
        error = here + ": unknown component type \"" + type + "\"";
        return nullptr;
      }
      // The component is filled and switched on or off while still loose, so AttachComponent
      // receives it fully configured.
      component->LoadFromJson(c);
      bool enabled = true;
      if (uijson::ReadBool(c, "enabled", enabled)) component->SetEnabled(enabled);
      node->AttachComponent(std::move(component));
    }
  }

  if (auto it = j.find("children"); it != j.end()) {
    if (!it->is_array()) {
      error = here + ": \"children\" must be an array";
      return nullptr;
    }
    for (auto& c : *it) {
      auto child = Build(c, error, here, depth + 1);
      if (!child) return nullptr;
      node->AdoptChild(std::move(child));
    }
  }
  return node;
}

}  // namespace

std::unique_ptr<Node> TemplateLoader::FromJson(const nlohmann::json& j, std::string& error) {
  return Build(j, error, "", 0);
}

std::unique_ptr<Node> TemplateLoader::FromText(std::string_view text, std::string_view source) {
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    Log::Error(fmt::format("template {}: malformed JSON at byte {}: {}", source, e.byte, e.what()));
    return nullptr;
  } catch (const nlohmann::json::exception& e) {  // a number too large for any JSON number type
    Log::Error(fmt::format("template {}: malformed JSON: {}", source, e.what()));
    return nullptr;
  }
  std::string error;
  auto node = FromJson(j, error);
  if (!node) Log::Error(fmt::format("template {}: {}", source, error));
  return node;
}

std::unique_ptr<Node> TemplateLoader::Load(std::string_view resourcePath) {
  auto text = Assets::LoadText(resourcePath);
  if (!text) return nullptr;
  return FromText(*text, resourcePath);
}

}  // namespace engine
