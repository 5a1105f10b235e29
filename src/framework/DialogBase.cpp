/*
 * Supplies a dialog's default set-up, random style choice and closing; closes go to DialogMgr by
 * name, so type_ must match the name it was opened under.
 */
#include "framework/DialogBase.h"

#include "framework/DialogMgr.h"

DialogShowStyle DialogBase::GetShowStyle() {
  // Filled on the first call and kept; a draw can also give Custom, which runs OnCustomShow
  // instead of tweens.
  if (DialogStyles.empty())
    for (int i = 0; i < kDialogShowStyleCount; ++i) DialogStyles.push_back(static_cast<DialogShowStyle>(i));
  // An opening style is decoration: it comes from the cosmetic source and never moves a
  // seeded game.
  if (!random) random = &engine::Random::Cosmetic();
  return DialogStyles[static_cast<size_t>(random->Range(0, static_cast<int>(DialogStyles.size())))];
}

void DialogBase::OnInit(const MsgArgs& args) {
  dialogArgs_ = args;
  Init();
  engine::Node* s = skin();
  // Read after Init, because the skin is made during it; without a skin or canvas the size stays
  // as it was.
  engine::RectData* canvas = M_Canvas();
  if (setSize && s && canvas) s->rect().sizeDelta = canvas->sizeDelta;
}

void DialogBase::Close() { DialogMgr::Instance()->HideDialog(type_); }
void DialogBase::Close(DialogName dialogName) { DialogMgr::Instance()->HideDialog(dialogName); }
void DialogBase::CloseImmediate() { DialogMgr::Instance()->DestroyDialog(type_); }

void DialogBase::SetGameDefaults(DialogName type) {
  cache_ = false;
  type_ = type;
  showStyle_ = DialogShowStyle::Normal;
  alpha_ = type == DialogName::DialogPromotion ? kPromotionMaskAlpha : kMaskAlpha;
  maskStyle_ = DialogMaskSytle::None;
  openDuration_ = kGameOpenDuration;
  setSize = true;
}
