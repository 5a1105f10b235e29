#pragma once
// The child-binding table of a view: each entry binds a member to the node of the view's
// skin that bears the member's name (or the given name). Members of a component type get
// the first node of that name carrying such a component; node members the first node of
// that name. The view base applies the table once its skin is loaded.
//
//   DynamicLoad bindings;
//   bindings.Bind(LoadSlider, "LoadSlider");   // engine::Slider* LoadSlider
//   bindings.Bind(SliderExplain, "SliderExplain");

#include <functional>
#include <string>
#include <vector>

#include "engine/Node.h"

class DynamicLoad {
 public:
  template <typename T>
  void Bind(T*& member, std::string goName) {
    entries_.push_back({std::move(goName), [&member](engine::Node* root, const std::string& name) {
                          member = nullptr;
                          root->Walk([&](engine::Node& n) {
                            if (member || n.name() != name) return;
                            if constexpr (std::is_same_v<T, engine::Node>) {
                              member = &n;
                            } else {
                              member = n.GetComponent<T>();
                            }
                          });
                        }});
  }
  // Binds every entry under `viewRoot`; false (with the error "查找物体失败" and the view's
  // name) when there is no root to bind against.
  bool Apply(engine::Node* viewRoot, const std::string& viewName) const;
  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::string goName;
    std::function<void(engine::Node*, const std::string&)> bind;
  };
  std::vector<Entry> entries_;
};
