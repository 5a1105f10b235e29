/*
 * Maps each advert kind to its name and its identifier, and checks an identifier's form. The names
 * equal the keys under "ads.placements" in the settings.
 */
#include "ads/AdUnitId.h"

const char* AdKindName(AdKind kind) {
  switch (kind) {
    case AdKind::Interstitial: return "interstitial";
    case AdKind::InterstitialPic: return "interstitial_pic";
    case AdKind::Reward: return "reward";
    case AdKind::Banner: return "banner";
    case AdKind::Native: return "native";
  }
  return "unknown";
}

// The reference points into this object, so it must not outlive it.
const std::string& AdUnitId::Of(AdKind kind) const {
  switch (kind) {
    case AdKind::Interstitial: return AD_ID_INTERSTITIAL;
    case AdKind::InterstitialPic: return AD_ID_INTERSTITIALPIC;
    case AdKind::Reward: return AD_ID_REWARD;
    case AdKind::Banner: return AD_ID_BANNER;
    case AdKind::Native: return AD_ID_NATIVE;
  }
  return AD_ID_REWARD;
}

// Upper-case digits are refused: "b0123456789abc" passes, "b0123456789ABC" does not.
bool AdUnitId::WellFormed(const std::string& id) {
  if (id.size() != 14 || id[0] != 'b') return false;
  for (size_t i = 1; i < id.size(); ++i) {
    const char c = id[i];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}
