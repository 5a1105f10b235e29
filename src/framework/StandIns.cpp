/*
 * Keeps a counted map of live marks and merges it, on each read, with the dialogs that have a skin
 * but no registered class. Add and Remove change only the map; the dialog part is worked out
 * afresh by List, so it follows ViewRegistry without bookkeeping. Has, Lines and LogAll all read
 * through List and so agree with each other. DialogUnavailable uses the same DialogEntry text when
 * a dialog is actually asked for, so the log, the reporter and the list describe it alike.
 */
#include "framework/StandIns.h"

#include <algorithm>
#include <map>

#include "framework/LogUtils.h"
#include "framework/LogicMgr.h"
#include "framework/LogicTips.h"
#include "framework/ViewRegistry.h"

namespace {

// One key's description and the number of its live marks. An entry leaves the map when the count
// reaches zero.
struct Counted {
  StandInEntry entry;
  int marks = 0;
};

// Never destroyed: marks held by statics (a start-up hook slot, say) are removed while the
// process exits, after a destroyed map would be gone.
std::map<std::string, Counted, std::less<>>& Marks() {
  // Created on first call, so a static object in another source file can add its mark whatever the
  // order of static initialisation.
  static auto* marks = new std::map<std::string, Counted, std::less<>>();
  return *marks;
}

// The feature each dialog belongs to. Names missing here (the ones without a skin) are
// never opened by the game.
struct DialogFeature {
  DialogName name;
  const char* feature;
  const char* fallback;  // what the game does instead besides the tip; null: nothing more
};
constexpr DialogFeature kDialogFeatures[] = {
    {DialogName::DialogPromotion, "hot-sale promotion", "the hot sale cannot start: the hearts stay full"},
    {DialogName::DialogStore, "store", nullptr},
    {DialogName::DialogAdornmentUp, "store", nullptr},
    {DialogName::DialogWithDraw, "cash-out", nullptr},
    {DialogName::DialogWithDrawGo, "cash-out", nullptr},
    {DialogName::DialogWithDrawRecord, "cash-out", nullptr},
    {DialogName::DialogComeBackTomorrow, "sign-in", nullptr},
    {DialogName::DialogSettings, "settings", nullptr},
    {DialogName::DialogLoading, "system dialogs", nullptr},
    {DialogName::DialogNoNetwork, "system dialogs", nullptr},
    {DialogName::DialogStreetUpLevel, "street level-up", nullptr},
    {DialogName::DialogStreetUpLevelSuccess, "street level-up", nullptr},
    {DialogName::DialogTask, "tasks", nullptr},
    {DialogName::DialogSolicitCustomer, "boost dialogs", nullptr},
    {DialogName::DialogRevenueDouble, "boost dialogs", nullptr},
    {DialogName::DialogAutoService, "boost dialogs", nullptr},
    {DialogName::DialogReception, "reception desk dialog", nullptr},
    {DialogName::DialogStaff, "store", nullptr},
    {DialogName::DialogClearTable, "boost dialogs", "dirty stalls stay dirty"},
    {DialogName::DialogInvestment, "boost dialogs", nullptr},
    {DialogName::DialogDishes, "store", nullptr},
    {DialogName::DialogSpecialCustomer, "special customers", nullptr},
    {DialogName::DialogSignIn, "sign-in", nullptr},
    {DialogName::DialogNovice, "novice guide",
     "the main panel skips the guide for a new player: guide marked done, crowd started, farewell gold given"},
};

// Null for a dialog outside the table; DialogEntry then gives the feature as "unknown".
const DialogFeature* FeatureOf(DialogName name) {
  for (const DialogFeature& f : kDialogFeatures)
    if (f.name == name) return &f;
  return nullptr;
}

}  // namespace

void StandIns::Add(const StandInEntry& entry) {
  // A new key starts with zero marks and is raised to one below.
  Counted& slot = Marks()[entry.key];
  // The newest description wins: a key names one seam.
  slot.entry = entry;
  ++slot.marks;
}

// After two Adds of one key, the first Remove leaves one mark and the entry stays, with the
// description added last; the second erases it. An unknown key is ignored.
void StandIns::Remove(std::string_view key) {
  auto& marks = Marks();
  auto it = marks.find(key);
  if (it == marks.end()) return;
  if (--it->second.marks <= 0) marks.erase(it);
}

// Builds and sorts the whole list on each call, so that dialog keys are found as well as marks.
bool StandIns::Has(std::string_view key) {
  const auto list = List();
  return std::any_of(list.begin(), list.end(), [&](const StandInEntry& e) { return e.key == key; });
}

// For DialogClearTable the feature is "boost dialogs" and the behaviour ends in "; dirty stalls
// stay dirty". A dialog without a fallback gets the tip sentence alone.
StandInEntry StandIns::DialogEntry(DialogName name) {
  const DialogFeature* f = FeatureOf(name);
  std::string behaviour = std::string("opening it shows the tip \"") + kUnavailableTip + "\" and logs an error";
  if (f && f->fallback) behaviour += std::string("; ") + f->fallback;
  return {std::string(kDialogPrefix) + DialogNameText(name), f ? f->feature : "unknown", std::move(behaviour)};
}

std::vector<StandInEntry> StandIns::List() {
  std::vector<StandInEntry> out;
  for (const auto& [key, counted] : Marks()) out.push_back(counted.entry);
  for (int v = 1; v < kDialogNameCount; ++v) {
    const auto name = static_cast<DialogName>(v);
    if (DialogSkinPath(name).empty() || ViewRegistry::HasDialog(name)) continue;
    out.push_back(DialogEntry(name));
  }
  // The map is already ordered, but the dialogs were appended behind it in enum order, so the
  // whole list needs sorting.
  std::sort(out.begin(), out.end(), [](const StandInEntry& a, const StandInEntry& b) { return a.key < b.key; });
  return out;
}

std::vector<std::string> StandIns::Lines() {
  std::vector<std::string> lines;
  for (const StandInEntry& e : List()) lines.push_back(e.key + " (" + e.feature + "): " + e.behaviour);
  return lines;
}

void StandIns::LogAll() {
  // Taken once, so the count in the heading matches the lines that follow.
  const auto lines = Lines();
  LogUtils::LogWarn("StandIns", std::to_string(lines.size()) + " stand-ins in this build (features not built yet):");
  for (const std::string& line : lines) LogUtils::LogWarn("StandIns", line);
}

// Does not check the registry itself; the caller decides that the dialog is missing. The error is
// logged first and does not depend on the tip logic or a reporter being there.
void StandIns::DialogUnavailable(DialogName name) {
  const StandInEntry entry = DialogEntry(name);
  LogUtils::LogError("StandIns", "dialog not available: " + DialogNameText(name) + " (" + entry.feature + ")");
  if (auto* logic = LogicMgr::GetInstance()) {
    if (auto* tips = logic->GetLogic<LogicTips>()) tips->AddTips(kUnavailableTip);
  }
  // Calling an empty std::function would throw, so an unset reporter is skipped.
  if (const Reporter& report = reporter_()) report(entry);
}
