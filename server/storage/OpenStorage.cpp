#include <openssl/evp.h>

#include <fmt/format.h>

#include "Storage.h"

namespace server {

std::unique_ptr<Storage> OpenStorage(const std::string& url) {
    if (url.starts_with("sqlite:") || url.starts_with("postgresql://") || url.starts_with("postgres://")) {
        throw StorageError(fmt::format("storage backend for '{}' is not available in this build",
                                       url.substr(0, url.find(':'))));
    }
    throw StorageError("unsupported storage URL (expected sqlite:PATH or postgresql://...)");
}

std::string SessionTokenHash(const std::string& token) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(token.data(), token.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
        throw StorageError("SHA-256 failed");
    }
    static constexpr char hex[] = "0123456789abcdef";
    std::string text;
    text.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        text += hex[digest[i] >> 4];
        text += hex[digest[i] & 0x0f];
    }
    return text;
}

} // namespace server
