#pragma once
// The configuration payloads ("config", "withdraw") and the server clock.

#include <optional>
#include <string>
#include <string_view>

#include "app/ApiCall.h"
#include "app/ServiceContext.h"
#include "net/wire/BaseModel.h"

namespace server {

class ConfigService {
 public:
  explicit ConfigService(ServiceContext& context) : ctx_(context) {}

  // GET "en/user/config?en=...": the query is the enciphered "key=..&app_ver=..&app_id=..".
  wire::BaseModel GetConfig(ApiCall& call, std::string_view plainQuery);
  wire::BaseModel ServerTime(ApiCall& call);

  // The operator's payload, else the shipped default; none for an unknown key.
  std::optional<std::string> Payload(const std::string& key);

 private:
  ServiceContext& ctx_;
};

}  // namespace server
