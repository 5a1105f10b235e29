/*
 * Copies the analytics manager's state into plain fields, so that Format can print it without
 * touching the manager. If Format runs without a Capture first, it prints empty paths, "no" and 0.
 */
#include "AnalyticsFacts.h"

#include <fmt/format.h>

#include "analytics/DotManager.h"

void AnalyticsFacts::Capture() {
  auto* dot = DotManager::Instance();
  productFile = dot->ProductFile().string();
  attributionFile = dot->AttributionFile().string();
  attributionStarted = DotManager::AttributionStarted();
  attributionWaiting = static_cast<int64_t>(dot->GETModels().size());
}

std::string AnalyticsFacts::Format() const {
  std::string out;
  out += fmt::format("analytics file: {}\n", productFile);
  out += fmt::format("attribution file: {}\n", attributionFile);
  out += fmt::format("attribution activated: {}\n", attributionStarted ? "yes" : "no");
  out += fmt::format("attribution events waiting: {}\n", attributionWaiting);
  return out;
}
