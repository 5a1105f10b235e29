// The browser build draws into the page's canvas; its pictures are the browser's screenshots.

#include "Screenshot.h"

bool SaveScreenshot(engine::Engine&, const std::filesystem::path&, std::string* why) {
  if (why) *why = "this build draws into the page: take screenshots in the browser";
  return false;
}
