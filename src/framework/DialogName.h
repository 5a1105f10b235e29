/*
 * Ties each dialog's enum value to its name text and skin path through one table indexed by that
 * value. DialogNameText and DialogSkinPath read the table by index, while DialogNameFromText
 * searches it for the way back. DialogMgr relies on the round trip: it names a dialog's node with
 * the text and turns that text into the value again on a mask click.
 */
#pragma once
// Every dialog of the game, by value. A dialog's name is also the name of its class; its
// skin template is listed in DialogSkinPath (two live outside "UI/", two have no class).

#include <array>
#include <string>
#include <string_view>

// The values are indexes into kTable, so they must stay contiguous from 0. A new dialog needs the
// next value, a row at the same position and a higher kDialogNameCount.
enum class DialogName {
  None = 0,
  DialogPromotion = 1,
  DialogStore = 2,
  DialogAdornmentUp = 3,
  DialogWithDraw = 4,
  DialogWithDrawGo = 5,
  DialogWithDrawRecord = 6,
  DialogComeBackTomorrow = 7,
  DialogSettings = 8,
  DialogLoading = 9,
  DialogNoNetwork = 10,
  DialogStreetUpLevel = 11,
  DialogStreetUpLevelSuccess = 12,
  DialogTask = 13,
  DialogSolicitCustomer = 14,
  DialogRevenueDouble = 15,
  DialogAutoService = 16,
  DialogReception = 17,
  DialogStaff = 18,
  DialogAdornment = 19,
  DialogClearTable = 20,
  DialogInvestment = 21,
  DialogDishes = 22,
  DialogSpecialCustomer = 23,
  DialogGetRevenue = 24,
  DialogSignIn = 25,
  DialogNovice = 26,
};

inline constexpr int kDialogNameCount = 27;

namespace dialogname {
struct Entry {
  std::string_view name;
  std::string_view skinPath;  // empty: no skin (None, and the two names without a class)
};
// Row order must follow the enum: DialogLoading is 9 and reads row 9, "Dialog/DialogLoading". Too
// many rows fail to compile, but a missing one shifts the later names and leaves an empty last
// row.
inline constexpr std::array<Entry, kDialogNameCount> kTable = {{
    {"None", ""},
    {"DialogPromotion", "UI/Dialog/DialogPromotion"},
    {"DialogStore", "UI/Dialog/DialogStore"},
    {"DialogAdornmentUp", "UI/Dialog/DialogAdornmentUp"},
    {"DialogWithDraw", "UI/Dialog/DialogWithDraw"},
    {"DialogWithDrawGo", "UI/Dialog/DialogWithDrawGo"},
    {"DialogWithDrawRecord", "UI/Dialog/DialogWithDrawRecord"},
    {"DialogComeBackTomorrow", "UI/Dialog/DialogComeBackTomorrow"},
    {"DialogSettings", "UI/Dialog/DialogSettings"},
    {"DialogLoading", "Dialog/DialogLoading"},
    {"DialogNoNetwork", "Dialog/DialogNoNetwork"},
    {"DialogStreetUpLevel", "UI/Dialog/DialogStreetUpLevel"},
    {"DialogStreetUpLevelSuccess", "UI/Dialog/DialogStreetUpLevelSuccess"},
    {"DialogTask", "UI/Dialog/DialogTask"},
    {"DialogSolicitCustomer", "UI/Dialog/DialogSolicitCustomer"},
    {"DialogRevenueDouble", "UI/Dialog/DialogRevenueDouble"},
    {"DialogAutoService", "UI/Dialog/DialogAutoService"},
    {"DialogReception", "UI/Dialog/DialogReception"},
    {"DialogStaff", "UI/Dialog/DialogStaff"},
    {"DialogAdornment", ""},
    {"DialogClearTable", "UI/Dialog/DialogClearTable"},
    {"DialogInvestment", "UI/Dialog/DialogInvestment"},
    {"DialogDishes", "UI/Dialog/DialogDishes"},
    {"DialogSpecialCustomer", "UI/Dialog/DialogSpecialCustomer"},
    {"DialogGetRevenue", ""},
    {"DialogSignIn", "UI/Dialog/DialogSignIn"},
    {"DialogNovice", "UI/Dialog/DialogNovice"},
}};
}  // namespace dialogname

inline std::string DialogNameText(DialogName name) {
  const int v = static_cast<int>(name);
  // A value outside the table is given as its number, so 40 becomes "40"; DialogNameFromText does
  // not turn that back but answers None.
  if (v < 0 || v >= kDialogNameCount) return std::to_string(v);
  return std::string(dialogname::kTable[static_cast<size_t>(v)].name);
}

inline std::string DialogSkinPath(DialogName name) {
  const int v = static_cast<int>(name);
  // An unknown value and a dialog without a skin both give the empty string.
  if (v < 0 || v >= kDialogNameCount) return {};
  return std::string(dialogname::kTable[static_cast<size_t>(v)].skinPath);
}

// The dialog of that exact name; None for any other text.
inline DialogName DialogNameFromText(std::string_view text) {
  for (size_t i = 0; i < dialogname::kTable.size(); ++i)
    if (dialogname::kTable[i].name == text) return static_cast<DialogName>(i);
  return DialogName::None;
}
