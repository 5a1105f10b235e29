// The SQLite writer's own contract: where the memory of a queued job is freed.
#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <memory>
#include <thread>

#include "../support/ScratchFolder.h"
#include "storage/SqliteWriter.h"

namespace server {
namespace {

// Notes the thread that destroys it.
struct FreedOn {
    std::thread::id* where;
    ~FreedOn() { *where = std::this_thread::get_id(); }
};

TEST(SqliteWriter, AQueuedJobIsFreedByTheThreadThatQueuedItAndWhatItsAnswerHoldsRightAfterTheAnswer) {
    const auto folder = snacktest::ScratchFolder("sqlite-writer");
    std::filesystem::create_directories(folder);
    auto connection = std::make_unique<SqliteConnection>((folder / "store.db").string(), false);
    connection->ExecScript("CREATE TABLE saves (value TEXT)");
    StoreStats stats;
    {
        SqliteWriter writer(std::move(connection), stats);
        std::thread::id workFreedOn;
        std::thread::id answerFreedOn;
        std::thread::id submitter;
        std::int64_t saved = 0;
        std::thread([&] {
            submitter = std::this_thread::get_id();
            std::promise<void> committed;
            writer.Submit(
                [record = std::make_shared<FreedOn>(&workFreedOn)](SqlTransaction& tx) {
                    tx.Execute("INSERT INTO saves VALUES ($1)", {SqlTextRef{"{\"gold\":1}"}});
                },
                [held = std::make_shared<FreedOn>(&answerFreedOn), &committed](std::exception_ptr error) {
                    if (error) return committed.set_exception(error);
                    committed.set_value();
                });
            committed.get_future().get();
            // Groups run one after the other: once this one is committed the writer is done
            // with the first job.
            writer.Run([&](SqlTransaction& tx) {
                saved = tx.Query("SELECT value FROM saves WHERE value = $1", {std::string("{\"gold\":1}")}).size();
            });
            EXPECT_EQ(workFreedOn, std::thread::id());  // still on its way back
            // The next Submit of this thread frees it, here.
            writer.Submit([](SqlTransaction&) {}, [](std::exception_ptr) {});
            EXPECT_EQ(workFreedOn, submitter);
        }).join();
        EXPECT_EQ(saved, 1);
        EXPECT_NE(answerFreedOn, std::thread::id());
        EXPECT_NE(answerFreedOn, submitter);  // gone on the writer, without waiting for a Submit
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace server
