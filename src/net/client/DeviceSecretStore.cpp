/*
 * Reads and replaces one small secret file in the folder the store was given. Save writes a
 * temporary file in full, flushes it and renames it over the old one, so Load finds the old secret
 * or the new one, not a half-written mix.
 */
#include "net/client/DeviceSecretStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/Log.h"

namespace {

constexpr std::size_t kMaxSecret = 512;

// write may take fewer bytes than asked, so the loop resumes at done: 40 of 64 bytes written
// leaves 24 for the next call. A call interrupted by a signal is repeated.
bool WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    done += static_cast<std::size_t>(wrote);
  }
  return true;
}

}  // namespace

std::optional<std::string> DeviceSecretStore::Load() const {
  std::error_code error;
  if (!std::filesystem::exists(File(), error)) return std::nullopt;
  std::ifstream in(File(), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  std::string secret = text.str();
  while (!secret.empty() && (secret.back() == '\n' || secret.back() == '\r')) secret.pop_back();
  // A file that exists but did not open leaves the stream failed and is logged; an empty file
  // passes here and counts as no secret below.
  if (!in.good() && !in.eof()) {
    engine::Log::Warning("device secret: cannot read " + File().string());
    return std::nullopt;
  }
  if (secret.empty() || secret.size() > kMaxSecret) return std::nullopt;
  return secret;
}

bool DeviceSecretStore::Save(const std::string& secret) const {
  std::error_code error;
  std::filesystem::create_directories(mFolder, error);
  // Kept in the target's folder because a rename replaces a file in one step only within one
  // filesystem.
  const std::filesystem::path temporary = mFolder / (std::string(kFileName) + ".tmp");
  ::unlink(temporary.c_str());
  // Created owner-only from the start, so the secret is never readable by others, not even
  // for a moment.
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (fd < 0) {
    engine::Log::Warning("device secret: cannot create " + temporary.string() + ": " + std::strerror(errno));
    return false;
  }
  const bool written = WriteAll(fd, secret) && ::fsync(fd) == 0;
  ::close(fd);
  if (!written) {
    engine::Log::Warning("device secret: cannot write " + temporary.string());
    ::unlink(temporary.c_str());
    return false;
  }
  std::filesystem::rename(temporary, File(), error);
  if (error) {
    engine::Log::Warning("device secret: cannot keep " + File().string() + ": " + error.message());
    return false;
  }
  // The rename changes the folder's entry, so the folder is flushed too; a failure here does not
  // change the result.
  if (const int dir = ::open(mFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}
