/*
 * Called with "3", it shows or hides child "3/3"; a missing node is ignored.
 */
#include "street/LeseControl.h"

void LeseControl::leseControl(const std::string& shopName, bool show) {
  if (engine::Node* litter = node()->Find(shopName + "/" + shopName)) litter->SetActive(show);
}
