#pragma once
// The rows of the payment history: one "Prefabs/RecordItem" per paid withdrawal (status 2) in
// the server's order, then one "Prefabs/RecordEmpty".

#include "engine/Node.h"
#include "net/wire/WithDrawListResponse.h"

class RecordContainer {
 public:
  static constexpr const char* kItemTemplate = "Prefabs/RecordItem";
  static constexpr const char* kEmptyTemplate = "Prefabs/RecordEmpty";
  static constexpr std::int32_t kPaid = 2;
  static constexpr float kRowHeight = 100;

  explicit RecordContainer(engine::Node* list) : mList(list) {}
  void CreateItem(const wire::WithDrawListResponse& answer);
  void CreateEmpty();

 private:
  engine::Node* Add(const char* path, const std::string& name);
  engine::Node* mList = nullptr;
  float mNextY = 0;
};
