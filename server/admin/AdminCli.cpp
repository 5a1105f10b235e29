#include "AdminCli.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <memory>
#include <functional>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "AdminCommands.h"
#include "payout/DevPayoutProvider.h"
#include "storage/SqliteBackup.h"
#include "storage/Storage.h"

namespace server {

int RunAdmin(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    CLI::App app{"Operator tool of the Snack Street game server", "snackstreet-admin"};
    std::string db_url;
    app.add_option("--db", db_url, "store URL: sqlite:PATH or postgresql://...")->required();
    app.require_subcommand(1);

    // The chosen command, run once the store is open.
    std::function<int(AdminCommands&)> command;
    bool needs_payout = false;
    const int64_t now = static_cast<int64_t>(std::time(nullptr));

    std::string payout_url;
    app.add_option("--payout", payout_url,
                   "payout provider: dev:PATH (the development stand-in and its bill file); default for a sqlite "
                   "store: dev:<database>.payouts");

    auto* withdrawals =
        app.add_subcommand("withdrawals", "list, approve, pay or reject withdrawals")->require_subcommand(1);
    std::string status;
    auto* list = withdrawals->add_subcommand("list", "list withdrawals, oldest first");
    list->add_option("--status", status, "only this status")
        ->check(CLI::IsMember({"pending", "approved", "paying", "paid", "rejected"}));
    list->callback([&] {
        command = [&](AdminCommands& c) {
            return c.ListWithdrawals(status.empty() ? std::nullopt : ParseWithdrawalState(status));
        };
    });
    int64_t id = 0;
    std::vector<int64_t> ids;
    // One command over several withdrawals: each is done on its own; the exit code is 1 when
    // any of them was refused.
    auto each = [&](int (AdminCommands::*action)(int64_t, int64_t)) {
        command = [&, action](AdminCommands& c) {
            int code = 0;
            for (int64_t one : ids) code = std::max(code, (c.*action)(one, now));
            return code;
        };
    };
    auto* approve = withdrawals->add_subcommand("approve", "approve pending withdrawals for payment");
    approve->add_option("ID", ids, "withdrawal ids")->required();
    approve->callback([&] { each(&AdminCommands::ApproveWithdrawal); });
    auto* pay = withdrawals->add_subcommand(
        "pay", "pay approved withdrawals through the payout provider (a paying one is queried first)");
    pay->add_option("ID", ids, "withdrawal ids")->required();
    pay->callback([&] {
        needs_payout = true;
        each(&AdminCommands::PayWithdrawal);
    });
    auto* reject = withdrawals->add_subcommand("reject", "reject pending or approved withdrawals, refunding them");
    reject->add_option("ID", ids, "withdrawal ids")->required();
    reject->callback([&] { each(&AdminCommands::RejectWithdrawal); });

    auto* config = app.add_subcommand("config", "read or replace a configuration payload")->require_subcommand(1);
    std::string key;
    std::string file;
    const auto keys = CLI::IsMember({"config", "withdraw"});
    auto* get = config->add_subcommand("get", "print a payload");
    get->add_option("KEY", key, "config or withdraw")->required()->check(keys);
    get->callback([&] { command = [&](AdminCommands& c) { return c.GetConfig(key); }; });
    auto* set = config->add_subcommand("set", "replace a payload with a JSON object from a file");
    set->add_option("KEY", key, "config or withdraw")->required()->check(keys);
    set->add_option("FILE", file, "JSON file")->required();
    set->callback([&] { command = [&](AdminCommands& c) { return c.SetConfig(key, file); }; });

    auto* account = app.add_subcommand("account", "inspect or reset an account")->require_subcommand(1);
    std::string device;
    auto* show = account->add_subcommand("show", "print an account, by id or by device");
    auto* show_id = show->add_option("ID", id, "account id");
    show->add_option("--device", device, "device id")->excludes(show_id);
    show->callback([&] {
        if (show->count("ID") == 0 && show->count("--device") == 0) {
            throw CLI::ValidationError("account show", "give an account ID or --device DEVICE");
        }
        command = [&](AdminCommands& c) {
            return device.empty() ? c.ShowAccount(id) : c.ShowAccountOfDevice(device);
        };
    });
    auto* reset = account->add_subcommand("reset", "remove the account's records and caches");
    reset->add_option("ID", id, "account id")->required();
    reset->callback([&] { command = [&](AdminCommands& c) { return c.ResetAccount(id); }; });

    // Backups work on the SQLite file itself, not through the store's operations.
    std::function<int(const std::string& database)> file_command;
    std::string backup_file;
    auto* backup = app.add_subcommand("backup", "copy a SQLite store while the server keeps serving");
    backup->add_option("--to", backup_file, "the new backup file (must not exist)")->required();
    backup->callback([&] {
        file_command = [&](const std::string& database) {
            SqliteBackup::Save(database, backup_file);
            out << fmt::format("backup of {} written to {}\n", database, backup_file);
            return 0;
        };
    });
    auto* restore = app.add_subcommand("restore", "replace a SQLite store with a backup (stop the server first)");
    restore->add_option("--from", backup_file, "a backup written by 'backup'")->required()->check(CLI::ExistingFile);
    restore->callback([&] {
        file_command = [&](const std::string& database) {
            SqliteBackup::Restore(backup_file, database);
            out << fmt::format("{} restored from {}\n", database, backup_file);
            return 0;
        };
    });

    std::vector<char*> argv;
    std::vector<std::string> copies(args);
    for (auto& arg : copies) argv.push_back(arg.data());
    try {
        app.parse(static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::ParseError& e) {
        return app.exit(e, out, err);
    }

    try {
        if (file_command) {
            if (!db_url.starts_with("sqlite:")) {
                err << "backup and restore work on SQLite stores; back PostgreSQL up with pg_dump and pg_restore\n";
                return 1;
            }
            try {
                return file_command(db_url.substr(7));
            } catch (const std::filesystem::filesystem_error& e) {
                err << fmt::format("file error: {}\n", e.what());
                return 1;
            }
        }
        // A mistyped path would otherwise create an empty store and report "no withdrawals"
        // (backup and restore above handle their files themselves).
        if (db_url.rfind("sqlite:", 0) == 0) {
            const std::filesystem::path store_file = db_url.substr(7);
            std::error_code error;
            if (store_file.empty() || !std::filesystem::is_regular_file(store_file, error)) {
                err << fmt::format("no database file '{}'; a sqlite: URL must name an existing store. Nothing was done\n",
                                   store_file.string());
                return 1;
            }
            if (payout_url.empty()) payout_url = "dev:" + store_file.string() + ".payouts";
        }

        auto store = OpenStorage(db_url);
        std::unique_ptr<PayoutProvider> payout;
        if (needs_payout) {
            if (payout_url.rfind("dev:", 0) != 0 || payout_url.size() <= 4) {
                err << "pay needs --payout dev:PATH (the development payout stand-in); nothing was paid\n";
                return 2;
            }
            payout = std::make_unique<DevPayoutProvider>(payout_url.substr(4));
        }
        AdminCommands commands(*store, out, err, payout.get());
        return command(commands);
    } catch (const StorageError& e) {
        err << fmt::format("storage error: {}\n", e.what());
        return 1;
    }
}

} // namespace server
