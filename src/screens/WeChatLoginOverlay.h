#pragma once
// The window's confirmation of the desktop WeChat login: an overlay on the top layer with the
// test user's name and avatar and the buttons "同意" (approve) and "取消" (cancel). Headless
// players have no overlay; their login is approved at once.

#include <functional>

#include "host/DesktopWeChatLogin.h"

class WeChatLoginOverlay {
 public:
  static constexpr const char* kTemplate = "UI/Host/WeChatLogin";
  // Makes the desktop host ask through the overlay; Uninstall restores approval at once.
  static void Install();
  static void Uninstall();
  // Shows the overlay for `user`; `decide` is called once, when a button is tapped.
  static void Show(const DesktopWeChatLogin::TestUser& user, std::function<void(bool)> decide);
};
