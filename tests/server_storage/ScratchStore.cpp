/*
 * Sets up an isolated store per object and reduces it to a URL, which the storage layer, the admin
 * command line and the raw helpers all open for themselves. The constructor picks a folder or a
 * schema; the destructor removes whichever was recorded. A skipped PostgreSQL store records
 * neither and has no URL, so callers check skip_reason() first.
 */
#include "ScratchStore.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <random>

#include <fmt/format.h>

#include "storage/PgConnection.h"
#include "storage/SqliteConnection.h"

namespace server::test {
namespace {

// Process id, counter and random number keep parallel runs and stores within one process apart.
// The result has just digits, letters and underscores, so it fits unquoted into SQL and a URL.
std::string UniqueName() {
    static std::atomic<int> counter{0};
    std::random_device random;
    return fmt::format("{}_{}_{:08x}", getpid(), counter++, random());
}

} // namespace

ScratchStore::ScratchStore(const std::string& backend) : backend_(backend) {
    if (backend == "sqlite") {
        folder_ = std::filesystem::temp_directory_path() / ("snack-store-" + UniqueName());
        std::filesystem::create_directories(folder_);
        url_ = "sqlite:" + (folder_ / "store.db").string();
        return;
    }
    const char* base = std::getenv("SNACK_TEST_PG_URL");
    if (!base || !*base) {
        skip_reason_ = "SNACK_TEST_PG_URL is not set (scripts/test starts a throw-away PostgreSQL cluster "
                       "and sets it), so the PostgreSQL variant is skipped";
        return;
    }
    admin_url_ = base;
    schema_ = "t_" + UniqueName();
    PgConnection(admin_url_).Execute("CREATE SCHEMA " + schema_, {});
    // libpq passes "options" to the server: every connection of the store works in the schema.
    url_ = fmt::format("{}{}options=-csearch_path%3D{}", admin_url_,
                       admin_url_.find('?') == std::string::npos ? "?" : "&", schema_);
}

void ScratchStore::ExecuteRaw(const std::string& sql) const {
    if (backend_ == "sqlite") {
        // substr(7) cuts off the "sqlite:" prefix and leaves the file path.
        SqliteConnection(url_.substr(7), false).Execute(sql, {});
    } else {
        PgConnection(url_).Execute(sql, {});
    }
}

std::string ScratchStore::QueryRaw(const std::string& sql) const {
    auto rows = backend_ == "sqlite" ? SqliteConnection(url_.substr(7), false).Query(sql, {})
                                     : PgConnection(url_).Query(sql, {});
    // No row and a NULL both come back as "".
    return rows.empty() || rows.front().IsNull(0) ? "" : rows.front().Text(0);
}

ScratchStore::~ScratchStore() {
    try {
        if (!folder_.empty()) std::filesystem::remove_all(folder_);
        if (!schema_.empty()) PgConnection(admin_url_).Execute("DROP SCHEMA " + schema_ + " CASCADE", {});
    } catch (...) {
        // Leftovers of a throw-away store go with the temporary folder or test cluster.
    }
}

} // namespace server::test
