// One player-state write on the device: DataManager.Gold sets the field, serialises
// "user_info", wraps it in the save request, encrypts it and hands it to the transport.
// The transport here ends each request at once as a transport failure, so the network is
// left out and the next write starts a new save. Goal: under 50 us.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "data/records/ClientServices.h"
#include "data/records/DataManager.h"
#include "engine/Engine.h"
#include "engine/Preferences.h"
#include "framework/Singleton.h"
#include "net/client/ClientSettings.h"
#include "net/client/CommHttpClient.h"
#include "net/client/Config.h"

namespace {

class EndAtOnceTransport final : public IHttpTransport {
 public:
  void Send(engine::HttpRequest request, engine::HttpClient::Callback callback) override {
    bytes += request.body.size();
    callback(engine::HttpResponse{});
  }
  size_t bytes = 0;
};

void BM_GoldWrite(benchmark::State& state) {
  const auto folder = std::filesystem::temp_directory_path() / "snack-state-bench";
  std::filesystem::create_directories(folder);
  engine::Preferences::SetUserDataFolder(folder);
  engine::Preferences::ResetShared();
  ClientSettings::SetPath(std::string(SNACK_SOURCE_DIR) + "/config/client.json");
  Common::SingletonRegistry::ResetAll();
  {
    engine::Engine engine(engine::Clock::Virtual(base::DateTime(2026, 12, 23, 9, 0, 0)));
    engine.MakeCurrent();
    Config::SetEmbeddedBaseUrl("http://127.0.0.1:1/api/");
    auto transport = std::make_shared<EndAtOnceTransport>();
    CommHttpClient::SetTransportOverride(transport);
    ClientServices::Install();
    auto* data = DataManager::Instance();
    data->ShopList();  // a record of a player who has played a little
    data->StaffList();
    data->ShopNowState();
    int64_t gold = 0;
    for (auto _ : state) data->SetGold(++gold);
    state.counters["request_bytes"] = static_cast<double>(transport->bytes) / static_cast<double>(state.iterations());
    ClientServices::Uninstall();
    CommHttpClient::SetTransportOverride(nullptr);
    Common::SingletonRegistry::ResetAll();
  }
  engine::Preferences::SetUserDataFolder({});
  engine::Preferences::ResetShared();
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_GoldWrite);

}  // namespace
