#include "framework/MsgDispatcher.h"

#include <algorithm>
#include <unordered_set>

#include "engine/Component.h"
#include "engine/HookGuard.h"
#include "engine/Node.h"
#include "framework/IEnumerableUtil.h"
#include "framework/LogUtils.h"

namespace {
constexpr const char* kRegisterTag = "消息系统 【注册】：";
constexpr const char* kSendTag = "消息系统 【发送】：";
constexpr const char* kCancelTag = "消息系统 【注销】：";
constexpr const char* kEmptyName = "消息名称是 null或者empty";

// Names already reported as unregistered, per tag: most messages are sent whether or not a
// screen listens, so one line per name is enough to spot a misspelt one.
std::unordered_set<std::string>& ReportedUnregistered() {
  static std::unordered_set<std::string> reported;
  return reported;
}

void LogUnregisteredOnce(const char* tag, const std::string& name) {
  // Switched off (as shipped) the log writes nothing, so nothing is remembered either: most
  // sends go to names nobody listens to, and each would cost a lookup of its own.
  if (!LogUtils::Enabled()) return;
  if (!ReportedUnregistered().insert(std::string(tag) + name).second) return;
  LogUtils::Log(tag, name + " 此消息没有注册！");
}

// A handler registered without a receiver (a static hook) is never gone.
bool IsGone(const MsgDispatcher::LogicMsgHandler& h) {
  if (!h.receiver) return false;
  return !*h.receiverAlive || h.receiver->IsReceiverGone();
}
// The receiver itself, not just its address: the same object with the same liveness token.
bool SameReceiver(const MsgDispatcher::LogicMsgHandler& h, const IMsgReceiver* receiver) {
  if (h.receiver != receiver) return false;
  return !receiver || h.receiverAlive == receiver->AliveToken();
}
}  // namespace

bool IMsgReceiver::IsReceiverGone() const {
  if (!*alive_) return true;
  auto* component = dynamic_cast<const engine::Component*>(this);
  return component && component->destroyed();
}

void IMsgReceiver::RegisterMsg(const std::string& name, MsgCallback callback) {
  MsgDispatcher::RegisterMsg(this, name, std::move(callback));
}

void IMsgReceiver::CancelLogicMsg(const std::string& name, bool isAll) {
  MsgDispatcher::CancelLogicMsg(this, name, isAll);
}

std::string IMsgSender::SenderName() const {
  if (auto* component = dynamic_cast<const engine::Component*>(this); component && component->node())
    return component->node()->name();
  return msgtext::TypeName(typeid(*this));
}

void IMsgSender::SendMsg(const std::string& name, const MsgArgs& args) const {
  MsgDispatcher::SendMsg(this, name, args);
}

std::unordered_map<std::string, std::shared_ptr<MsgDispatcher::HandlerList>>& MsgDispatcher::mMsgHandlerDict() {
  static std::unordered_map<std::string, std::shared_ptr<HandlerList>> dict;
  return dict;
}

void MsgDispatcher::RegisterMsg(const IMsgReceiver* receiver, const std::string& name, MsgCallback callback) {
  if (name.empty()) {
    LogUtils::Log(kRegisterTag, kEmptyName);
    return;
  }
  if (!callback) {
    LogUtils::Log(kRegisterTag, name + " callback是null");
    return;
  }
  auto& slot = mMsgHandlerDict()[name];
  if (!slot) slot = std::make_shared<HandlerList>();
  // Entries of receivers that are gone are dropped first: a new receiver born at the address
  // of a destroyed one is another receiver, whatever its address (SameReceiver compares the
  // liveness token). Only the freed ones are dropped here, which is one load each: a receiver
  // destroyed but not yet freed is skipped by the delivery and dropped at the next one.
  std::erase_if(*slot, [](const MsgDispatcher::LogicMsgHandler& h) { return h.receiver && !*h.receiverAlive; });
  for (auto& h : *slot) {
    if (SameReceiver(h, receiver) && h.callback == callback) {
      LogUtils::Log(kRegisterTag, name + " 已经注册！");
      return;
    }
  }
  slot->push_back({receiver, receiver ? receiver->AliveToken() : nullptr, std::move(callback)});
}

void MsgDispatcher::CancelLogicMsg(const IMsgReceiver* receiver, const std::string& name, bool isAll) {
  if (name.empty()) {
    LogUtils::Log(kCancelTag, kEmptyName);
    return;
  }
  auto& dict = mMsgHandlerDict();
  auto it = dict.find(name);
  if (it == dict.end()) {
    LogUnregisteredOnce(kCancelTag, name);
    return;
  }
  if (isAll) {
    dict.erase(it);
    return;
  }
  auto& list = *it->second;
  auto match = std::find_if(list.begin(), list.end(), [&](auto& h) { return SameReceiver(h, receiver); });
  if (match == list.end()) {
    LogUtils::Log(kCancelTag, name + " 消息没有找到");
    return;
  }
  list.erase(match);
}

void MsgDispatcher::SendMsg(const IMsgSender* sender, const std::string& name, const MsgArgs& args) {
  if (name.empty()) {
    LogUtils::Log(kSendTag, kEmptyName);
    return;
  }
  auto& dict = mMsgHandlerDict();
  auto it = dict.find(name);
  if (it == dict.end()) {
    LogUnregisteredOnce(kSendTag, name);
    return;
  }
  std::shared_ptr<HandlerList> list = it->second;
  // From the last entry to the first. The index is re-checked against the list each time:
  // a handler that changes this very list must not make the walk fail.
  for (size_t i = list->size(); i-- > 0;) {
    if (i >= list->size()) continue;
    if (IsGone((*list)[i])) {
      list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    if (LogUtils::Enabled()) {
      const std::string senderName = sender ? sender->SenderName() : "null";
      LogUtils::Log(kSendTag, fmt::format("{0} 开始发送 {1} 参数>>>> {2}", senderName, name,
                                          args.empty() ? std::string() : IEnumerableUtil::ListToString(args, ">>>>")));
    }
    MsgCallback callback = (*list)[i].callback;  // a copy: the handler may cancel itself
    // One handler that throws (a payload of the wrong type, say) must not stop the others or
    // the frame: it is logged with the message's name.
    engine::Guarded([&] { return "handler of message " + name; }, [&] { callback(args); });
  }
}

bool MsgDispatcher::IsRegistered(const std::string& name) { return mMsgHandlerDict().count(name) > 0; }

size_t MsgDispatcher::HandlerCount(const std::string& name) {
  auto it = mMsgHandlerDict().find(name);
  return it == mMsgHandlerDict().end() ? 0 : it->second->size();
}

void MsgDispatcher::Reset() {
  mMsgHandlerDict().clear();
  ReportedUnregistered().clear();
}
