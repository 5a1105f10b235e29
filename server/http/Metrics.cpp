/*
 * Counts answered requests and errors and renders them as one text page. Threads that answer
 * requests update an endpoint's atomics without a lock; mutex_ guards the two maps and the list of
 * registered metrics, so it is taken to look up an endpoint, count an error or register a
 * callback. Render writes the stored counters first, then the registered metrics from a copy of
 * their list, in order of registration.
 */
#include "http/Metrics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>

namespace server {

namespace {

// Seventeen significant digits let a double be read back exactly, at the price of labels such as
// 0.10000000000000001 for the bound 0.1. Infinity is handled apart because printf would write
// "inf".
std::string Number(double value) {
  if (std::isinf(value)) return value > 0 ? "+Inf" : "-Inf";
  char text[64];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// A label value as the exposition format wants it: backslash, quote and newline escaped.
std::string LabelValue(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (char c : value) {
    if (c == '\\' || c == '"') out += '\\';
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    out += c;
  }
  return out;
}

void Header(std::string& out, std::string_view name, std::string_view help, std::string_view type) {
  out.append("# HELP ").append(name).append(" ").append(help).append("\n");
  out.append("# TYPE ").append(name).append(" ").append(type).append("\n");
}

}  // namespace

void Metrics::Endpoint::Count(unsigned status, double seconds) {
  // An unlisted status such as 302 leaves find at the end, index 10, which is the extra slot
  // rendered as "other".
  const auto known = std::find(kStatuses.begin(), kStatuses.end(), status);
  statuses_[static_cast<std::size_t>(known - kStatuses.begin())].fetch_add(1, std::memory_order_relaxed);
  // Picks the first bound not below the time: 0.003 s and 0.005 s both land in index 3 (bound
  // 0.005), 3 s in index 12, the +Inf slot. A slot holds only its own requests; Render adds them
  // up.
  const auto bound = std::lower_bound(kLatencyBounds.begin(), kLatencyBounds.end(), seconds);
  buckets_[static_cast<std::size_t>(bound - kLatencyBounds.begin())].fetch_add(1, std::memory_order_relaxed);
  // Kept in whole microseconds so that the sum fits an integer atomic: 0.0015 s adds 1500.
  micros_.fetch_add(static_cast<std::uint64_t>(std::llround(seconds * 1e6)), std::memory_order_relaxed);
}

Metrics::Endpoint& Metrics::endpoint(std::string_view name) {
  std::lock_guard lock(mutex_);
  auto it = endpoints_.find(name);
  // Entries are never erased and the Endpoint sits on the heap, so a caller may keep the reference
  // and count through it after the lock is released.
  if (it == endpoints_.end()) it = endpoints_.emplace(std::string(name), std::make_unique<Endpoint>()).first;
  return *it->second;
}

void Metrics::CountError(std::string_view error_id) {
  std::lock_guard lock(mutex_);
  auto it = errors_.find(error_id);
  if (it == errors_.end()) it = errors_.emplace(std::string(error_id), 0).first;
  ++it->second;
}

void Metrics::AddGauge(std::string name, std::string help, Sample sample) {
  std::lock_guard lock(mutex_);
  // Render takes an entry with an empty histogram function as a plain value. The callback runs
  // later, on the thread that renders, so whatever it refers to must still be alive then.
  sampled_.push_back({std::move(name), std::move(help), "gauge", std::move(sample), nullptr});
}

void Metrics::AddCounter(std::string name, std::string help, Sample sample) {
  std::lock_guard lock(mutex_);
  sampled_.push_back({std::move(name), std::move(help), "counter", std::move(sample), nullptr});
}

void Metrics::AddHistogram(std::string name, std::string help, std::function<HistogramSample()> sample) {
  std::lock_guard lock(mutex_);
  sampled_.push_back({std::move(name), std::move(help), "histogram", nullptr, std::move(sample)});
}

std::string Metrics::Render() {
  std::string out;
  std::vector<Sampled> sampled;
  {
    std::lock_guard lock(mutex_);
    Header(out, "snackstreet_http_requests_total", "Requests answered, by endpoint and HTTP status.", "counter");
    for (const auto& [name, endpoint] : endpoints_) {
      for (std::size_t i = 0; i <= kStatuses.size(); ++i) {
        const std::uint64_t count = endpoint->statuses_[i].load(std::memory_order_relaxed);
        if (count == 0) continue;
        const std::string status = i < kStatuses.size() ? std::to_string(kStatuses[i]) : "other";
        out += "snackstreet_http_requests_total{endpoint=\"" + LabelValue(name) + "\",status=\"" + status + "\"} " +
               std::to_string(count) + "\n";
      }
    }
    Header(out, "snackstreet_http_request_duration_seconds", "Time from a request's body to its answer.",
           "histogram");
    for (const auto& [name, endpoint] : endpoints_) {
      const std::string label = "endpoint=\"" + LabelValue(name) + "\"";
      std::uint64_t cumulative = 0;
      for (std::size_t i = 0; i <= kLatencyBounds.size(); ++i) {
        cumulative += endpoint->buckets_[i].load(std::memory_order_relaxed);
        const std::string le = i < kLatencyBounds.size() ? Number(kLatencyBounds[i]) : "+Inf";
        out += "snackstreet_http_request_duration_seconds_bucket{" + label + ",le=\"" + le + "\"} " +
               std::to_string(cumulative) + "\n";
      }
      out += "snackstreet_http_request_duration_seconds_sum{" + label + "} " +
             Number(static_cast<double>(endpoint->micros_.load(std::memory_order_relaxed)) / 1e6) + "\n";
      // The running total doubles as the count, so it equals the +Inf bucket even while other
      // threads are counting.
      out += "snackstreet_http_request_duration_seconds_count{" + label + "} " + std::to_string(cumulative) + "\n";
    }
    Header(out, "snackstreet_api_errors_total", "Refusals and failures, by error id.", "counter");
    for (const auto& [id, count] : errors_) {
      out += "snackstreet_api_errors_total{error=\"" + LabelValue(id) + "\"} " + std::to_string(count) + "\n";
    }
    sampled = sampled_;
  }
  // Sampled outside the lock: a sample may read the store.
  for (const Sampled& metric : sampled) {
    Header(out, metric.name, metric.help, metric.type);
    if (metric.histogram) {
      HistogramSample h = metric.histogram();
      for (const auto& [le, count] : h.buckets) {
        out += metric.name + "_bucket{le=\"" + le + "\"} " + std::to_string(count) + "\n";
      }
      out += metric.name + "_sum " + Number(h.sum) + "\n";
      out += metric.name + "_count " + std::to_string(h.count) + "\n";
    } else {
      try {
        // The whole line is built before it is appended, so a sample that throws leaves the HELP
        // and TYPE lines but no partial value.
        out += metric.name + " " + Number(metric.sample()) + "\n";
      } catch (const std::exception&) {
        // Not known right now (the store did not answer): the series is left out of this scrape.
      }
    }
  }
  return out;
}

}  // namespace server
