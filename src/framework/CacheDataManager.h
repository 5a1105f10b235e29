#pragma once
// Pictures of stalls, dishes, staff and ornaments by type number, each loaded once from its
// path pattern and kept (a picture that was missing stays missing).

#include <map>
#include <string>

#include "engine/Sprite.h"
#include "framework/Singleton.h"

class CacheDataManager : public Common::Singleton<CacheDataManager> {
 public:
  engine::SpritePtr GetShopSprite(int type) { return Get(ShopSprites, "UI/Texture/Main/Shop/", type); }
  engine::SpritePtr GetDishesSprite(int type) { return Get(DishesSprites, "Sprites/Dishes/", type); }
  engine::SpritePtr GetStaffSprite(int type) { return Get(StaffSprites, "UI/Texture/Main/Staff/", type); }
  engine::SpritePtr GetAdornmentSprite(int type) { return Get(AdornmentSprites, "UI/Texture/Main/Adornment/", type); }

  std::map<int, engine::SpritePtr> ShopSprites;
  std::map<int, engine::SpritePtr> DishesSprites;
  std::map<int, engine::SpritePtr> StaffSprites;
  std::map<int, engine::SpritePtr> AdornmentSprites;

 private:
  static engine::SpritePtr Get(std::map<int, engine::SpritePtr>& cache, const char* prefix, int type);
};
