#pragma once
// The advert settings of the build, read from the "ads" object of the client settings file:
// the advert switch and the placement identifiers. A missing "ads" object leaves adverts
// switched on with no placements (every load is then refused by the network as unknown).

#include <filesystem>
#include <string>

#include "ads/AdUnitId.h"

struct AdSettings {
  bool showAds = true;
  AdUnitId units;

  // Throws std::runtime_error naming the faulty setting.
  static AdSettings Parse(const std::string& text);
  static AdSettings Load(const std::filesystem::path& file);
  // The settings of the client settings file in use (read once, then cached; Reload rereads).
  static AdSettings Current();
  static void Reload();
};
