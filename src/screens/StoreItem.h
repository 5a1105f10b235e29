#pragma once
// One thing the store sells, whatever its table: the desk, a stall, an ornament, a staff
// member or a dish, by kind and type number, with the table row it shows (the row of its
// level, or of level 1 while not bought) read into one shape.

#include <optional>
#include <string>

enum class StoreKind { Reception, Shop, Adornment, Staff, Dishes };

// The fields of a table row the store and its dialogs show and pay with.
struct StoreRow {
  StoreKind kind = StoreKind::Shop;
  int Id = 0, Type = 0, Level = 0;
  int Price = 0, Reward = 0, Rid = 0;
  int Revenue = 0;  // stalls, ornaments, dishes
  int Limit = 0;    // the desk
  int Time = 0;     // dishes
  double Buff = 0;  // staff
  std::string Name, Desc, Report;
};

class MsgValue;

class StoreItem {
 public:
  // The item of a table row passed to a purchase dialog (a stall, ornament, desk, staff or
  // dish row, or a StoreItem); none for anything else.
  static std::optional<StoreItem> FromArg(const MsgValue& value);

  StoreKind kind = StoreKind::Shop;
  int type = 1;  // 1 .. 5 (stalls, ornaments, staff), 1 .. dishes (dishes); 1 for the desk

  // The level bought: 0 not bought, then 1 .. the top (the desk is always at least 1).
  int Level() const;
  int TopLevel() const { return kind == StoreKind::Dishes ? 2 : 10; }
  bool Bought() const { return Level() > 0; }
  // The row of a level of this item; none when the table has none.
  std::optional<StoreRow> RowAt(int level) const;
  // The row shown: the current level's, or level 1's while not bought.
  std::optional<StoreRow> ShownRow() const { return RowAt(Level() > 0 ? Level() : 1); }
  // What a purchase buys: the shown row while not bought, the next level's otherwise; none at
  // the top level or when the table has no such row.
  std::optional<StoreRow> Target() const;
};
