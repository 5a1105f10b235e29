/*
 * Shows the desk's uncollected income and opens the reception dialog on a tap. Awake finds the
 * label's text component and hooks into ReceptionData, which then pushes new totals; Init pulls
 * the current total once.
 */
#include "street/UpdateReceptionText.h"

#include "street/ReceptionData.h"
#include "street/StreetHooks.h"

void UpdateReceptionText::Awake() {
  Common::SingletonMono<UpdateReceptionText>::Awake();
  CoinText = node()->GetComponent<engine::Text>();
  // The desk's store shows its changed totals on the label recorded last, while it lives.
  engine::Handle<UpdateReceptionText> self(this);
  ReceptionData::ShowTotal = [self](int32_t total) {
    if (UpdateReceptionText* label = self.Get()) label->UpdateText(total <= 0 ? "0" : std::to_string(total), true);
  };
}

void UpdateReceptionText::Init() {
  // Zero and negative totals both appear as "0".
  const int32_t total = ReceptionData::GetTimeReward();
  UpdateText(total <= 0 ? "0" : std::to_string(total), true);
}

// The second argument is ignored: the label's node is switched on whatever is passed.
void UpdateReceptionText::UpdateText(const std::string& text, bool) {
  engine::Text* label = CoinText.Get();
  if (!label) return;
  if (label->node()) label->node()->SetActive(true);
  label->SetText(text);
}

void UpdateReceptionText::OnPointerClick(const engine::PointerEventData&) {
  if (ReceptionData::GetTimeReward() <= 0) return;
  IStreetPanel& panel = StreetHooks::Instance()->Panel();
  panel.Track("click_Cashier");
  panel.OpenDialog("DialogReception", MsgArgs{});
}
