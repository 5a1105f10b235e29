#pragma once
// Copies of a SQLite store taken with SQLite's online backup API: a consistent snapshot of the
// whole database, taken while the server keeps reading and writing it (WAL lets the copy read
// one snapshot while the writer goes on), and the way back.

#include <string>

namespace server {

class SqliteBackup {
public:
    // Writes a copy of the database at `database` to `file`, which must not exist yet. The copy
    // is written beside `file` first and renamed into place once complete, so `file` is either
    // absent or a whole backup. Throws StorageError.
    static void Save(const std::string& database, const std::string& file);
    // Replaces the content of `database` with the backup in `file` in one transaction, after
    // checking that `file` is an intact store of this server. The server should be stopped:
    // a running one would keep cached sessions of the replaced content for a moment.
    static void Restore(const std::string& file, const std::string& database);
};

} // namespace server
