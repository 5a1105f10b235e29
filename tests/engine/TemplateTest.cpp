/*
 * Checks how node trees come into being from templates and how copies of them are used again. JSON
 * text goes through TemplateLoader, which gives back a tree or, on bad input, null and a log line.
 * Sprite sizes are read from the file headers alone. The last tests instantiate template nodes
 * into the scene, destroy the copies and step the engine, because destruction takes effect in a
 * step; only then can a copy be kept for the next Instantiate of the same template.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/Image.h"
#include "engine/Sprite.h"
#include "engine/TemplateLoader.h"
#include "engine/Text.h"
#include "engine/TweenManager.h"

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
  // The last two hex digits of the color are alpha: 80 is 128 of 255.
  EXPECT_NEAR(text->color.a, 128 / 255.0f, 1e-6);
  EXPECT_FLOAT_EQ(title->localPosition().y, 150);
  EXPECT_EQ(node->FindChild("Btn_Close")->GetComponent<Image>()->fillAmount, 0.5f);
}

// Each case breaks a different rule. A failed load returns null and logs a single line holding
// both the source name passed in and the reason.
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
    // The log must be emptied for each case, or the count of one line below would include earlier
    // failures.
    logLines.clear();
    EXPECT_EQ(TemplateLoader::FromText(c.text, "UI/Broken"), nullptr) << c.text;
    ASSERT_EQ(logLines.size(), 1u) << c.text;
    EXPECT_NE(logLines[0].find("UI/Broken"), std::string::npos) << logLines[0];
    EXPECT_NE(logLines[0].find(c.expected), std::string::npos) << logLines[0];
  }
}

// 5000 nested levels are well-formed JSON, so the refusal has to come from a depth limit and not
// from a syntax error.
TEST_F(EngineTest, DeeplyNestedTemplateIsRefusedNotOverflowed) {
  std::string text;
  for (int i = 0; i < 5000; ++i) text += R"({"children": [)";
  text += "{}";
  for (int i = 0; i < 5000; ++i) text += "]}";
  EXPECT_EQ(TemplateLoader::FromText(text, "deep"), nullptr);
  EXPECT_TRUE(Logged("nested too deeply"));
}

TEST(SpriteTest, ReadsNaturalSizeFromSvgAndPngHeaders) {
  // The two sizes use different quote marks on purpose, as XML allows both.
  auto svg = Sprite::ReadSvgSize(R"(<?xml version="1.0"?><svg xmlns="http://www.w3.org/2000/svg" width="120" height='64px' viewBox="0 0 120 64">)");
  ASSERT_TRUE(svg.has_value());
  EXPECT_EQ(svg->first, 120);
  EXPECT_EQ(svg->second, 64);
  // The width inside stroke-width must not be taken for the width attribute, so this header has a
  // height but no usable size.
  EXPECT_FALSE(Sprite::ReadSvgSize(R"(<svg stroke-width="3" height="5">)").has_value());

  // The length 24 is passed because the data contains zero bytes, at the first of which a plain C
  // string would end. The bytes reach just to the end of the height; both sizes are stored high
  // byte first, so 00 00 01 00 is 256.
  std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x01\x00\0\0\0\x20", 24);
  auto size = Sprite::ReadPngSize(png);
  ASSERT_TRUE(size.has_value());
  EXPECT_EQ(size->first, 256);
  EXPECT_EQ(size->second, 32);
  // This text is longer than the 24 bytes above, so it is refused for its content and not for
  // being short.
  EXPECT_FALSE(Sprite::ReadPngSize("not a png at all, not at all").has_value());
}

namespace {
// Journals its hooks; its copies and resets keep the journal of the template's.
struct Keepable : ComponentOf<Keepable> {
  SNACK_COMPONENT(Keepable)
  SNACK_RESET_BY_ASSIGNMENT(Keepable)
  std::vector<std::string>* journal = nullptr;
  // Written into each journal entry, so a test can tell whether a hook saw the template's value or
  // a changed one.
  int value = 0;
  // The hooks use journal without a null check, so it must be set on the template before a copy is
  // instantiated.
  void Awake() override { journal->push_back("awake " + std::to_string(value)); }
  void Start() override { journal->push_back("start " + std::to_string(value)); }
  void OnDestroy() override { journal->push_back("destroy " + std::to_string(value)); }
};
// Lacks the reset macro that Keepable has, which is enough to keep a copy holding it from being
// used again.
struct NotResettable : ComponentOf<NotResettable> {
  SNACK_COMPONENT(NotResettable)
};
}  // namespace

// A destroyed copy of a template comes back from Instantiate as a new copy: the same nodes,
// every field and activity as the template has them, what was added under it gone, its hooks
// run again, and every handle from its first life still reading as destroyed.
TEST_F(EngineTest, ADestroyedCopyOfATemplateComesBackAsANewCopy) {
  // The template lives outside the scene and runs no hooks: the journal below holds entries of the
  // copy alone.
  Node tmpl("Walker");
  tmpl.SetLocalPosition({1, 2, 0});
  auto* probe = tmpl.AddComponent<Keepable>();
  probe->journal = &journal;
  probe->value = 7;
  Node* part = tmpl.AddChild("Part");
  part->AddComponent<Image>()->fillAmount = 0.5f;
  part->AddComponent<Text>()->text = "tip";
  part->SetActive(false);

  Node* first = engine->scene().Instantiate(tmpl);
  engine->Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"awake 7", "start 7"}));
  // From here on the copy is changed in each way a reset has to undo: fields, position, name,
  // activity, an added child and a running tween.
  first->GetComponent<Keepable>()->value = 9;
  first->SetLocalPosition({5, 5, 0});
  first->SetName("AI_1");
  Node* firstPart = first->FindChild("Part");
  firstPart->SetActive(true);
  firstPart->GetComponent<Image>()->fillAmount = 1;
  firstPart->GetComponent<Text>()->text = "changed";
  first->AddChild("Extra")->AddComponent<Image>();
  // Loops without end, so the tween is certain to be still running when its node is destroyed.
  auto pulse = engine->tweens().Scale(firstPart, {2, 2, 2}, 1.0).SetLoops(-1, LoopType::Yoyo);
  engine->RunSteps(3);  // worked out when read from now on
  ASSERT_NE(firstPart->scaleSource(), nullptr);
  Handle<Node> oldNode(first);
  Handle<Image> oldImage(firstPart->GetComponent<Image>());
  engine->scene().Destroy(first);
  engine->Step();
  // The value 9 shows that OnDestroy runs before the fields are set back to the template's 7.
  EXPECT_EQ(journal.back(), "destroy 9");
  engine->Step();
  EXPECT_FALSE(pulse.IsActive());  // ended with its node's first life, as for a destroyed node
  EXPECT_FALSE(oldNode.IsAlive());
  EXPECT_FALSE(oldImage.IsAlive());
  EXPECT_EQ(engine->scene().KeptCopies(tmpl), 1u);
  // A kept copy is out of the scene's reach, so a search by its last name finds nothing.
  EXPECT_EQ(engine->scene().FindNode("AI_1"), nullptr);

  journal.clear();
  Node* again = engine->scene().Instantiate(tmpl);
  EXPECT_EQ(again, first);  // the same nodes, used again
  EXPECT_EQ(engine->scene().KeptCopies(tmpl), 0u);
  // The node has the same address as before, so a handle can't judge by the pointer alone; old
  // handles must stay dead while a new one to the same node is alive.
  EXPECT_FALSE(oldNode.IsAlive());
  EXPECT_FALSE(oldImage.IsAlive());
  EXPECT_EQ(again->name(), "Walker");
  EXPECT_EQ(again->localPosition(), base::Vec3(1, 2, 0));
  ASSERT_EQ(again->ChildCount(), 1u);
  Node* againPart = again->FindChild("Part");
  EXPECT_FALSE(againPart->activeSelf());
  EXPECT_FALSE(againPart->ActiveInHierarchy());
  // If the source set by the old tween stayed, the scale would still be worked out from it instead
  // of being the template's 1.
  EXPECT_EQ(againPart->scaleSource(), nullptr);
  EXPECT_EQ(againPart->localScale(), base::Vec3(1, 1, 1));
  EXPECT_EQ(againPart->GetComponent<Image>()->fillAmount, 0.5f);
  EXPECT_EQ(againPart->GetComponent<Text>()->text, "tip");
  EXPECT_EQ(again->GetComponent<Keepable>()->value, 7);
  EXPECT_TRUE(Handle<Node>(again).IsAlive());
  engine->Step();
  // The journal was cleared before Instantiate, so these entries belong to the second life: each
  // hook ran once more, with the reset value.
  EXPECT_EQ(journal, (std::vector<std::string>{"awake 7", "start 7"}));
  EXPECT_FALSE(againPart->GetComponent<Image>()->started());  // waits for its node again
}

// Only a tree that is still the template's shape, with every component able to be reset,
// is kept; any other goes as a destroyed tree does.
TEST_F(EngineTest, ACopyThatCannotBeResetIsDestroyed) {
  Node plain("Plain");
  plain.AddComponent<NotResettable>();
  Node shaped("Shaped");
  shaped.AddChild("Part")->AddComponent<Image>();
  Node* a = engine->scene().Instantiate(plain);
  Node* b = engine->scene().Instantiate(shaped);
  Node* c = engine->scene().Instantiate(shaped);
  // Removed at once, so the shape already differs when the copy itself is destroyed below.
  engine->scene().DestroyImmediate(b->FindChild("Part"));  // no longer the template's shape
  c->FindChild("Part")->AddComponent<NotResettable>();     // a component the template does not have
  for (Node* n : {a, b, c}) engine->scene().Destroy(n);
  engine->Step();
  EXPECT_EQ(engine->scene().KeptCopies(plain), 0u);
  EXPECT_EQ(engine->scene().KeptCopies(shaped), 0u);
  Node* fresh = engine->scene().Instantiate(shaped);
  ASSERT_NE(fresh->FindChild("Part"), nullptr);
  // One component means that the one added to the earlier copy did not carry over into the new
  // one.
  EXPECT_EQ(fresh->FindChild("Part")->components().size(), 1u);
}
