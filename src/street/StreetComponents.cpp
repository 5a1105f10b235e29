/*
 * Fills the component registry with a factory for each street component, keyed by its type name. A
 * component added to the street needs its own line in Register.
 */
#include "street/StreetComponents.h"

#include "engine/ComponentRegistry.h"
#include "street/AdornmentsController.h"
#include "street/CustomerHeart.h"
#include "street/CustomerNormal.h"
#include "street/CustomerReward.h"
#include "street/CustomerSpecial.h"
#include "street/LeseControl.h"
#include "street/Patrol.h"
#include "street/ReceptionControl.h"
#include "street/Shop.h"
#include "street/ShopClick.h"
#include "street/ShopControl.h"
#include "street/UpdateReceptionText.h"

namespace {
// T must have a kTypeName and a default constructor. The lambda captures nothing and builds a
// fresh instance on each call.
template <typename T>
void Add() {
  engine::ComponentRegistry::Register(T::kTypeName, [] { return std::make_unique<T>(); });
}
}  // namespace

// Explicit rather than by static registrars: the library is linked statically.
void StreetComponents::Register() {
  Add<Patrol>();
  Add<Customer>();
  Add<CustomerNormal>();
  Add<CustomerSpecial>();
  Add<CustomerReward>();
  Add<CustomerHeart>();
  Add<Shop>();
  Add<ShopClick>();
  Add<ShopControl>();
  Add<LeseControl>();
  Add<AdornmentsController>();
  Add<ReceptionControl>();
  Add<UpdateReceptionText>();
}
