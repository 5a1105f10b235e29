#pragma once
// The records and the player state over a recording transport: every save can be read back
// as the record text the server would store.

#include <memory>
#include <string>
#include <vector>

#include "data/records/ClientServices.h"
#include "data/records/DataManager.h"
#include "data/records/UserNetData.h"
#include "netclient/ClientFixture.h"
#include "netclient/RecordingTransport.h"

namespace clienttest {

class RecordsFixture : public ClientFixture {
 protected:
  void SetUp() override {
    ClientFixture::SetUp();
    Config::SetEmbeddedBaseUrl("http://127.0.0.1:1/api/");
    transport = std::make_shared<RecordingTransport>();
    CommHttpClient::SetTransportOverride(transport);
    ClientServices::Install();
  }
  void TearDown() override {
    ClientServices::Uninstall();
    ClientFixture::TearDown();
  }

  // The deciphered JSON body of request `index`.
  nlohmann::json Body(size_t index) { return nlohmann::json::parse(Plain(transport->sent.at(index).request.body)); }
  // The record text carried by save request `index` (either kind of save).
  nlohmann::json SavedRecord(size_t index) {
    return nlohmann::json::parse(Body(index)["data"][0]["data_v"].get<std::string>());
  }
  std::string PathOf(size_t index) const {
    const std::string& url = transport->sent.at(index).request.url;
    return url.substr(url.find("/api/") + 5);
  }
  size_t SavesOf(const std::string& path) const {
    size_t n = 0;
    for (size_t i = 0; i < transport->sent.size(); ++i) n += PathOf(i) == path;
    return n;
  }
  std::string Ok(const std::string& data = "null") { return Envelope(R"({"code":0,"message":"success","data":)" + data + "}"); }

  std::shared_ptr<RecordingTransport> transport;
};

}  // namespace clienttest
