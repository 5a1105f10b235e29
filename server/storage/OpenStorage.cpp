/*
 * Chooses the storage backend from a URL's prefix and hashes session tokens. OpenStorage settles
 * the number of connections first; a PostgreSQL URL may then override it through its query part,
 * which is rewritten before the backend gets it. Bad URLs, bad counts and a failed digest are all
 * reported as StorageError.
 */
#include <openssl/evp.h>

#include <algorithm>
#include <charconv>
#include <memory>

#include <fmt/format.h>

#include "base/HexText.h"
#include "PgStorage.h"
#include "SqliteStorage.h"
#include "Storage.h"

namespace server {
namespace {

constexpr size_t kDefaultPoolSize = 4;
constexpr size_t kMaxPoolSize = 256;
constexpr size_t kMaxSaveWriters = 64;

// Our own parameters of a PostgreSQL URL ("pool_size", "save_writers"), taken out of it because
// libpq refuses unknown ones.
struct PgUrlCounts {
    size_t pool_size;
    size_t save_writers;
};

// The whole text must be digits: from_chars stops at the first other character, so "8x" fails
// because rest is not at the end, and an empty value or "-1" fails to parse. A number too large
// for size_t comes back as an error too.
size_t CountValue(std::string_view name, std::string_view number, size_t max) {
    size_t value = 0;
    auto [rest, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error != std::errc() || rest != number.data() + number.size() || value == 0 || value > max) {
        throw StorageError(fmt::format("{} must be a number from 1 to {}", name, max));
    }
    return value;
}

PgUrlCounts TakePgCounts(std::string& url, PgUrlCounts counts) {
    const size_t query = url.find('?');
    if (query == std::string::npos) return counts;
    // Walks the parameters between '&' signs and collects those to pass on:
    // "?pool_size=8&sslmode=require" sets pool_size to 8 and keeps "?sslmode=require". If one of
    // our parameters is repeated, the last one wins.
    std::string kept;
    size_t start = query + 1;
    while (start <= url.size()) {
        size_t end = url.find('&', start);
        if (end == std::string::npos) end = url.size();
        std::string_view part(url.data() + start, end - start);
        if (part.starts_with("pool_size=")) {
            counts.pool_size = CountValue("pool_size", part.substr(10), kMaxPoolSize);
        } else if (part.starts_with("save_writers=")) {
            counts.save_writers = CountValue("save_writers", part.substr(13), kMaxSaveWriters);
        } else if (!part.empty()) {
            kept += kept.empty() ? "" : "&";
            kept += part;
        }
        start = end + 1;
    }
    // The '?' is dropped along with the query when nothing is left to pass on.
    url = url.substr(0, query) + (kept.empty() ? "" : "?" + kept);
    return counts;
}

} // namespace

std::unique_ptr<Storage> OpenStorage(const std::string& url, size_t min_connections) {
    // Asking for 0 gives 4, 10 gives 10 and 1000 gives 256. A pool_size in a PostgreSQL URL
    // replaces this result, even with a smaller number than min_connections.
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
        const PgUrlCounts counts = TakePgCounts(conninfo, {connections, PgStorage::kDefaultSaveWriters});
        return std::make_unique<PgStorage>(conninfo, counts.pool_size, counts.save_writers);
    }
    throw StorageError("unsupported storage URL: expected sqlite:PATH or postgresql://...");
}

std::string SessionTokenHash(const std::string& token) {
    // Every request hashes its token: the digest is looked up once, not on every call, and each
    // thread keeps its context.
    static EVP_MD* const sha256 = EVP_MD_fetch(nullptr, "SHA256", nullptr);
    // Frees the thread's context when the thread ends.
    struct ContextDeleter {
        void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
    };
    thread_local std::unique_ptr<EVP_MD_CTX, ContextDeleter> context(EVP_MD_CTX_new());
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // Initialising again resets the context, so nothing of the thread's previous token enters this
    // digest. If the one-time fetch failed, sha256 stays null and later calls throw as well.
    if (!sha256 || !context || EVP_DigestInit_ex(context.get(), sha256, nullptr) != 1 ||
        EVP_DigestUpdate(context.get(), token.data(), token.size()) != 1 ||
        EVP_DigestFinal_ex(context.get(), digest, &length) != 1) {
        throw StorageError("SHA-256 failed");
    }
    return base::HexText({digest, length});
}

} // namespace server
