// snackstreet-loadtest-prep: logs test accounts in on a running server and writes the Lua data
// that scripts/loadtest's wrk script sends: per account its session token and V enciphered 2 KiB
// "user_info" saves whose records differ in their gold (V = 1: one record saved again and
// again), and the enciphered success answers to tell good replies from bad.
//
//   snackstreet-loadtest-prep --config config/server.json --port P --accounts K [--versions V] --out data.lua

#include <cstdio>
#include <fstream>
#include <string>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <CLI/CLI.hpp>

#include "app/ServerConfig.h"
#include "net/wire/AesCbcUtil.h"
#include "net/wire/ApiPath.h"
#include "net/wire/BaseModel.h"
#include "net/wire/CommLoginRequest.h"
#include "net/wire/CommLoginResponse.h"
#include "net/wire/UserDataGetResponse.h"
#include "net/wire/UserDataSaveRequest.h"

namespace {

namespace http = boost::beast::http;

std::string LuaString(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string Record2K(int account, int version) {
  std::string record = R"({"Gold":)" + std::to_string(100000 + account * 1000 + version) +
                       R"(,"StreetLevel":4,"ShopList":[5,3,2,0,0],"StaffList":[3,2,1,0,0],"Pad":")";
  record += std::string(2048 - record.size() - 2, 'p');
  return record + "\"}";
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Prepares the load test's accounts and request bodies"};
  std::string configPath = "config/server.json";
  std::string host = "127.0.0.1";
  int port = 0;
  int accounts = 64;
  int versions = 1;
  std::string out = "loadtest-data.lua";
  cli.add_option("--config", configPath)->check(CLI::ExistingFile);
  cli.add_option("--host", host);
  cli.add_option("--port", port)->required();
  cli.add_option("--accounts", accounts);
  cli.add_option("--versions", versions, "records per account, sent in turn")->check(CLI::Range(1, 999));
  cli.add_option("--out", out);
  CLI11_PARSE(cli, argc, argv);

  try {
    auto config = server::ServerConfig::Load(configPath);
    const auto& app = config.apps.at(0);
    wire::AesCbcUtil cipher(app.key, app.iv);
    boost::asio::io_context io;
    boost::beast::tcp_stream stream(io);
    stream.connect(boost::asio::ip::tcp::resolver(io).resolve(host, std::to_string(port)));
    auto post = [&](std::string_view path, const std::string& json, const std::string& token) {
      http::request<http::string_body> request{http::verb::post, config.api_base_path + std::string(path), 11};
      request.set(http::field::host, host);
      request.set("iv", app.iv);
      request.set("Pkg-Name", app.package);
      request.set("app_id", std::to_string(app.app_id));
      request.set(http::field::content_type, std::string(wire::ApiHeader::kContentType));
      if (!token.empty()) request.set(http::field::authorization, "Bearer " + token);
      request.body() = cipher.Encrypt(json);
      request.prepare_payload();
      http::write(stream, request);
      boost::beast::flat_buffer buffer;
      http::response<http::string_body> response;
      http::read(stream, buffer, response);
      wire::BaseModel model;
      auto plain = cipher.Decipher(response.body());
      if (!plain || !wire::FromText(*plain, model).empty() || !model.ok()) {
        throw std::runtime_error("request to " + std::string(path) + " failed: " + (plain ? *plain : response.body()));
      }
      return std::make_pair(model, response.body());
    };

    std::ofstream lua(out);
    lua << "return {\n  path = " << LuaString(config.api_base_path + std::string(wire::ApiPath::kSaveUserData))
        << ",\n  headers = {[\"iv\"] = " << LuaString(app.iv) << ", [\"Pkg-Name\"] = " << LuaString(app.package)
        << ", [\"app_id\"] = " << LuaString(std::to_string(app.app_id))
        << ", [\"Content-Type\"] = " << LuaString(std::string(wire::ApiHeader::kContentType)) << "},\n  accounts = {\n";
    std::string expected;
    for (int i = 0; i < accounts; ++i) {
      wire::CommLoginRequest login;
      login.app_id = app.app_id;
      login.device_id = "loadtest-" + std::to_string(port) + "-" + std::to_string(i);
      wire::CommLoginResponse account;
      if (!post(wire::ApiPath::kLogin, wire::ToText(login), "").first.DataAs(account).empty()) {
        throw std::runtime_error("unreadable login answer");
      }
      wire::UserDataSaveRequest save;
      save.user_id = account.ID;
      save.app_id = app.app_id;
      const std::string token = account.session_token.value_or("");
      lua << "    {token = " << LuaString(token) << ", bodies = {";
      for (int v = 0; v < versions; ++v) {
        save.data = {{std::string("user_info"), Record2K(i, v)}};
        const std::string json = wire::ToText(save);
        // One save of each version now: its answer is the answer every later save of it gets.
        auto [model, answer] = post(wire::ApiPath::kSaveUserData, json, token);
        lua << (v ? ", " : "") << LuaString(cipher.Encrypt(json));
        expected += "    [" + LuaString(answer) + "] = true,\n";
      }
      lua << "}},\n";
    }
    lua << "  },\n  ok = {\n" << expected << "  },\n}\n";
    std::printf("prepared %d accounts\n", accounts);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "snackstreet-loadtest-prep: %s\n", e.what());
    return 1;
  }
  return 0;
}
