/*
 * Registers small receivers on a process-wide message bus, sends messages by name and compares a
 * shared journal of handler calls with the expected order. The fixture empties the bus before and
 * after a test, which lets the tests reuse the name "M" without hearing one another. Misuse of the
 * bus is expected to end up as text in the fixture's captured log and not as an exception, so the
 * failure cases count log fragments.
 */
#include <gtest/gtest.h>

#include "FrameworkFixture.h"
#include "engine/Node.h"
#include "framework/IEnumerableUtil.h"
#include "framework/MsgNameDefine.h"
#include "framework/MsgReward.h"

using frameworktest::FrameworkTest;

namespace {

// A handler writes through the journal pointer without checking it, so the pointer must be set
// before the first send; Make does that.
struct Listener : IMsgReceiver {
  std::vector<std::string>* journal = nullptr;
  std::string tag;
  void OnA(const MsgArgs&) { journal->push_back(tag + ".A"); }
  void OnB(const MsgArgs&) { journal->push_back(tag + ".B"); }
};

struct Sender : IMsgSender {};

// Its life belongs to a scene node, so it goes away through the engine and not at the end of a
// scope as a plain Listener does.
class ListenerComponent : public engine::ComponentOf<ListenerComponent>, public IMsgReceiver {
  SNACK_COMPONENT(ListenerComponent)
 public:
  int calls = 0;
  void On(const MsgArgs&) { ++calls; }
};

}  // namespace

class MsgDispatcherTest : public FrameworkTest {
 protected:
  // Registration is left to the caller, because the callbacks bind the listener's address and only
  // the caller's variable has the lasting one.
  Listener Make(const std::string& tag) {
    Listener l;
    l.journal = &journal;
    l.tag = tag;
    return l;
  }
  std::vector<std::string> journal;
  Sender sender;
};

TEST_F(MsgDispatcherTest, LaterRegistrationsAreCalledFirst) {
  Listener first = Make("first"), second = Make("second");
  first.RegisterMsg("M", MsgCallback::Bind(&first, &Listener::OnA));
  second.RegisterMsg("M", MsgCallback::Bind(&second, &Listener::OnA));
  sender.SendMsg("M", {});
  EXPECT_EQ(journal, (std::vector<std::string>{"second.A", "first.A"}));
}

TEST_F(MsgDispatcherTest, DuplicateRegistrationKeepsOneEntry) {
  Listener l = Make("l");
  l.RegisterMsg("M", MsgCallback::Bind(&l, &Listener::OnA));
  l.RegisterMsg("M", MsgCallback::Bind(&l, &Listener::OnA));
  // The same receiver with the same method counts as a duplicate: the second call logs a line and
  // adds nothing, so one send gives one journal entry.
  EXPECT_EQ(MsgDispatcher::HandlerCount("M"), 1u);
  EXPECT_EQ(CountLog("M 已经注册！"), 1);
  sender.SendMsg("M", {});
  EXPECT_EQ(journal.size(), 1u);
}

TEST_F(MsgDispatcherTest, TwoCallbacksOfOneReceiverNeedTwoCancels) {
  Listener l = Make("l");
  l.RegisterMsg("M", MsgCallback::Bind(&l, &Listener::OnA));
  l.RegisterMsg("M", MsgCallback::Bind(&l, &Listener::OnB));
  sender.SendMsg("M", {});
  EXPECT_EQ(journal, (std::vector<std::string>{"l.B", "l.A"}));

  journal.clear();
  l.CancelLogicMsg("M");  // removes the first-registered entry, whatever its callback
  sender.SendMsg("M", {});
  EXPECT_EQ(journal, (std::vector<std::string>{"l.B"}));
  l.CancelLogicMsg("M");
  // The cancel before this one emptied the list but kept the name, so this one reports an entry
  // that was not found and not an unregistered name.
  l.CancelLogicMsg("M");
  EXPECT_EQ(CountLog("M 消息没有找到"), 1);
}

TEST_F(MsgDispatcherTest, CancelAllRemovesEveryReceiverAndTheName) {
  Listener a = Make("a"), b = Make("b");
  a.RegisterMsg("M", MsgCallback::Bind(&a, &Listener::OnA));
  b.RegisterMsg("M", MsgCallback::Bind(&b, &Listener::OnA));
  // With true the whole name goes, including b's handler, although a asks for it. The next send
  // then logs an unregistered name, which a list that merely ran empty would not do.
  a.CancelLogicMsg("M", true);
  sender.SendMsg("M", {});
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(CountLog("M 此消息没有注册！"), 1);
}

TEST_F(MsgDispatcherTest, DestroyedReceiversAreDroppedAndLaterSendsAreSilent) {
  auto* component = engine->scene().CreateRoot("Panel")->AddComponent<ListenerComponent>();
  component->RegisterMsg("M", MsgCallback::Bind(component, &ListenerComponent::On));
  {
    Listener temporary = Make("t");
    temporary.RegisterMsg("M", MsgCallback::Bind(&temporary, &Listener::OnA));
  }
  engine->scene().Destroy(component->node());
  // The step gives the engine its chance to complete the destruction before the bus is asked to
  // deliver.
  engine->Step();

  // Taken before the first send, so a line written by either of the two sends would fail the
  // comparison below.
  const auto before = log.size();
  sender.SendMsg("M", {});
  EXPECT_TRUE(journal.empty());
  EXPECT_TRUE(MsgDispatcher::IsRegistered("M"));
  EXPECT_EQ(MsgDispatcher::HandlerCount("M"), 0u);
  sender.SendMsg("M", {});
  EXPECT_EQ(log.size(), before) << "an empty list delivers to nobody, silently";
}

TEST_F(MsgDispatcherTest, EmptyListArrivesAsEmptyNotMissing) {
  bool sawNone = true;
  // Both start values are the opposite of what is expected, so a handler that never ran would fail
  // the checks too.
  size_t seenSize = 99;
  Listener l = Make("l");
  l.RegisterMsg("M", [&](const MsgArgs& args) {
    sawNone = args.IsNone();
    seenSize = args.size();
  });
  sender.SendMsg("M", {});
  EXPECT_FALSE(sawNone);
  EXPECT_EQ(seenSize, 0u);
  EXPECT_TRUE(MsgArgs::None().IsNone());
}

TEST_F(MsgDispatcherTest, NestedSendsAreDeliveredBeforeTheOuterOneContinues) {
  Listener outer = Make("outer"), inner = Make("inner"), early = Make("early");
  // Registered first and therefore called last, which makes "early" the marker for the rest of the
  // outer delivery.
  early.RegisterMsg("Outer", [&](const MsgArgs&) { journal.push_back("early"); });
  outer.RegisterMsg("Outer", [&](const MsgArgs& args) {
    journal.push_back("outer:" + args[0].As<std::string>());
    // Sending is synchronous: "inner:x" is in the journal before this call returns, and only then
    // does the outer delivery move on to "early".
    sender.SendMsg("Inner", {std::string("x")});
  });
  inner.RegisterMsg("Inner", [&](const MsgArgs& args) { journal.push_back("inner:" + args[0].As<std::string>()); });
  // A plain literal goes in here, yet the handler reads it back as std::string.
  sender.SendMsg("Outer", {"hello"});
  EXPECT_EQ(journal, (std::vector<std::string>{"outer:hello", "inner:x", "early"}));
}

TEST_F(MsgDispatcherTest, AFailingHandlerIsLoggedAndTheOthersStillHear) {
  Listener first = Make("first"), second = Make("second");
  first.RegisterMsg("M", [&](const MsgArgs&) { journal.push_back("first"); });
  // Both failing handlers are registered after the good one and so run before it; "first" in the
  // journal proves that delivery went on after two failures.
  second.RegisterMsg("M", [&](const MsgArgs& args) { (void)args[0].As<int>(); });  // wrong type
  second.RegisterMsg("M", [&](const MsgArgs& args) { (void)args[5]; });           // past the end
  EXPECT_NO_THROW(sender.SendMsg("M", {std::string("not a number")}));
  EXPECT_EQ(journal, std::vector<std::string>{"first"});
  // The non-throwing reads answer null instead.
  const MsgArgs args{std::string("text"), 7};
  EXPECT_EQ(args.At<int>(0), nullptr);
  ASSERT_NE(args.At<int>(1), nullptr);
  EXPECT_EQ(*args.At<int>(1), 7);
  // Index 2 is past the two arguments and gives null, the same answer as the wrong type at index
  // 0.
  EXPECT_EQ(args.At<int>(2), nullptr);
}

TEST_F(MsgDispatcherTest, AReceiverBornWhereADestroyedOneLivedIsANewReceiver) {
  // Two receivers at one address, one after the other, the first never cancelling.
  alignas(Listener) unsigned char place[sizeof(Listener)];
  auto* gone = new (place) Listener(Make("gone"));
  gone->RegisterMsg("M", MsgCallback::Bind(gone, &Listener::OnA));
  // Ends the receiver's life but keeps the storage, so the next object gets exactly the same
  // address.
  gone->~Listener();
  auto* born = new (place) Listener(Make("born"));
  born->RegisterMsg("M", MsgCallback::Bind(born, &Listener::OnA));
  // Matching receivers by address alone would take this registration for a duplicate of the dead
  // one's and refuse it. A count of 1 together with "born.A" shows that the old entry went and the
  // new one was accepted.
  EXPECT_EQ(MsgDispatcher::HandlerCount("M"), 1u);
  sender.SendMsg("M", {});
  EXPECT_EQ(journal, std::vector<std::string>{"born.A"});
  born->CancelLogicMsg("M");
  EXPECT_EQ(MsgDispatcher::HandlerCount("M"), 0u);
  // The storage is a plain byte array, so the destructor runs only if it is called by hand.
  born->~Listener();
}

TEST_F(MsgDispatcherTest, HandlerCancellingItsOwnNameDuringDeliveryIsSafe) {
  Listener a = Make("a"), b = Make("b");
  a.RegisterMsg("M", [&](const MsgArgs&) { journal.push_back("a"); });
  b.RegisterMsg("M", [&](const MsgArgs&) {
    journal.push_back("b");
    // b was registered last and runs first, so this removes a's entry while a is still waiting.
    // The send under way calls a all the same.
    b.CancelLogicMsg("M", true);
  });
  sender.SendMsg("M", {});
  EXPECT_EQ(journal, (std::vector<std::string>{"b", "a"}));
}

TEST_F(MsgDispatcherTest, BadNamesAndMissingCallbacksOnlyWriteDiagnostics) {
  Listener l = Make("l");
  l.RegisterMsg("", [](const MsgArgs&) {});
  // A null callback must not create the name either, which the last check of this test confirms.
  l.RegisterMsg("M", nullptr);
  sender.SendMsg("", {});
  sender.SendMsg("Nobody", {});
  sender.SendMsg("Nobody", {});  // reported once per name, not once per send
  l.CancelLogicMsg("");
  // Cancelling an unknown name is also reported once, and separately from the report that sending
  // to it has already made.
  l.CancelLogicMsg("Nobody");
  l.CancelLogicMsg("Nobody");
  EXPECT_EQ(CountLog("消息系统 【注册】： 消息名称是 null或者empty"), 1);
  EXPECT_EQ(CountLog("消息系统 【注册】： M callback是null"), 1);
  EXPECT_EQ(CountLog("消息系统 【发送】： 消息名称是 null或者empty"), 1);
  EXPECT_EQ(CountLog("消息系统 【发送】： Nobody 此消息没有注册！"), 1);
  EXPECT_EQ(CountLog("消息系统 【注销】： 消息名称是 null或者empty"), 1);
  EXPECT_EQ(CountLog("消息系统 【注销】： Nobody 此消息没有注册！"), 1);
  EXPECT_FALSE(MsgDispatcher::IsRegistered("M"));
}

TEST_F(MsgDispatcherTest, DeliveryDiagnosticListsTheArguments) {
  Listener l = Make("l");
  l.RegisterMsg("M", [](const MsgArgs&) {});
  engine::Node* node = engine->scene().CreateRoot("Coin");
  sender.SendMsg("M", {base::Vec3(1, 2, 0), 150, true, "  padded ", node});
  // A vector prints with two decimals, a bool as "True", a text trimmed and a node by its name.
  // The ">>>>" follows the last argument as well.
  EXPECT_EQ(CountLog("开始发送 M 参数>>>> (1.00, 2.00, 0.00)>>>>150>>>>True>>>>padded>>>>Coin>>>>"), 1)
      << (log.empty() ? "" : log.back());
}

TEST(MsgNameDefineTest, TextsEqualNamesButTheTwoExceptions) {
  // The bus matches on the text, so a name written out by hand must follow this value and not the
  // constant's spelling.
  EXPECT_STREQ(MsgNameDefine::REFRESH_REWARD, "REFRESH_REWAED");
  EXPECT_STREQ(MsgNameDefine::EVENT_LOGIN, "event_login");
  EXPECT_STREQ(MsgNameDefine::MSG_START_AUTO_SERIVCE, "MSG_START_AUTO_SERIVCE");
  EXPECT_STREQ(MsgNameDefine::DAY_CLEAR_21, "DAY_CLEAR_21");
}

TEST(IEnumerableUtilTest, ItemsGetPrefixSuffixAndSeparator) {
  // Items are trimmed before they are wrapped, so " a " becomes "[a]", and a null item prints as
  // "null". The separator also follows the last item.
  EXPECT_EQ(IEnumerableUtil::ListToString(MsgArgs{1, std::string(" a "), nullptr}, ";", "[", "]"), "[1];[a];[null];");
  EXPECT_EQ(IEnumerableUtil::ListToString(MsgArgs{}, ";"), "");
}

TEST_F(MsgDispatcherTest, RewardPayloadTravelsWithItsDecimalDigits) {
  Listener l = Make("l");
  MsgReward received;
  l.RegisterMsg(MsgNameDefine::REFRESH_REWARD, [&](const MsgArgs& args) { received = args[0].As<MsgReward>(); });
  sender.SendMsg(MsgNameDefine::REFRESH_REWARD,
                 {MsgReward(base::Vec3(1, 2, 0), base::Decimal::Parse("300.0"), 7, 2, true, 400)});
  // The trailing zero survives the trip; a payload carried as a floating-point number would have
  // lost it.
  EXPECT_EQ(received.Num().ToString(), "300.0");
  EXPECT_EQ(received.ID(), 7);
  EXPECT_EQ(received.LayerOrder(), 400);
  EXPECT_TRUE(received.IsServer());
}
