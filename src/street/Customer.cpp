/*
 * Drives a customer from entering the street to leaving it, through states held by the node's
 * StateMachine. Enter hooks lay out waypoints or act at once; update hooks wait for the walker to
 * arrive and then ask for the next state. ChangeCustomerState only records a request, which takes
 * effect when RunFrame evaluates the machine. Eat is requested through OnDishReady, not by a hook
 * here, and leads straight on to Exit.
 */
#include "street/Customer.h"

#include "framework/MsgNameDefine.h"

#include "engine/Engine.h"
#include "street/Games.h"
#include "street/SeatQueue.h"
#include "street/ShopControl.h"

void Customer::Awake() {
  Patrol::Awake();
  BuildMachine();
  // Only a first argument that is a bool and true turns the promotion on; a message with no
  // argument or another type brings back normal speed.
  RegisterMsg(MsgNameDefine::MSG_PROMOTION, [this](const MsgArgs& args) {
    const bool on = !args.IsNone() && args.size() > 0 && args[0].Is<bool>() && args[0].As<bool>();
    SetSpeed(on ? 2.0f : 1.0f);
    ShopControl::Instance()->ModifyCookSpeed(on ? 2 : 1);
  });
}

void Customer::OnDestroy() { CancelLogicMsg(MsgNameDefine::MSG_PROMOTION); }

void Customer::BuildMachine() {
  engine::StateMachine* sm = node()->GetComponent<engine::StateMachine>();
  if (!sm) sm = node()->AddComponent<engine::StateMachine>();
  machine_ = sm;
  // Evaluated from Update, after the walker (see the header).
  sm->DriveFromOwner();
  auto state = [sm](CustomerState s, std::function<void()> enter, std::function<void()> update) {
    sm->AddState(static_cast<int>(s), {std::move(enter), std::move(update), nullptr});
  };
  state(CustomerState::Entry, [this] { EntryEnter(); }, nullptr);
  state(CustomerState::Wait, [this] { WaitEnter(); }, [this] { WaitUpdate(); });
  state(CustomerState::GoShop, [this] { GoShopEnter(); }, [this] { GoShopStateUpdate(); });
  state(CustomerState::Shop, [this] { ShopEnter(); }, nullptr);
  // No hooks: the customer just sits here until OnDishReady writes Eat.
  state(CustomerState::WaitEat, nullptr, nullptr);
  state(CustomerState::Eat, [this] { EatEnter(); }, nullptr);
  state(CustomerState::Exit, [this] { ExitEnter(); }, [this] { ExitUpdate(); });
  state(CustomerState::WaitShop, [this] { WaitShopEnter(); }, [this] { WaitShopStateUpdate(); });
  // mCustomerState keeps the value EntryShop for a customer who came in this way, so IsAuto() is
  // false for it although the Shop hooks run.
  sm->AddAlias(static_cast<int>(CustomerState::EntryShop), static_cast<int>(CustomerState::Shop));
}

// Most of a customer's frames change nothing: it walks to a waypoint, stands in the queue,
// sits and waits. Once a frame has run the state's update hook with nothing waiting, the
// frames until the agent arrives would repeat it, so they are skipped; any change to the
// customer, its walker or its agent (a state written, a waypoint, a speed, a facing) wakes it.
void Customer::Update(float deltaTime) {
  if (Quiet()) return;
  // mStateWritten is tested after RunFrame because the update hook may have just asked for a new
  // state; settling then would leave that request waiting.
  if (RunFrame(deltaTime) && HooksRepeatQuietly() && !mStateWritten) Settle();
  else Wake();
}

bool Customer::RunFrame(float deltaTime) {
  Patrol::Update(deltaTime);
  engine::StateMachine* sm = machine();
  if (!sm) return false;
  if (mStateWritten || !sm->currentState()) {
    // Cleared before the machine runs, not after: an enter hook may write the next state, as
    // EatEnter does with Exit, and that must set the flag again for another evaluation.
    mStateWritten = false;
    sm->Update(deltaTime);
    return false;
  }
  // No change waits: run the current state's update hook as the machine would, without its
  // parameter lookup (this runs for every customer every frame).
  switch (static_cast<CustomerState>(*sm->currentState())) {
    // These cases must match the update hooks given in BuildMachine. A state with a hook there but
    // no case here would miss it in every frame where no change waits.
    case CustomerState::Wait: WaitUpdate(); break;
    case CustomerState::GoShop: GoShopStateUpdate(); break;
    case CustomerState::Exit: ExitUpdate(); break;
    case CustomerState::WaitShop: WaitShopStateUpdate(); break;
    default: break;
  }
  return true;
}

void Customer::ChangeCustomerState(CustomerState state) {
  mCustomerState = state;
  mStateWritten = true;
  Wake();
  if (engine::StateMachine* sm = machine()) sm->SetInteger("State", static_cast<int>(state));
}

void Customer::SetShopName(const std::string& seat) {
  mShopName = seat;
  Wake();
  if (!seat.empty()) ShopControl::Instance()->SetShopCustomer(seat, this);
}

void Customer::EntryEnter() {
  SeatQueue& places = *SeatQueue::Instance();
  switch (mCustomerType) {
    case CustomerType::New:
    case CustomerType::FreeNew:
      // Without a seat no state is written and the customer stays in Entry, so the seat name has
      // to be set before the machine first runs.
      if (mShopName.empty()) return;
      IsMove = false;
      ShopControl::Instance()->ModifyTablee(mShopName);
      ChangeCustomerState(CustomerState::EntryShop);
      return;
    case CustomerType::Special:
      IsMove = true;
      ChangeCustomerState(CustomerState::WaitShop);
      return;
    case CustomerType::Normal:
      break;
  }
  IsMove = true;
  // A normal customer tries a free seat, then a stroll, then a place in the queue. While IsWait()
  // holds, the first two are closed even if there is room, so a newcomer cannot pass those already
  // queued. If there is no waiting place either, no state is written and the customer stays in
  // Entry.
  const auto seat = ShopControl::Instance()->GetPosName();
  const std::string waitName = places.NextWaitName();
  if (seat && !places.IsWait()) {
    SetShopName(*seat);
    ShopControl::Instance()->ModifyTablee(*seat);
    ChangeCustomerState(CustomerState::GoShop);
  } else if (places.StrollHasRoom() && !places.IsWait()) {
    places.WaitForSeat(this);
    ChangeCustomerState(CustomerState::WaitShop);
  } else if (!waitName.empty()) {
    mWaitName = waitName;
    places.JoinQueue(this);
    ChangeCustomerState(CustomerState::Wait);
  }
}

void Customer::WaitEnter() {
  Games& games = *Games::Instance();
  games.AddEntry1Point(*this);
  if (engine::Node* spot = games.FindPoint(mWaitName)) AddPoint(spot);
}

void Customer::WaitUpdate() {
  if (IsDone()) SetDirection(AIState::RightTopStop);
}

void Customer::GoShopEnter() {
  Games& games = *Games::Instance();
  engine::Node* seat = games.FindPoint(mShopName);
  if (IsExitWaitShop) {
    ResetPoint(seat);
  } else {
    games.AddEntryPoint(*this);
    if (seat) AddPoint(seat);
  }
}

void Customer::GoShopStateUpdate() {
  // IsDone() can stay true over several frames; the flag makes the arrival count once. No method
  // here clears it again.
  if (IsDone() && !Handled(CustomerState::GoShop)) {
    ChangeCustomerState(CustomerState::Shop);
    // The search starts at index 4, behind a four-letter prefix: "Shop5" has a listed digit and
    // faces left, "Shop2" has none and faces right. One listed digit is enough, so "Shop12" faces
    // left because of its 1.
    const bool facesLeft = mShopName.find_first_of("014589", 4) != std::string::npos;
    SetDirection(facesLeft ? AIState::LeftTopStop : AIState::RightTopStop);
    Handled(CustomerState::GoShop) = true;
  }
  GoShopUpdate();
}

void Customer::ShopEnter() {
  // These two types skip GoShop, where the others get their facing on arrival, so it is set here
  // before OnShop.
  if (IsNew() || IsFreeNew()) SetDirection(AIState::LeftTopStop);
  OnShop();
}

void Customer::EatEnter() {
  // Must run while the customer still faces its table: CustomerNormal::OnEat picks the money pile
  // by that facing, and the walk out would change it.
  OnEat();
  ChangeCustomerState(CustomerState::Exit);
}

void Customer::ExitEnter() {
  Games& games = *Games::Instance();
  switch (mCustomerType) {
    case CustomerType::New:
      // A New customer has no walk out: it is removed on entering Exit, and OnExit runs after
      // that.
      RemoveAndDestroy();
      OnExit();
      return;
    case CustomerType::Special:
      games.AddExitPoint(*this, static_cast<int>(CustomerType::Special));
      SeatQueue::Instance()->SpecialLeaving();  // the crowd manager schedules the next one
      OnExit();
      return;
    case CustomerType::FreeNew:
      // EntryEnter stopped this type from moving; it must be able to walk again before it takes
      // the exit route shared with Normal.
      IsMove = true;
      [[fallthrough]];
    case CustomerType::Normal:
      games.AddExitPoint(*this, static_cast<int>(mCustomerType));
      OnExit();
      return;
  }
}

void Customer::ExitUpdate() {
  if (IsDone() && !Handled(CustomerState::Exit)) {
    RemoveAndDestroy();
    Handled(CustomerState::Exit) = true;
  }
}

void Customer::RemoveAndDestroy() {
  // The seat model is told first, while the customer it is handed is still whole.
  SeatQueue::Instance()->LeftStreet(*this);
  engine::Engine::Current().scene().Destroy(node());
}

void Customer::WaitShopEnter() {
  Games& games = *Games::Instance();
  if (IsSpecial()) {
    games.AddSpecialPoint(*this);
    SendMsg(MsgNameDefine::MSG_SPECIAL_CUSTOMER_SHOW, MsgArgs{mCustomerTable ? mCustomerTable->RewardType : 0});
  } else {
    if (!IsExitWait) games.AddEntryPoint(*this);
    games.AddPatrolPoint(*this);
  }
  OnWaitShop();
}

void Customer::WaitShopStateUpdate() {
  if (IsDone() && !Handled(CustomerState::WaitShop)) {
    if (IsSpecial()) {
      // At "Special3", not before the walk to it has begun.
      if (IsAtLastPoint()) {
        SetDirection(AIState::LeftBottomStop);
        Handled(CustomerState::WaitShop) = true;
      }
    } else {
      // A stroller gets a new patrol point at each arrival and its flag is never set, so it walks
      // on until another state is written, for example when a seat is given to it.
      Games::Instance()->AddPatrolPoint(*this);
    }
  }
  WaitShopUpdate();
}
