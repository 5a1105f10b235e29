/*
 * Collects a heart once, by tap or automatically; the position is read before the node is
 * destroyed, because the REDHEART message carries it.
 */
#include "street/CustomerHeart.h"

#include "framework/MsgNameDefine.h"

#include "engine/Engine.h"
#include "street/StreetHooks.h"

void CustomerHeart::ClickHeart(bool isAuto) {
  if (isClick) return;
  if (!isAuto) StreetHooks::Instance()->Panel().Track("click_guset_heart");
  isClick = true;
  const base::Vec3 at = node()->position();
  engine::Engine::Current().scene().Destroy(node());
  SendMsg(MsgNameDefine::REDHEART, MsgArgs{at, true});
  SendMsg(MsgNameDefine::MSG_AD);
}
