#pragma once
// What the GameController*.cpp files share; nothing else includes this.
#include "frame/LanguageType.h"
#include "state/AssetController.h"

namespace wp::gamecontroller {

inline constexpr const char* kTag = "GameController";

inline AssetController* Assets() { return AssetController::Instance(); }

inline LanguageType Language() {
  AssetController* assets = Assets();
  return assets ? assets->CurrentLanguageType() : LanguageType::English;
}

}  // namespace wp::gamecontroller
