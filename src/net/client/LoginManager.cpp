/*
 * Binds a login code through the server API and shows remote pictures from a disk cache. A picture
 * goes from the cached file to the element at once, then a download is checked, stored and shown
 * in its place. Both answers arrive in callbacks that may outlive their targets, so these hold
 * handles instead of raw pointers. The sprites refer to the cached file, so that file must be in
 * place before a new picture is shown.
 */
#include "net/client/LoginManager.h"

#include <fcntl.h>
#include <unistd.h>

#include <fstream>

#include "analytics/DotManager.h"
#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/Preferences.h"
#include "framework/LogUtils.h"
#include "framework/MsgNameDefine.h"
#include "net/client/CommHttpClient.h"
#include "net/client/CommHttpManager.h"
#include "net/client/EngineHttpTransport.h"
#include "net/client/PictureCacheName.h"

namespace {

constexpr double kDownloadTimeoutSeconds = 15;
// 2 MiB, that is 2097152 bytes; a larger body is dropped like a failed download.
constexpr std::size_t kMaxPictureBytes = 2 * 1024 * 1024;

// The whole picture or nothing: written beside the target, flushed, then renamed over it.
bool WriteDurably(const std::filesystem::path& target, const std::string& bytes) {
  std::error_code error;
  std::filesystem::create_directories(target.parent_path(), error);
  const std::filesystem::path temporary = target.string() + ".tmp";
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
  // A short write, such as on a full disk, leaves written below the size, so the partial file is
  // removed and the old target stays untouched.
  const bool ok = written == bytes.size() && ::fsync(fd) == 0;
  ::close(fd);
  if (!ok) {
    std::filesystem::remove(temporary, error);
    return false;
  }
  std::filesystem::rename(temporary, target, error);
  return !error;
}

// Takes only the dimensions from the bytes and returns null when they cannot be read as PNG. The
// sprite gets the file's path, not the bytes, so the caller must see that the file holds this same
// picture.
engine::SpritePtr PictureFrom(const std::filesystem::path& file, const std::string& bytes) {
  auto size = engine::Sprite::ReadPngSize(bytes);
  if (!size) return nullptr;
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->file = file;
  sprite->width = size->first;
  sprite->height = size->second;
  return sprite;
}

// Does nothing when either side is missing, so callers can pass a handle's result or a failed
// PictureFrom unchecked.
void Show(engine::Image* image, engine::SpritePtr sprite) {
  if (!image || !sprite) return;
  // The picture fills the element whatever its own size, centred on the element's pivot.
  image->sprite = std::move(sprite);
  image->spritePath.clear();
}

}  // namespace

// The override is looked up at each call, so setting or clearing it takes effect with the next
// download. The engine's transport is built on first use and then kept until OnDestroy.
IHttpTransport& LoginManager::Transport() {
  if (auto& shared = transportOverride()) return *shared;
  if (!mTransport) mTransport = std::make_shared<EngineHttpTransport>(engine::Engine::Current().mainThread());
  return *mTransport;
}

void LoginManager::getToken(const std::string& code) {
  const engine::Handle<LoginManager> self(this);
  CommHttpManager::Instance()->bind(
      code, [self](bool success, const std::string& message, std::optional<wire::CommLoginResponse>) {
        // A bind that never reached the server ends here, as a failed exchange does.
        if (!success && message == CommHttpClient::kNetworkError) {
          LogUtils::LogWarn("http", "网络错误>>>>", message);
          return;
        }
        LogUtils::Log("http", "返回数据>>>>", success ? "bound" : message);
        // The manager may be gone by the time the answer arrives; the message is then skipped,
        // while the analytics event below is still sent.
        if (LoginManager* manager = self.Get()) manager->SendMsg(MsgNameDefine::EVENT_LOGIN);
        DotManager::Instance()->sendEvent("weixin_login");
      });
}

std::filesystem::path LoginManager::CachedPicturePath(const std::string& url) {
  return engine::Preferences::UserDataFolder() / "avatars" / (PictureCacheName(url) + ".png");
}

void LoginManager::loadImage(const std::string& url, engine::Image* image) {
  if (url.empty() || !image) return;
  const engine::Handle<engine::Image> target(image);
  const std::filesystem::path cached = CachedPicturePath(url);
  // The kept copy shows at once; the download then refreshes it.
  if (auto bytes = engine::Assets::ReadFile(cached)) Show(image, PictureFrom(cached, *bytes));

  engine::HttpRequest request;
  request.url = url;
  request.connectTimeoutSeconds = kDownloadTimeoutSeconds;
  request.totalTimeoutSeconds = kDownloadTimeoutSeconds;
  Transport().Send(std::move(request), [target, cached, url](const engine::HttpResponse& answer) {
    if (!answer.transportOk || answer.status != 200 || answer.body.empty() || answer.body.size() > kMaxPictureBytes) {
      LogUtils::LogWarn("LoginManager", "picture download failed:", answer.transportOk ? std::to_string(answer.status)
                                                                                       : answer.error);
      return;  // the element keeps its picture
    }
    // Checked before the cache is touched, so a body that is not a PNG cannot replace the last
    // good copy.
    engine::SpritePtr picture = PictureFrom(cached, answer.body);
    if (!picture) {
      LogUtils::LogWarn("LoginManager", "the downloaded picture is not a PNG");
      return;
    }
    const auto previous = engine::Assets::ReadFile(cached);
    // An unchanged picture is not written again, which spares the flush and rename on each reload.
    if (!previous || *previous != answer.body) {
      // Without the file on disk the new sprite would carry the new size but point at the old
      // picture or at none, so the element keeps what it shows.
      if (!WriteDurably(cached, answer.body)) {
        LogUtils::LogWarn("LoginManager", "cannot keep the picture in", cached.string());
        return;
      }
    }
    Show(target.Get(), std::move(picture));
  });
}
