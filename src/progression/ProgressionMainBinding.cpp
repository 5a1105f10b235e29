#include "progression/ProgressionMainBinding.h"

#include "progression/NoviceControl.h"

namespace {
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
  if (NoviceControl* control = Control())
    control->StartNovice(step.highlightAt, step.textAt, step.index, step.arrowStyle,
                         static_cast<float>(step.arrowPosition), step.next, {step.width, step.height});
}

void ProgressionMainBinding::CloseNovice() {
  if (NoviceControl* control = Control()) control->CloseNovice();
}
