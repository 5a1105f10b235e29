#pragma once
// What the endpoint services share: settings, store, WeChat check, limits and server days.

#include "app/RateLimiter.h"
#include "app/ServerConfig.h"
#include "app/ServerDay.h"
#include "app/WeChatVerifier.h"
#include "storage/Storage.h"

namespace server {

struct ServiceContext {
  ServiceContext(const ServerConfig& settings, Storage& store, WeChatVerifier& verifier)
      : config(settings), storage(store), wechat(verifier), limiter(store), days(settings.utc_offset_minutes) {}

  const ServerConfig& config;
  Storage& storage;
  WeChatVerifier& wechat;
  RateLimiter limiter;
  ServerDay days;
};

}  // namespace server
