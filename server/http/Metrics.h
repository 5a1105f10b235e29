#pragma once
// The server's metrics in the Prometheus text exposition format (version 0.0.4): requests by
// endpoint and status with a latency histogram, refusals by error id, and values sampled when
// scraped (connections, store counters, sessions). Counting a request touches only atomics of
// its endpoint, so the network threads do not contend on a lock.

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace server {

class Metrics {
 public:
  // Upper bounds of the latency buckets, in seconds.
  static constexpr std::array<double, 12> kLatencyBounds{0.0005, 0.001, 0.002, 0.005, 0.01, 0.02,
                                                         0.05,   0.1,   0.25,  0.5,   1.0,  2.5};
  // Statuses counted on their own; any other is counted as "other".
  static constexpr std::array<unsigned, 10> kStatuses{200, 400, 401, 403, 404, 405, 413, 431, 500, 503};

  class Endpoint {
   public:
    void Count(unsigned status, double seconds);

   private:
    friend class Metrics;
    std::array<std::atomic<std::uint64_t>, kStatuses.size() + 1> statuses_{};
    std::array<std::atomic<std::uint64_t>, kLatencyBounds.size() + 1> buckets_{};
    std::atomic<std::uint64_t> micros_{0};
  };

  // The counters of one endpoint, created on first use; the reference stays valid.
  Endpoint& endpoint(std::string_view name);
  void CountError(std::string_view error_id);

  using Sample = std::function<double()>;
  // A value read at every scrape: a gauge goes up and down, a counter only up.
  void AddGauge(std::string name, std::string help, Sample sample);
  void AddCounter(std::string name, std::string help, Sample sample);
  // A histogram kept elsewhere: cumulative counts per upper bound (the last is +Inf), and the sum.
  struct HistogramSample {
    std::vector<std::pair<std::string, std::uint64_t>> buckets;  // "le" label -> cumulative count
    double sum = 0;
    std::uint64_t count = 0;
  };
  void AddHistogram(std::string name, std::string help, std::function<HistogramSample()> sample);

  std::string Render();

 private:
  struct Sampled {
    std::string name, help, type;
    Sample sample;
    std::function<HistogramSample()> histogram;
  };

  std::mutex mutex_;
  std::map<std::string, std::unique_ptr<Endpoint>, std::less<>> endpoints_;
  std::map<std::string, std::uint64_t, std::less<>> errors_;
  std::vector<Sampled> sampled_;
};

}  // namespace server
