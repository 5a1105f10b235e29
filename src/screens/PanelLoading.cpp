/*
 * Runs the start-up screen: a timer moves the progress bar while the login and the record requests
 * run beside it. Each answer raises the stage index, which picks from maxs the ceiling the
 * progress may climb to, so the bar waits there until more answers arrive. The records are
 * requested only after a successful login, and the user info answer starts the adverts, the street
 * and the sign-in. At 100 the panel either switches to the main panel or shows the agreement
 * prompt, whose buttons OnClick handles.
 */
#include "screens/PanelLoading.h"

#include "screens/MainPanelHooks.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "ads/AdManager.h"
#include "analytics/DotManager.h"
#include "analytics/game/GameAnalyticsContext.h"
#include "data/ProfileManager.h"
#include "data/records/DataManager.h"
#include "data/records/UserNetData.h"
#include "engine/Engine.h"
#include "framework/ComponentEx.h"
#include "framework/LogUtils.h"
#include "framework/PanelMgr.h"
#include "framework/SoundManager.h"
#include "framework/StandIns.h"
#include "host/AndroidManager.h"
#include "net/client/CommHttpClient.h"
#include "net/client/CommHttpManager.h"
#include "net/client/Config.h"
#include "net/clock/TimeManager.h"
#include "net/clock/TimeUtils.h"
#include "screens/Main.h"
#include "street/RedpackAndMoney.h"

#if defined(SNACK_HAS_STREET)
// AIMgr.h needs the full Customer for its handle queue.
#include "street/Customer.h"
#include "street/AIMgr.h"
#include "street/Games.h"
#include "street/ReceptionControl.h"
#include "street/ShopControl.h"
#include "street/StreetHooks.h"
#endif
#if defined(SNACK_HAS_STREET_RECORDS)
#include "street/records/DataManagerStreetState.h"
#include "street/records/RecordsStreetPanel.h"
#endif

namespace {

constexpr const char* kMusic = "Audio/bgbgm";
constexpr const char* kProgressFormat = "{0}%";

// The build's own start of the other subsystems: the street when it is in the tree and the
// advert manager; the sign-in is not part of this build yet, so its steps are logged.
class BuildStartupHooks final : public StartupHooks {
 public:
#if defined(SNACK_HAS_STREET)
  void GamesInit() override {
    BindStreetToTheRecords();
    Games::Instance()->GamesInit();
  }
  void AIMgrInit() override { AIMgr::Instance()->Init(); }
  void InitShopControl() override { ShopControl::Instance()->InitShopControl(); }
  void ReceptionInit(base::DateTime serverTime) override { ReceptionControl::Instance()->Init(serverTime); }
#else
  // Without the street these steps only leave a log line, so start-up still runs through to its
  // end.
  void GamesInit() override { Skipped("Games.GamesInit"); }
  void AIMgrInit() override { Skipped("AIMgr.Init"); }
  void InitShopControl() override { Skipped("ShopControl.InitShopControl"); }
  void ReceptionInit(base::DateTime) override { Skipped("ReceptionControl.Init"); }
#endif
  void AdManagerInit() override { AdManager::Instance()->Init(); }
  // The sign-in is progression's, reached through the main panel's progression hook (a
  // listed stand-in until progression is installed).
  void InitSign() override { MainPanelHooks::Instance()->Progression().InitSign(); }
  void InitTimeSign() override { MainPanelHooks::Instance()->Progression().InitTimeSign(); }

 private:

#if defined(SNACK_HAS_STREET)
  // From its first step the street reads the player's records and saves through them
  // (the main panel later puts its own hooks in the panel slot).
  static void BindStreetToTheRecords() {
#if defined(SNACK_HAS_STREET_RECORDS)
    StreetHooks::Instance()->SetState(std::make_shared<DataManagerStreetState>());
    StreetHooks::Instance()->SetPanel(std::make_shared<RecordsStreetPanel>());
#else
    LogUtils::LogWarn("PanelLoading", "the street runs on its in-memory state: no record binding in this build");
#endif
  }
#endif
  static void Skipped(const char* step) { LogUtils::Log("PanelLoading", std::string(step) + ": not in this build"); }
};

}  // namespace

// The members are listed by hand because the running step timer is left out, so a new field has to
// be added here or a copy loses its value. The copied pointers still refer to the original's nodes
// until RemapReferences runs.
PanelLoading::PanelLoading(const PanelLoading& other)
    : PanelBase(other),
      LoadSlider(other.LoadSlider),
      SliderExplain(other.SliderExplain),
      index(other.index),
      max(other.max),
      progress(other.progress),
      maxs(other.maxs),
      Vc(other.Vc),
      loginAnswer(other.loginAnswer),
      streetStarted(other.streetStarted) {
  // The step sequence belongs to the original: a copy starts without one.
}

// The default is built on first use and only into an empty slot, so hooks installed earlier are
// kept.
StartupHooks& PanelLoading::Hooks() {
  auto& hooks = hooksSlot();
  if (!hooks) hooks = std::make_shared<BuildStartupHooks>();
  return *hooks;
}

int64_t PanelLoading::GetRedPackByMoney(const base::Decimal& money) {
  // An amount beyond 64-bit units cannot be reported; it must not end the game either.
  return RedpackAndMoney::WholeRedPackByMoney(money);
}

void PanelLoading::OnInitFront() {
  PanelBase::OnInitFront();
  SetType(PanelName::PanelLoading);
}

void PanelLoading::OnInitSkinFront() { SetMainSkinPath(PanelSkinPath(PanelName::PanelLoading)); }

void PanelLoading::DeclareDynamicLoad(DynamicLoad& table) {
  table.Bind(LoadSlider, "LoadSlider");
  table.Bind(SliderExplain, "SliderExplain");
}

// Moves the pointers of a copied panel from the source's nodes to their copies; a node that is not
// in the map stays as it is. The map holds nodes only, so the image and the text are reached
// through their node and fetched again as components.
void PanelLoading::RemapReferences(const engine::NodeMap& map) {
  PanelBase::RemapReferences(map);
  auto remapNode = [&map](engine::Node* n) -> engine::Node* {
    auto it = map.find(n);
    return it == map.end() ? n : it->second;
  };
  if (Vc) Vc = remapNode(Vc);
  if (LoadSlider) LoadSlider = remapNode(LoadSlider->node())->GetComponent<engine::Image>();
  if (SliderExplain) SliderExplain = remapNode(SliderExplain->node())->GetComponent<engine::Text>();
}

void PanelLoading::OnInit(const MsgArgs& args) {
  PanelBase::OnInit(args);
  InitData();
}

void PanelLoading::InitData() {
  SetMusic();
  // Looked up before the first step is scheduled, because FinishStep shows this node at 100.
  Vc = ComponentEx::SeachTrs(node(), "Vc");
  LoadingStep();
  StartLoad();
}

void PanelLoading::SetMusic() {
  if (ProfileManager::Instance()->IsSetting()) {
    SoundManager::Instance()->PlayMuisc(kMusic, 0);
  } else {
    SoundManager::Instance()->StopMuisc();
  }
}

void PanelLoading::StartLoad() {
  auto* http = CommHttpManager::Instance();
  http->GetWithdrawConfig("withdraw");
  http->GetConfig("config");
  // The handle gives null once the panel is gone, so a late answer is dropped instead of reaching
  // a destroyed panel.
  const engine::Handle<PanelLoading> self(this);
  http->login([self](bool success, std::optional<wire::CommLoginResponse> data) {
    if (PanelLoading* panel = self.Get()) panel->OnLogin(success, std::move(data));
  });
}

// ---- the step sequence ----

void PanelLoading::LoadingStep() {
  // The ceiling is read when a tick is scheduled, so a stage reported while that tick is pending
  // takes effect one tick later. The clamp allows 0 to kStageCount inclusive, so maxs needs
  // kStageCount + 1 entries.
  max = maxs[static_cast<size_t>(std::clamp(index, 0, kStageCount))];
  const engine::Handle<PanelLoading> self(this);
  loading = engine::Engine::Current().timers().Timer(kStepSeconds, [self] {
    if (PanelLoading* panel = self.Get()) panel->FinishStep();
  });
}

// One tick of the bar, which schedules the next through LoadingStep until 100. At the ceiling the
// progress stands still but the ticks go on: with progress and max both 40 it stays at 40, and
// once max is 70 the next tick gives 41.
void PanelLoading::FinishStep() {
  if (progress < max) ++progress;
  ShowProgress();
  if (progress < 100) {
    LoadingStep();
    return;
  }
  // No further tick is scheduled from here. A player who has already agreed goes straight on;
  // otherwise the prompt appears and OnClick continues.
  if (ProfileManager::Instance()->IsPrivateGuide()) {
    DotManager::Instance()->sendEvent("home_show", DottingType::Tga);
    PanelMgr::Instance()->SwitchingPanel(PanelName::PanelMain);
  } else if (Vc) {
    Vc->SetActive(true);
  }
}

void PanelLoading::ShowProgress() {
  // The fill runs from 0 to 1: progress 37 gives 0.37 and the text "37%".
  if (LoadSlider) LoadSlider->fillAmount = static_cast<float>(progress) / 100.0f;
  if (SliderExplain) SliderExplain->SetText(fmt::format(kProgressFormat, progress));
}

// Stages are counted, not named, so the order of the answers does not matter to the bar. The cap
// keeps an extra answer from moving the index past the last ceiling.
void PanelLoading::StageReported() { index = std::min(index + 1, kStageCount); }

// ---- the server answers ----

void PanelLoading::OnLogin(bool success, std::optional<wire::CommLoginResponse> data) {
  auto* dot = DotManager::Instance();
  // Sent before the result is checked, so a failed login reports it too.
  dot->sendFirstEvent("First_Reg", DottingType::Tga);
  // A success without an account cannot be loaded further: it counts as a failed login.
  if (!success || !data) {
    dot->sendEvent("load_server_fail", DottingType::Tga);
    return;
  }
  // Kept in the panel because OnUserInfo needs it after its own request has returned.
  loginAnswer = *data;
  CommHttpClient::Instance()->getDeviceInfo("init");
  auto* state = DataManager::Instance();
  state->SetCallBackCount(state->CallBackCount() - 1);
  StageReported();
  LogUtils::Log("Tips", "login Over", "magenta");
  // Must be set before the record requests, since OnUserCache0 reads it to decide whether to save
  // its flag.
  state->SetIsFirstLogin(loginAnswer.is_register == 1);
  SendUserProperties(loginAnswer);

  const engine::Handle<PanelLoading> self(this);
  // The three requests do not wait for one another. Each answer adds one stage, which with the
  // login makes four.
  auto* records = UserNetData::Instance();
  records->FetchUserInfo([self](bool) {
    if (PanelLoading* panel = self.Get()) panel->OnUserInfo();
  });
  records->FetchUserCache0([self](bool) {
    if (PanelLoading* panel = self.Get()) panel->OnUserCache0();
  });
  records->FetchUserCache21([self](bool) {
    if (PanelLoading* panel = self.Get()) panel->OnUserCache21();
  });
}

void PanelLoading::SendUserProperties(const wire::CommLoginResponse& answer) {
  DotManager::Properties once = DotManager::Properties::object();
  once["user_channel"] = AndroidManager::Instance()->getChannel();
  once["account_id"] = answer.ID;
  // created_at is Unix seconds in 64 bits: dates past 2038 stay right.
  once["create_time"] = GameAnalyticsContext::FromUnixSeconds(answer.created_at).ToString();
  auto* dot = DotManager::Instance();
  // The product analytics' own id of this install (not the device's).
  once["distinct_id"] = dot->Product().DistinctId();
  // The money totals change between logins, so they go through userSet, while the channel, account
  // and creation time are collected for UserSetOnce.
  dot->userSet("user_red_envelope_total", GetRedPackByMoney(answer.total_money));
  dot->userSet("user_red_envelope_profit", GetRedPackByMoney(answer.money));
  dot->UserSetOnce(once);
}

void PanelLoading::OnUserInfo() {
  DataManager::Instance()->SetStartDot(loginAnswer);
  Hooks().AdManagerInit();
  auto* dot = DotManager::Instance();
  // "Reg" goes out only when the login answer marks the account as new; "Start" follows either
  // way.
  if (loginAnswer.is_register == 1) dot->sendEvent("Reg", DottingType::None);
  dot->sendEvent("Start", DottingType::Tga);
  StageReported();
  LogUtils::Log("Tips", "user_info Over", "magenta");
  UnifiedInit();
  Hooks().InitSign();
}

void PanelLoading::OnUserCache0() {
  StageReported();
  LogUtils::Log("Tips", "UserCache0 Over", "magenta");
  LogUtils::Log("TimeInfo IsFirstLogin", DataManager::Instance()->IsFirstLogin(), "blue");
  // Written on a first login only; for a returning player the stored value is left alone.
  if (DataManager::Instance()->IsFirstLogin()) UserNetData::Instance()->SaveUserCache0("isContinueAdd", true);
  Hooks().InitTimeSign();
}

// This answer only moves the bar on; no start-up step is run from it.
void PanelLoading::OnUserCache21() {
  StageReported();
  LogUtils::Log("Tips", "UserCache9 Over", "magenta");
}

void PanelLoading::UnifiedInit() {
  // Starts the street once per panel, even if the user info is answered again. The flag is set
  // before the calls, so a nested call would return at once.
  if (streetStarted) return;
  streetStarted = true;
  StartupHooks& hooks = Hooks();
  // Comes first because the build's own hook binds the player's records to the street here, before
  // the crowd, the shops and the reception start.
  hooks.GamesInit();
  hooks.AIMgrInit();
  hooks.InitShopControl();
  hooks.ReceptionInit(TimeManager::Instance()->ServerTime());
}

// ---- the agreement prompt ----

void PanelLoading::OnClick(engine::Node* clicked) {
  PanelBase::OnClick(clicked);
  if (!clicked) return;
  const std::string& name = clicked->name();
  auto* dot = DotManager::Instance();
  // The buttons are told apart by node name. The two page links leave the prompt open; only
  // "Btn_quit" and "Btn_Go" answer it.
  if (name == "Btn_ysxy") {
    Main::OpenURL(Config::Instance()->USER_PRIVACY_POLICY);
  } else if (name == "Btn_yhxy") {
    Main::OpenURL(Config::Instance()->USER_AGREEMENT);
  } else if (name == "Btn_quit") {
    dot->sendEvent("ysxy_disagree", DottingType::Tga);
    engine::Engine::Current().Quit();
  } else if (name == "Btn_Go") {
    dot->sendEvent("ysxy_agree", DottingType::Tga);
    // FinishStep reads this flag, so once it is stored a later start skips the prompt.
    ProfileManager::Instance()->SetIsPrivateGuide(true);
    dot->sendEvent("first_home_show", DottingType::Tga);
    AndroidManager::Instance()->requestPermission();
    if (Vc) Vc->SetActive(false);
    // The desktop host has no permission dialog: its request is answered as soon as it is
    // made, and it comes back the way a host does, through the entry component.
    engine::Engine::Current().mainThread().Post([] { Main::OnPermissionFlowDone(); });
  }
}
