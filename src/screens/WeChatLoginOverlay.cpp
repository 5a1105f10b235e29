/*
 * Asks the player to confirm the desktop login and passes the answer back through a callback.
 * Install registers Show as the host's approval function; Show builds the overlay, fills in name
 * and avatar and wires both buttons to one shared answer.
 */
#include "screens/WeChatLoginOverlay.h"

#include <memory>

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "framework/LayerMgr.h"
#include "framework/ResourceMgr.h"
#include "net/client/LoginManager.h"

void WeChatLoginOverlay::Install() { DesktopWeChatLogin::SetApproval(&WeChatLoginOverlay::Show); }

void WeChatLoginOverlay::Uninstall() { DesktopWeChatLogin::SetApproval(nullptr); }

void WeChatLoginOverlay::Show(const DesktopWeChatLogin::TestUser& user, std::function<void(bool)> decide) {
  engine::Node* overlay = ResourceMgr::GetInstance()->CreateObject(kTemplate, false);
  if (!overlay) {
    decide(false);  // nothing to ask with: the login does not go ahead unasked
    return;
  }
  // Without a layer manager or notice layer the overlay stays where it was created.
  if (auto* layers = LayerMgr::GetInstance()) {
    if (engine::Node* top = layers->LayerNode(LayerType::Notice)) overlay->SetParent(top);
  }
  if (engine::Node* name = overlay->Find("Panel/Name")) {
    if (auto* text = name->GetComponent<engine::Text>()) text->text = user.nickname;
  }
  if (engine::Node* avatar = overlay->Find("Panel/Avatar")) {
    LoginManager::Instance()->loadImage(user.headimgurl, avatar->GetComponent<engine::Image>());
  }
  // One answer, whichever button comes first; the overlay goes with it.
  auto answer = std::make_shared<std::function<void(bool)>>(std::move(decide));
  // A handle, not a pointer: the overlay may be gone by the time a button is tapped.
  const engine::Handle<engine::Node> handle(overlay);
  auto wire = [&](const char* path, bool approved) {
    engine::Node* n = overlay->Find(path);
    auto* button = n ? n->GetComponent<engine::Button>() : nullptr;
    if (!button) return;
    // The listener outlives Show, so it captures by value.
    button->onClick.AddListener([answer, handle, approved] {
      if (!*answer) return;
      // Moved out and emptied before anything else happens, so a second tap finds no answer to
      // give and returns.
      auto decideOnce = std::move(*answer);
      *answer = nullptr;
      if (engine::Node* shown = handle.Get()) engine::Engine::Current().scene().Destroy(shown);
      decideOnce(approved);
    });
  };
  wire("Panel/Btn_Approve", true);
  wire("Panel/Btn_Cancel", false);
}
