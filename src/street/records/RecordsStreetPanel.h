#pragma once
// Street hooks that save every user record through UserNetData; the rest as the defaults.
// The main panel derives from it to add its own hooks.

#include "street/IStreetPanel.h"

class RecordsStreetPanel : public IStreetPanel {
 public:
  void SaveAllRecords(std::function<void()> done) override;
};
