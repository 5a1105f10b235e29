// Addresses in the browser open in a new tab; the page gives the opened one no way back to
// it (noopener). Node, with no window, only logs them.

#include <emscripten.h>

#include <string>

#include "framework/LogUtils.h"
#include "screens/SystemUrlOpener.h"

EM_JS(int, snack_open_url, (const char* url), {
  if (typeof window === "undefined" || !window.open) return 0;
  window.open(UTF8ToString(url), "_blank", "noopener");
  return 1;
});

void OpenUrlWithTheSystem(std::string_view url) {
  const std::string address(url);
  if (!snack_open_url(address.c_str())) LogUtils::LogWarn("OpenURL", "no window to open", address);
}
