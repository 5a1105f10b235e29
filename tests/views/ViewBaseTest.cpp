/*
 * Checks how a view builds itself from a JSON skin and how pointer input on its nodes comes back
 * to it as hook calls. A test writes a template, adds a view component to a root node and
 * initializes it; the view then loads the skin beneath that node, binds its declared members and
 * wires buttons onto nodes whose names start with "Btn_". WiredPanel writes the hooks it receives
 * to the shared journal, which the tests compare with the expected sequence. The template has to
 * exist before initialization.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ViewsFixture.h"
#include "engine/Button.h"
#include "engine/Text.h"
#include "framework/ButtonEx.h"
#include "framework/ComponentEx.h"

using engine::PointerButton;
using engine::PointerEventData;
using viewstest::Journal;
using viewstest::ViewsTest;

namespace {

// Chosen so that a wrong result shows: the root's position, rotation and scale differ from those
// the skin must end up with, "Title" occurs twice with a Text on the deeper node alone, and two
// names come close to the button prefix without matching it. With the holder in front, the walk
// visits 1 + 10 = 11 nodes.
constexpr const char* kSkin = R"({
  "name": "PanelMain", "position": [5, 6, 0], "rotation": [0, 0, 30], "scale": [2, 2, 2],
  "children": [
    {"name": "Title"},
    {"name": "Group", "active": false, "children": [
      {"name": "Title", "components": [{"type": "Text", "text": "hello"}]},
      {"name": "Btn_Hidden"}
    ]},
    {"name": "Btn_Plain"},
    {"name": "Btn_Has", "components": [{"type": "Button"}]},
    {"name": "Btn_HasEx", "components": [{"type": "ButtonEx"}]},
    {"name": "NotBtn_x"},
    {"name": "btn_lower"}
  ]
})";

// A panel that reports each hook with the node it got, and binds three members.
class WiredPanel : public PanelBase {
  SNACK_VIEW(WiredPanel)
 public:
  engine::Text* Title = nullptr;
  engine::Node* Group = nullptr;
  // Lends Missing a non-null start value. Starting from null, a binding that skipped the member
  // would look the same as one that cleared it.
  static inline engine::Text sentinel;
  engine::Text* Missing = &sentinel;  // the binding must clear it

  // The base handler is called because it plays the click sound that
  // DefaultClickPlaysTheClickSoundOnce counts; the pointer hooks below replace theirs without
  // calling it.
  void OnClick(engine::Node* n) override {
    PanelBase::OnClick(n);
    Note("OnClick", n);
  }
  void OnDown(engine::Node* n) override { Note("OnDown", n); }
  void OnEnter(engine::Node* n) override { Note("OnEnter", n); }
  void onExit(engine::Node* n) override { Note("onExit", n); }
  void OnUp(engine::Node* n) override { Note("OnUp", n); }
  void onDrag(engine::Node* n) override { Note("onDrag", n); }
  void onBeginDrag(engine::Node* n) override { Note("onBeginDrag", n); }
  void onEndDrag(engine::Node* n) override { Note("onEndDrag", n); }
  void onRightClick(engine::Node* n) override { Note("onRightClick", n); }
  void onMiddleClick(engine::Node* n) override { Note("onMiddleClick", n); }
  void onDoubleClick(engine::Node* n) override { Note("onDoubleClick", n); }

 protected:
  void OnInitFront() override {
    Journal().push_back("OnInitFront");
    PanelBase::OnInitFront();
    SetType(PanelName::PanelMain);
  }
  void OnInitSkinFront() override {
    Journal().push_back("OnInitSkinFront");
    SetMainSkinPath("UI/Panel/PanelMain");
  }
  void OnInitSkin() override {
    Journal().push_back("OnInitSkin");
    PanelBase::OnInitSkin();
  }
  void OnDynamicLoad() override {
    Journal().push_back("OnDynamicLoad");
    PanelBase::OnDynamicLoad();
  }
  // The name and the member's pointer type together select the target: Title needs a node carrying
  // a Text, while Group takes the node itself.
  void DeclareDynamicLoad(DynamicLoad& table) override {
    table.Bind(Title, "Title");
    table.Bind(Group, "Group");
    table.Bind(Missing, "Missing");
  }

 private:
  // Entries read like "OnClick:Btn_Has". The node is dereferenced, so a hook must get a non-null
  // one.
  void Note(const char* hook, engine::Node* n) { Journal().push_back(std::string(hook) + ":" + n->name()); }
};

class ViewBaseTest : public ViewsTest {
 protected:
  // Returns an initialized view, with the setup entries removed from the journal so that later
  // comparisons see input hooks alone.
  WiredPanel* MakeView() {
    WriteTemplate("UI/Panel/PanelMain", kSkin);
    engine::Node* holder = engine->scene().CreateRoot("PanelMain");
    auto* view = holder->AddComponent<WiredPanel>();
    view->OnInit({});
    Journal().clear();
    return view;
  }
  // Searches from the view's own node. Most callers dereference the result unchecked, so the name
  // must occur in kSkin.
  engine::Node* Find(WiredPanel* view, const char* name) { return ComponentEx::SeachTrs(view->node(), name); }
};

PointerEventData Click(PointerButton button, int count = 1) {
  PointerEventData e;
  e.button = button;
  e.clickCount = count;
  return e;
}

}  // namespace

TEST_F(ViewBaseTest, InitRunsItsStepsInOrderOnceAndPlacesTheSkinUnderTheView) {
  WriteTemplate("UI/Panel/PanelMain", kSkin);
  engine::Node* holder = engine->scene().CreateRoot("PanelMain");
  auto* view = holder->AddComponent<WiredPanel>();
  view->Init();
  // The second call must add nothing: the journal still holds four entries, not eight.
  view->Init();

  EXPECT_EQ(Journal(), (std::vector<std::string>{"OnInitFront", "OnInitSkinFront", "OnInitSkin", "OnDynamicLoad"}));
  EXPECT_TRUE(view->initialized());
  EXPECT_EQ(view->canvasNode(), canvas);
  engine::Node* skin = view->skin();
  ASSERT_NE(skin, nullptr);
  EXPECT_EQ(skin->name(), "PanelMain");  // named like its template
  EXPECT_EQ(skin->parent(), holder);
  // The template's own offset of 5, 6, 0, its turn of 30 and its scale of 2 must give way to the
  // neutral placement.
  EXPECT_EQ(skin->localPosition(), base::Vec3(0, 0, 0));
  EXPECT_EQ(skin->localEulerAngles(), base::Vec3(0, 0, 0));
  EXPECT_EQ(skin->localScale(), base::Vec3(1, 1, 1));
  // A panel's skin covers the root UI node.
  EXPECT_EQ(skin->rect().sizeDelta, base::Vec2(720, 1280));
  // Walk order: the view's own node first, depth first, inactive nodes included.
  ASSERT_EQ(view->walkedNodes().size(), 11u);
  EXPECT_EQ(view->walkedNodes()[0], holder);
  // Index 5 follows holder, skin root, first Title, Group and inner Title, so the walk enters the
  // inactive Group before going on to Btn_Plain.
  EXPECT_EQ(view->walkedNodes()[5]->name(), "Btn_Hidden");
}

TEST_F(ViewBaseTest, BindingTakesTheFirstNodeOfTheNameThatCarriesTheMembersType) {
  auto* view = MakeView();
  ASSERT_NE(view->Title, nullptr);
  EXPECT_EQ(view->Title->text, "hello");  // the earlier "Title" has no text box
  EXPECT_EQ(view->Group, Find(view, "Group"));
  EXPECT_EQ(view->Missing, nullptr);
}

TEST_F(ViewBaseTest, EachBtnNodeReportsToTheViewAccordingToTheButtonItAlreadyHad) {
  auto* view = MakeView();
  struct Case {
    const char* node;
    std::function<void(engine::Button&)> input;
    std::vector<std::string> expected;
  };
  // The returned handler copies b and count, since it runs after this call has ended and
  // references to them would dangle.
  auto click = [](PointerButton b, int count = 1) { return [=](engine::Button& btn) { btn.OnPointerClick(Click(b, count)); }; };
  const std::vector<Case> cases = {
      // A button already there reports only its plain click.
      {"Btn_Has", click(PointerButton::Left), {"OnClick:Btn_Has"}},
      {"Btn_Has", click(PointerButton::Right), {}},
      {"Btn_HasEx", click(PointerButton::Left), {"OnClick:Btn_HasEx"}},
      {"Btn_HasEx", click(PointerButton::Middle), {}},
      {"Btn_HasEx", [](engine::Button& b) { b.OnPointerDown({}); }, {}},
      // A node without one gets an extended button that reports every pointer event.
      {"Btn_Plain", click(PointerButton::Left), {"OnClick:Btn_Plain"}},
      {"Btn_Plain", click(PointerButton::Right), {"onRightClick:Btn_Plain"}},
      {"Btn_Plain", click(PointerButton::Middle), {"onMiddleClick:Btn_Plain"}},
      {"Btn_Plain",
       [](engine::Button& b) {
         b.OnPointerClick(Click(PointerButton::Left, 1));
         b.OnPointerClick(Click(PointerButton::Left, 2));
       },
       {"OnClick:Btn_Plain", "onDoubleClick:Btn_Plain"}},
      {"Btn_Plain",
       [](engine::Button& b) {
         b.OnPointerEnter({});
         b.OnPointerDown({});
         b.OnBeginDrag({});
         b.OnDrag({});
         b.OnEndDrag({});
         b.OnPointerUp({});
         b.OnPointerExit({});
       },
       {"OnEnter:Btn_Plain", "OnDown:Btn_Plain", "onBeginDrag:Btn_Plain", "onDrag:Btn_Plain", "onEndDrag:Btn_Plain",
        "OnUp:Btn_Plain", "onExit:Btn_Plain"}},
      // Inactive nodes are wired too.
      {"Btn_Hidden", click(PointerButton::Left), {"OnClick:Btn_Hidden"}},
  };
  for (auto& c : cases) {
    Journal().clear();
    auto* button = Find(view, c.node)->GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr) << c.node;
    c.input(*button);
    EXPECT_EQ(Journal(), c.expected) << c.node;
  }
  // Exactly one button per node; names that merely contain the prefix get none.
  EXPECT_EQ(Find(view, "Btn_Has")->GetComponents<engine::Button>().size(), 1u);
  EXPECT_EQ(Find(view, "Btn_HasEx")->GetComponents<engine::Button>().size(), 1u);
  EXPECT_EQ(Find(view, "NotBtn_x")->GetComponent<engine::Button>(), nullptr);
  EXPECT_EQ(Find(view, "btn_lower")->GetComponent<engine::Button>(), nullptr);
}

// Sends a left and a right click but expects one Play, so the right click and the initialization
// must stay silent.
TEST_F(ViewBaseTest, DefaultClickPlaysTheClickSoundOnce) {
  auto* view = MakeView();
  Find(view, "Btn_Plain")->GetComponent<engine::Button>()->OnPointerClick(Click(PointerButton::Left));
  Find(view, "Btn_Plain")->GetComponent<engine::Button>()->OnPointerClick(Click(PointerButton::Right));
  ASSERT_EQ(audio->CallCount(engine::RecordingAudioBackend::CallKind::Play), 1u);
  const auto& play = audio->Calls().back();
  EXPECT_EQ(play.file.filename(), "click.wav");
  EXPECT_FALSE(play.loop);
  EXPECT_EQ(play.volume, 1.0f);
}

// The written template has another name, so the path set in OnInitSkinFront leads nowhere.
// Initialization still completes, with the failure logged once and Title left null.
TEST_F(ViewBaseTest, ASkinThatCannotBeLoadedLeavesAnInertViewWithoutFailing) {
  WriteTemplate("UI/Panel/Other", R"({"name": "Other"})");
  engine::Node* holder = engine->scene().CreateRoot("PanelMain");
  auto* view = holder->AddComponent<WiredPanel>();
  view->OnInit({});
  EXPECT_EQ(view->skin(), nullptr);
  EXPECT_TRUE(view->initialized());
  EXPECT_EQ(CountLog("从Resource创建对象失败： UI/Panel/PanelMain"), 1);
  EXPECT_EQ(view->Title, nullptr);
}

// SetUp emptied the panel settings, so ProbePanel reads a default entry with an empty path. Its
// type comes from the holder's name, which therefore has to be a panel name.
TEST_F(ViewBaseTest, AViewWithoutASkinPathGetsAnEmptySkin) {
  engine::Node* holder = engine->scene().CreateRoot("PanelLoading");
  auto* view = holder->AddComponent<viewstest::ProbePanel>();
  view->OnInit({});
  ASSERT_NE(view->skin(), nullptr);
  EXPECT_EQ(view->skin()->name(), "Skin");
  EXPECT_EQ(view->skin()->parent(), holder);
  EXPECT_EQ(view->type(), PanelName::PanelLoading);
}
