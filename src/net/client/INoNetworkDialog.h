#pragma once
// The no-network dialog as the network watcher opens and closes it; the dialog layer
// installs the real one.

class INoNetworkDialog {
 public:
  virtual ~INoNetworkDialog() = default;
  virtual void Open() = 0;
  virtual void Close() = 0;
};
