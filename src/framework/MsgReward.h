#pragma once
// Payload of "REFRESH_REWAED": a cash reward that flies from a position on screen to the cash
// counter and is then claimed from the server.

#include <cstdint>

#include "base/Decimal.h"
#include "base/Vec3.h"

class MsgReward {
 public:
  MsgReward() = default;
  MsgReward(base::Vec3 vector3, base::Decimal num, int32_t id, int32_t type, bool isServer, int32_t layerOrder)
      : vector3_(vector3), num_(num), id_(id), type_(type), isServer_(isServer), layerOrder_(layerOrder) {}

  // World position where the reward icons start.
  base::Vec3 Vector3() const { return vector3_; }
  void SetVector3(base::Vec3 v) { vector3_ = v; }
  // Cash in units of 1/10000 yuan; the server is asked for Num / 10000 yuan.
  base::Decimal Num() const { return num_; }
  void SetNum(base::Decimal v) { num_ = v; }
  // Server reward id: the granting row's reward id, or the giver's own id.
  int32_t ID() const { return id_; }
  void SetID(int32_t v) { id_ = v; }
  // Reward type sent to the server as text.
  int32_t Type() const { return type_; }
  void SetType(int32_t v) { type_ = v; }
  // Claim from the server after the animation.
  bool IsServer() const { return isServer_; }
  void SetIsServer(bool v) { isServer_ = v; }
  // Drawing order of the flying icons: 400 from a dialog, 150 from the street.
  int32_t LayerOrder() const { return layerOrder_; }
  void SetLayerOrder(int32_t v) { layerOrder_ = v; }

 private:
  base::Vec3 vector3_;
  base::Decimal num_;
  int32_t id_ = 0;
  int32_t type_ = 2;
  bool isServer_ = true;
  int32_t layerOrder_ = 150;
};
