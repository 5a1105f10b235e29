#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/Image.h"
#include "engine/Sprite.h"
#include "engine/TemplateLoader.h"
#include "engine/Text.h"

using namespace engine;
using enginetest::EngineTest;

TEST_F(EngineTest, TemplateBuildsNodesComponentsAndRects) {
  auto node = TemplateLoader::FromText(R"({
    "name": "Dialog", "rect": {"size": [600, 400], "pivot": [0.5, 1]},
    "components": [{"type": "CanvasGroup", "alpha": 0.5}],
    "children": [
      {"name": "Title", "active": false, "position": [0, 150],
       "components": [{"type": "Text", "text": "设置", "fontSize": 40, "color": "#FF000080", "alignment": "UpperLeft"}]},
      {"name": "Btn_Close", "components": [{"type": "Image", "fillAmount": 0.5}, {"type": "Button"}]}
    ]})",
                                       "test");
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->rect().sizeDelta, (base::Vec2{600, 400}));
  EXPECT_EQ(node->rect().pivot, (base::Vec2{0.5f, 1}));
  Node* title = node->FindChild("Title");
  ASSERT_NE(title, nullptr);
  EXPECT_FALSE(title->activeSelf());
  auto* text = title->GetComponent<Text>();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, "设置");
  EXPECT_EQ(text->alignment, TextAnchor::UpperLeft);
  EXPECT_NEAR(text->color.a, 128 / 255.0f, 1e-6);
  EXPECT_FLOAT_EQ(title->localPosition().y, 150);
  EXPECT_EQ(node->FindChild("Btn_Close")->GetComponent<Image>()->fillAmount, 0.5f);
}

TEST_F(EngineTest, MalformedTemplatesAreReportedWithSourceAndPosition) {
  struct Case {
    const char* text;
    const char* expected;
  };
  for (auto& c : {Case{R"({"name": "A", "children": [)", "at byte"},
                  Case{R"([1, 2])", "must be a JSON object"},
                  Case{R"({"components": [{"type": "NoSuchThing"}]})", "unknown component type \"NoSuchThing\""},
                  Case{R"({"children": {"name": "x"}})", "\"children\" must be an array"},
                  Case{R"({"components": [{"alpha": 1}]})", "needs a \"type\""}}) {
    logLines.clear();
    EXPECT_EQ(TemplateLoader::FromText(c.text, "UI/Broken"), nullptr) << c.text;
    ASSERT_EQ(logLines.size(), 1u) << c.text;
    EXPECT_NE(logLines[0].find("UI/Broken"), std::string::npos) << logLines[0];
    EXPECT_NE(logLines[0].find(c.expected), std::string::npos) << logLines[0];
  }
}

TEST_F(EngineTest, DeeplyNestedTemplateIsRefusedNotOverflowed) {
  std::string text;
  for (int i = 0; i < 5000; ++i) text += R"({"children": [)";
  text += "{}";
  for (int i = 0; i < 5000; ++i) text += "]}";
  EXPECT_EQ(TemplateLoader::FromText(text, "deep"), nullptr);
  EXPECT_TRUE(Logged("nested too deeply"));
}

TEST(SpriteTest, ReadsNaturalSizeFromSvgAndPngHeaders) {
  auto svg = Sprite::ReadSvgSize(R"(<?xml version="1.0"?><svg xmlns="http://www.w3.org/2000/svg" width="120" height='64px' viewBox="0 0 120 64">)");
  ASSERT_TRUE(svg.has_value());
  EXPECT_EQ(svg->first, 120);
  EXPECT_EQ(svg->second, 64);
  EXPECT_FALSE(Sprite::ReadSvgSize(R"(<svg stroke-width="3" height="5">)").has_value());

  std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x01\x00\0\0\0\x20", 24);
  auto size = Sprite::ReadPngSize(png);
  ASSERT_TRUE(size.has_value());
  EXPECT_EQ(size->first, 256);
  EXPECT_EQ(size->second, 32);
  EXPECT_FALSE(Sprite::ReadPngSize("not a png at all, not at all").has_value());
}
