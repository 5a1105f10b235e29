// snackstreet-admin backup and restore of a SQLite store, while another connection keeps
// writing to it as a serving server does.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "ScratchStore.h"
#include "admin/AdminCli.h"
#include "storage/SqliteConnection.h"

namespace server::test {
namespace {

constexpr int64_t kNow = 1'700'000'000;

// Opens no store by itself: each test decides when its connection exists, since the restore test
// has to close it midway.
class BackupTest : public ::testing::Test {
protected:
    // Returns the exit code; a caller that also wants the error text passes err, which is
    // overwritten on each call.
    int Admin(std::vector<std::string> args, std::string* err = nullptr) {
        args.insert(args.begin(), {"snackstreet-admin", "--db", scratch_.url()});
        std::ostringstream out;
        std::ostringstream errors;
        const int code = RunAdmin(args, out, errors);
        if (err) *err = errors.str();
        return code;
    }
    std::string File(const std::string& name) const { return (scratch_.folder() / name).string(); }

    ScratchStore scratch_{"sqlite"};
};

// The main thread leaves store alone while the writer runs; the backup goes through a connection
// of its own, as it would beside a live server.
TEST_F(BackupTest, ABackupTakenWhileWritesGoOnHoldsEverythingCommittedBeforeIt) {
    auto store = scratch_.Open();
    DeviceLogin login;
    login.device_id = "backup-device";
    const int64_t user = store->LoginByDevice(login, kNow).account.id;
    store->SaveUserData(user, "user_info", R"({"n":0})", kNow);

    // The writer saves an ever higher counter; every value it has seen committed before the
    // backup started must be in the backup, and the backup must be one consistent state.
    std::atomic<int64_t> committed{0};
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        for (int64_t n = 1; !stop; ++n) {
            // Both keys carry the same n and are saved in one call, so a copy that caught half a
            // commit would show two different numbers.
            store->SaveUserDataEntries(user, {{"user_info", "{\"n\":" + std::to_string(n) + "}"}, {"k2", std::to_string(n)}},
                                       kNow);
            // Set after the save has returned, so the counter does not run ahead of what is
            // stored.
            committed = n;
        }
    });
    while (committed < 50) std::this_thread::yield();
    // Must be read before the backup starts, as it is the lower bound for the copy. If it reads
    // 57, the backup may hold 57 or any later value, but not 56.
    const int64_t before = committed;
    const std::string file = File("backup.db");
    ASSERT_EQ(Admin({"backup", "--to", file}), 0);
    // The writer is stopped after the backup has returned, so writes overlap its whole run.
    stop = true;
    writer.join();

    auto copy = OpenStorage("sqlite:" + file);
    auto entries = copy->GetUserData(user, {"user_info", "k2"});
    ASSERT_EQ(entries.size(), 2u);
    // The entries are expected in the order the keys were asked for, so index 1 is "k2", a bare
    // number.
    const int64_t saved = std::stoll(entries[1].value);
    EXPECT_GE(saved, before);
    EXPECT_EQ(entries[0].value, "{\"n\":" + std::to_string(saved) + "}");  // both keys of one commit
    // The temporary name must be gone once the backup is complete.
    EXPECT_FALSE(std::filesystem::exists(file + ".partial"));
    // Only the owner may read or write the backup, mode 0600, since it holds the players' data.
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(BackupTest, RestoreBringsTheBackedUpStateBack) {
    auto store = scratch_.Open();
    DeviceLogin login;
    login.device_id = "restore-device";
    const int64_t user = store->LoginByDevice(login, kNow).account.id;
    store->SaveUserData(user, "user_info", R"({"stage":"backed up"})", kNow);
    const std::string file = File("backup.db");
    ASSERT_EQ(Admin({"backup", "--to", file}), 0);
    // Changes the record after the backup, so that the old value can come only from the restore.
    store->SaveUserData(user, "user_info", R"({"stage":"lost later"})", kNow);
    // Closes the connection, so that this test does not hold the database open while it is being
    // restored.
    store.reset();

    ASSERT_EQ(Admin({"restore", "--from", file}), 0);
    auto restored = scratch_.Open();
    auto entries = restored->GetUserData(user, {"user_info"});
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].value, R"({"stage":"backed up"})");
}

TEST_F(BackupTest, RefusalsLeaveEveryFileAsItWas) {
    // Creates the store file and closes it at once, as the returned store is not kept.
    scratch_.Open();
    const std::string file = File("backup.db");
    ASSERT_EQ(Admin({"backup", "--to", file}), 0);
    std::string err;
    EXPECT_EQ(Admin({"backup", "--to", file}, &err), 1);  // never over an existing file
    EXPECT_NE(err.find("exists already"), std::string::npos) << err;

    const std::string stranger = File("stranger.db");
    // A valid SQLite database without this server's tables, so the restore has to look at the
    // content and not just at whether the file opens.
    SqliteConnection(stranger, false).ExecScript("CREATE TABLE notes (text TEXT)");
    EXPECT_EQ(Admin({"restore", "--from", stranger}, &err), 1);
    EXPECT_NE(err.find("not a store of this server"), std::string::npos) << err;
    const std::string notADatabase = File("notes.txt");
    // Not a SQLite file at all, so the failure comes from the database layer, with a different
    // message from the one above.
    std::ofstream(notADatabase) << "not a database";
    EXPECT_EQ(Admin({"restore", "--from", notADatabase}, &err), 1);
    EXPECT_NE(err.find("storage error"), std::string::npos) << err;

    std::ostringstream out;
    std::ostringstream errors;
    // For a PostgreSQL store the command declines and points to that database's own tool.
    EXPECT_EQ(RunAdmin({"snackstreet-admin", "--db", "postgresql://127.0.0.1/x", "backup", "--to", File("pg.db")}, out,
                       errors),
              1);
    EXPECT_NE(errors.str().find("pg_dump"), std::string::npos) << errors.str();
}

} // namespace
} // namespace server::test
