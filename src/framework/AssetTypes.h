#pragma once
// The asset types ResourceMgr loads by path.

#include <filesystem>
#include <memory>
#include <string>

#include "engine/Node.h"
#include "engine/Sprite.h"

struct TextAsset {
  std::string name;
  std::string text;
};

// A scene template: the prototype tree that instances are cloned from.
struct Prefab {
  std::unique_ptr<engine::Node> root;
};

struct AudioClip {
  std::string resourcePath;
  std::filesystem::path file;
};
