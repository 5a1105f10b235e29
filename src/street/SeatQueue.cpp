/*
 * Holds seats, queue, seat waiters and strollers as walker pointers paired with liveness handles,
 * so a destroyed walker reads as null. A seat's free flag and its occupant change separately: Take
 * and Release move the flag, Sit and Vacate the occupant. Gone walkers stay in the lists until
 * they are popped or swept out by LeaveStreet.
 */
#include "street/SeatQueue.h"

#include <algorithm>

#include "engine/Random.h"
#include "street/StreetHooks.h"

SeatQueue::Member SeatQueue::Hold(StreetWalker* walker) {
  Member m;
  if (!walker) return m;
  m.walker = walker;
  m.alive = engine::Handle<engine::Component>(&walker->WalkerComponent());
  return m;
}

void SeatQueue::Take(int seat) {
  if (Valid(seat)) seats_[static_cast<size_t>(seat)].free = false;
}

void SeatQueue::Release(int seat) {
  if (!Valid(seat)) return;
  // The flag is set before the event, so a listener can already take this seat again; the occupant
  // stays registered.
  seats_[static_cast<size_t>(seat)].free = true;
  if (onSeatFreed) onSeatFreed(seat);
}

void SeatQueue::Sit(int seat, StreetWalker* walker) {
  if (Valid(seat)) seats_[static_cast<size_t>(seat)].occupant = Hold(walker);
}

StreetWalker* SeatQueue::Occupant(int seat) const {
  return Valid(seat) ? seats_[static_cast<size_t>(seat)].occupant.Get() : nullptr;
}

int32_t SeatQueue::QueueLimit() const { return StreetHooks::Instance()->State().Config().paidui_number; }

std::string SeatQueue::NextWaitName() const {
  // Gone walkers not yet popped still count. With 2 entries and a limit of 5 the next place is
  // Wait3.
  const auto length = static_cast<int32_t>(queue_.size());
  if (length >= QueueLimit()) return {};
  return "Wait" + std::to_string(length + 1);
}

void SeatQueue::JoinQueue(StreetWalker* walker) { queue_.push_back(Hold(walker)); }

StreetWalker* SeatQueue::TakeQueueHead() {
  while (!queue_.empty()) {
    StreetWalker* head = queue_.front().Get();
    queue_.pop_front();
    if (head) return head;
  }
  return nullptr;
}

std::vector<StreetWalker*> SeatQueue::QueueInOrder() const {
  std::vector<StreetWalker*> out;
  out.reserve(queue_.size());
  for (const Member& m : queue_) out.push_back(m.Get());
  return out;
}

void SeatQueue::EnterStreet(StreetWalker* walker) {
  if (walker) onStreet_.push_back(Hold(walker));
}

void SeatQueue::LeaveStreet(StreetWalker* walker) {
  // Compares addresses without following them, so dead entries can be swept out along the way.
  std::erase_if(onStreet_, [walker](const Member& m) { return m.walker == walker || !m.alive.IsAlive(); });
}

bool SeatQueue::StrollHasRoom() const {
  int32_t strolling = 0;
  for (const Member& m : onStreet_)
    if (StreetWalker* w = m.Get(); w && w->IsStrolling()) ++strolling;
  return strolling < StreetHooks::Instance()->State().Config().xianguang_number;
}

void SeatQueue::WaitForSeat(StreetWalker* walker) { seatWaiters_.push_back(Hold(walker)); }

StreetWalker* SeatQueue::TakeSeatWaiter() {
  while (!seatWaiters_.empty()) {
    StreetWalker* first = seatWaiters_.front().Get();
    seatWaiters_.pop_front();
    if (first) return first;
  }
  return nullptr;
}

bool SeatQueue::FaceOnExit(const StreetInterval& spacing) {
  ++exitCount_;
  // With min 2 and max 4 the first leaver shows no face, the second and third do on a draw of 50
  // or more, and the fourth does in any case if none did before.
  const bool face =
      exitCount_ >= spacing.min && (engine::Random::Game().Range(0, 100) >= 50 || exitCount_ >= spacing.max);
  if (face) exitCount_ = 0;
  return face;
}

void SeatQueue::LeftStreet(StreetWalker& walker) {
  // The walker leaves the group first, so a listener asking StrollHasRoom no longer counts it.
  LeaveStreet(&walker);
  if (onLeftStreet) onLeftStreet(walker);
}
