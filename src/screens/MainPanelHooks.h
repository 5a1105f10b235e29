#pragma once
// Where the main panel finds the features it calls into: the street, the tasks, the adverts
// and the progression screens. The street slot is bound to the street and the adverts slot
// to the advert manager; the others have defaults that keep the panel working until their
// features install their own, each listed as a stand-in (StandIns) while it is installed.
// Tests install fakes; null restores a slot's default. The hot sale is not a slot: the panel
// runs the one PromotionManager that the street reads.

#include <memory>

#include "framework/Singleton.h"
#include "screens/IMainAds.h"
#include "screens/IMainProgression.h"
#include "screens/IMainStreet.h"
#include "screens/IMainTasks.h"

class MainPanelHooks : public Common::Singleton<MainPanelHooks> {
 public:
  MainPanelHooks();

  IMainStreet& Street() { return *street; }
  IMainTasks& Tasks() { return *tasks; }
  IMainAds& Ads() { return *ads; }
  IMainProgression& Progression() { return *progression; }

  void SetStreet(std::shared_ptr<IMainStreet> s);
  void SetTasks(std::shared_ptr<IMainTasks> t);
  void SetAds(std::shared_ptr<IMainAds> a);
  void SetProgression(std::shared_ptr<IMainProgression> p);

 private:
  std::shared_ptr<IMainStreet> street;
  std::shared_ptr<IMainTasks> tasks;
  std::shared_ptr<IMainAds> ads;
  std::shared_ptr<IMainProgression> progression;
};
