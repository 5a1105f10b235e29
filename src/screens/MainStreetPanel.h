#pragma once
// The street's calls into the main panel (StreetHooks' panel slot): the solicit hint when a
// customer leaves and the saving of the boost seconds when the app pauses. Dialogs, sound and
// analytics go to their managers; the records are saved through the player's records.

#include "street/records/RecordsStreetPanel.h"

class MainStreetPanel : public RecordsStreetPanel {
 public:
  void GuideSolicitCustomer() override;
  void SaveBoostTimes() override;
  void OpenDialog(const std::string& name, const MsgArgs& args) override;
  void PlaySound(const std::string& path) override;
  void Track(const std::string& event) override;
};
