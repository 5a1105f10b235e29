#pragma once
// What a headless session tells about analytics: where the two services' JSON-lines files
// are, whether the attribution service has been activated and how many of its events still
// wait on the device. Captured at the end of the session.

#include <cstdint>
#include <string>

struct AnalyticsFacts {
  std::string productFile;
  std::string attributionFile;
  bool attributionStarted = false;
  int64_t attributionWaiting = 0;

  void Capture();
  // The facts as "name: value" lines.
  std::string Format() const;
};
