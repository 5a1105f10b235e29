/*
 * Builds the street's node tree, then turns waypoint names into entries of a walker's queue.
 * GamesInit creates the containers first, since the templates loaded after them are parented
 * there. The Add...Point methods choose names, and AddNamed resolves each through FindPoint before
 * appending the node to the customer. Until GamesInit has run there is no waypoint container, so
 * FindPoint can only search the whole scene.
 */
#include "street/Games.h"

#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/SpriteRenderer.h"
#include "framework/LogUtils.h"
#include "framework/ResourceMgr.h"
#include "street/Patrol.h"
#include "street/ReceptionControl.h"
#include "street/StreetHooks.h"

namespace {

// Only the colour is cleared; the node stays active, so it still serves as a position.
void HideSprite(engine::Node& node) {
  if (auto* sprite = node.GetComponent<engine::SpriteRenderer>()) sprite->color = base::Color::Clear();
}

// Searches again from the start after each cut, so stacked suffixes go too: "Exit1(Clone)(Clone)"
// ends as "Exit1". The 7 is the length of "(Clone)".
std::string WithoutClone(std::string name) {
  for (size_t at; (at = name.find("(Clone)")) != std::string::npos;) name.erase(at, 7);
  return name;
}

}  // namespace

engine::Node* Games::Instantiate(const std::string& path) {
  auto prefab = ResourceMgr::GetInstance()->Load<Prefab>(path);
  if (!prefab || !prefab->root) {
    LogUtils::LogWarn("从Resource创建对象失败：", path);
    return nullptr;
  }
  engine::Node* node = engine::Engine::Current().scene().Instantiate(*prefab->root);
  node->SetName(WithoutClone(node->name()));
  return node;
}

engine::Node* Games::CreateUnder(const std::string& path, engine::Node* parent) {
  engine::Node* node = ResourceMgr::GetInstance()->CreateObject(path);
  if (!node) return nullptr;
  node->SetParent(parent);
  node->SetName(WithoutClone(node->name()));
  return node;
}

void Games::GamesInit() {
  auto& scene = engine::Engine::Current().scene();
  engine::Node* games = scene.FindNode(GAMES_NAME);
  if (!games) games = scene.CreateRoot(GAMES_NAME);
  mAiObject = games->AddChild(GAMES_AI_NAME);
  mRewardObject = games->AddChild(GAMES_REWARD_NAME);
  mRedHeratObject = games->AddChild(GAMES_HEART_NAME);
  mPointObject = games->AddChild(GAMES_POINT_NAME);
  // Remembered waypoints belong to earlier containers, so lookups must start afresh.
  mPoints.clear();

  // Each child of the wait template is one waiting place, and their count is what GetWaitMax
  // reports. A template that fails to load is skipped and adds none.
  if (engine::Node* wait = CreateUnder(GAMES_WAIT_POINT_NAME, mPointObject.Get())) {
    for (auto& child : wait->children()) {
      HideSprite(*child);
      ++WaitMax;
    }
  }
  if (engine::Node* path = CreateUnder(GAMES_PATH_POINT_NAME, mPointObject.Get()))
    for (auto& child : path->children()) HideSprite(*child);
  // This template is nested one level deeper: stalls first, then the seats whose sprites are
  // hidden.
  if (engine::Node* shops = CreateUnder(GAMES_SHOP_POINT_NAME, mPointObject.Get()))
    for (auto& stall : shops->children())
      for (auto& seat : stall->children()) HideSprite(*seat);
  if (engine::Node* patrol = CreateUnder(GAMES_PATROL_POINT_NAME, mPointObject.Get()))
    for (auto& child : patrol->children()) HideSprite(*child);

  mShopObject = games->AddChild(GAMES_SHOP_NAME);
  CreateUnder(GAMES_SHOP_PATH_NAME, mShopObject.Get());
  ReceptionControl::Instance()->ReplaceIcon(StreetHooks::Instance()->State().ReceptionLevel());
}

engine::Node* Games::FindPoint(const std::string& name) {
  // A remembered node counts only while it is alive and still has the name asked for; otherwise
  // the search below replaces the entry.
  if (auto it = mPoints.find(name); it != mPoints.end())
    if (engine::Node* cached = it->second.Get(); cached && cached->name() == name) return cached;
  engine::Node* found = nullptr;
  if (engine::Node* points = mPointObject.Get()) {
    points->Walk([&](engine::Node& n) {
      // The walk goes on after a match, so the check on found keeps the first one.
      if (!found && n.name() == name) found = &n;
    });
  }
  if (found) {
    mPoints[name] = found;
    return found;
  }
  // A hit here is not remembered, so such a name is searched for again on every call.
  return engine::Engine::Current().scene().FindNode(name);
}

// An unknown name is logged and left out, so the customer's queue is just one waypoint shorter.
void Games::AddNamed(Patrol& customer, const std::string& name) {
  if (engine::Node* point = FindPoint(name)) {
    customer.AddPoint(point);
  } else {
    LogUtils::LogWarn("找不到路点：", name);
  }
}

void Games::AddEntryPoint(Patrol& customer) {
  for (auto& name : GAMES_ENTRY_NAME) AddNamed(customer, name);
}

void Games::AddEntry1Point(Patrol& customer) { AddNamed(customer, GAMES_ENTRY1_NAME); }

void Games::AddPatrolPoint(Patrol& customer) {
  // The pick indexes the array directly: 0 gives "Patrol1", 11 gives "Patrol12".
  const int pick = engine::Random::Game().Range(0, static_cast<int>(GAMES_PATROL_NAME.size()));
  AddNamed(customer, GAMES_PATROL_NAME[static_cast<size_t>(pick)]);
}

void Games::AddSpecialPoint(Patrol& customer) {
  for (auto& name : GAMES_SPECIAL_NAME) AddNamed(customer, name);
}

void Games::AddExitPoint(Patrol& customer, int type) {
  // Type 2 walks both special exit points in order; every other type gets one random exit of the
  // three.
  if (type == 2) {
    for (auto& name : GAMES_SPECIAL_EXIT_NAME) AddNamed(customer, name);
    return;
  }
  const int pick = engine::Random::Game().Range(0, static_cast<int>(GAMES_EXIT_NAME.size()));
  AddNamed(customer, GAMES_EXIT_NAME[static_cast<size_t>(pick)]);
}
