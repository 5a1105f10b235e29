/*
 * Builds and drives the tutorial overlay, one tap at a time. Create makes the overlay and
 * InitNovice looks up its parts and records where the arrows rest; StartNovice then places
 * everything for one step and stores its callback, which OnDrawClicked takes and runs. StartNovice
 * neither moves the counter nor opens the mask: those are left to SetNoviceIndex and OpenMask.
 * Finishing the last step goes through CloseNovice, which also puts the street back into motion.
 */
#include "progression/NoviceControl.h"

#include <algorithm>

#include "analytics/DotManager.h"
#include "data/records/DataManager.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "framework/DialogMgr.h"
#include "framework/LogUtils.h"
#include "framework/MsgNameDefine.h"
#include "framework/ResourceMgr.h"
#include "screens/ScreenSpace.h"
#include "street/AIMgr.h"
#include "street/Games.h"

// The speech lines in step order: order bubble, dropped money, calling customers, tasks, cashing
// out to WeChat. SetGuideText reads entry step - 1, so the order here must follow the step
// numbers.
const std::array<std::string, 5> NoviceControl::Tipstex3 = {
    "当有客人进入摊位，点击客人头上的气泡就可以点菜啦~",
    "客人点完餐，会把钱扔在地上，点击可以捡起地上的钱~",
    "觉得客人有点少，点击这里，招揽更多客人！",
    "主线任务是小红精心为老板规划的经营路线，可以放心做哦！",
    "赚的钱都在这里，点击就可以直接提现到微信啦！",
};

namespace {

engine::Node* CanvasRoot() { return engine::Engine::Current().scene().FindNode("Canvas"); }

// A seat of the first stall path ("ShopPoint/1/<name>").
engine::Node* StallSeat(const std::string& name) {
  engine::Node* games = engine::Engine::Current().scene().FindNode("Games");
  if (!games) return nullptr;
  engine::Node* points = nullptr;
  games->Walk([&](engine::Node& n) {
    // The walk goes on after a match, so the check on points keeps the first "ShopPoint" found.
    if (!points && n.name() == "ShopPoint") points = &n;
  });
  return points ? points->Find("1/" + name) : nullptr;
}

}  // namespace

// Returns the existing overlay if there is one. Otherwise returns null when the canvas or the
// template is missing, so callers must check the result.
NoviceControl* NoviceControl::Create() {
  if (HasInstance()) return Instance();
  engine::Node* canvas = CanvasRoot();
  engine::Node* overlay = ResourceMgr::GetInstance()->CreateObject(kPrefab);
  if (!canvas || !overlay) {
    LogUtils::LogError("NoviceControl", "no overlay: the root UI node or the template is missing");
    // Without a canvas the new object would stay in the scene with no parent, so it is destroyed
    // here.
    if (overlay) engine::Engine::Current().scene().DestroyImmediate(overlay);
    return nullptr;
  }
  // The parent is set before any step starts, because StartNovice takes the overlay's parent as
  // the canvas for placing the hole.
  overlay->SetParent(canvas);
  overlay->SetName("NoviceControl");
  overlay->SetActive(true);
  auto* control = overlay->AddComponent<NoviceControl>();
  control->InitNovice();
  return control;
}

void NoviceControl::SetNoviceIndex(int32_t value) {
  noviceindex = value;
  DotManager::Instance()->sendEvent("newer_guide" + std::to_string(value), DottingType::None);
}

// Meant to run once per overlay, from Create: each call adds another click listener to Draw. A
// part that is not found leaves its handle empty, and the later methods skip it.
void NoviceControl::InitNovice() {
  engine::Node* root = node();
  auto find = [root](const char* path) -> engine::Node* { return root ? root->Find(path) : nullptr; };
  Guide = find("NoviceMask/GuidBg");
  if (engine::Node* mask = find("NoviceMask")) {
    Maskimage = mask->GetComponent<engine::Image>();
    // The later code uses the MaskHole without a null check and relies on it being added here.
    if (!mask->GetComponent<engine::MaskHole>()) mask->AddComponent<engine::MaskHole>();
  }
  if (engine::Node* text = find("NoviceMask/GuidBg/Image/Text")) GuideText = text->GetComponent<engine::Text>();
  Draw = find("NoviceMask/GuidBg/Image/Draw");
  Bottom = find("NoviceMask/GuidBg/Image/Bottom");
  Top = find("NoviceMask/GuidBg/Image/Top");
  if (engine::Node* bottom = Bottom.Get()) {
    // StartNovice offsets the arrows from these resting positions rather than from where they
    // stand, so shifts do not add up from step to step.
    mBottomHome = bottom->localPosition();
    mBottomHomeSet = true;
  }
  if (engine::Node* top = Top.Get()) {
    mTopHome = top->localPosition();
    mTopHomeSet = true;
  }
  if (engine::Node* draw = Draw.Get()) {
    auto* button = draw->GetComponent<engine::Button>();
    if (!button) button = draw->AddComponent<engine::Button>();
    // The listener holds a handle instead of this, so a click after the component is gone does
    // nothing.
    const engine::Handle<NoviceControl> self(this);
    button->onClick.AddListener([self] {
      if (NoviceControl* control = self.Get()) control->OnDrawClicked();
    });
  }
  if (Maskimage) {
    auto* hole = Maskimage->node()->GetComponent<engine::MaskHole>();
    hole->pos = {0, 0};
    hole->lengthAndWidth = {0, 0};
  }
}

void NoviceControl::StartNovice(base::Vec3 target, base::Vec3 panelAt, int step, int arrow, float arrowShift,
                                std::function<void()> handler, base::Vec2 holeSize) {
  engine::Node* root = node();
  engine::Node* canvas = root ? root->parent() : nullptr;
  // The panel stays on the screen: pushed sideways it keeps its arrows over the spot.
  float pushed = 0;
  if (engine::Node* guide = Guide.Get()) {
    base::Vec2 at = ScreenSpace::WorldToAnchored(panelAt, guide->parent());
    // The farthest the panel's centre may move from the middle. A 500 wide panel on the 720 canvas
    // gets 110, so a spot at x = 200 is clamped to 110 and pushed is -90; the arrows then move 90
    // to the right and still point at the spot. The max with 0 keeps the clamp range valid: a
    // panel wider than the canvas is centred.
    const float limit = std::max(0.0f, (kCanvasWidth - guide->rect().sizeDelta.x) / 2);
    const float clamped = std::clamp(at.x, -limit, limit);
    pushed = clamped - at.x;
    at.x = clamped;
    guide->rect().anchoredPosition = at;
    guide->SetLocalPosition({0, 0, 0});
  }
  if (engine::Node* bottom = Bottom.Get()) bottom->SetActive(arrow == 1);
  if (engine::Node* top = Top.Get()) {
    top->SetActive(arrow == 2);
    if (mTopHomeSet) top->SetLocalPosition(mTopHome - base::Vec3(pushed, 0, 0));
  }
  if (engine::Node* bottom = Bottom.Get(); bottom && mBottomHomeSet) {
    base::Vec3 at = mBottomHome - base::Vec3(pushed, 0, 0);
    // The value -1 means no shift, so a shift of exactly one world unit to the left cannot be
    // asked for. Other values are world units and are converted to canvas units.
    if (arrowShift != -1) at.x += arrowShift * ScreenSpace::CanvasPerWorld();
    bottom->SetLocalPosition(at);
  }
  SetGuideText(step);
  // The hole and the tap target over it, both in canvas units.
  const base::Vec2 holeAt = ScreenSpace::WorldToAnchored(target, canvas);
  if (Maskimage) {
    auto* hole = Maskimage->node()->GetComponent<engine::MaskHole>();
    hole->pos = holeAt;
    hole->lengthAndWidth = holeSize;
  }
  if (engine::Node* draw = Draw.Get()) {
    draw->rect().sizeDelta = holeSize;
    // The same world point is converted again because Draw is anchored in its own parent, while
    // the hole is placed relative to the canvas.
    draw->rect().anchoredPosition = ScreenSpace::WorldToAnchored(target, draw->parent());
    draw->SetLocalPosition({0, 0, 0});
  }
  // Replaces a handler that is still waiting; the replaced one never runs.
  mHandler = std::move(handler);
}

void NoviceControl::CancellNovice() { mHandler = nullptr; }

void NoviceControl::OnDrawClicked() {
  // One tap, one step: the handler is taken before it runs, and it may start the next one.
  std::function<void()> handler = std::move(mHandler);
  // A moved-from std::function is in an unspecified state, so it is cleared explicitly. Clearing
  // it after the call instead would wipe the handler of a step started from inside it.
  mHandler = nullptr;
  if (handler) handler();
}

void NoviceControl::SetGuideText(int step) {
  // Steps count from 1. Any other number leaves the previous text on the panel.
  if (step < 1 || step > kLastStep) return;
  if (engine::Text* text = GuideText.Get()) text->text = Tipstex3[static_cast<size_t>(step - 1)];
}

// The two modes work on different things: true switches the mask's node on, false sets the tint
// and switches its children on. Opening with false therefore does not bring back a mask that was
// closed with true.
void NoviceControl::OpenMask(bool activateOnly) {
  engine::Image* mask = Maskimage.Get();
  if (!mask) return;
  if (activateOnly) {
    mask->node()->SetActive(true);
    return;
  }
  mask->color = {0, 0, 0, kMaskAlpha};
  for (size_t i = 0; i < mask->node()->ChildCount(); ++i) mask->node()->Child(i)->SetActive(true);
}

void NoviceControl::CloseMask(bool deactivateOnly) {
  engine::Image* mask = Maskimage.Get();
  if (!mask) return;
  if (deactivateOnly) {
    mask->node()->SetActive(false);
    return;
  }
  // The mask's own node stays active in this mode; only its tint and its children disappear.
  mask->color = {0, 0, 0, 0};
  for (size_t i = 0; i < mask->node()->ChildCount(); ++i) mask->node()->Child(i)->SetActive(false);
}

void NoviceControl::CloseNovice() {
  AIMgr* crowd = AIMgr::Instance();
  for (const char* seat : {"Shop0", "Shop1"})
    if (engine::Node* at = StallSeat(seat)) crowd->NewFreeInit(at);
  // From step 5 this gives 6: isNovice turns false, while Running still accepts kLastStep + 1 and
  // stays true.
  SetNoviceIndex(noviceindex + 1);
  CloseMask(true);
  crowd->Init();
  SendMsg(MsgNameDefine::UPDATECUSTOMER, {});
  DialogMgr::Instance()->ShowDialog(DialogName::DialogNovice, MsgArgs{2});
}

bool NoviceControl::isNovice() const {
  return DataManager::Instance()->IsGuide() && noviceindex >= 1 && noviceindex <= kLastStep;
}

// Wider than isNovice: it also covers the value just past the last step and does not look at
// IsGuide.
bool NoviceControl::Running() {
  if (!HasInstance()) return false;
  const int32_t step = Instance()->noviceindex;
  return step >= 1 && step <= kLastStep + 1;
}
