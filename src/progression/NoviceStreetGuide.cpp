#include "progression/NoviceStreetGuide.h"

#include "engine/SpriteRenderer.h"
#include "progression/NoviceControl.h"
#include "screens/PanelMain.h"
#include "screens/ScreenSpace.h"
#include "street/CustomerNormal.h"
#include "street/CustomerReward.h"

namespace {

NoviceControl* Control() { return NoviceControl::HasInstance() ? NoviceControl::Instance() : nullptr; }

// A street node's size in canvas units: its rectangle when it has one (street labels and
// pictures are sized like the UI), else its sprite's picture through the camera.
base::Vec2 CanvasSize(const engine::Node& node) {
  const base::Vec3 scale = node.lossyScale();
  if (node.hasRect()) return {node.rect().sizeDelta.x * std::abs(scale.x), node.rect().sizeDelta.y * std::abs(scale.y)};
  const engine::SpriteRenderer* sprite = node.GetComponent<engine::SpriteRenderer>();
  if (!sprite) {
    for (size_t i = 0; i < node.ChildCount() && !sprite; ++i)
      sprite = node.Child(i)->GetComponent<engine::SpriteRenderer>();
  }
  if (!sprite || !sprite->sprite || sprite->pixelsPerUnit <= 0) return {96, 96};
  const float perWorld = ScreenSpace::CanvasPerWorld() / sprite->pixelsPerUnit;
  return {sprite->sprite->width * perWorld * std::abs(scale.x), sprite->sprite->height * perWorld * std::abs(scale.y)};
}

}  // namespace

bool NoviceStreetGuide::IsRunning() {
  NoviceControl* control = Control();
  return control && control->isNovice();
}

int NoviceStreetGuide::Step() {
  NoviceControl* control = Control();
  return control ? control->NoviceIndex() : 0;
}

void NoviceStreetGuide::OnOrderShown(CustomerNormal& customer, engine::Node& dishIcon) {
  NoviceControl* control = Control();
  if (!control || control->NoviceIndex() != 1) return;
  control->OpenMask(false);
  const base::Vec3 at = dishIcon.position();
  const engine::Handle<CustomerNormal> guest(&customer);
  control->StartNovice(at, at + base::Vec3(0, 1.5f, 0), 1, 1, -1,
                       [guest] {
                         if (CustomerNormal* c = guest.Get()) c->NoviceClickShop();
                         // The mask fades while the dish cooks and is eaten.
                         if (NoviceControl* overlay = Control()) overlay->CloseMask(false);
                       },
                       CanvasSize(dishIcon));
  control->SetNoviceIndex(2);
}

void NoviceStreetGuide::OnRewardDropped(CustomerReward& pile) {
  NoviceControl* control = Control();
  if (!control || control->NoviceIndex() != 2) return;
  control->OpenMask(false);
  const base::Vec3 at = pile.node()->position();
  const engine::Handle<CustomerReward> money(&pile);
  const base::Vec2 size = CanvasSize(*pile.node());
  control->StartNovice(at, at, 2, 1, -1,
                       [money] {
                         if (CustomerReward* r = money.Get()) r->NoviceClickReward();
                       },
                       {size.x * 2, size.y * 2});
  control->SetNoviceIndex(3);
}

void NoviceStreetGuide::OnRewardCollected() {
  NoviceControl* control = Control();
  PanelMain* panel = PanelMain::Instacne.Get();
  if (!control || control->NoviceIndex() != 3 || !panel) return;
  control->CancellNovice();
  engine::Node* solicit = panel->Btn_Lk.Get();
  if (!solicit) return;
  const base::Vec3 button = ScreenSpace::UiToWorld(solicit);
  const float buttonHeight = solicit->rect().sizeDelta.y / ScreenSpace::CanvasPerWorld();
  const engine::Handle<PanelMain> main(panel);
  // The button's pivot is its centre here, so the hole is centred on it; the panel sits above.
  control->StartNovice(button, {0, button.y + buttonHeight + 1.4f, 0}, 3, 1, 1,
                       [main] {
                         // The tap is the solicit button's: customers are called, then the
                         // panel's guide step points at the tasks.
                         PanelMain* p = main.Get();
                         engine::Node* lk = p ? p->Btn_Lk.Get() : nullptr;
                         if (!lk) return;
                         p->BindNoviceSolicitCustomer();
                         p->OnClick(lk);
                       },
                       {kSolicitHoleWidth, kSolicitHoleHeight});
  control->SetNoviceIndex(4);
}
