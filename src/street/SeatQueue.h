#pragma once
// The one model of the street's places: the ten seats of the five stalls (seat i is table
// i % 2 of the stall at position i / 2, named "Shop<i>"), the queue in front of the street
// ("Wait1".."WaitN", head first) and the stroll group (the normal customers on the street,
// those walking the middle lane and those of them waiting for a seat).
//
// The stalls, the customers and the crowd manager change it only through these calls and hear
// of changes through its events, so the street reads as layers: this model, then the stalls
// (Shop, ShopClick, ShopControl), then the customers, then the crowd manager (AIMgr) on top;
// nothing below includes what sits above it.

#include <array>
#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "framework/Singleton.h"
#include "street/StreetConfig.h"

// Whoever walks the street, queues and sits: what the model tells it and asks of it.
class StreetWalker {
 public:
  virtual ~StreetWalker() = default;
  // The component that is the walker (its liveness is the walker's).
  virtual engine::Component& WalkerComponent() = 0;
  // Its dish is ready at its seat ("cooked").
  virtual void OnDishReady() = 0;
  // Counts among the customers served when its dish is ready.
  virtual bool CountsAsServed() const = 0;
  // Walks in the stroll group now.
  virtual bool IsStrolling() const = 0;
};

class SeatQueue : public Common::Singleton<SeatQueue> {
 public:
  static constexpr int kSeatCount = 10;

  SeatQueue() = default;

  // --- seats. A seat is taken when a customer is sent to it and free again when the
  // occupant's dish is ready; its occupant is the customer registered on it.
  bool IsFree(int seat) const { return Valid(seat) && seats_[static_cast<size_t>(seat)].free; }
  bool AnyFree() const {
    for (const auto& seat : seats_)
      if (seat.free) return true;
    return false;
  }
  void Take(int seat);
  // Frees the table; "seat freed" is raised.
  void Release(int seat);
  void Sit(int seat, StreetWalker* walker);
  void Vacate(int seat) { Sit(seat, nullptr); }
  // The live occupant, or null.
  StreetWalker* Occupant(int seat) const;
  bool Occupied(int seat) const { return Occupant(seat) != nullptr; }

  // --- the queue in front of the street (its length comes from the server's settings)
  int32_t QueueLimit() const;
  // The place a customer joining now takes; empty when the queue is full.
  std::string NextWaitName() const;
  bool IsWait() const { return !queue_.empty(); }
  bool QueueFull() const { return static_cast<int32_t>(queue_.size()) >= QueueLimit(); }
  size_t QueueLength() const { return queue_.size(); }
  void JoinQueue(StreetWalker* walker);
  // The head of the queue, leaving it (the gone ones are skipped); null when none.
  StreetWalker* TakeQueueHead();
  // The queue head first, gone ones included as null.
  std::vector<StreetWalker*> QueueInOrder() const;

  // --- the stroll group
  // A normal customer came onto the street / left it.
  void EnterStreet(StreetWalker* walker);
  void LeaveStreet(StreetWalker* walker);
  // Fewer normal customers stroll than the server's stroll group size.
  bool StrollHasRoom() const;
  // A stroller waits for a seat, first come first served.
  void WaitForSeat(StreetWalker* walker);
  StreetWalker* TakeSeatWaiter();

  // --- the spacing of the faces customers pull as they leave: true when this one shows
  // its face (every few leavers, a draw from the game's source in between).
  bool FaceOnExit(const StreetInterval& spacing);

  // --- events
  std::function<void(int seat)> onSeatFreed;
  // A customer is done with the street (its node goes at the end of the frame).
  std::function<void(StreetWalker&)> onLeftStreet;
  // A special customer set off for the exit.
  std::function<void()> onSpecialLeaving;

  void LeftStreet(StreetWalker& walker);
  void SpecialLeaving() {
    if (onSpecialLeaving) onSpecialLeaving();
  }

 private:
  // A walker held with its liveness: a customer destroyed meanwhile reads as none.
  struct Member {
    StreetWalker* walker = nullptr;
    engine::Handle<engine::Component> alive;
    StreetWalker* Get() const { return walker && alive.IsAlive() ? walker : nullptr; }
  };
  static Member Hold(StreetWalker* walker);
  static bool Valid(int seat) { return seat >= 0 && seat < kSeatCount; }

  struct Seat {
    bool free = true;
    Member occupant;
  };
  std::array<Seat, kSeatCount> seats_{};
  std::deque<Member> queue_;
  std::deque<Member> seatWaiters_;
  std::vector<Member> onStreet_;
  int32_t exitCount_ = 0;
};

// A stall's read-only view of the occupant of one of its seats in the model.
class SeatView {
 public:
  int seat = -1;
  bool IsAlive() const { return SeatQueue::Instance()->Occupied(seat); }
  explicit operator bool() const { return IsAlive(); }
};
