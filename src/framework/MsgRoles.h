#pragma once
// The two roles on the message bus. A receiver registers handlers; its liveness is tracked
// so that the bus drops the handlers of receivers that were destroyed without cancelling.
// A sender is named in diagnostics only.

#include <memory>
#include <string>

#include "framework/MsgArgs.h"
#include "framework/MsgCallback.h"

class IMsgReceiver {
 public:
  IMsgReceiver() : alive_(std::make_shared<bool>(true)) {}
  IMsgReceiver(const IMsgReceiver&) : IMsgReceiver() {}
  IMsgReceiver& operator=(const IMsgReceiver&) { return *this; }
  virtual ~IMsgReceiver() { *alive_ = false; }

  // Gone once destroyed; a scene component also once its destroy hooks ran.
  virtual bool IsReceiverGone() const;
  const std::shared_ptr<bool>& AliveToken() const { return alive_; }
  // A receiver kept for a new life (a reused scene component): handlers of its earlier life
  // read as gone, as those of another receiver would.
  void RenewAliveToken() {
    *alive_ = false;
    alive_ = std::make_shared<bool>(true);
  }

  void RegisterMsg(const std::string& name, MsgCallback callback);
  void CancelLogicMsg(const std::string& name, bool isAll = false);

 private:
  std::shared_ptr<bool> alive_;
};

class IMsgSender {
 public:
  virtual ~IMsgSender() = default;
  // How diagnostics name this sender: a component's node name, else its type name.
  virtual std::string SenderName() const;
  void SendMsg(const std::string& name, const MsgArgs& args = MsgArgs()) const;
};
