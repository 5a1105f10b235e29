#pragma once
// The states of a customer's life on the street; the value is the state machine's "State".

enum class CustomerState : int {
  EntryShop = -1,  // placed straight on a seat: leads into Shop
  Entry = 0,
  Wait = 1,
  GoShop = 2,
  Shop = 3,
  WaitEat = 4,
  Eat = 5,
  Exit = 6,
  WaitShop = 7,
};
