/*
 * Stores a panel's arguments before Init runs, so set-up code can read them, and sizes its skin.
 */
#include "framework/PanelBase.h"

void PanelBase::OnInit(const MsgArgs& args) {
  panelArgs_ = args;
  Init();
}

void PanelBase::OnHiding() {
  if (node()) node()->SetActive(false);
}

void PanelBase::OnInitSkin() {
  ViewBase::OnInitSkin();
  engine::Node* s = skin();
  engine::RectData* canvas = M_Canvas();
  if (s && canvas) s->rect().sizeDelta = canvas->sizeDelta;
}
