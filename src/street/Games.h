#pragma once
// The street's node tree: builds the containers, the waypoint templates and the street
// background under the scene node "Games", owns the names the simulation uses and appends
// named waypoints to a walker's queue.

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/Node.h"
#include "framework/Singleton.h"

class Patrol;

class Games : public Common::Singleton<Games> {
 public:
  static inline const std::string GAMES_NAME = "Games";
  static inline const std::string GAMES_AI_NAME = "AI";
  static inline const std::string GAMES_REWARD_NAME = "Reward";
  static inline const std::string GAMES_REVENUE_NAME = "Revenue";
  static inline const std::string GAMES_SHOP_NAME = "Shop";
  static inline const std::string GAMES_HEART_NAME = "Heart";
  static inline const std::string GAMES_POINT_NAME = "Point";
  static inline const std::string GAMES_REWARD_BG_NAME = "RewardBg";
  static inline const std::string GAMES_REVENUE_BG_NAME = "RevenueBg";
  static inline const std::string GAMES_WAIT_POINT_NAME = "Prefabs/Path/WaitPoint";
  static inline const std::string GAMES_PATH_POINT_NAME = "Prefabs/Path/PathPoint";
  static inline const std::string GAMES_SHOP_POINT_NAME = "Prefabs/Path/ShopPoint";
  static inline const std::string GAMES_PATROL_POINT_NAME = "Prefabs/Path/PatrolPoint";
  static inline const std::string GAMES_SHOP_PATH_NAME = "Prefabs/MainBg";
  static inline const std::string GAMES_REWARD_PATH_NAME = "Prefabs/Path/Reward";
  static inline const std::string GAMES_REVENUE_PATH_NAME = "Prefabs/Path/Revenue";
  static inline const std::string GAMES_HEART_PATH_NAME = "Prefabs/Path/Heart";
  static inline const std::string GAMES_REWARDBG_PATH_NAME = "Prefabs/Path/RewardBg";
  static inline const std::string GAMES_REVENUEBG_PATH_NAME = "Prefabs/Path/RevenueBg";
  static inline const std::string GAMES_REDBAGBG_PATH_NAME = "Prefabs/Path/RedBagBg";
  static inline const std::array<std::string, 3> GAMES_EXIT_NAME{"Exit1", "Exit2", "Exit3"};
  static inline const std::array<std::string, 2> GAMES_ENTRY_NAME{"Entry1", "Entry2"};
  static inline const std::string GAMES_ENTRY1_NAME = "Entry1";
  static inline const std::array<std::string, 12> GAMES_PATROL_NAME{
      "Patrol1", "Patrol2", "Patrol3", "Patrol4", "Patrol5", "Patrol6",
      "Patrol7", "Patrol8", "Patrol9", "Patrol10", "Patrol11", "Patrol12"};
  static inline const std::array<std::string, 3> GAMES_SPECIAL_NAME{"Special1", "Special2", "Special3"};
  static inline const std::array<std::string, 2> GAMES_SPECIAL_EXIT_NAME{"SpecialExit1", "SpecialExit2"};

  Games() = default;

  void GamesInit();
  engine::Node* AIObject() const { return mAiObject.Get(); }
  engine::Node* RewardObject() const { return mRewardObject.Get(); }
  engine::Node* HeartObject() const { return mRedHeratObject.Get(); }
  engine::Node* PointObject() const { return mPointObject.Get(); }
  engine::Node* ShopObject() const { return mShopObject.Get(); }

  void AddEntryPoint(Patrol& customer);
  void AddEntry1Point(Patrol& customer);
  void AddPatrolPoint(Patrol& customer);
  void AddSpecialPoint(Patrol& customer);
  void AddExitPoint(Patrol& customer, int type);
  int32_t GetWaitMax() const { return WaitMax; }

  // A waypoint or other street node by name: the waypoint containers first (remembered),
  // then the whole scene. Null when no node has that name.
  engine::Node* FindPoint(const std::string& name);

  // A copy of the template at `path` at the scene root, named like the template, as
  // ResourceMgr::CreateObject makes it; a copy destroyed earlier is reset and used again
  // when it can be (engine::Scene::Instantiate): the street makes thousands of customers
  // and order bubbles an hour. Nothing (with a warning) when the template is missing.
  static engine::Node* Instantiate(const std::string& path);

 private:
  engine::Node* CreateUnder(const std::string& path, engine::Node* parent);
  void AddNamed(Patrol& customer, const std::string& name);

  engine::Handle<engine::Node> mAiObject, mRewardObject, mRedHeratObject, mPointObject, mShopObject;
  int32_t WaitMax = 0;
  std::unordered_map<std::string, engine::Handle<engine::Node>> mPoints;
};
