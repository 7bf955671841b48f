#include "services/SocialService.h"

#include "engine/Log.h"
#include "services/JsonLines.h"

namespace wp {

namespace {
constexpr std::string_view kTag = "SocialService";
}

bool SocialService::LogAppEvent(std::string_view name, const nlohmann::json& parameters) {
  if (!m_initialized) {
    log::Warn(kTag, "LogAppEvent {} refused: the social layer is not initialised", name);
    return false;
  }
  if (name.empty()) {
    log::Error(kTag, "LogAppEvent refused: an app event needs a name");
    return false;
  }
  if (!parameters.is_null() && !parameters.is_object()) {
    log::Error(kTag, "LogAppEvent {} refused: parameters must be an object, not {}", name, parameters.type_name());
    return false;
  }
  AppEvent event{std::string(name), parameters.is_null() ? nlohmann::json::object() : parameters};
  log::Debug(kTag, "LogAppEvent name is {} parameters {}", event.name, jsonlines::DumpJson(event.parameters));
  m_appEvents.push_back(std::move(event));
  while (m_appEvents.size() > kMaxKeptAppEvents) m_appEvents.pop_front();
  return true;
}

}  // namespace wp
