#pragma once
// The loading panel. It starts the street's music, fires the start-up server calls in their
// fixed order (withdrawal configuration, configuration, login; after a successful login the
// records "user_info", "table0" and "table9"), counts the four loading stages that report
// (login, then the three records in any order) and shows a progress bar that climbs one per
// cent every 0.03 s up to the cap of the stages reported so far ({0, 30, 60, 90, 100}). At
// 100 % it opens the main panel, or on a first run shows the agreement prompt "Vc", whose
// "Btn_Go" stores the acceptance and asks the host for its permissions (the host then opens
// the main panel through Main::GoMain).
//
// The "user_info" answer also starts the street and the other subsystems that need the main
// record; those calls go through StartupHooks, so tests can watch them and subsystems that
// are not in the build are only logged.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "base/DateTime.h"
#include "base/Decimal.h"
#include "engine/Disposable.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "framework/PanelBase.h"
#include "net/wire/CommLoginResponse.h"

// What loading starts in other subsystems once the main record is in.
class StartupHooks {
 public:
  virtual ~StartupHooks() = default;
  // The street, in this order: waypoints, customer spawning, stalls, the reception desk.
  virtual void GamesInit() = 0;
  virtual void AIMgrInit() = 0;
  virtual void InitShopControl() = 0;
  virtual void ReceptionInit(base::DateTime serverTime) = 0;
  virtual void AdManagerInit() = 0;
  virtual void InitSign() = 0;
  virtual void InitTimeSign() = 0;
};

class PanelLoading : public PanelBase {
  SNACK_VIEW(PanelLoading)
 public:
  static constexpr const char* USER_INFO = "user_info";
  static constexpr const char* USER_TABLE0 = "table0";
  static constexpr const char* USER_TABLE9 = "table9";
  static constexpr double kStepSeconds = 0.03;
  static constexpr int32_t kStageCount = 4;

  engine::Image* LoadSlider = nullptr;
  engine::Text* SliderExplain = nullptr;
  int32_t index = 0;
  int32_t max = 0;
  int32_t progress = 0;
  std::array<int32_t, kStageCount + 1> maxs{0, 30, 60, 90, 100};
  engine::Node* Vc = nullptr;

  PanelLoading() = default;
  PanelLoading(const PanelLoading& other);

  bool WantsUpdate() const override { return false; }
  void OnDestroy() override { loading.Dispose(); }

  void OnInit(const MsgArgs& args) override;
  void InitData();
  void SetMusic();
  void StartLoad();
  void UnifiedInit();
  void OnClick(engine::Node* node) override;

  // Red-envelope units (1/10000 yuan) of an amount in yuan, truncated to whole units.
  static int64_t GetRedPackByMoney(const base::Decimal& money);

  // The subsystems' start (none: the build's own, see PanelLoading.cpp).
  static void SetHooks(std::shared_ptr<StartupHooks> hooks) { hooksSlot() = std::move(hooks); }
  static StartupHooks& Hooks();

 protected:
  void OnInitFront() override;
  void OnInitSkinFront() override;
  void DeclareDynamicLoad(DynamicLoad& table) override;
  void RemapReferences(const engine::NodeMap& map) override;

 private:
  void LoadingStep();
  void FinishStep();
  void ShowProgress();
  void StageReported();
  void OnLogin(bool success, std::optional<wire::CommLoginResponse> data);
  void SendUserProperties(const wire::CommLoginResponse& answer);
  void OnUserInfo();
  void OnUserCache0();
  void OnUserCache21();

  static std::shared_ptr<StartupHooks>& hooksSlot() {
    static std::shared_ptr<StartupHooks> hooks;
    return hooks;
  }

  engine::Disposable loading;
  wire::CommLoginResponse loginAnswer;
  bool streetStarted = false;
};
