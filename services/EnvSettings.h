#pragma once
// The WORDPOLL_* variables that set the local stand-in services. A value that does not parse is
// logged as a warning and leaves the field as it was.
#include "engine/Log.h"

#include <initializer_list>
#include <optional>
#include <string_view>
#include <utility>

namespace wp::envsettings {

// The variable's text; null when it is unset or empty.
const char* Text(const char* name);

// The whole text as a finite number, or nullopt.
std::optional<double> ParseNumber(std::string_view text);

// Sets `field` to the value paired with the variable's text; other text is logged under `tag` as
// not being `expected` ("ok or fail") and ignored.
template <typename T>
void Choice(std::string_view tag, const char* name, std::initializer_list<std::pair<std::string_view, T>> choices,
            std::string_view expected, T& field) {
  const char* value = Text(name);
  if (!value) return;
  for (const auto& [text, choice] : choices) {
    if (text == value) {
      field = choice;
      return;
    }
  }
  log::Warn(tag, "{}=\"{}\" is not {}; ignored", name, value, expected);
}

// Sets `field` to the variable's number of seconds when it lies from 0 to `most`.
void Seconds(std::string_view tag, const char* name, int most, double& field);

// A stand-in service's settings: taken from the environment (through `fromEnvironment`, which
// applies the variables to a base) unless code set them, in which case those win.
template <typename S>
class Source {
 public:
  using FromEnvironment = S (*)(S base);
  explicit Source(FromEnvironment fromEnvironment) : m_fromEnvironment(fromEnvironment) {}

  // Settings given here win over the environment.
  void Set(const S& settings) {
    m_settings = settings;
    m_fromCode = true;
  }
  const S& Get() const { return m_settings; }
  const S* operator->() const { return &m_settings; }
  // Takes the settings from the environment unless Set was called.
  void ApplyEnvironment() {
    if (!m_fromCode) m_settings = m_fromEnvironment(m_settings);
  }
  // Back to the built-in settings; the environment is read again.
  void Clear() {
    m_settings = S();
    m_fromCode = false;
  }

 private:
  FromEnvironment m_fromEnvironment;
  S m_settings;
  bool m_fromCode = false;
};

}  // namespace wp::envsettings
