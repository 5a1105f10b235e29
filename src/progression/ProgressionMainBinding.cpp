/*
 * Passes the main panel's requests on to the guide overlay and the check-in singleton, keeping no
 * state of its own. Without an overlay the step reads as 0 and the guide calls do nothing.
 */
#include "progression/ProgressionMainBinding.h"

#include "progression/NoviceControl.h"
#include "progression/SignInContral.h"

namespace {
// Looks the overlay up on every call, so the binding can exist before the overlay is created.
NoviceControl* Control() { return NoviceControl::HasInstance() ? NoviceControl::Instance() : nullptr; }
}  // namespace

int ProgressionMainBinding::NoviceStep() {
  NoviceControl* control = Control();
  return control ? control->NoviceIndex() : 0;
}

void ProgressionMainBinding::SetNoviceStep(int index) {
  if (NoviceControl* control = Control()) control->SetNoviceIndex(index);
}

void ProgressionMainBinding::StartNovice(const MainNoviceStep& step) {
  // step.next becomes the callback that a tap in the hole runs once.
  if (NoviceControl* control = Control())
    control->StartNovice(step.highlightAt, step.textAt, step.index, step.arrowStyle,
                         static_cast<float>(step.arrowPosition), step.next, {step.width, step.height});
}

void ProgressionMainBinding::CloseNovice() {
  if (NoviceControl* control = Control()) control->CloseNovice();
}

// The number is capped at kUsesPerCheckIn: after seven uses the text is still "5".
std::string ProgressionMainBinding::TodaySignSteps() { return std::to_string(SignInContral::Instance()->GetTodayAutoMatic()); }
void ProgressionMainBinding::ModifyDay() { SignInContral::Instance()->modifyDay(); }
void ProgressionMainBinding::InitSign() { SignInContral::Instance()->InitSign(); }
void ProgressionMainBinding::InitTimeSign() { SignInContral::Instance()->InitTimeSign(); }
void ProgressionMainBinding::CheckEveryDayTask() { SignInContral::Instance()->CheckEveryDayTask(); }
