/*
 * Exercises resource loading, sprite caches, scene singletons and object pools in a fresh scene
 * with a private asset folder. Writing an asset before or after the first load decides whether a
 * test sees a hit or a remembered miss. Tests that destroy a node run one engine step before they
 * look again, so that lookups and pools face an object that is really gone. Warnings are counted
 * in the captured log, because a failed load itself only returns null.
 */
#include <gtest/gtest.h>

#include "FrameworkFixture.h"
#include "engine/Image.h"
#include "framework/CacheDataManager.h"
#include "framework/DynamicLoad.h"
#include "framework/ObjPool.h"
#include "framework/PoolManager.h"
#include "framework/ResourceMgr.h"
#include "framework/SingletonMono.h"

using frameworktest::FrameworkTest;

namespace {

// The counter shows whether an instance that Instance() creates by itself is woken exactly once.
class Clock1 : public Common::SingletonMono<Clock1> {
  SNACK_COMPONENT(Clock1)
 public:
  void Awake() override {
    // The override replaces the base version, so the singleton's own Awake has to be called
    // explicitly.
    SingletonMono<Clock1>::Awake();
    ++awakes;
  }
  int awakes = 0;
};

// Has no behaviour; it gives the pool's copies a component type that getObject can look for.
class Player : public engine::ComponentOf<Player> {
  SNACK_COMPONENT(Player)
};

constexpr const char* kSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="32"></svg>)";

}  // namespace

TEST_F(FrameworkTest, LoadOfMissingPathWarnsEachTimeUnlessTheMissIsCached) {
  auto* loader = ResourceMgr::GetInstance();
  EXPECT_EQ(loader->Load<TextAsset>("Nowhere/A", false), nullptr);
  // Without caching the path is searched again, so the second call warns again and the count
  // reaches 2.
  EXPECT_EQ(loader->Load<TextAsset>("Nowhere/A", false), nullptr);
  EXPECT_EQ(CountLog("Resources中找不到资源： Nowhere/A"), 2);

  EXPECT_EQ(loader->Load<TextAsset>("Nowhere/B", true), nullptr);
  WriteAsset("Nowhere/B.json", "[]");  // appears later: the cached miss stays a miss
  EXPECT_EQ(loader->Load<TextAsset>("Nowhere/B", true), nullptr);
  EXPECT_EQ(CountLog("Resources中找不到资源： Nowhere/B"), 1);
  // The caching line appears once for the two calls, even though the cached result is null.
  EXPECT_EQ(CountLog("Asset对象被缓存,Resource'path= Nowhere/B"), 1);
}

TEST_F(FrameworkTest, CacheIsKeyedByPathAloneAcrossTypes) {
  WriteAsset("UI/Icon.svg", kSvg);
  auto* loader = ResourceMgr::GetInstance();
  auto sprite = loader->Load<engine::Sprite>("UI/Icon");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->width, 64);
  EXPECT_EQ(loader->Load<engine::Sprite>("UI/Icon"), sprite) << "the same cached object";
  // The lookup goes by path and finds the sprite, which is no text asset, so the answer is null
  // and not a second load under the other type.
  EXPECT_EQ(loader->Load<TextAsset>("UI/Icon"), nullptr) << "cached as a sprite, asked as text";
}

TEST_F(FrameworkTest, CreateObjectNamesTheInstanceLikeItsTemplate) {
  WriteAsset("UI/Dialog/DialogStore.json",
             R"J({"name": "DialogStore(Clone)", "children": [{"name": "Btn_Close", "components": [{"type": "Button"}]}]})J");
  auto* loader = ResourceMgr::GetInstance();
  engine::Node* a = loader->CreateObject("UI/Dialog/DialogStore", false);
  engine::Node* b = loader->CreateNode("UI/Dialog/DialogStore", false);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  // The template's own name ends in "(Clone)", so this also shows that the suffix does not reach
  // the instance.
  EXPECT_EQ(a->name(), "DialogStore");
  // Both calls use one path but must give separate nodes, or a change to one would show in the
  // other.
  EXPECT_NE(a, b);
  EXPECT_NE(a->FindChild("Btn_Close"), nullptr);
  EXPECT_EQ(a->scene(), &engine->scene());

  EXPECT_EQ(loader->CreateObject("UI/Dialog/Missing"), nullptr);
  EXPECT_EQ(CountLog("从Resource创建对象失败： UI/Dialog/Missing"), 1);
}

TEST_F(FrameworkTest, ResourceMgrComesBackAfterItWasDestroyed) {
  auto* first = ResourceMgr::GetInstance();
  EXPECT_EQ(first->node()->name(), "_ResourceMgr");
  engine->scene().Destroy(first->node());
  engine->Step();
  auto* second = ResourceMgr::GetInstance();
  ASSERT_NE(second, nullptr);
  // Comparing the two pointers would prove nothing, since a new object may take over a freed
  // address. One root means that the old node left and a single new one came.
  EXPECT_EQ(engine->scene().roots().size(), 1u);
}

TEST_F(FrameworkTest, SpriteCachesRememberHitsAndMisses) {
  WriteAsset("UI/Texture/Main/Shop/1.svg", kSvg);
  auto* cache = CacheDataManager::Instance();
  auto shop = cache->GetShopSprite(1);
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->resourcePath, "UI/Texture/Main/Shop/1");
  EXPECT_EQ(cache->GetDishesSprite(7), nullptr);
  WriteAsset("Sprites/Dishes/7.svg", kSvg);
  EXPECT_EQ(cache->GetDishesSprite(7), nullptr) << "a miss stays a miss";
  // The miss is stored as an entry under 7, which is why the file written after it goes unnoticed.
  EXPECT_EQ(cache->DishesSprites.count(7), 1u);
}

TEST_F(FrameworkTest, SingletonMonoFindsTheSceneComponentBeforeCreatingOne) {
  engine::Node* holder = engine->scene().CreateRoot("Managers");
  auto* placed = holder->AddComponent<Clock1>();
  EXPECT_EQ(Clock1::Instance(), placed);
  // The count is still 1, so Instance() took the component placed here and made no node of its
  // own.
  EXPECT_EQ(engine->scene().roots().size(), 1u);

  // The handle can still be asked after the destruction, when the raw pointer no longer may be
  // used.
  engine::Handle<Clock1> old(placed);
  engine->scene().Destroy(holder);
  engine->Step();
  EXPECT_FALSE(old.IsAlive());
  auto* created = Clock1::Instance();
  ASSERT_NE(created, nullptr);
  // With nothing left to find, the singleton makes a root of its own, named after the class.
  EXPECT_EQ(created->node()->name(), "Clock1");
  EXPECT_EQ(created->awakes, 1);
  EXPECT_EQ(Clock1::Instance(), created);
}

TEST_F(FrameworkTest, ObjPoolHandsOutParkedObjectsInParkingOrder) {
  auto* pool = ObjPool::Instance();
  engine::Node* tpl = engine->scene().CreateRoot("CoinTemplate");
  engine::Node* parent = engine->scene().CreateRoot("Fly");
  // Nothing is parked under "Coin" yet, so this call and the next both copy the template.
  engine::Node* first = pool->OutPool(tpl, "Coin", parent);
  engine::Node* second = pool->OutPool(tpl, "Coin", parent);
  pool->EnterPool(first, "Coin");
  pool->EnterPool(second, "Coin");
  // Parking switches the object off and moves it under the pool's own node.
  EXPECT_FALSE(first->activeSelf());
  EXPECT_EQ(first->parent(), pool->node());

  // First parked, first out: a stack would hand back the second object here.
  EXPECT_EQ(pool->OutPool(tpl, "Coin", parent), first);
  EXPECT_EQ(pool->OutPool(tpl, "Coin", parent), second);
  // Both parked objects are out again, so this has to be a new copy.
  engine::Node* third = pool->OutPool(tpl, "Coin", parent);
  EXPECT_NE(third, first);
  EXPECT_NE(third, second);
  // Taking an object out undoes the parking: it is active again and sits under the requested
  // parent.
  EXPECT_TRUE(second->activeSelf());
  EXPECT_EQ(second->parent(), parent);
  engine::Node* atRoot = pool->OutPool(tpl, "Red");
  EXPECT_EQ(atRoot->parent(), nullptr) << "no parent given: the scene root";
  EXPECT_TRUE(atRoot->activeSelf());
}

TEST_F(FrameworkTest, BusyPoolWithoutSupplementHandsOutTheFirstCopyAgain) {
  engine::Node* root = engine->scene().CreateRoot("SoundRoot");
  engine::Node* tpl = engine->scene().CreateRoot("AudioPlayer");
  tpl->AddComponent<Player>();
  auto* pool = root->AddComponent<PoolManager>();
  // The last argument forbids extra copies, so the ten made here are all there will be.
  pool->init(root, tpl, false);
  ASSERT_EQ(pool->pool.size(), 10u);
  // Copies are named after the template plus "@Pool" and an index from 0; the pool finds them
  // again by these names.
  EXPECT_EQ(pool->pool[3].first, "AudioPlayer@Pool3");
  // The template itself is switched off, so it does not act in the scene beside its copies.
  EXPECT_FALSE(tpl->activeSelf());

  std::vector<Player*> busy;
  // A copy counts as free while it is inactive, and handing it out activates it; ten calls
  // therefore use up the pool.
  for (int i = 0; i < 10; ++i) busy.push_back(pool->getObject<Player>());
  for (auto* p : busy) EXPECT_TRUE(p->node()->activeSelf());
  EXPECT_EQ(pool->getObject<Player>(), busy[0]) << "the eleventh sound takes over the first player";
  EXPECT_EQ(busy[0]->node()->name(), "AudioPlayer@Pool0");

  pool->recyTargetObject("AudioPlayer@Pool4");
  EXPECT_FALSE(pool->checkObjectActivity("AudioPlayer@Pool4"));
  // Pool4 is the only free copy, so it is the one returned. The name passed in replaces its old
  // one, and later queries must use "click".
  Player* renamed = pool->getObject<Player>("click");
  EXPECT_EQ(renamed, busy[4]);
  EXPECT_EQ(renamed->node()->name(), "click");
  EXPECT_TRUE(pool->checkObjectActivity("click"));

  engine->scene().Destroy(busy[5]->node());
  engine->Step();
  EXPECT_FALSE(pool->checkObjectActivity("AudioPlayer@Pool5"));
  // The destroyed copy leaves the list, 10 - 1 = 9, so the loop below does not touch a dead node.
  EXPECT_EQ(pool->pool.size(), 9u);
  pool->recyAllObject();
  for (auto& [name, copy] : pool->pool) EXPECT_FALSE(copy->activeSelf()) << name;
}

TEST_F(FrameworkTest, PoolWithSupplementMakesAnotherCopy) {
  engine::Node* root = engine->scene().CreateRoot("R");
  engine::Node* tpl = engine->scene().CreateRoot("T");
  auto* pool = root->AddComponent<PoolManager>();
  // Must be set before init, which builds the copies from it.
  pool->count = 1;
  pool->init(root, tpl, true);
  engine::Node* a = pool->getObjectNode();
  // The only copy is busy, so the pool grows by one at index 1, hence the name "T@Pool1".
  engine::Node* b = pool->getObjectNode();
  EXPECT_NE(a, b);
  EXPECT_EQ(b->name(), "T@Pool1");
}

TEST_F(FrameworkTest, DynamicLoadBindsFirstMatchingNodeOrComponent) {
  engine::Node* view = engine->scene().CreateRoot("DialogDishes");
  engine::Node* hidden = view->AddChild("Panel");
  // An inactive branch must still be searched, or Icon would stay null.
  hidden->SetActive(false);
  engine::Node* iconNode = hidden->AddChild("Icon");
  auto* icon = iconNode->AddComponent<engine::Image>();
  view->AddChild("Name");

  engine::Image* Icon = nullptr;
  engine::Node* Name = nullptr;
  // A non-null start value that is never dereferenced; it shows that Apply overwrites a binding it
  // cannot resolve.
  engine::Image* Missing = reinterpret_cast<engine::Image*>(1);
  DynamicLoad bindings;
  bindings.Bind(Icon, "Icon");
  bindings.Bind(Name, "Name");
  bindings.Bind(Missing, "Missing");
  // A name that was not found does not make the whole call fail; only the null root below does.
  EXPECT_TRUE(bindings.Apply(view, view->name()));
  EXPECT_EQ(Icon, icon);
  EXPECT_EQ(Name, view->FindChild("Name"));
  EXPECT_EQ(Missing, nullptr);
  EXPECT_FALSE(bindings.Apply(nullptr, "DialogDishes"));
  EXPECT_EQ(CountLog("查找物体失败 DialogDishes"), 1);
}
