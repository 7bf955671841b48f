/*
 * Fetches localized session texts, handing the caller's default to the lookup.
 */
#include "session/SessionUi.h"

#include "locale/LocalizationController.h"

namespace wp {

std::string SessionText(std::string_view key, std::string_view defaultVal) {
  return LocalizationController::GetLocaleTextForKey(key, defaultVal);
}

}  // namespace wp
