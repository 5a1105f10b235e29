/*
 * Resolves a store entry, a kind plus a type, to the table row of a level and to the row its next
 * purchase leads to. FromArg makes the entry from a message value, Level reads the owned level
 * from DataManager, and RowAt fetches the row from that kind's table and copies it into the common
 * StoreRow. Target joins the last two. No level is kept in the entry, so each call follows the
 * current records.
 */
#include "screens/StoreItem.h"

#include <vector>

#include "data/AdornmentTableMgr.h"
#include "data/DishesTableMgr.h"
#include "data/ReceptionTableMgr.h"
#include "data/ShopTableMgr.h"
#include "data/StaffTableMgr.h"
#include "data/records/DataManager.h"
#include "framework/MsgArgs.h"

namespace {

// Types count from 1 and the list from 0, so type 3 reads levels[2]. A type outside the list gives
// 0, which Target treats as nothing bought yet.
int At(const std::vector<int32_t>& levels, int type) {
  return type >= 1 && static_cast<size_t>(type) <= levels.size() ? levels[static_cast<size_t>(type - 1)] : 0;
}

// Copies the fields the tables share by name; RowAt fills Type and the rest for each kind.
template <typename Row>
StoreRow CommonFields(StoreKind kind, const Row& row) {
  StoreRow r;
  r.kind = kind;
  r.Id = row.Id;
  r.Level = row.Level;
  r.Price = row.Price;
  r.Reward = row.Reward;
  r.Rid = row.Rid;
  return r;
}

}  // namespace

// A table row contributes only its kind and type. Its own level is dropped, because Level looks up
// the owned one. A null row pointer or a value of another type gives nullopt.
std::optional<StoreItem> StoreItem::FromArg(const MsgValue& v) {
  if (v.Is<StoreItem>()) return v.As<StoreItem>();
  if (v.Is<const ShopTable*>() && v.As<const ShopTable*>()) return StoreItem{StoreKind::Shop, v.As<const ShopTable*>()->Type};
  if (v.Is<const AdornmentTable*>() && v.As<const AdornmentTable*>())
    return StoreItem{StoreKind::Adornment, v.As<const AdornmentTable*>()->Type};
  // Reception is a single line of levels, so its type is fixed at 1, and Level and RowAt ignore
  // it.
  if (v.Is<const ReceptionTable*>() && v.As<const ReceptionTable*>()) return StoreItem{StoreKind::Reception, 1};
  if (v.Is<const StaffTable*>() && v.As<const StaffTable*>()) return StoreItem{StoreKind::Staff, v.As<const StaffTable*>()->Type};
  if (v.Is<const DishesTable*>() && v.As<const DishesTable*>())
    return StoreItem{StoreKind::Dishes, v.As<const DishesTable*>()->Type};
  return std::nullopt;
}

int StoreItem::Level() const {
  auto* data = DataManager::Instance();
  switch (kind) {
    case StoreKind::Reception: return data->ReceptionLevel();
    case StoreKind::Shop: return At(data->ShopList(), type);
    case StoreKind::Adornment: return At(data->AdornmentList(), type);
    case StoreKind::Staff: return At(data->StaffList(), type);
    case StoreKind::Dishes: return At(data->DishesList(), type);
  }
  return 0;
}

// Fields a kind does not set keep StoreRow's defaults: Limit is filled only for reception, Buff
// only for staff, Time only for dishes. A level without a row gives nullopt.
std::optional<StoreRow> StoreItem::RowAt(int level) const {
  switch (kind) {
    case StoreKind::Reception: {
      const ReceptionTable* row = ReceptionTableMgr::Instance()->FindByLevel(level);
      if (!row) return std::nullopt;
      StoreRow r = CommonFields(kind, *row);
      r.Type = 1;
      r.Limit = row->Limit;
      r.Name = "欢迎台";
      return r;
    }
    case StoreKind::Shop: {
      const ShopTable* row = ShopTableMgr::Instance()->FindByTypeAndLevel(type, level);
      if (!row) return std::nullopt;
      StoreRow r = CommonFields(kind, *row);
      r.Type = row->Type;
      r.Revenue = row->Revenue;
      r.Name = row->Name;
      r.Desc = row->Desc;
      r.Report = row->Report;
      return r;
    }
    case StoreKind::Adornment: {
      const AdornmentTable* row = AdornmentTableMgr::Instance()->FindByTypeAndLevel(type, level);
      if (!row) return std::nullopt;
      StoreRow r = CommonFields(kind, *row);
      r.Type = row->Type;
      r.Revenue = row->Revenue;
      r.Name = row->Name;
      r.Desc = row->Desc;
      r.Report = row->Report;
      return r;
    }
    case StoreKind::Staff: {
      const StaffTable* row = StaffTableMgr::Instance()->FindByTypeAndLevel(type, level);
      if (!row) return std::nullopt;
      StoreRow r = CommonFields(kind, *row);
      r.Type = row->Type;
      r.Buff = row->Buff;
      r.Name = row->Name;
      r.Desc = row->Desc;
      r.Report = row->Report;
      return r;
    }
    case StoreKind::Dishes: {
      const DishesTable* row = DishesTableMgr::Instance()->FindByTypeAndLevel(type, level);
      if (!row) return std::nullopt;
      StoreRow r = CommonFields(kind, *row);
      r.Type = row->Type;
      r.Revenue = row->Revenue;
      r.Time = row->Time;
      r.Name = row->Name;
      r.Desc = row->Desc;
      return r;
    }
  }
  return std::nullopt;
}

// Owned level 0 leads to row 1 and level 3 to row 4. At the top level, or when the table has no
// such row, the result is empty.
std::optional<StoreRow> StoreItem::Target() const {
  const int level = Level();
  if (level >= TopLevel()) return std::nullopt;
  return level <= 0 ? RowAt(1) : RowAt(level + 1);
}
