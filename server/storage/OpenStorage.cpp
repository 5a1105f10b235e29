#include <openssl/evp.h>

#include <algorithm>
#include <charconv>
#include <memory>

#include <fmt/format.h>

#include "PgStorage.h"
#include "SqliteStorage.h"
#include "Storage.h"

namespace server {
namespace {

constexpr size_t kDefaultPoolSize = 4;
constexpr size_t kMaxPoolSize = 256;

// Takes our own "pool_size" parameter out of a PostgreSQL URL; libpq refuses unknown ones.
size_t TakePoolSize(std::string& url, size_t fallback) {
    const size_t query = url.find('?');
    if (query == std::string::npos) return fallback;
    size_t pool_size = fallback;
    std::string kept;
    size_t start = query + 1;
    while (start <= url.size()) {
        size_t end = url.find('&', start);
        if (end == std::string::npos) end = url.size();
        std::string_view part(url.data() + start, end - start);
        if (part.starts_with("pool_size=")) {
            std::string_view number = part.substr(10);
            size_t value = 0;
            auto [rest, error] = std::from_chars(number.data(), number.data() + number.size(), value);
            if (error != std::errc() || rest != number.data() + number.size() || value == 0 || value > kMaxPoolSize) {
                throw StorageError(fmt::format("pool_size must be a number from 1 to {}", kMaxPoolSize));
            }
            pool_size = value;
        } else if (!part.empty()) {
            kept += kept.empty() ? "" : "&";
            kept += part;
        }
        start = end + 1;
    }
    url = url.substr(0, query) + (kept.empty() ? "" : "?" + kept);
    return pool_size;
}

} // namespace

std::unique_ptr<Storage> OpenStorage(const std::string& url, size_t min_connections) {
    const size_t connections = std::clamp(min_connections, kDefaultPoolSize, kMaxPoolSize);
    if (url.starts_with("sqlite:")) {
        std::string path = url.substr(7);
        if (path.empty()) throw StorageError("sqlite: URL needs a file path (sqlite:PATH)");
        // Each connection of the pool would get its own private in-memory database.
        if (path == ":memory:" || path.starts_with("file:")) {
            throw StorageError("sqlite: URL must name a database file (sqlite:PATH)");
        }
        return std::make_unique<SqliteStorage>(path, connections);
    }
    if (url.starts_with("postgresql://") || url.starts_with("postgres://")) {
        std::string conninfo = url;
        const size_t pool_size = TakePoolSize(conninfo, connections);
        return std::make_unique<PgStorage>(conninfo, pool_size);
    }
    throw StorageError("unsupported storage URL: expected sqlite:PATH or postgresql://...");
}

std::string SessionTokenHash(const std::string& token) {
    // Every request hashes its token: the digest is looked up once, not on every call, and each
    // thread keeps its context.
    static EVP_MD* const sha256 = EVP_MD_fetch(nullptr, "SHA256", nullptr);
    struct ContextDeleter {
        void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
    };
    thread_local std::unique_ptr<EVP_MD_CTX, ContextDeleter> context(EVP_MD_CTX_new());
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!sha256 || !context || EVP_DigestInit_ex(context.get(), sha256, nullptr) != 1 ||
        EVP_DigestUpdate(context.get(), token.data(), token.size()) != 1 ||
        EVP_DigestFinal_ex(context.get(), digest, &length) != 1) {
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
