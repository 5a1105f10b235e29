#pragma once
// The panel and dialog classes by name, so PanelMgr and DialogMgr can create a view from
// its PanelName or DialogName. A name without a registered class is unknown: the managers
// log it and show nothing.
//
// Each subsystem registers its views once at start-up, before the first switch or dialog:
//   ViewRegistry::RegisterPanel<PanelMain>();             // class name = panel name
//   ViewRegistry::RegisterDialog<DialogSettings>();       // class name = dialog name
//   ViewRegistry::RegisterDialog<MyTestDialog>(DialogName::DialogStore);  // explicit name
// Registering a name again replaces its class.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "framework/DialogBase.h"
#include "framework/DialogName.h"
#include "framework/PanelBase.h"
#include "framework/PanelName.h"

class ViewRegistry {
 public:
  using PanelFactory = std::function<std::unique_ptr<PanelBase>()>;
  using DialogFactory = std::function<std::unique_ptr<DialogBase>()>;

  template <typename T>
  static void RegisterPanel(PanelName name) {
    static_assert(std::is_base_of_v<PanelBase, T>, "a panel class derives from PanelBase");
    AddPanel(PanelNameText(name), [] { return std::make_unique<T>(); });
  }
  template <typename T>
  static void RegisterPanel() {
    static_assert(std::is_base_of_v<PanelBase, T>, "a panel class derives from PanelBase");
    AddPanel(T::kTypeName, [] { return std::make_unique<T>(); });
  }
  template <typename T>
  static void RegisterDialog(DialogName name) {
    static_assert(std::is_base_of_v<DialogBase, T>, "a dialog class derives from DialogBase");
    AddDialog(DialogNameText(name), [] { return std::make_unique<T>(); });
  }
  template <typename T>
  static void RegisterDialog() {
    static_assert(std::is_base_of_v<DialogBase, T>, "a dialog class derives from DialogBase");
    AddDialog(T::kTypeName, [] { return std::make_unique<T>(); });
  }
  static void UnregisterPanel(PanelName name);
  static void UnregisterDialog(DialogName name);

  static bool HasPanel(PanelName name);
  static bool HasDialog(DialogName name);
  // A new view of the class registered under the name; null when the name is unknown.
  static std::unique_ptr<PanelBase> CreatePanel(PanelName name);
  static std::unique_ptr<DialogBase> CreateDialog(DialogName name);

  // Makes the template components of this family known to the component registry (the tip's
  // TipsView) together with the framework's own, so "Prefab/Tips" can be loaded. Harmless
  // to call again; the tip calls it before its first load.
  static void RegisterComponents();

 private:
  static void AddPanel(std::string name, PanelFactory factory);
  static void AddDialog(std::string name, DialogFactory factory);
};
