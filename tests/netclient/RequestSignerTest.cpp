// Request signatures against a shared table (request_signatures.json, made with another
// HMAC-SHA256 implementation): the desktop's OpenSSL signer must give each row's signature,
// and the browser build's WebCrypto signer is checked against the same rows in Node
// (scripts/web-check signatures), so both builds sign every request alike.

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "ClientFixture.h"
#include "net/client/RequestSigner.h"
#include "net/wire/RequestSignature.h"

namespace clienttest {
namespace {

TEST(RequestSignerTest, TheDesktopGivesEverySignatureOfTheSharedTable) {
  std::ifstream in(SourceFile("tests/netclient/request_signatures.json"));
  ASSERT_TRUE(in) << "no signature table";
  const auto table = nlohmann::json::parse(in);
  ASSERT_GE(table.size(), 5u);
  for (const auto& row : table) {
    SCOPED_TRACE(row.at("case").get<std::string>());
    const auto key = row.at("key").get<std::string>();
    const auto expected = row.at("signature").get<std::string>();
    const auto method = row.at("method").get<std::string>();
    const auto path = row.at("path").get<std::string>();
    const auto stamp = row.at("timestamp").get<std::int64_t>();
    const auto id = row.at("request_id").get<std::string>();
    const auto body = row.at("body").get<std::string>();
    EXPECT_EQ(wire::RequestSignature::Sign(key, method, path, stamp, id, body), expected);

    std::optional<std::string> signedNow;
    RequestSigner::ForThisPlatform()->Sign(key, wire::RequestSignature::Canonical(method, path, stamp, id, body),
                                           [&](std::optional<std::string> hex) { signedNow = std::move(hex); });
    EXPECT_EQ(signedNow, expected) << "the desktop's signer answers at once";
  }
}

}  // namespace
}  // namespace clienttest
