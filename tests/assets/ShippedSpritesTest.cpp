// Every picture the shipped templates name is there to be drawn: a sprite path that finds no
// file draws nothing, silently, in the middle of a screen or the street.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Assets.h"
#include "engine/Sprite.h"

namespace {

namespace fs = std::filesystem;

struct NamedSprite {
  std::string where;  // template file and node path
  std::string path;
};

void CollectSprites(const nlohmann::json& node, const std::string& where, std::vector<NamedSprite>& out) {
  const std::string here = where + "/" + node.value("name", std::string("?"));
  if (auto comps = node.find("components"); comps != node.end() && comps->is_array())
    for (const auto& c : *comps)
      if (auto s = c.find("sprite"); s != c.end() && s->is_string() && !s->get<std::string>().empty())
        out.push_back({here + " (" + c.value("type", std::string()) + ")", s->get<std::string>()});
  if (auto kids = node.find("children"); kids != node.end() && kids->is_array())
    for (const auto& child : *kids) CollectSprites(child, here, out);
}

void ExpectDrawable(const NamedSprite& s) {
  const auto file = engine::Assets::Find(s.path, {".svg", ".png"});
  EXPECT_TRUE(file) << s.where << ": no picture for \"" << s.path << "\"";
  if (file) {
    EXPECT_NE(engine::Sprite::Load(s.path), nullptr) << s.where << ": size of " << *file << " unreadable";
  }
}

TEST(ShippedSpritesTest, EverySpriteATemplateNamesHasAPicture) {
  const fs::path root = engine::Assets::Root();
  std::vector<NamedSprite> sprites;
  size_t templates = 0;
  for (const char* folder : {"Prefabs", "UI"}) {
    ASSERT_TRUE(fs::is_directory(root / folder)) << root / folder;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
      const auto text = engine::Assets::ReadFile(entry.path());
      ASSERT_TRUE(text) << entry.path();
      const auto json = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
      ASSERT_TRUE(json.is_object()) << entry.path() << " is not a template";
      CollectSprites(json, fs::relative(entry.path(), root).string(), sprites);
      ++templates;
    }
  }
  EXPECT_GT(templates, 20u);
  EXPECT_GT(sprites.size(), 50u);
  for (const auto& s : sprites) ExpectDrawable(s);
}

// The desk's picture is chosen by its level at run time ("Sprites/Reception/<level>"), so
// every level of the desk table needs one.
TEST(ShippedSpritesTest, EveryReceptionLevelHasAPicture) {
  const auto text = engine::Assets::LoadText("Tables/ReceptionTable");
  ASSERT_TRUE(text);
  const auto rows = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
  ASSERT_TRUE(rows.is_array());
  ASSERT_FALSE(rows.empty());
  for (const auto& row : rows) {
    const std::string path = "Sprites/Reception/" + std::to_string(row.value("Level", 0));
    ExpectDrawable({"ReceptionTable", path});
    // The desk keeps the first level's size when its picture changes, so all levels share it.
    if (auto sprite = engine::Sprite::Load(path)) {
      auto first = engine::Sprite::Load("Sprites/Reception/1");
      ASSERT_NE(first, nullptr);
      EXPECT_EQ(sprite->width, first->width) << path;
      EXPECT_EQ(sprite->height, first->height) << path;
    }
  }
}

}  // namespace
