#pragma once
// The five advert placements and their identifiers. The identifiers are issued by the ad
// network (a lower-case "b" and 13 lower-case hexadecimal digits) and are settings of the
// build ("ads" in config/client.json), never constants in code.

#include <string>

enum class AdKind { Interstitial, InterstitialPic, Reward, Banner, Native };

const char* AdKindName(AdKind kind);

struct AdUnitId {
  std::string AD_ID_INTERSTITIAL;
  std::string AD_ID_INTERSTITIALPIC;
  std::string AD_ID_REWARD;
  std::string AD_ID_BANNER;
  std::string AD_ID_NATIVE;

  const std::string& Of(AdKind kind) const;
  // True for the identifier form the network issues.
  static bool WellFormed(const std::string& id);
};
