#pragma once
// The admin listener's one page: GET /metrics in the Prometheus text format. Kept off the
// API's listener so that it can stay on loopback while the API faces the world.

#include "http/HttpHandler.h"
#include "http/Metrics.h"

namespace server {

class MetricsHandler final : public HttpHandler {
 public:
  explicit MetricsHandler(Metrics& metrics) : metrics_(metrics) {}
  HttpResponse Handle(const HttpRequest& request) override;
  HttpResponse RejectTooLarge(const HttpRequest& headers) override;

 private:
  Metrics& metrics_;
};

}  // namespace server
