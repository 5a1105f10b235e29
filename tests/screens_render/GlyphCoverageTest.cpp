// Every character of the game's shipped texts exists in the font the renderer draws with, so
// no Chinese text shows as empty boxes.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "render/FontLocator.h"
#include "render/RichText.h"
#include "render/SdlLibrary.h"
#include "render/TextRenderer.h"

#include <fmt/format.h>

namespace {

namespace fs = std::filesystem;

// Gathers the texts from the JSON assets, strips their rich-text markup, decodes them to code
// points and asks the text renderer whether its font has each one. Files directly in a "Tables"
// folder are read by column name; the others are walked recursively for objects whose type is
// "Text". Missing characters go into a set, so a failure lists each once.
void CollectTexts(const nlohmann::json& node, std::vector<std::string>& out) {
  if (node.is_object()) {
    if (auto type = node.find("type"); type != node.end() && *type == "Text") {
      if (auto text = node.find("text"); text != node.end() && text->is_string()) out.push_back(*text);
    }
    // The walk goes on below a matching object too, since further texts may be nested in it; plain
    // values end the recursion.
    for (auto& [key, value] : node.items()) CollectTexts(value, out);
  } else if (node.is_array()) {
    for (auto& value : node) CollectTexts(value, out);
  }
}

// Text columns of the tables a player reads.
void CollectTableTexts(const nlohmann::json& rows, std::vector<std::string>& out) {
  static const std::set<std::string> kColumns = {"Name", "Desc", "Message", "Content", "Introduce", "Title", "Text"};
  if (!rows.is_array()) return;
  for (auto& row : rows)
    for (auto& [key, value] : row.items())
      if (value.is_string() && kColumns.count(key)) out.push_back(value);
}

// Turns UTF-8 into code points; the lead byte gives the sequence length and each following byte
// adds six bits. For E4 B8 AD the length is 3 and the value grows from 4 to 0x138 to 0x4E2D.
std::vector<char32_t> Decode(const std::string& s) {
  std::vector<char32_t> out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1f) : len == 3 ? (c & 0x0f) : (c & 0x07);
    // The size check keeps a sequence cut off at the end from reading past the string.
    for (int k = 1; k < len && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
    out.push_back(cp);
    i += len;
  }
  return out;
}

}  // namespace

TEST(GlyphCoverageTest, EveryShippedTextCharacterIsInTheFont) {
  // Declared before the text renderer so that it is destroyed after it.
  auto library = render::SdlLibrary::Start(/*video=*/false);
  ASSERT_NE(library, nullptr);
  render::TextRenderer text(render::FontLocator::Find());
  ASSERT_TRUE(text.ok()) << render::FontLocator::Find();

  std::vector<std::string> texts;
  const fs::path assets = fs::path(SNACK_SOURCE_DIR) / "assets";
  for (auto& entry : fs::recursive_directory_iterator(assets)) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    // With exceptions off, bad JSON comes back as a discarded value, so the next check can name
    // the file.
    auto json = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
    ASSERT_FALSE(json.is_discarded()) << entry.path();
    if (entry.path().parent_path().filename() == "Tables")
      CollectTableTexts(json, texts);
    else
      CollectTexts(json, texts);
  }
  // Without this lower bound, a scan that found no texts would pass.
  ASSERT_GT(texts.size(), 100u);

  std::set<char32_t> missing;
  size_t checked = 0;
  for (auto& t : texts)
    for (char32_t cp : Decode(render::RichText::Strip(t))) {
      // Line breaks and tabs are layout, not glyphs, so they are neither looked up nor counted.
      if (cp == '\n' || cp == '\r' || cp == '\t') continue;
      ++checked;
      if (!text.HasGlyph(cp)) missing.insert(cp);
    }
  std::string list;
  for (char32_t cp : missing) list += fmt::format("U+{:04X} ", static_cast<uint32_t>(cp));
  EXPECT_TRUE(missing.empty()) << "characters without a glyph: " << list;
  EXPECT_GT(checked, 1000u);
}
