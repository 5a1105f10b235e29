// Crash-test client of the real game server, for scripts/crashtest.
//
//   server_crash_client write CONFIG HOST PORT PREFIX   several players (devices PREFIX-0 ...)
//                                                       save their main record and claim
//                                                       rewards as fast as they can, printing
//                                                       each success; ends when the server dies
//   server_crash_client verify CONFIG HOST PORT         reads those lines on stdin and checks
//                                                       the server still has every one
//
// Lines: "ack DEVICE rec N" after the server answered a save of user_info {"n":N} as done
// (each player saves N = 1, 3, 5, ... one after the other), and "ack DEVICE claim" after a
// granted claim of one unit; "secret DEVICE S" hands the device secret of a player's first
// login to the verifying run, which logs in again as that device. Afterwards a player's stored N must be at least the last one
// acknowledged, and the balance at least the number of acknowledged claims.

#include <unistd.h>

#include <iostream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "TestClient.h"
#include "app/MoneyUnits.h"
#include "net/wire/ApiPath.h"
#include "net/wire/CommLoginRequest.h"
#include "net/wire/CommLoginResponse.h"
#include "net/wire/ServerRewardInfo.h"
#include "net/wire/ServerRewardRequest.h"
#include "net/wire/UserDataGetRequest.h"
#include "net/wire/UserDataGetResponse.h"
#include "net/wire/UserDataSaveRequest.h"

namespace {

constexpr int kPlayers = 4;
constexpr std::int32_t kRewardId = 201; // money piles: the catalogue entry with the highest daily cap

struct Target {
    server::AppSettings app;
    std::string host;
    std::uint16_t port = 0;
};

struct Player {
    std::int32_t id = 0;
    std::string token;
    std::int64_t balance_units = 0;
};

std::mutex output_mutex;

// One write(2) per line, so an acknowledged line is in the file however the process ends.
void Acknowledge(const std::string& line) {
    std::lock_guard lock(output_mutex);
    const std::string text = line + "\n";
    if (::write(STDOUT_FILENO, text.data(), text.size()) != static_cast<ssize_t>(text.size())) std::_Exit(3);
}

Player Login(servertest::TestClient& client, const std::string& device) {
    wire::CommLoginRequest login;
    login.app_id = client.app().app_id;
    login.device_id = device;
    login.country = "cn";
    login.app_version = "103";
    wire::BaseModel answer = client.Post(wire::ApiPath::kLogin, login);
    wire::CommLoginResponse account;
    if (answer.code != 0 || !answer.DataAs(account).empty()) {
        throw std::runtime_error("login of " + device + " failed: " + answer.message);
    }
    if (account.device_secret) Acknowledge("secret " + device + " " + *account.device_secret);
    return {account.ID, account.session_token.value_or(""),
            server::MoneyUnits::FromDecimal(account.money, INT64_MAX).value_or(-1)};
}

void Play(const Target& target, const std::string& device) {
    servertest::TestClient client(target.host, target.port, target.app);
    const Player player = Login(client, device);
    for (std::int64_t n = 1;; n += 2) {
        wire::UserDataSaveRequest save;
        save.user_id = player.id;
        save.app_id = target.app.app_id;
        save.data.push_back({std::string("user_info"), nlohmann::json{{"n", n}}.dump()});
        if (client.Post(wire::ApiPath::kSaveUserData, save, {player.token, std::nullopt}).code == 0) {
            Acknowledge("ack " + device + " rec " + std::to_string(n));
        }

        wire::ServerRewardRequest claim;
        claim.user_id = player.id;
        claim.app_id = target.app.app_id;
        claim.type = "crash";
        claim.red_envelope_id = kRewardId;
        claim.money = server::MoneyUnits::ToDecimal(1);
        wire::BaseModel answer =
            client.Post(wire::ApiPath::kServerReward, claim, {player.token, device + "-claim-" + std::to_string(n)});
        wire::ServerRewardInfo granted;
        if (answer.code == 0 && answer.DataAs(granted).empty() && granted.isValid) {
            Acknowledge("ack " + device + " claim");
        }
    }
}

int Write(const Target& target, const std::string& prefix) {
    std::vector<std::thread> players;
    for (int p = 0; p < kPlayers; ++p) {
        players.emplace_back([&target, device = prefix + "-" + std::to_string(p)] {
            try {
                Play(target, device);
            } catch (const std::exception&) {
                // The server went away: that is how every run ends.
            }
        });
    }
    for (auto& player : players) player.join();
    return 0;
}

int Verify(const Target& target) {
    std::map<std::string, std::int64_t> last_record;
    std::map<std::string, std::int64_t> claims;
    std::int64_t acknowledged = 0;
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string ack, device, kind;
        std::int64_t n = 0;
        if (!(words >> ack >> device >> kind)) continue;
        if (ack == "secret") {
            std::lock_guard lock(servertest::IssuedSecrets::Shared().mutex);
            servertest::IssuedSecrets::Shared().deviceSecrets[device] = kind;
            continue;
        }
        if (ack != "ack") continue;
        ++acknowledged;
        if (kind == "rec" && words >> n) last_record[device] = std::max(last_record[device], n);
        if (kind == "claim") ++claims[device];
        last_record.try_emplace(device, 0);
    }

    servertest::TestClient client(target.host, target.port, target.app);
    std::int64_t lost = 0;
    for (const auto& [device, acked_n] : last_record) {
        const Player player = Login(client, device);
        wire::UserDataGetRequest get;
        get.user_id = player.id;
        get.app_id = target.app.app_id;
        get.key = {std::string("user_info")};
        wire::UserDataGetResponse records;
        wire::BaseModel answer = client.Post(wire::ApiPath::kGetUserData, get, {player.token, std::nullopt});
        std::int64_t stored_n = 0;
        if (answer.code == 0 && answer.DataAs(records).empty() && !records.data.empty()) {
            auto value = nlohmann::json::parse(records.data.front().data_v.value_or("{}"), nullptr, false);
            if (value.is_object() && value.contains("n")) stored_n = value["n"].get<std::int64_t>();
        }
        // Saves of one player are sequential: every acknowledged one after the stored one is lost.
        const std::int64_t lost_records = stored_n >= acked_n ? 0 : (acked_n - stored_n + 1) / 2;
        const std::int64_t lost_claims = std::max<std::int64_t>(0, claims[device] - player.balance_units);
        if (lost_records + lost_claims > 0) {
            std::cerr << device << ": record n " << stored_n << " < acknowledged " << acked_n << ", balance "
                      << player.balance_units << " units < " << claims[device] << " claims\n";
        }
        lost += lost_records + lost_claims;
    }
    std::cout << "acknowledged=" << acknowledged << " lost=" << lost << "\n";
    return lost == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    try {
        const std::vector<std::string> args(argv, argv + argc);
        if ((args.size() == 6 && args[1] == "write") || (args.size() == 5 && args[1] == "verify")) {
            Target target{server::ServerConfig::Load(args[2]).apps.at(0), args[3],
                          static_cast<std::uint16_t>(std::stoi(args[4]))};
            return args[1] == "write" ? Write(target, args[5]) : Verify(target);
        }
        std::cerr << "usage: server_crash_client write CONFIG HOST PORT PREFIX | verify CONFIG HOST PORT < acks\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "server_crash_client: " << e.what() << "\n";
        return 1;
    }
}
