#pragma once
// The street ornaments: child "n" shows once ornament n has been bought, and stays shown.

#include "framework/MsgRoles.h"
#include "framework/SingletonMono.h"

class AdornmentsController : public Common::SingletonMono<AdornmentsController>, public IMsgReceiver {
  SNACK_COMPONENT(AdornmentsController)
 public:
  AdornmentsController() = default;
  AdornmentsController(const AdornmentsController& other)
      : Common::SingletonMono<AdornmentsController>(other), IMsgReceiver(other) {}

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  bool WantsUpdate() const override { return false; }
  void InitAdornments();
};
