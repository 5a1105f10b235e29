#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/Image.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

// Records its hooks into a shared journal.
class Probe : public ComponentOf<Probe> {
  SNACK_COMPONENT(Probe)
 public:
  explicit Probe(std::vector<std::string>* journal = nullptr, std::string tag = "") : journal_(journal), tag_(std::move(tag)) {}
  void Awake() override { Note("awake"); }
  void Start() override { Note("start"); }
  void Update(float) override { Note("update"); ++updates; }
  void OnDestroy() override { Note("destroy"); }
  int updates = 0;

 private:
  void Note(const char* what) {
    if (journal_) journal_->push_back(tag_ + ":" + what);
  }
  std::vector<std::string>* journal_;
  std::string tag_;
};

struct Spawner : ComponentOf<Spawner> {
  SNACK_COMPONENT(Spawner)
  std::vector<std::string>* journal = nullptr;
  void Update(float) override {
    if (!spawned) node()->AddComponent<Probe>(journal, "late");
    spawned = true;
  }
  bool spawned = false;
};

// A small family for the lookup by base type.
struct Animal : ComponentOf<Animal> {
  SNACK_COMPONENT(Animal)
};
struct Dog : Animal {
  std::string TypeName() const override { return "Dog"; }
};
struct Cat : Animal {
  std::string TypeName() const override { return "Cat"; }
};

}  // namespace

TEST_F(EngineTest, HooksRunInFixedOrderAndOnlyWhileActive) {
  Node* root = engine->scene().CreateRoot("Root");
  auto* a = root->AddComponent<Probe>(&journal, "a");
  Node* child = root->AddChild("Child");
  child->SetActive(false);
  auto* b = child->AddComponent<Probe>(&journal, "b");
  EXPECT_EQ(journal, (std::vector<std::string>{"a:awake", "b:awake"}));

  engine->Step();
  engine->Step();
  EXPECT_EQ(a->updates, 2);
  EXPECT_EQ(b->updates, 0);
  EXPECT_FALSE(b->started());

  child->SetActive(true);
  engine->Step();
  EXPECT_EQ(journal.back(), "b:update");
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "b:start"), 1);
}

TEST_F(EngineTest, DestroyIsDeferredToTheEndOfTheFrameAndHandlesSeeIt) {
  Node* root = engine->scene().CreateRoot("Root");
  Node* child = root->AddChild("Child");
  auto* probe = child->AddComponent<Probe>(&journal, "c");
  Handle<Node> nodeHandle(child);
  Handle<Probe> probeHandle(probe);

  engine->scene().Destroy(child);
  EXPECT_TRUE(nodeHandle.IsAlive()) << "still there until the frame ends";
  EXPECT_EQ(root->ChildCount(), 1u);

  engine->Step();
  EXPECT_FALSE(nodeHandle.IsAlive());
  EXPECT_FALSE(probeHandle.IsAlive());
  EXPECT_EQ(root->ChildCount(), 0u);
  EXPECT_EQ(journal.back(), "c:destroy");
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "c:destroy"), 1);
}

TEST_F(EngineTest, ComponentAddedDuringUpdateStartsNextFrame) {
  auto* spawner = engine->scene().CreateRoot("Root")->AddComponent<Spawner>();
  spawner->journal = &journal;
  engine->Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"late:awake"}));
  engine->Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"late:awake", "late:start", "late:update"}));
}

TEST_F(EngineTest, WorldTransformFollowsParentScaleAndRotation) {
  Node* parent = engine->scene().CreateRoot("P");
  parent->SetLocalPosition({10, 0, 0});
  parent->SetLocalScale({2, 2, 1});
  parent->SetLocalEulerAngles({0, 0, 90});
  Node* child = parent->AddChild("C");
  child->SetLocalPosition({1, 0, 0});
  EXPECT_NEAR(child->position().x, 10, 1e-4);
  EXPECT_NEAR(child->position().y, 2, 1e-4);

  child->SetPosition({0, 0, 0});
  EXPECT_NEAR(child->position().x, 0, 1e-4);
  EXPECT_NEAR(child->position().y, 0, 1e-4);
}

TEST_F(EngineTest, ReparentingKeepsOrderAndRefusesCycles) {
  Node* a = engine->scene().CreateRoot("A");
  Node* b = a->AddChild("B");
  Node* c = b->AddChild("C");
  a->SetParent(c);  // would make a cycle
  EXPECT_EQ(a->parent(), nullptr);
  c->SetParent(a);
  EXPECT_EQ(c->parent(), a);
  EXPECT_EQ(a->Child(1), c);
  c->SetSiblingIndex(0);
  EXPECT_EQ(a->Child(0), c);
  EXPECT_EQ(a->Find("B"), b);
}

TEST_F(EngineTest, CloneCopiesSubtreeWithFreshIdentities) {
  Node* root = engine->scene().CreateRoot("Tpl");
  root->AddChild("Icon")->AddComponent<Image>()->fillAmount = 0.25f;
  root->Child(0)->SetActive(false);
  auto copy = root->Clone();
  ASSERT_EQ(copy->ChildCount(), 1u);
  EXPECT_FALSE(copy->Child(0)->activeSelf());
  auto* image = copy->Child(0)->GetComponent<Image>();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->fillAmount, 0.25f);
  EXPECT_NE(image, root->Child(0)->GetComponent<Image>());
  EXPECT_EQ(image->node(), copy->Child(0));
}

TEST_F(EngineTest, ActivityFollowsEveryChangeOfAnAncestorOrParent) {
  Node* root = engine->scene().CreateRoot("Root");
  Node* shelf = root->AddChild("Shelf");
  Node* leaf = shelf->AddChild("Leaf");
  Node* hidden = root->AddChild("Hidden");
  hidden->SetActive(false);
  auto* probe = leaf->AddComponent<Probe>();
  engine->Step();
  ASSERT_TRUE(leaf->ActiveInHierarchy());

  root->SetActive(false);  // a grandparent turned off
  EXPECT_FALSE(leaf->ActiveInHierarchy());
  root->SetActive(true);
  EXPECT_TRUE(leaf->ActiveInHierarchy());
  shelf->SetParent(hidden);  // moved under an inactive node
  EXPECT_FALSE(leaf->ActiveInHierarchy());
  engine->Step();
  EXPECT_EQ(probe->updates, 1);
  shelf->SetParent(root);
  EXPECT_TRUE(leaf->ActiveInHierarchy());
  auto copy = shelf->Clone();  // a detached copy answers for its own tree
  copy->SetActive(false);
  EXPECT_FALSE(copy->FindChild("Leaf")->ActiveInHierarchy());
  EXPECT_TRUE(leaf->ActiveInHierarchy());
}

TEST_F(EngineTest, ComponentsThatDoNotUpdateStartOnceAndCanStillBeFound) {
  Node* root = engine->scene().CreateRoot("Root");
  root->SetActive(false);
  auto* image = root->AddComponent<Image>();
  engine->Step();
  EXPECT_FALSE(image->started());
  root->SetActive(true);
  engine->Step();
  engine->Step();
  EXPECT_TRUE(image->started());
  EXPECT_EQ(engine->scene().FindComponentOfType<Image>(), image);
  engine->scene().Destroy(root);
  engine->Step();
  EXPECT_EQ(engine->scene().FindComponentOfType<Image>(), nullptr);
  EXPECT_EQ(engine->scene().ComponentCount(), 0u);
}

TEST_F(EngineTest, WorldPositionFollowsEveryChangeAfterItWasRead) {
  Node* root = engine->scene().CreateRoot("Root");
  Node* street = root->AddChild("Street");
  Node* walker = street->AddChild("Walker");
  Node* hat = walker->AddChild("Hat");
  hat->SetLocalPosition({0, 1, 0});
  walker->SetLocalPosition({2, 0, 0});
  EXPECT_EQ(hat->position(), base::Vec3(2, 1, 0));  // read once, so it is kept

  root->SetLocalPosition({10, 0, 0});  // a grandparent moves
  EXPECT_EQ(hat->position(), base::Vec3(12, 1, 0));
  street->SetLocalScale({2, 2, 1});
  EXPECT_EQ(hat->position(), base::Vec3(14, 2, 0));
  street->SetLocalEulerAngles({0, 0, 90});
  EXPECT_NEAR(hat->position().x, 8, 1e-5);
  EXPECT_NEAR(hat->position().y, 4, 1e-5);
  walker->SetParent(root);  // keeps its local position under the new parent
  EXPECT_EQ(hat->position(), base::Vec3(12, 1, 0));
  hat->SetPosition({0, 0, 0});
  EXPECT_EQ(hat->localPosition(), base::Vec3(-12, 0, 0));
  EXPECT_EQ(hat->position(), base::Vec3(0, 0, 0));
}

namespace {
// Wakes its target when asked, from its own place early in the frame walk.
struct Waker : ComponentOf<Waker> {
  SNACK_COMPONENT(Waker)
  Component* target = nullptr;
  void Update(float) override {
    if (target) target->WakeUp();
    target = nullptr;
  }
};
}  // namespace

TEST_F(EngineTest, ASleepingComponentUpdatesAgainAtItsFrameOrOnceWokenInItsPlace) {
  Node* root = engine->scene().CreateRoot("Root");
  auto* waker = root->AddComponent<Waker>();
  auto* a = root->AddComponent<Probe>(&journal, "a");
  auto* b = root->AddComponent<Probe>(&journal, "b");
  engine->Step();
  a->SleepUntil(engine->scene().frames() + 3);
  engine->Step();
  engine->Step();
  EXPECT_EQ(a->updates, 1);
  EXPECT_EQ(b->updates, 3);
  engine->Step();  // the frame it slept until
  EXPECT_EQ(a->updates, 2);

  a->SleepUntil(UINT64_MAX);
  engine->RunSteps(5);
  EXPECT_EQ(a->updates, 2);
  waker->target = a;  // woken during the walk by one updated before it: it updates in that frame
  journal.clear();
  engine->Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"a:update", "b:update"}));
  EXPECT_FALSE(a->asleep());
}

// Sleepers leave the walk's list and come back to their own place: woken by one updated after
// them they wait for the next frame, sleepers due together update in the walk's order, a new
// frame asked for while asleep holds, and one destroyed while asleep is simply gone.
TEST_F(EngineTest, SleepersComeBackToTheirPlaceInTheWalk) {
  Node* root = engine->scene().CreateRoot("Root");
  auto* a = root->AddComponent<Probe>(&journal, "a");
  auto* b = root->AddComponent<Probe>(&journal, "b");
  auto* c = root->AddComponent<Probe>(&journal, "c");
  auto* waker = root->AddComponent<Waker>();
  engine->Step();
  const uint64_t now = engine->scene().frames();
  c->SleepUntil(now + 2);
  a->SleepUntil(now + 2);
  b->SleepUntil(UINT64_MAX);
  journal.clear();
  engine->Step();
  EXPECT_TRUE(journal.empty());
  engine->Step();  // both due: in the walk's order, not in the order they went to sleep
  EXPECT_EQ(journal, (std::vector<std::string>{"a:update", "c:update"}));

  waker->target = b;  // woken by one after it in the walk: from the next frame
  journal.clear();
  engine->Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"a:update", "c:update"}));
  journal.clear();
  engine->Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"a:update", "b:update", "c:update"}));

  c->SleepUntil(UINT64_MAX);
  engine->Step();
  c->SleepUntil(engine->scene().frames() + 1);  // asleep out of the walk: the new frame holds
  a->SleepUntil(UINT64_MAX);
  engine->Step();
  engine->scene().Destroy(a);  // destroyed while asleep
  journal.clear();
  engine->RunSteps(2);
  EXPECT_EQ(journal,
            (std::vector<std::string>{"b:update", "c:update", "a:destroy", "b:update", "c:update"}));
}

// The walk's list drops the places left empty now and then; a sleeper whose place went so is
// still woken into the frame by one before it, as when it kept its place.
TEST_F(EngineTest, ASleeperWhosePlaceWentIsWokenIntoTheFrame) {
  Node* root = engine->scene().CreateRoot("Root");
  auto* waker = root->AddComponent<Waker>();
  std::vector<Probe*> fillers;
  for (int i = 0; i < 80; ++i) fillers.push_back(root->AddComponent<Probe>());
  auto* late = root->AddComponent<Probe>(&journal, "late");
  engine->Step();
  late->SleepUntil(UINT64_MAX);
  engine->Step();
  for (Probe* p : fillers) root->DestroyComponent(p);
  engine->Step();  // the empty places go at the end of this frame
  journal.clear();
  waker->target = late;
  engine->Step();
  EXPECT_EQ(journal, std::vector<std::string>{"late:update"});
}

// A sleeper with a wake frame keeps it when the walk drops its empty places (its place
// moves), and one put back to sleep for longer wakes at the later frame only.
TEST_F(EngineTest, ATimedSleeperWakesAtItsOwnFrameWhenItsPlaceMovesOrItSleepsOn) {
  Node* root = engine->scene().CreateRoot("Root");
  std::vector<Probe*> fillers;
  for (int i = 0; i < 80; ++i) fillers.push_back(root->AddComponent<Probe>());
  auto* late = root->AddComponent<Probe>();
  engine->Step();
  ASSERT_EQ(late->updates, 1);
  late->SleepUntil(engine->scene().frames() + 3);
  for (Probe* p : fillers) root->DestroyComponent(p);
  engine->Step();  // the empty places go at the end of this frame
  engine->Step();
  EXPECT_EQ(late->updates, 1);
  engine->Step();
  EXPECT_EQ(late->updates, 2);

  const uint64_t now = engine->scene().frames();
  late->SleepUntil(now + 2);
  late->SleepUntil(now + 4);
  engine->RunSteps(3);
  EXPECT_EQ(late->updates, 2);
  engine->Step();
  EXPECT_EQ(late->updates, 3);
  late->SleepUntil(engine->scene().frames());  // a frame already begun: due in the next walk
  engine->Step();
  EXPECT_EQ(late->updates, 4);
}

// A component waiting for its node to become active starts in the first frame after that,
// whether an ancestor was turned on or its node was moved under an active parent, and
// whatever else was turned off meanwhile.
TEST_F(EngineTest, AComponentWaitingForItsNodeStartsOnceTheNodeIsActive) {
  Node* root = engine->scene().CreateRoot("Root");
  Node* other = root->AddChild("Other");
  Node* hidden = root->AddChild("Hidden");
  hidden->SetActive(false);
  auto* shown = hidden->AddChild("Pic")->AddComponent<Image>();
  Node* away = root->AddChild("Away");
  away->SetActive(false);
  Node* moved = away->AddChild("Moved");
  auto* movedImage = moved->AddComponent<Image>();
  engine->Step();
  other->SetActive(false);
  engine->Step();
  EXPECT_FALSE(shown->started());
  EXPECT_FALSE(movedImage->started());

  hidden->SetActive(true);
  engine->Step();
  EXPECT_TRUE(shown->started());
  EXPECT_FALSE(movedImage->started());
  moved->SetParent(root);
  engine->Step();
  EXPECT_TRUE(movedImage->started());
}

// A lookup by a base type steps over component types found not to derive from it; what it
// learnt about one type asked for never hides a component when another type is asked for.
TEST_F(EngineTest, ComponentsAreFoundByBaseTypeWhateverWasAskedBefore) {
  Node* a = engine->scene().CreateRoot("A");
  Probe* probe = a->AddComponent<Probe>();
  Cat* cat = a->AddComponent<Cat>();
  Node* b = engine->scene().CreateRoot("B");
  Dog* dog = b->AddComponent<Dog>();
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(a->GetComponent<Dog>(), nullptr) << "round " << round;
    EXPECT_EQ(a->GetComponent<Animal>(), cat) << "a cat is an animal, though not a dog";
    EXPECT_EQ(a->GetComponent<Cat>(), cat);
    EXPECT_EQ(b->GetComponent<Cat>(), nullptr);
    EXPECT_EQ(b->GetComponent<Animal>(), dog);
    EXPECT_EQ(b->GetComponent<Dog>(), dog);
    EXPECT_EQ(a->GetComponent<Probe>(), probe);
    EXPECT_EQ(b->GetComponent<Probe>(), nullptr);
  }
  Dog* late = a->AddComponent<Dog>();
  EXPECT_EQ(a->GetComponent<Dog>(), late) << "a type seen not to be a dog does not hide a dog added later";
  EXPECT_EQ(a->GetComponent<Animal>(), cat) << "the first animal in order";
}
