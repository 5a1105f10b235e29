/*
 * Starts SDL, SDL_ttf and SDL_image for the first live instance and stops them in reverse order
 * with the last, using one shared count. Video and events are started per instance instead,
 * relying on SDL's own count for subsystems.
 */
#include "render/SdlLibrary.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

namespace render {
namespace {
int gUsers = 0;
}

std::unique_ptr<SdlLibrary> SdlLibrary::Start(bool video, std::string* error) {
  auto fail = [&](const char* what) -> std::unique_ptr<SdlLibrary> {
    if (error) *error = std::string(what) + ": " + SDL_GetError();
    return nullptr;
  };
  if (gUsers == 0) {
    if (SDL_Init(0) != 0) return fail("SDL_Init");
    if (TTF_Init() != 0) {
      SDL_Quit();
      return fail("TTF_Init");
    }
    // PNG support is needed; SVG is built into SDL_image and needs no start.
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
      TTF_Quit();
      SDL_Quit();
      return fail("IMG_Init");
    }
  }
  if (video && SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    // The count is still zero here only when this call started the libraries, so other live
    // instances keep theirs.
    if (gUsers == 0) {
      IMG_Quit();
      TTF_Quit();
      SDL_Quit();
    }
    return fail("SDL video");
  }
  ++gUsers;
  return std::unique_ptr<SdlLibrary>(new SdlLibrary(video));
}

SdlLibrary::~SdlLibrary() {
  if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  if (--gUsers == 0) {
    IMG_Quit();
    TTF_Quit();
    SDL_Quit();
  }
}

}  // namespace render
