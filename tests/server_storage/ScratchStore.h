#pragma once
// A throw-away store for one test: a SQLite file in a fresh temporary folder, or a fresh
// schema in the PostgreSQL test cluster named by SNACK_TEST_PG_URL. Removed on destruction.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "storage/Storage.h"

namespace server::test {

class ScratchStore {
public:
    // backend: "sqlite" or "postgresql".
    explicit ScratchStore(const std::string& backend);
    ~ScratchStore();
    ScratchStore(const ScratchStore&) = delete;
    ScratchStore& operator=(const ScratchStore&) = delete;

    // Why this backend cannot run here (PostgreSQL without SNACK_TEST_PG_URL), or none.
    const std::optional<std::string>& skip_reason() const { return skip_reason_; }
    const std::string& url() const { return url_; }
    std::unique_ptr<Storage> Open() const { return OpenStorage(url_); }
    // Runs one SQL statement straight on the store, past the storage layer (to fake damage).
    void ExecuteRaw(const std::string& sql) const;
    // The first column of the first row of a query run the same way, as text ("" for none).
    std::string QueryRaw(const std::string& sql) const;
    // The SQLite store's private temporary folder (empty for PostgreSQL); removed with it.
    const std::filesystem::path& folder() const { return folder_; }

private:
    std::string backend_;
    std::string url_;
    std::filesystem::path folder_;
    std::string schema_;
    std::string admin_url_;
    std::optional<std::string> skip_reason_;
};

} // namespace server::test
