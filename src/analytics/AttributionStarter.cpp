/*
 * Connects the game to the attribution service. Awake copies the settings, Start passes on the
 * device-id and debug options and starts the service if an earlier run activated it, and
 * Activation does the first start. Both routes go through InitAndStart and then set isInit, which
 * DotManager reads to choose between sending and storing attribution events. Conversion data comes
 * back later through the listener.
 */
#include "analytics/AttributionStarter.h"

#include "analytics/AFModel.h"
#include "analytics/DotManager.h"
#include "engine/Preferences.h"
#include "framework/LogUtils.h"

void AttributionStarter::Awake() {
  SingletonMono<AttributionStarter>::Awake();
  const IAnalyticsContext::AttributionSetup setup = DotManager::Instance()->Context().Attribution();
  devKey = setup.devKey;
  isDebug = setup.isDebug;
  getConversionData = setup.getConversionData;
}

bool AttributionStarter::isAfActivation() {
  return engine::Preferences::Shared().GetInt(kActivationKey, 0) == 1;
}

void AttributionStarter::Start() {
  appID = DotManager::Instance()->Context().Attribution().appID;
  IAttributionSdk& sdk = DotManager::Instance()->Attribution();
  sdk.SetCollectDeviceIds(true, true, true);
  sdk.SetDebug(isDebug);
  // A later launch of an activated install starts at once; stored events are not sent then.
  if (isAfActivation() && !isInit) {
    InitAndStart();
    isInit = true;
  }
}

void AttributionStarter::InitAndStart() {
  IAttributionSdk& sdk = DotManager::Instance()->Attribution();
  IAttributionSdk::ConversionListener listener;
  if (getConversionData) {
    // The answer arrives after Start, when this component may be gone, so the listener holds a
    // handle and checks it instead of capturing this.
    const engine::Handle<AttributionStarter> self(this);
    listener = [self](const std::string& json) {
      if (AttributionStarter* starter = self.Get()) starter->onConversionDataSuccess(json);
    };
  }
  sdk.Init(devKey, std::move(listener));
  sdk.Start();
}

void AttributionStarter::Activation() {
  if (isInit) return;
  InitAndStart();
  engine::Preferences::Shared().SetInt(kActivationKey, 1);
  isInit = true;
  // Must come after InitAndStart: DesktopAttribution drops events logged before its start.
  DotManager::Instance()->SendHisEvent();
}

void AttributionStarter::onConversionDataSuccess(const std::string& json) {
  const std::optional<AFModel> model = AFModel::Parse(json);
  if (!model) {
    LogUtils::LogError("AttributionStarter", "conversion data is not a JSON object");
    return;
  }
  AfGet::afModel() = *model;
  auto* dot = DotManager::Instance();
  const std::string organic = dot->Context().OnConversionData(*model);
  DotManager::Properties once = DotManager::Properties::object();
  once["af_status"] = organic;
  // Only the media source gets a placeholder; an absent campaign or ad set is sent as empty text.
  once["user_media_source"] = model->Has("media_source") ? model->media_source : std::string(kUnknownMediaSource);
  once["campaign"] = model->campaign;
  once["campaign_id"] = model->campaign_id;
  once["af_adset"] = model->af_adset;
  once["af_adset_id"] = model->af_adset_id;
  dot->UserSetOnce(once);
  dot->sendEvent("af_conversion_data_success", DottingType::Tga);
}
