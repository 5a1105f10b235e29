// The seat model and the street's layers: who sits, who queues and who strolls is kept in one
// place, and no file of the street includes one that (through others) includes it back.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "framework/Singleton.h"
#include "street/SeatQueue.h"
#include "street/StreetHooks.h"
#include "street/StreetMemoryState.h"

namespace {

// A minimal walker for the seat model, whose strolling flag is set by the case instead of
// following from movement.
class Walker : public engine::ComponentOf<Walker>, public StreetWalker {
  SNACK_COMPONENT(Walker)
 public:
  engine::Component& WalkerComponent() override { return *this; }
  void OnDishReady() override { ++dishes; }
  bool CountsAsServed() const override { return true; }
  bool IsStrolling() const override { return strolling; }
  int dishes = 0;
  bool strolling = false;
};

class SeatQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Common::SingletonRegistry::ResetAll();
    state = std::make_shared<StreetMemoryState>();
    // A queue of three and a stroll group of two, small enough for the cases to fill exactly.
    state->config.paidui_number = 3;
    state->config.xianguang_number = 2;
    StreetHooks::Instance()->SetState(state);
    places = SeatQueue::Instance();
  }
  void TearDown() override { Common::SingletonRegistry::ResetAll(); }
  Walker* NewWalker() { return node.AddComponent<Walker>(); }

  std::shared_ptr<StreetMemoryState> state;
  engine::Node node{"Walkers"};
  SeatQueue* places = nullptr;
};

TEST_F(SeatQueueTest, SeatsAreTakenFreedAndSeeTheirOccupantOnlyWhileItLives) {
  Walker* w = NewWalker();
  EXPECT_TRUE(places->IsFree(3));
  places->Take(3);
  // Take marks the seat as used and Sit records who uses it; the two are separate steps.
  places->Sit(3, w);
  EXPECT_FALSE(places->IsFree(3));
  EXPECT_EQ(places->Occupant(3), w);
  std::vector<int> freed;
  places->onSeatFreed = [&](int seat) { freed.push_back(seat); };
  // Freeing the seat calls onSeatFreed but does not clear the occupant, so a free seat can still
  // name one.
  places->Release(3);
  EXPECT_TRUE(places->IsFree(3));
  EXPECT_EQ(freed, std::vector<int>{3});
  EXPECT_EQ(places->Occupant(3), w) << "the occupant stays until it is sent away";
  node.DestroyComponent(w);  // not in a scene: gone at once
  EXPECT_EQ(places->Occupant(3), nullptr);
  // Valid seats run from 0 to kSeatCount - 1. Just outside, a seat is never free and Take has no
  // effect.
  for (int outside : {-1, SeatQueue::kSeatCount}) {
    EXPECT_FALSE(places->IsFree(outside));
    places->Take(outside);
    EXPECT_EQ(places->Occupant(outside), nullptr);
  }
}

TEST_F(SeatQueueTest, TheQueueNamesItsPlacesInOrderUpToItsLimitAndSkipsTheGone) {
  std::vector<Walker*> w;
  for (int i = 0; i < 3; ++i) {
    w.push_back(NewWalker());
    // The name is asked for before joining, so it is the place the walker is about to get; with
    // all three taken it is empty.
    EXPECT_EQ(places->NextWaitName(), "Wait" + std::to_string(i + 1));
    places->JoinQueue(w.back());
  }
  EXPECT_TRUE(places->QueueFull());
  EXPECT_EQ(places->NextWaitName(), "");
  node.DestroyComponent(w[0]);
  // A destroyed walker leaves a null in its place, so those behind it keep their positions until
  // the head is taken.
  EXPECT_EQ(places->QueueInOrder(), (std::vector<StreetWalker*>{nullptr, w[1], w[2]}));
  EXPECT_EQ(places->TakeQueueHead(), w[1]) << "the gone head is skipped";
  EXPECT_EQ(places->TakeQueueHead(), w[2]);
  EXPECT_EQ(places->TakeQueueHead(), nullptr);
  EXPECT_FALSE(places->IsWait());
}

TEST_F(SeatQueueTest, TheStrollGroupHasRoomBelowItsSizeAndItsWaitersGetSeatsInTurn) {
  Walker* a = NewWalker();
  Walker* b = NewWalker();
  Walker* c = NewWalker();
  // All three are on the street but none strolls yet, so there is room: only strolling walkers
  // count towards the size of two.
  for (Walker* w : {a, b, c}) places->EnterStreet(w);
  EXPECT_TRUE(places->StrollHasRoom());
  a->strolling = b->strolling = true;
  EXPECT_FALSE(places->StrollHasRoom());
  std::vector<StreetWalker*> left;
  places->onLeftStreet = [&](StreetWalker& gone) { left.push_back(&gone); };
  // The walker's strolling flag is still true here, so room can only come from its having left.
  places->LeftStreet(*a);
  EXPECT_TRUE(places->StrollHasRoom()) << "a leaver no longer counts";
  EXPECT_EQ(left, std::vector<StreetWalker*>{a});
  places->WaitForSeat(b);
  places->WaitForSeat(c);
  EXPECT_EQ(places->TakeSeatWaiter(), b);
  EXPECT_EQ(places->TakeSeatWaiter(), c);
  EXPECT_EQ(places->TakeSeatWaiter(), nullptr);
}

TEST_F(SeatQueueTest, EveryFewLeaversOneShowsItsFace) {
  // Without a draw between: the face comes with the max-th leaver since the last one.
  const StreetInterval spacing{3, 3};
  std::vector<bool> faces;
  // The count starts again after each face, so of seven leavers the third and the sixth show
  // theirs.
  for (int i = 0; i < 7; ++i) faces.push_back(places->FaceOnExit(spacing));
  EXPECT_EQ(faces, (std::vector<bool>{false, false, true, false, false, true, false}));
}

// The street's files, each .h with its .cpp, and the street files each includes.
std::map<std::string, std::set<std::string>> StreetIncludes() {
  const std::filesystem::path folder = std::filesystem::path(SNACK_SOURCE_DIR) / "src" / "street";
  const std::regex include(R"(^\s*#\s*include\s+"street/([A-Za-z0-9_]+)\.h")");
  std::map<std::string, std::set<std::string>> graph;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const auto ext = entry.path().extension();
    if (ext != ".h" && ext != ".cpp") continue;
    // The stem joins a header and its source into one entry, so an include in either counts for
    // both.
    const std::string file = entry.path().stem().string();
    // Creates the entry even for a file without street includes, so that it is counted and
    // graph.at finds it.
    graph[file];
    std::ifstream in(entry.path());
    for (std::string line; std::getline(in, line);) {
      std::smatch m;
      // A source including its own header is left out, because it would otherwise close a circle
      // with itself.
      if (std::regex_search(line, m, include) && m[1] != file) graph[file].insert(m[1]);
    }
  }
  return graph;
}

TEST(StreetLayersTest, NoStreetFileIncludesOneThatIncludesItBack) {
  const auto graph = StreetIncludes();
  // An empty graph has no circles, so a wrong folder would pass unnoticed without this minimum.
  ASSERT_GT(graph.size(), 20u) << "the street's sources were not found";
  // A depth-first walk: reaching a file still on the walk's path closes a circle.
  std::map<std::string, int> mark;  // 1 on the path, 2 done
  std::vector<std::string> path;
  std::vector<std::string> circles;
  // A std::function, because the lambda has to call itself through a captured name.
  std::function<void(const std::string&)> visit = [&](const std::string& file) {
    mark[file] = 1;
    path.push_back(file);
    auto it = graph.find(file);
    if (it != graph.end())
      for (const std::string& next : it->second) {
        // Looking up an unseen file inserts 0, which means not visited. Files marked 2 are
        // skipped, so each is walked once.
        if (mark[next] == 1) {
          std::string circle;
          // The circle starts where the repeated file stands on the path: with A, B, C on it and C
          // including B, the text is "B -> C -> B".
          for (auto at = std::find(path.begin(), path.end(), next); at != path.end(); ++at) circle += *at + " -> ";
          circles.push_back(circle + next);
        } else if (mark[next] == 0) {
          visit(next);
        }
      }
    // The file leaves the path once its includes are done, so a later route to it is not taken for
    // a circle.
    path.pop_back();
    mark[file] = 2;
  };
  for (const auto& [file, _] : graph)
    if (mark[file] == 0) visit(file);
  EXPECT_TRUE(circles.empty()) << ::testing::PrintToString(circles);
  // The layers: the seat model needs nothing of the stalls, customers or the crowd manager,
  // the stalls nothing of the customers or the crowd manager.
  auto includes = [&](const std::string& file, const std::string& what) { return graph.at(file).count(what) > 0; };
  for (const char* above : {"Shop", "ShopClick", "ShopControl", "Customer", "AIMgr"})
    EXPECT_FALSE(includes("SeatQueue", above)) << above;
  for (const char* stall : {"Shop", "ShopClick", "ShopControl"})
    for (const char* above : {"Customer", "AIMgr"}) EXPECT_FALSE(includes(stall, above)) << stall << " -> " << above;
}

}  // namespace
