#pragma once
// SQLite backend ("sqlite:PATH"): WAL journal, one writer thread with group commit and a
// pool of read connections (as many as the server has threads that read).
//
// Durability: synchronous=FULL. In WAL mode NORMAL already survives a killed process (the
// WAL is in the OS page cache), but not a power cut; FULL syncs the WAL at every commit. Group
// commit pays that sync once per group of writes, so the stronger setting costs little and a
// money write answered as done survives a power cut as well.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "SqlStorage.h"
#include "SqliteConnection.h"
#include "SqliteWriter.h"

namespace server {

class SqliteStorage : public SqlStorage {
public:
    explicit SqliteStorage(const std::string& path, size_t readers = 4);
    ~SqliteStorage() override;

protected:
    void RunWrite(const Work& work) override;
    void RunWriteAsync(Work work, WriteDone done) override;
    void RunWriteStatement(const Work& work) override;
    void RunWriteStatementAsync(Work work, WriteDone done) override;
    void RunRead(const Work& work) override;
    void RunStatement(const Work& work) override;

private:
    std::unique_ptr<SqliteConnection> OpenConnection(bool reader) const;
    std::unique_ptr<SqliteConnection> TakeReader();
    void GiveBack(std::unique_ptr<SqliteConnection> reader);

    std::string path_;
    std::unique_ptr<SqliteWriter> writer_;
    std::mutex readers_mutex_;
    std::condition_variable reader_free_;
    std::vector<std::unique_ptr<SqliteConnection>> idle_readers_;
};

} // namespace server
