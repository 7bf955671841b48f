#pragma once
// Our social-network layer. For now it holds the initialised state and the app events; login and
// sharing are added with the social features.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace wp {

class SocialService {
 public:
  struct AppEvent {
    std::string name;
    nlohmann::json parameters;  // always an object
  };

  // Only the most recent app events are kept in memory.
  static constexpr std::size_t kMaxKeptAppEvents = 1000;

  // --- state
  bool IsInitialized() const { return m_initialized; }

  // --- app events
  // Records an app event with its parameters and no value; refused (false, warning line) while
  // the layer is not initialised or when the parameters are not an object.
  bool LogAppEvent(std::string_view name, const nlohmann::json& parameters);
  // The recorded app events, oldest first.
  const std::deque<AppEvent>& AppEvents() const { return m_appEvents; }
  void ClearAppEvents() { m_appEvents.clear(); }

  // --- tests
  // Marks the layer initialised (or not) without going through its start-up.
  void SetInitializedForTesting(bool initialized) { m_initialized = initialized; }

 private:
  bool m_initialized = false;
  std::deque<AppEvent> m_appEvents;
};

}  // namespace wp
