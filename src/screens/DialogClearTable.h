#pragma once
// Cleans a dirty stall for a video: the stall is clean and seats customers again at the next
// assignment, its litter goes, and the clean state is stored for the stall. Opened with the
// stall's number by a tap on the dirty stall.

#include "screens/DialogBoostBase.h"

class DialogClearTable : public DialogBoostBase {
  SNACK_VIEW(DialogClearTable)
 public:
  // The stall the dialog was opened for; 0 when none was given.
  int stallNumber() const;

 protected:
  Setup Describe() const override;
  void Apply() override;
};
