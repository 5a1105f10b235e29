#pragma once
// Release of timer subscriptions that may not have been started.

#include "engine/Disposable.h"

class RxUniUtils {
 public:
  // Ends the subscription if there is one; a null pointer or an unset subscription is fine.
  static void Dispose(engine::Disposable* subscription) {
    if (subscription) subscription->Dispose();
  }
  static void Dispose(engine::Disposable& subscription) { subscription.Dispose(); }
  static void Dispose(engine::CompositeDisposable* group) {
    if (group) group->Dispose();
  }
};
