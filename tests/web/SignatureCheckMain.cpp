// The browser build's request signer (WebCrypto HMAC-SHA256) against the table the desktop's
// OpenSSL signer is tested with (tests/netclient/request_signatures.json): every row signed,
// each signature compared. Run by Node (scripts/web-check signatures TABLE); exits 0 only
// when every row matched.

#include <emscripten.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "net/client/RequestSigner.h"
#include "net/wire/RequestSignature.h"
#include "web/WebOps.h"

namespace {

struct Row {
  std::string name;
  std::string expected;
  std::optional<std::string> actual;
  bool answered = false;
};

std::vector<std::unique_ptr<Row>>& rows() {
  static std::vector<std::unique_ptr<Row>> all;
  return all;
}

// Between turns of the event loop: hands over what WebCrypto finished; when every row has its
// answer, reports and ends the program.
void Poll() {
  web::WebOps::Poll();
  for (const auto& row : rows()) {
    if (!row->answered) return;
  }
  int mismatches = 0;
  for (const auto& row : rows()) {
    if (row->actual == row->expected) continue;
    ++mismatches;
    std::fprintf(stderr, "%s: expected %s, the browser signed %s\n", row->name.c_str(), row->expected.c_str(),
                 row->actual ? row->actual->c_str() : "nothing");
  }
  std::printf("%zu signatures, %d differ from the desktop's\n", rows().size(), mismatches);
  emscripten_cancel_main_loop();
  emscripten_force_exit(mismatches == 0 ? 0 : 1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: signature_check TABLE.json\n");
    return 2;
  }
  std::ifstream in(argv[1]);
  const auto table = nlohmann::json::parse(in, nullptr, false);
  if (!table.is_array() || table.empty()) {
    std::fprintf(stderr, "signature_check: %s holds no table of signatures\n", argv[1]);
    return 2;
  }
  for (const auto& entry : table) {
    auto row = std::make_unique<Row>();
    row->name = entry.at("case").get<std::string>();
    row->expected = entry.at("signature").get<std::string>();
    const std::string text = wire::RequestSignature::Canonical(
        entry.at("method").get<std::string>(), entry.at("path").get<std::string>(),
        entry.at("timestamp").get<std::int64_t>(), entry.at("request_id").get<std::string>(),
        entry.at("body").get<std::string>());
    Row* target = row.get();
    rows().push_back(std::move(row));
    RequestSigner::ForThisPlatform()->Sign(entry.at("key").get<std::string>(), text,
                                           [target](std::optional<std::string> hex) {
                                             target->actual = std::move(hex);
                                             target->answered = true;
                                           });
  }
  emscripten_set_main_loop(Poll, 0, true);
  return 0;
}
