#pragma once
// The process-wide message bus: a static registry from message name to the handlers that
// registered for it. SendMsg delivers at once, synchronously, to every live handler, from
// the last registered to the first; handlers of destroyed receivers are dropped on the way.
// Main thread only. Diagnostics go to the game log (LogUtils) and never reach the player.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/MsgArgs.h"
#include "framework/MsgCallback.h"
#include "framework/MsgRoles.h"

class MsgDispatcher {
 public:
  struct LogicMsgHandler {
    const IMsgReceiver* receiver;
    std::shared_ptr<bool> receiverAlive;
    MsgCallback callback;
  };
  using HandlerList = std::vector<LogicMsgHandler>;

  static void RegisterMsg(const IMsgReceiver* receiver, const std::string& name, MsgCallback callback);
  static void CancelLogicMsg(const IMsgReceiver* receiver, const std::string& name, bool isAll = false);
  static void SendMsg(const IMsgSender* sender, const std::string& name, const MsgArgs& args);

  // Inspection and a fresh registry for tests.
  static bool IsRegistered(const std::string& name);
  static size_t HandlerCount(const std::string& name);
  static void Reset();

 private:
  // Lists are shared so a delivery keeps its list alive even if a handler cancels the name.
  static std::unordered_map<std::string, std::shared_ptr<HandlerList>>& mMsgHandlerDict();
};
