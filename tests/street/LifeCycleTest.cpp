/*
 * Takes a customer through a whole visit, then through a second life. The first test records the
 * machine's states from entry to exit and checks what the visit leaves behind: the counters, the
 * pile and the cleared list entry. The second lets a customer leave, has its nodes handed out
 * again and compares them with a new clone of the template. That comparison rests on Picture(),
 * which turns a node tree and its components into lines of text.
 */
#include "StreetFixture.h"
#include "street/CustomerNormal.h"
#include "street/CustomerReward.h"
#include "framework/ResourceMgr.h"

namespace streettest {
namespace {

using LifeCycleTest = StreetTest;

TEST_F(LifeCycleTest, ACustomerWalksInOrdersEatsPaysAndLeaves) {
  StartStreet();
  ASSERT_EQ(Normals().size(), 1u);
  engine::Handle<Customer> customer(Normals()[0]);
  std::vector<CustomerState> seen;
  // Notes a state only when it differs from the last one. It runs inside the RunUntil conditions,
  // so states that last only a moment are seen too. Before the machine has entered its first state
  // there is nothing to note.
  auto track = [&] {
    if (!customer || !customer->machine()->currentState()) return;
    const auto now = static_cast<CustomerState>(*customer->machine()->currentState());
    if (seen.empty() || seen.back() != now) seen.push_back(now);
  };
  // Kept only to compare addresses after the customer has left; it must not be dereferenced then.
  Customer* raw = customer.Get();
  ASSERT_TRUE(RunUntil([&] { track(); return customer->CurCustomerState() == CustomerState::Shop; }, 60));
  const std::string seat = customer->ShopName();
  EXPECT_TRUE(seat == "Shop0" || seat == "Shop1") << seat;
  // Stall 1's seats face upper left.
  EXPECT_EQ(customer->mCurrentState, AIState::LeftTopStop);
  EXPECT_NEAR(customer->node()->position().x, Games::Instance()->FindPoint(seat)->position().x, 0.02);

  engine->Step();
  AIMgr::Instance()->AutoFouction(false);
  track();
  EXPECT_EQ(customer->CurCustomerState(), CustomerState::WaitEat);
  ASSERT_TRUE(RunUntil([&] { track(); return !customer.IsAlive(); }, 60));
  // Neither Wait nor WaitShop appears, because a seat was free and the customer went straight to
  // it.
  EXPECT_EQ((std::vector<CustomerState>{CustomerState::Entry, CustomerState::GoShop, CustomerState::Shop,
                                        CustomerState::WaitEat, CustomerState::Eat, CustomerState::Exit}),
            seen);
  EXPECT_EQ(state->customerCount, 1);
  EXPECT_EQ(state->todayCustomerCount, 1);
  engine::Node* pile = Games::Instance()->RewardObject()->FindChild("Reward_" + seat);
  ASSERT_NE(pile, nullptr);
  // A Red row pays the dish's own gold: dish 1 at level 1 pays 20.
  EXPECT_EQ(pile->GetComponent<CustomerReward>()->Revenue, 20);
  // The manager must have dropped the customer from its list and not merely hidden it.
  for (auto& h : AIMgr::Instance()->mNormalCustomers) EXPECT_NE(h.Get(), raw);
  EXPECT_EQ(panel->Count("serve_customer"), 1);
}

}  // namespace
}  // namespace streettest

namespace streettest {
namespace {

// What a customer's node and components hold, as far as their owners can see it.
std::vector<std::string> Picture(engine::Node& node) {
  std::vector<std::string> out;
  auto vec = [](base::Vec3 v) { return std::to_string(v.x) + "," + std::to_string(v.y) + "," + std::to_string(v.z); };
  // Describes a handle by its relation to the node, because addresses differ between two copies. A
  // handle never set reads differently from one whose target has died, so a leftover from an
  // earlier life shows up. The name is read only after both checks, when the target is known to be
  // alive.
  auto handle = [&node](const auto& h) {
    if (!h.IsSet()) return std::string("unset");
    if (!h.Get()) return std::string("gone");
    return h.Get() == node.FindChild(h->name()) ? "child " + h->name() : std::string("elsewhere");
  };
  node.Walk([&](engine::Node& n) {
    std::string line = n.name() + " active=" + std::to_string(n.activeSelf()) + " at=" + vec(n.localPosition()) +
                       " scale=" + vec(n.localScale()) + " turn=" + vec(n.localEulerAngles()) + " parts=";
    // Plus or minus tells whether the component has started, so a reused one that still counts as
    // started differs from a new one.
    for (auto& c : n.components()) line += c->TypeName() + (c->started() ? "+" : "-") + " ";
    out.push_back(line);
  });
  // The node itself must carry a CustomerNormal, whose agent, skeleton and renderer are all read
  // below without a check.
  auto& c = *node.GetComponent<CustomerNormal>();
  // Pointers and handles are given as set or not set, never as addresses, so that equal copies
  // give equal text.
  out.push_back("walker targets=" + std::to_string(c.targets.size()) + " current=" + std::to_string(c.CurrentTar.IsSet()) +
                " delay=" + std::to_string(c.delay) + " angle=" + std::to_string(c.EulerAngles) +
                " switch=" + std::to_string(c.switchTime) + " start=" + std::to_string(c.isStart) +
                " facing=" + std::to_string(static_cast<int>(c.mCurrentState)) + " track=" + std::to_string(c.mCurTrack != nullptr) +
                " speed=" + std::to_string(c.mSpeed) + " moves=" + std::to_string(c.IsMove));
  // The machine is pictured twice: whether it has entered a state at all, and the State parameter
  // that decides where it goes next. A reused machine could be right in one and wrong in the
  // other.
  out.push_back("customer state=" + std::to_string(static_cast<int>(c.mCustomerState)) +
                " type=" + std::to_string(static_cast<int>(c.mCustomerType)) + " name=" + c.mName + " seat=" + c.mShopName +
                " leftStroll=" + std::to_string(c.IsExitWaitShop) + " leftQueue=" + std::to_string(c.IsExitWait) +
                " wait=" + c.mWaitName + " says=" + std::to_string(c.IsShowMsg) + " row=" + std::to_string(c.mCustomerTable != nullptr) +
                " machine=" + std::to_string(c.machine() != nullptr) + " entered=" + std::to_string(c.machine()->currentState().has_value()) +
                " param=" + std::to_string(c.machine()->GetInteger("State")));
  out.push_back("orders clicked=" + std::to_string(c.isClick) + " dish=" + std::to_string(c.mDishesTable != nullptr) +
                " lineShown=" + std::to_string(c.IsShowMsgUpdate) + " money=" + handle(c.mLeftBottomReward) + "/" +
                handle(c.mRightBottomReward) + " hearts=" + handle(c.mLeftBottomHeart) + "/" + handle(c.mRightBottomHeart) +
                " tip=" + handle(c.Tips) + " icon=" + std::to_string(c.Icon.IsSet()) + " wait=" + handle(c.WaitIcon) +
                " toast=" + handle(c.Toast) + " message=" + std::to_string(c.Message.IsSet()) + " exit=" + handle(c.ExitIcon));
  auto* agent = c.agent();
  // A destination, a path or a pending request left from the last walk would show here, as would a
  // change count that was not reset.
  out.push_back("agent speed=" + std::to_string(agent->speed) + " stop=" + std::to_string(agent->stoppingDistance) +
                " stopped=" + std::to_string(agent->isStopped) + " to=" + vec(agent->destination()) +
                " pending=" + std::to_string(agent->pathPending()) + " path=" + std::to_string(agent->hasPath()) +
                " events=" + std::to_string(agent->movesByEvents()) + " changes=" + std::to_string(agent->changes()));
  auto* track = c.skeleton()->GetCurrent(0);
  // An animation still playing on track 0 is named; an idle skeleton gives none.
  out.push_back("skeleton scale=" + std::to_string(c.skeleton()->timeScale) + " track=" + (track ? track->animation : "none"));
  auto* sprite = c.renderer();
  out.push_back("sprite order=" + std::to_string(sprite->sortingOrder) + " layer=" + sprite->sortingLayerName +
                " path=" + sprite->spritePath + " flip=" + std::to_string(sprite->flipX));
  return out;
}

// A customer who left the street is kept and comes back as the next customer of its kind:
// the same nodes, holding what a fresh copy of the template holds once awake, and every
// handle from its first life still reading as gone.
TEST_F(LifeCycleTest, ACustomerWhoLeftComesBackAsAFreshCopyOfItsTemplate) {
  StartStreet();
  ASSERT_EQ(Normals().size(), 1u);
  Customer* first = Normals()[0];
  // Copied while the customer is on the street, since its row is not to be read after it has left.
  const std::string path = first->mCustomerTable->Path;
  engine::Node* firstNode = first->node();
  engine::Handle<Customer> gone(first);
  engine::Handle<engine::Node> goneNode(firstNode);
  ASSERT_TRUE(RunUntil([&] { return first->CurCustomerState() == CustomerState::Shop; }, 60));
  engine->Step();
  AIMgr::Instance()->AutoFouction(false);  // ordered, shown its bubble
  // The bubble must have existed, or the child count at the end would prove nothing about its
  // removal.
  ASSERT_TRUE(static_cast<CustomerNormal*>(first)->Tips.IsAlive());
  ASSERT_TRUE(RunUntil([&] { return !gone.IsAlive(); }, 60));
  auto prefab = ResourceMgr::GetInstance()->Load<Prefab>(path);
  ASSERT_TRUE(prefab && prefab->root);
  // The kept copy is filed under the root of its template, and exactly one is waiting there.
  EXPECT_EQ(engine->scene().KeptCopies(*prefab->root), 1u);

  engine::Node* reused = Games::Instantiate(path);
  ASSERT_EQ(reused, firstNode);  // the same nodes, used again
  // Cloned straight from the template and not through Games::Instantiate, so this copy cannot have
  // had an earlier life.
  engine::Node* fresh = engine->scene().AddRoot(prefab->root->Clone());
  // The old handles point at the very address now in use again, yet must stay dead, while a handle
  // made now is alive. Whoever still holds a customer from the first life must not reach the new
  // one.
  EXPECT_FALSE(gone.IsAlive());
  EXPECT_FALSE(goneNode.IsAlive());
  EXPECT_TRUE(engine::Handle<engine::Node>(reused).IsAlive());
  // No step runs between handing out the copies and this comparison, so neither has moved or
  // changed state and every difference comes from the reuse.
  EXPECT_EQ(Picture(*reused), Picture(*fresh));
  EXPECT_EQ(reused->ChildCount(), prefab->root->ChildCount());  // its bubble went
}

}  // namespace
}  // namespace streettest
