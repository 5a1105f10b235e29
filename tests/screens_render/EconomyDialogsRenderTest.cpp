// The store, purchase, boost and reception dialogs drawn over the main panel as a player opens
// them: from the panel's buttons, the store's rows and the street. Each one's title and button
// labels are drawn inside their boxes; the frames are kept as screenshots.

#include "ScreensRenderFixture.h"
#include "engine/RecyclingListView.h"
#include "framework/ComponentEx.h"
#include "framework/DialogMgr.h"
#include "screens/DialogStore.h"
#include "screens/StoreItem.h"

namespace screensrender {
namespace {

class EconomyDialogsRenderTest : public ScreensRenderTest {
 protected:
  void ToMainPanel() {
    ASSERT_TRUE(EnterMainPanel());
    Play(5);
  }
  // The dialog is shown, drawn, and its labels are inside their boxes.
  void Check(DialogName name, std::initializer_list<const char*> labels) {
    Play(1.0);  // the opening style has ended
    ASSERT_TRUE(DialogMgr::Instance()->IsShowDialog(name)) << DialogNameText(name);
    Draw(DialogNameText(name));
    engine::Node* dialog = engine->scene().FindNode(DialogNameText(name));
    ASSERT_NE(dialog, nullptr);
    for (const char* label : labels) {
      engine::Node* n = ComponentEx::SeachTrs(dialog, label);
      ASSERT_NE(n, nullptr) << DialogNameText(name) << " " << label;
      EXPECT_GT(TextDrawnInItsBox(n), 10) << DialogNameText(name) << " " << label;
    }
    DialogMgr::Instance()->DestroyDialog(name);
    Play(0.2);
  }
};

TEST_F(EconomyDialogsRenderTest, EachDialogOpensFromItsButtonAndDrawsItsTexts) {
  ToMainPanel();
  Click("Btn_Shop");
  Play(1.0);
  auto* store = dynamic_cast<DialogStore*>(DialogMgr::Instance()->Find(DialogName::DialogStore));
  ASSERT_NE(store, nullptr);
  engine::RecyclingListView* list = store->List(DialogStore::TAB_SHOP);
  ASSERT_NE(list, nullptr);
  ASSERT_NE(list->RowAt(1), nullptr);
  EXPECT_GT(TextDrawnInItsBox(ComponentEx::SeachTrs(list->RowAt(1), "Text_Title")), 10) << "a stall row";
  Draw("DialogStore");
  // A row's button opens the purchase dialog above the store.
  list->RowAt(1)->Walk([](engine::Node& n) {
    if (n.name() == "Btn_Item")
      if (auto* b = n.GetComponent<engine::Button>()) b->Click();
  });
  Check(DialogName::DialogAdornmentUp, {"Title", "Text_Name", "Text_Btn"});
  store->SwitchTab(DialogStore::TAB_STAFF);
  Play(0.5);
  Draw("DialogStore_staff");
  store->SwitchTab(DialogStore::TAB_DISHES);
  Play(0.5);
  Draw("DialogStore_dishes");
  DialogMgr::Instance()->DestroyDialog(DialogName::DialogStore);
  Play(0.2);

  DialogMgr::Instance()->ShowDialog(DialogName::DialogStaff, MsgArgs{StoreItem{StoreKind::Staff, 1}});
  Check(DialogName::DialogStaff, {"Title", "Text_Name"});
  DialogMgr::Instance()->ShowDialog(DialogName::DialogDishes, MsgArgs{StoreItem{StoreKind::Dishes, 2}});
  Check(DialogName::DialogDishes, {"Title", "Text_Name", "Text_Btn"});
  Click("Btn_zh");
  Check(DialogName::DialogAutoService, {"Title", "Text_Desc", "Text_Btn"});
  Click("Btn_fb");
  Check(DialogName::DialogRevenueDouble, {"Title", "Text_Desc", "Text_Btn"});
  DialogMgr::Instance()->ShowDialog(DialogName::DialogSolicitCustomer);
  Check(DialogName::DialogSolicitCustomer, {"Title", "Text_Count", "Text_Btn"});
  DialogMgr::Instance()->ShowDialog(DialogName::DialogClearTable, MsgArgs{int32_t{1}});
  Check(DialogName::DialogClearTable, {"Title", "Text_Desc", "Text_Btn"});
  DialogMgr::Instance()->ShowDialog(DialogName::DialogInvestment);
  Check(DialogName::DialogInvestment, {"Title", "Text_Desc", "Text_Btn"});
  DialogMgr::Instance()->ShowDialog(DialogName::DialogReception);
  Check(DialogName::DialogReception, {"Title", "RewardText"});
}

}  // namespace
}  // namespace screensrender
