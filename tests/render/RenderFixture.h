#pragma once
// A fresh engine and an off-screen 720 x 1280 (or any) software target per test, with a
// root UI node "Canvas" and small builders for the scenes the tests draw.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/UiComponents.h"
#include "render/OffscreenTarget.h"
#include "render/Renderer.h"
#include "render/SdlLibrary.h"

#ifndef SNACK_RENDER_SHOTS_DIR
#define SNACK_RENDER_SHOTS_DIR "screenshots"
#endif

namespace rendertest {

struct Ink {
  int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1, count = 0;
  int width() const { return count ? maxX - minX + 1 : 0; }
  int height() const { return count ? maxY - minY + 1 : 0; }
};

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    library = render::SdlLibrary::Start(false, &error);
    ASSERT_TRUE(library) << error;
    engine = std::make_unique<engine::Engine>(engine::Clock::Virtual(base::DateTime(2026, 12, 23, 9, 0, 0)));
    engine->MakeCurrent();
    UseTarget(720, 1280);
  }
  void TearDown() override {
    renderer.reset();
    target.reset();
    engine.reset();
    library.reset();
  }

  // An off-screen target; `throughSdl` draws with SDL's software renderer (the window's
  // way) instead of painting the surface directly.
  void UseTarget(int width, int height, bool throughSdl = false) {
    renderer.reset();
    target = std::make_unique<render::OffscreenTarget>(width, height);
    ASSERT_TRUE(target->ok());
    if (throughSdl)
      renderer = std::make_unique<render::Renderer>(target->renderer());
    else
      renderer = std::make_unique<render::Renderer>(target->surface());
  }

  // The root UI node, with a canvas that receives pointer input.
  engine::Node* Canvas() {
    if (!canvasRoot) {
      canvasRoot = engine->scene().CreateRoot("Canvas");
      canvasRoot->AddComponent<engine::Canvas>();
      canvasRoot->AddComponent<engine::GraphicRaycaster>();
    }
    return canvasRoot;
  }
  // A child of `parent` with a canvas that starts its own order.
  static engine::Node* Layer(engine::Node* parent, const char* name, int order, const char* sortingLayer = "UI") {
    engine::Node* n = parent->AddChild(name);
    auto* c = n->AddComponent<engine::Canvas>();
    c->overrideSorting = true;
    c->sortingOrder = order;
    c->sortingLayerName = sortingLayer;
    n->AddComponent<engine::GraphicRaycaster>();
    return n;
  }
  // A plain coloured rectangle centred at `pos` (canvas coordinates).
  static engine::Node* Box(engine::Node* parent, const char* name, base::Vec2 size, base::Vec2 pos, base::Color color) {
    engine::Node* n = parent->AddChild(name);
    n->rect().sizeDelta = size;
    n->rect().anchoredPosition = pos;
    n->AddComponent<engine::Image>()->color = color;
    return n;
  }
  static engine::Text* Label(engine::Node* parent, const char* name, base::Vec2 size, base::Vec2 pos, std::string text,
                             int fontSize = 40, base::Color color = base::Color::White()) {
    engine::Node* n = parent->AddChild(name);
    n->rect().sizeDelta = size;
    n->rect().anchoredPosition = pos;
    auto* t = n->AddComponent<engine::Text>();
    t->text = std::move(text);
    t->fontSize = fontSize;
    t->color = color;
    return t;
  }

  void Draw() { renderer->Draw(engine->scene()); }
  render::Rgba Pixel(int x, int y) const { return target->Pixel(x, y); }
  static bool Near(render::Rgba p, int r, int g, int b, int tolerance = 3) {
    return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance;
  }
  // Pixels in [x0, x1) x [y0, y1) that are not black.
  Ink InkIn(int x0, int y0, int x1, int y1) const {
    Ink ink;
    for (int y = std::max(0, y0); y < std::min(y1, target->height()); ++y)
      for (int x = std::max(0, x0); x < std::min(x1, target->width()); ++x) {
        const render::Rgba p = Pixel(x, y);
        if (p.r + p.g + p.b == 0) continue;
        ++ink.count;
        ink.minX = std::min(ink.minX, x);
        ink.maxX = std::max(ink.maxX, x);
        ink.minY = std::min(ink.minY, y);
        ink.maxY = std::max(ink.maxY, y);
      }
    return ink;
  }
  // Keeps a picture of the frame in the build folder, for a look when a check fails.
  void Shot(const std::string& name) const {
    std::filesystem::create_directories(SNACK_RENDER_SHOTS_DIR);
    target->SavePng(std::filesystem::path(SNACK_RENDER_SHOTS_DIR) / (name + ".png"));
  }

  std::unique_ptr<render::SdlLibrary> library;
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<render::OffscreenTarget> target;
  std::unique_ptr<render::Renderer> renderer;
  engine::Node* canvasRoot = nullptr;
};

}  // namespace rendertest
