/*
 * Keeps the open dialogs in a map by name and drives each from creation through its opening and
 * closing tweens to destruction. Open initialises the dialog, adds mask and layer, and hands it to
 * StartShowDialog, whose finisher calls OnShowed; HideDialog runs the same tweens backwards and
 * their finisher calls DestroyDialog. dialogsDethList_ holds the dialogs that are in view and not
 * closing, and that membership is what tells an open dialog from a closing one. Dialogs are held
 * by handles, so lookups prune dead entries first.
 */
#include "framework/DialogMgr.h"

#include <algorithm>

#include "base/Vec3.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "framework/ButtonEx.h"
#include "framework/ComponentEx.h"
#include "framework/LayerMgr.h"
#include "framework/LogUtils.h"
#include "framework/ResourceMgr.h"
#include "framework/StandIns.h"
#include "framework/TweenAlpha.h"
#include "framework/TweenPosition.h"
#include "framework/TweenRotation.h"
#include "framework/TweenScale.h"
#include "framework/ViewRegistry.h"

using base::Vec3;

namespace {

// Which tweens a style combines and which of them reports the end of the style.
struct StylePlan {
  enum class Move { None, Top, Down, Left, Right, Someplace };
  // One tween reports the end, so OnShowed or the destruction runs once per play. It must be a
  // tween the plan also starts, or the end is never reported.
  enum class Finisher { Fade, Scale, Move };
  bool fade = false;
  bool scale = false;
  bool turn = false;
  Move move = Move::None;
  Finisher finisher = Finisher::Scale;
};

// For the styles with tweens (not Normal, not Custom).
StylePlan PlanOf(DialogShowStyle style) {
  using S = DialogShowStyle;
  using M = StylePlan::Move;
  using F = StylePlan::Finisher;
  const int v = static_cast<int>(style);
  switch (style) {
    // The values are fade, scale, turn, move and finisher, in the order of the fields.
    case S::NormalAlpha: return {true, false, false, M::None, F::Fade};
    case S::CenterToBig: return {false, true, false, M::None, F::Scale};
    case S::CenterToBigAlpha: return {true, true, false, M::None, F::Scale};
    case S::SomeplaceToBig: return {false, true, false, M::Someplace, F::Move};
    case S::SomeplaceToBigAlpha: return {true, true, false, M::Someplace, F::Move};
    case S::CenterToBigRotate: return {false, true, true, M::None, F::Scale};
    case S::CenterToBigRotateAlpha: return {true, true, true, M::None, F::Scale};
    default: break;
  }
  // FromTop = 8 ... FromRightRotateAlpha = 23: pairs (plain, Alpha) of Top, Down, Left and
  // Right, first without, then with the turn.
  const int k = v - static_cast<int>(S::FromTop);
  static constexpr M kDirections[] = {M::Top, M::Down, M::Left, M::Right};
  // FromLeftRotateAlpha is 21, so k is 13: odd gives the fade, 13 >= 8 gives the turn, and (13 %
  // 8) / 2 = 2 picks Left. The arithmetic depends on the enum order, so a style inserted among
  // these values breaks it.
  return {k % 2 == 1, false, k >= 8, kDirections[(k % 8) / 2], F::Move};
}

Vec3 MoveStart(StylePlan::Move move) {
  const float d = DialogMgr::kFlyDistance;
  switch (move) {
    case StylePlan::Move::Top: return {0, d, 0};
    case StylePlan::Move::Down: return {0, -d, 0};
    case StylePlan::Move::Left: return {-d, 0, 0};
    case StylePlan::Move::Right: return {d, 0, 0};
    // Someplace never gets here: its start is drawn at random in StartShowDialog.
    default: return {};
  }
}

}  // namespace

// Const because the queries call it first; the two containers are mutable for that reason. erase
// returns the next iterator, which keeps the loop valid while removing.
void DialogMgr::Prune() const {
  for (auto it = dialogs.begin(); it != dialogs.end();)
    it = it->second.Get() && !it->second->destroyed() ? std::next(it) : dialogs.erase(it);
  std::erase_if(dialogsDethList_, [](auto& h) { return !h.Get() || h->destroyed(); });
}

DialogBase* DialogMgr::Find(DialogName dialogName) const {
  Prune();
  auto it = dialogs.find(dialogName);
  return it == dialogs.end() ? nullptr : it->second.Get();
}

bool DialogMgr::IsShowDialog(DialogName dialogName) const { return Find(dialogName) != nullptr; }

bool DialogMgr::IsShowDialog() const {
  Prune();
  return !dialogs.empty();
}

bool DialogMgr::CheckDialog(DialogName dialogName) const {
  DialogBase* open = Find(dialogName);
  // The null test matters: with no such dialog and no current one, both sides would be null and
  // compare equal.
  return open && open == current_.Get();
}

std::vector<DialogBase*> DialogMgr::dialogsDethList() const {
  Prune();
  std::vector<DialogBase*> out;
  for (auto& h : dialogsDethList_) out.push_back(h.Get());
  return out;
}

bool DialogMgr::InDethList(const DialogBase* dialog) const {
  return std::any_of(dialogsDethList_.begin(), dialogsDethList_.end(), [&](auto& h) { return h.Get() == dialog; });
}

void DialogMgr::RemoveFromDethList(const DialogBase* dialog) {
  std::erase_if(dialogsDethList_, [&](auto& h) { return h.Get() == dialog; });
}

void DialogMgr::ShowDialog(DialogName dialogName, const MsgArgs& dialogArgs) {
  if (cache && IsShowDialog() && !IsShowDialog(dialogName)) {
    const bool queued = std::any_of(cacheDialog_.begin(), cacheDialog_.end(),
                                    [&](const CacheClass& c) { return c.dialogName == dialogName; });
    // A repeated request for a queued name is dropped, so the arguments of the first request are
    // the ones used.
    if (!queued) cacheDialog_.push_back({dialogName, dialogArgs});
    return;
  }
  Open(dialogName, dialogArgs);
}

void DialogMgr::Open(DialogName dialogName, const MsgArgs& dialogArgs) {
  if (DialogBase* open = Find(dialogName)) {
    current_ = open;
    if (open->node()) open->node()->SetActive(true);
    // A dialog on its way out (or parked) is back in view: it counts again.
    if (!InDethList(open)) {
      // The count and the list change together here, undoing what HideDialog did. Show gives 1,
      // hide 0, and showing again during the closing style gives 1.
      ++DialogCount_;
      dialogsDethList_.push_back(open);
    }
    // OnInit is the dialog's own code and may destroy it, so the handle is asked before the
    // pointer is used again.
    const engine::Handle<DialogBase> alive(open);
    open->OnInit(dialogArgs);
    if (alive.Get()) open->OnShowing();
  } else {
    // Checked before anything is counted or created, so an unregistered name leaves no trace here.
    if (!ViewRegistry::HasDialog(dialogName)) {
      StandIns::DialogUnavailable(dialogName);
      return;
    }
    ++DialogCount_;
    engine::Node* holder = engine::Engine::Current().scene().CreateRoot(DialogNameText(dialogName));
    auto* dialog = static_cast<DialogBase*>(holder->AttachComponent(ViewRegistry::CreateDialog(dialogName)));
    // Must come before AddMask and the map entry, which read the mask style, opacity, skin and
    // type that initialisation sets.
    dialog->OnInit(dialogArgs);
    AddMask(dialog);
    LayerMgr::GetInstance()->SetLayer(holder, LayerType::Dialog);
    current_ = dialog;
    // The key is the type the dialog gave itself. If it differed from dialogName, a later
    // HideDialog or ShowDialog by that name would not find the dialog.
    dialogs[dialog->type()] = dialog;
    dialogsDethList_.push_back(dialog);
    dialog->OnShowing();
    // The skin draws over the mask.
    if (engine::Node* skin = dialog->skin()) {
      skin->SetAsLastSibling();
      skin->SetLocalPosition({0, 0, 0});
      skin->SetLocalScale({1, 1, 1});
      skin->SetLocalEulerAngles({0, 0, 0});
    }
  }
  // Read back through the handle, since the callbacks above may have destroyed the dialog.
  if (DialogBase* shown = current_.Get()) {
    if (shown->dialogShowStyle() == DialogShowStyle::Custom)
      shown->OnCustomShow(true);
    else
      StartShowDialog(shown, shown->dialogShowStyle(), true);
  }
}

void DialogMgr::AddMask(DialogBase* dialog) {
  if (dialog->dialogMaskStyle() == DialogMaskSytle::Close) return;
  engine::Node* mask = ResourceMgr::GetInstance()->CreateObject(kMaskPath, true);
  if (!mask) return;
  if (engine::RectData* screen = dialog->M_Canvas()) mask->rect().sizeDelta = screen->sizeDelta;
  auto* image = ComponentEx::GetOrAddComponent<engine::Image>(mask);
  image->color = base::Color(0, 0, 0, dialog->alpha());
  mask->SetParent(dialog->node());
  mask->SetLocalPosition({0, 0, 0});
  mask->SetLocalEulerAngles({0, 0, 0});
  mask->SetLocalScale({1, 1, 1});
  if (dialog->dialogMaskStyle() == DialogMaskSytle::Open) {
    auto* button = ComponentEx::GetOrAddComponent<ButtonEx>(mask);
    // The handler captures nothing and finds its dialog from the clicked mask: the parent node
    // bears the dialog's name, which DialogNameFromText turns back into the enum value.
    button->onLeftClick = [](engine::Node* clicked) {
      engine::Node* owner = clicked ? clicked->parent() : nullptr;
      DialogMgr::Instance()->HideDialog(DialogNameFromText(owner ? owner->name() : std::string()));
    };
  }
}

void DialogMgr::HideDialog(DialogName dialogName) {
  DialogBase* open = Find(dialogName);
  if (!open) {
    LogUtils::Log(LogUtils::LogColor::Red, "Tip", "关闭的 " + DialogNameText(dialogName) + " 面板不存在!");
    return;
  }
  // Counted and started once: a second close while the style runs would count it twice.
  if (!InDethList(open)) {
    LogUtils::Log("Tip", DialogNameText(dialogName) + " is already closing");
    return;
  }
  // Both updates come before the style starts: with style Normal the finisher runs inside
  // StartShowDialog and may destroy the dialog, so `open` must not be used after it.
  --DialogCount_;
  RemoveFromDethList(open);
  StartShowDialog(open, open->dialogShowStyle(), false);
}

void DialogMgr::DestroyDialog(DialogName dialogName) {
  if (DialogBase* open = Find(dialogName)) {
    const engine::Handle<DialogBase> alive(open);
    // Called before cache() is read, so the dialog can still decide here whether it is kept; it
    // may also destroy itself, hence the handle.
    open->OnHideDone();
    if (alive.Get()) {
      if (open->cache()) {
        // A parked dialog keeps its map entry, so Find still returns it and the next ShowDialog
        // reuses the object.
        if (open->node()) open->node()->SetActive(false);
        // Parked: not in view, so not in the list of open dialogs.
        RemoveFromDethList(open);
      } else {
        if (engine::Node* n = open->node()) engine::Engine::Current().scene().Destroy(n);
        dialogs.erase(dialogName);
        RemoveFromDethList(open);
      }
    }
  }
  Prune();
  LayerMgr::GetInstance()->ClearLayer(LayerType::Dialog, dialogs.empty());
  // Normally one request is opened and ends the loop. If its name has no registered class, dialogs
  // stays empty and the next request gets its turn.
  while (cache && !cacheDialog_.empty() && dialogs.empty()) {
    CacheClass next = std::move(cacheDialog_.front());
    // Taken off the queue before Open, which can run dialog code that comes back into this
    // manager.
    cacheDialog_.erase(cacheDialog_.begin());
    Open(next.dialogName, next.objectValue);
  }
}

void DialogMgr::StartShowDialog(DialogBase* dialog, DialogShowStyle style, bool isOpen) {
  if (!dialog) return;
  // No finisher is set for Custom, so after a close the dialog must call for its own destruction;
  // another HideDialog would stop at the closing check.
  if (style == DialogShowStyle::Custom) {
    dialog->OnCustomShow(isOpen);
    return;
  }
  const engine::Handle<DialogBase> target(dialog);
  const DialogName type = dialog->type();
  // Runs when the tween ends, possibly after the dialog is gone, so it holds a handle and the name
  // instead of the raw pointer.
  auto finish = [target, type, isOpen] {
    if (isOpen) {
      if (DialogBase* d = target.Get()) d->OnShowed();
    } else {
      DialogMgr::Instance()->DestroyDialog(type);
    }
  };
  engine::Node* skin = dialog->skin();
  // Nothing to animate: the end is reported at once, within this call.
  if (style == DialogShowStyle::Normal || !skin) {
    if (isOpen && skin) skin->SetActive(true);
    finish();
    return;
  }

  const StylePlan plan = PlanOf(style);
  const float duration = dialog->OpenDuration();
  auto prepare = [&](UITweener* t, bool isFinisher) {
    t->style = UITweener::Style::Once;
    t->duration = duration;
    if (isFinisher)
      t->onFinished = finish;
    else
      t->onFinished = [] {};
  };
  // All tweens are set up first and then started together, so they run in step.
  std::vector<UITweener*> play;
  if (plan.move != StylePlan::Move::None) {
    auto* move = ComponentEx::GetOrAddComponent<TweenPosition>(skin);
    if (plan.move != StylePlan::Move::Someplace) {
      move->from = MoveStart(plan.move);
    } else if (isOpen) {
      engine::Random& random = engine::Random::Cosmetic();
      const base::Vec2 size = skin->rect().sizeDelta;
      move->from = {static_cast<float>(random.Value() * size.x), static_cast<float>(random.Value() * size.y), 0};
    }
    move->to = {0, 0, 0};
    move->ease = engine::Ease::InOutSine;
    prepare(move, plan.finisher == StylePlan::Finisher::Move);
    play.push_back(move);
  }
  if (plan.scale) {
    auto* scale = ComponentEx::GetOrAddComponent<TweenScale>(skin);
    scale->from = {0, 0, 0};
    scale->to = {1, 1, 1};
    scale->ease = engine::Ease::Linear;
    prepare(scale, plan.finisher == StylePlan::Finisher::Scale);
    play.push_back(scale);
  }
  if (plan.turn) {
    auto* turn = ComponentEx::GetOrAddComponent<TweenRotation>(skin);
    turn->from = {0, 0, 0};
    turn->to = {0, 0, kTurnDegrees};
    turn->isClockwise = dialog->isClockwise;
    turn->ease = engine::Ease::InOutSine;
    prepare(turn, false);
    play.push_back(turn);
  }
  if (plan.fade) {
    // The fade keeps its component's curve (quadratic ease-out unless the template says).
    auto* fade = ComponentEx::GetOrAddComponent<TweenAlpha>(skin);
    fade->from = 0;
    fade->to = 1;
    prepare(fade, plan.finisher == StylePlan::Finisher::Fade);
    play.push_back(fade);
  }
  // from and to are always written for opening; false plays them in reverse for closing.
  for (UITweener* t : play) t->Play(isOpen);
}
