#pragma once
// Starts the install-attribution service and receives the install's attribution. The service
// is not started with the game: only once the player's first valuable rewarded impression
// activates it (Activation), and from then on at every start (the preference "af_activation").
// Conversion data goes to AfGet, the game's organic status and the user properties, and is
// reported as "af_conversion_data_success".

#include <string>

#include "framework/SingletonMono.h"

class AttributionStarter : public Common::SingletonMono<AttributionStarter> {
  SNACK_COMPONENT(AttributionStarter)
 public:
  static constexpr const char* kActivationKey = "af_activation";
  static constexpr const char* kUnknownMediaSource = "未知";

  std::string appID;
  std::string devKey;
  bool isDebug = false;
  bool getConversionData = true;
  bool isInit = false;

  void Awake() override;
  void Start() override;
  bool WantsUpdate() const override { return false; }

  // Starts the service for good after a qualifying impression; a second call does nothing.
  void Activation();
  void onConversionDataSuccess(const std::string& json);

  static bool isAfActivation();

 private:
  void InitAndStart();
};
