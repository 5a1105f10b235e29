#pragma once
// The one door to analytics. Every event of the game goes through it to the two services:
// the product analytics (events with the super properties, first-occurrence events, user
// properties) and the install attribution (events with text properties). The attribution
// service starts only after the activation (AttributionStarter); until then its events are
// stored in the preference "af_event_his", in order, and sent once when it starts.
//
// The desktop services write JSON lines into the user data folder; tests install a MemorySink.

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "analytics/AdImpression.h"
#include "analytics/DottingType.h"
#include "analytics/IAnalyticsContext.h"
#include "analytics/IAttributionSdk.h"
#include "analytics/IProductAnalytics.h"
#include "analytics/ModifyDicValueType.h"
#include "framework/Singleton.h"

class MemorySink;

class DotManager : public Common::Singleton<DotManager> {
 public:
  // An event's properties: a JSON object in the order given, or null for none.
  using Properties = nlohmann::ordered_json;

  static constexpr const char* kAfEventHisKey = "af_event_his";
  // Where an unreadable stored list is kept aside instead of being overwritten.
  static constexpr const char* kAfEventHisUnreadableKey = "af_event_his_unreadable";
  // The mediation platform's prefix of the impression-revenue and threshold events.
  static constexpr const char* kAdPlatformPrefix = "snackad";
  static constexpr std::array<int32_t, 7> kEcpmThresholds{60, 80, 100, 150, 180, 200, 300};

  DotManager() = default;

  void sendEvent(std::string_view name, DottingType type = DottingType::Tga, const Properties& properties = nullptr);
  void sendFirstEvent(std::string_view name, DottingType type = DottingType::Tga,
                      const Properties& properties = nullptr);

  // Sends the stored attribution events in order, then deletes them.
  void SendHisEvent();
  std::vector<ModifyDicValueType::AfEventModel> GETModels();

  // Hands the super properties to the product analytics (every later event carries them).
  void setSuperProperties();
  // The super properties as they are now, in their order.
  Properties SuperProperties();

  void userSet(std::string_view key, const nlohmann::ordered_json& value);
  void UserSetOnce(std::string_view key, const nlohmann::ordered_json& value);
  void UserSetOnce(const Properties& values);
  void UserAdd(std::string_view key, const nlohmann::ordered_json& amount = 1);
  void UserAdd(const Properties& amounts);
  // The server's account id (decimal text) as the account of both services.
  void Login(std::string_view userId);
  // The product analytics' automatic app start and end events.
  void autoTrack();

  // Adverts. The impression-revenue event "<prefix>_ilrd" (attribution, then product
  // analytics), raised when an interstitial shows and when a rewarded video grants its reward.
  void sendILRD(const AdImpression& impression, std::string_view location);
  // A rewarded video started playing: its eCPM (revenue x 1000) fires the threshold events
  // on the registration day and may activate the attribution service.
  void OnRewardedImpression(double publisherRevenue);
  // An advert failed to load: "ad_show_butnone" with the location, the kind and the error code.
  void sendAdLoadFail(std::string_view adType, std::string_view location, std::string_view errorCode);

  static std::string IlrdEventName();
  static std::string ThresholdEventName(int32_t threshold);

  // The services (default: the desktop ones in the user data folder) and the game's context.
  IProductAnalytics& Product();
  IAttributionSdk& Attribution();
  void SetServices(std::shared_ptr<IProductAnalytics> product, std::shared_ptr<IAttributionSdk> attribution);
  // Tests: one memory sink records both services' calls.
  void SetSink(std::shared_ptr<MemorySink> sink);
  IAnalyticsContext& Context();
  void SetContext(std::shared_ptr<IAnalyticsContext> context) { mContext = std::move(context); }

  // Where the desktop services write (empty when other services are installed).
  std::filesystem::path ProductFile();
  std::filesystem::path AttributionFile();

  // The attribution service has been started in this run.
  static bool AttributionStarted();

 private:
  void AfSend(std::string_view name, const Properties& properties);
  void TgaSend(std::string_view name, const Properties& properties, bool first);
  void StoreAfEvent(std::string_view name, const Properties& properties);

  std::shared_ptr<IProductAnalytics> mProduct;
  std::shared_ptr<IAttributionSdk> mAttribution;
  std::shared_ptr<IAnalyticsContext> mContext;
};
