// The popups this build has, by kind. A new popup class adds its line here.
#include "ui/PopupController.h"

namespace wp {

void PopupController::RegisterBuiltInPopups() {}

}  // namespace wp
