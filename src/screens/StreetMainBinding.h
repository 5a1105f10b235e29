#pragma once
// The main panel's view of the street, bound to the crowd manager (AIMgr), the street's
// node tree (Games) and the reception desk's label. MainPanelHooks uses it unless a test
// installs another.

#include "screens/IMainStreet.h"

class StreetMainBinding : public IMainStreet {
 public:
  void AddCustomerCache(int32_t count) override;
  void SolicitInit() override;
  void StopAuto() override;
  void AutoInit() override;
  void RestartCrowd() override;
  void SetSpeed(float speed) override;
  void AutoFouction(bool isPromotion) override;
  int32_t GetScreenCustomerNum() override;
  engine::Node* RewardNode() override;
  engine::Node* HeartNode() override;
  void MarkTapped(engine::Node* icon) override;
  void InitReceptionText() override;
};
