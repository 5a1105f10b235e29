/*
 * Shows a reward amount passed in as a message argument and offers the way on to the withdrawal
 * dialog. OnInit turns the first argument into text, Texts parses that into the two labels, and
 * OnClick closes the prompt on either button, opening the withdrawal dialog for one of them.
 */
#include "cashout/DialogWithDrawGo.h"

#include <charconv>

#include <fmt/format.h>

#include "analytics/DotManager.h"
#include "framework/ComponentEx.h"
#include "framework/DialogMgr.h"

void DialogWithDrawGo::OnInitFront() {
  DialogBase::OnInitFront();
  SetGameDefaults(DialogName::DialogWithDrawGo);
}

void DialogWithDrawGo::OnInitSkinFront() { SetMainSkinPath(DialogSkinPath(DialogName::DialogWithDrawGo)); }

std::optional<std::pair<std::string, std::string>> DialogWithDrawGo::Texts(const std::string& units) {
  long long value = 0;
  auto [end, error] = std::from_chars(units.data(), units.data() + units.size(), value);
  // Parsing stops at the first character that is not a digit, so the end is checked too: "12a" is
  // refused, as is empty text.
  if (error != std::errc() || end != units.data() + units.size()) return std::nullopt;
  // Integer division drops the fraction: 25000 units give "+25000" and "约2元".
  return std::make_pair(fmt::format("+{}", std::to_string(value)), fmt::format("约{0}元", value / 10000));
}

void DialogWithDrawGo::OnInit(const MsgArgs& args) {
  DialogBase::OnInit(args);
  DotManager::Instance()->sendEvent("jiangli_show");
  RedBagValue = ComponentEx::SeachTrs<engine::Text>(node(), "RedBagValue");
  MoneyValue = ComponentEx::SeachTrs<engine::Text>(node(), "MoneyValue");
  std::string units = "0";
  if (!args.empty()) {
    // The amount may come as a number or as text; a failed integer read falls back to text.
    try {
      units = std::to_string(args[0].As<int32_t>());
    } catch (const std::exception&) {
      units = args[0].As<std::string>();
    }
  }
  auto texts = Texts(units);
  if (!texts) return;
  if (RedBagValue) RedBagValue->text = texts->first;
  if (MoneyValue) MoneyValue->text = texts->second;
}

void DialogWithDrawGo::OnClick(engine::Node* clicked) {
  DialogBase::OnClick(clicked);
  if (!clicked) return;
  if (clicked->name() == "Btn_GoWD") {
    Close();
    DialogMgr::Instance()->ShowDialog(DialogName::DialogWithDraw);
    DotManager::Instance()->sendEvent("jiangli_click_yes");
  } else if (clicked->name() == "Btn_Close") {
    Close();
  }
}
