/*
 * Keeps one table of factories for panels and one for dialogs. Registration fills them, and a
 * Create call runs the stored factory, so each success is a new view owned by the caller. Lookups
 * use the text of the enum name, so a class registered under its type name is found only when the
 * two strings are equal.
 */
#include "framework/ViewRegistry.h"

#include <map>

#include "engine/ComponentRegistry.h"
#include "framework/FrameworkComponents.h"
#include "framework/TipsView.h"

namespace {
// A local static is built on first use, so registration works even during static initialisation.
std::map<std::string, ViewRegistry::PanelFactory, std::less<>>& Panels() {
  static std::map<std::string, ViewRegistry::PanelFactory, std::less<>> panels;
  return panels;
}
std::map<std::string, ViewRegistry::DialogFactory, std::less<>>& Dialogs() {
  static std::map<std::string, ViewRegistry::DialogFactory, std::less<>> dialogs;
  return dialogs;
}
}  // namespace

void ViewRegistry::AddPanel(std::string name, PanelFactory factory) { Panels()[std::move(name)] = std::move(factory); }
void ViewRegistry::AddDialog(std::string name, DialogFactory factory) { Dialogs()[std::move(name)] = std::move(factory); }

void ViewRegistry::UnregisterPanel(PanelName name) { Panels().erase(PanelNameText(name)); }
void ViewRegistry::UnregisterDialog(DialogName name) { Dialogs().erase(DialogNameText(name)); }

bool ViewRegistry::HasPanel(PanelName name) {
  // None is refused before the lookup, so CreatePanel returns null for it whatever the table
  // holds.
  return name != PanelName::None && Panels().count(PanelNameText(name)) > 0;
}
bool ViewRegistry::HasDialog(DialogName name) {
  return name != DialogName::None && Dialogs().count(DialogNameText(name)) > 0;
}

std::unique_ptr<PanelBase> ViewRegistry::CreatePanel(PanelName name) {
  if (!HasPanel(name)) return nullptr;
  return Panels().find(PanelNameText(name))->second();
}

std::unique_ptr<DialogBase> ViewRegistry::CreateDialog(DialogName name) {
  if (!HasDialog(name)) return nullptr;
  return Dialogs().find(DialogNameText(name))->second();
}

void ViewRegistry::RegisterComponents() {
  // TipsView is registered last and stands for the whole set: once it is known, the framework's
  // components are skipped too.
  if (engine::ComponentRegistry::Has(TipsView::kTypeName)) return;
  FrameworkComponents::Register();
  engine::ComponentRegistry::Register(TipsView::kTypeName, [] { return std::make_unique<TipsView>(); });
}
