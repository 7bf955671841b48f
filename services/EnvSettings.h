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

}  // namespace wp::envsettings
