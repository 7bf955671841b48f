#pragma once
// Shared set-up for the game-state tests: a real store in a temporary folder, a localization
// controller that knows all eleven languages, a fixed clock, and counters for what the state
// reports (Prop events).
#include "support/GameSupport.h"

#include "engine/Engine.h"
#include "engine/Platform.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "frame/Clock.h"
#include "frame/EventListener.h"
#include "locale/LocalizationController.h"
#include "state/AssetController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace wp::test {

// Counts EnumEvent::Prop emissions while alive.
class PropCounter : public Owned {
 public:
  PropCounter() { EventListener::Instance().On(EnumEvent::Prop, {this, &PropCounter::OnProp}); }
  ~PropCounter() { EventListener::Instance().Off(EnumEvent::Prop, {this, &PropCounter::OnProp}); }
  void OnProp(int, const EventArgs*) { ++count; }
  int count = 0;
};

class StateTest : public ::testing::Test {
 protected:
  StateTest() {
    Engine().prefs = prefs.get();
    Engine().resources = &resources;
    Engine().platform = nullptr;  // the device language stays English
    platform.SetShippedDataPath(folder.Path().string());
    Clock::SetSource([this] { return now; });
  }
  ~StateTest() override { Clock::SetSource({}); }

  void SetLanguage(LanguageType language) { localization.SetLanguageType(language); }
  void SetNow(int y, int mo, int d, int h = 12, int mi = 0, int s = 0) { now = *Clock::Make(y, mo, d, h, mi, s); }
  // Every key in the store.
  std::vector<std::string> Keys() const {
    std::vector<std::string> keys;
    for (const Prefs::Entry& entry : prefs->Entries()) keys.push_back(entry.key);
    return keys;
  }

  support::TempDir folder{"state"};
  std::unique_ptr<Prefs> prefs = std::make_unique<Prefs>((folder.Path() / "prefs.sqlite").string());
  Platform platform;
  Resources resources{platform};
  DateTime now = *Clock::Make(2024, 3, 9, 12, 0, 0);
  LocalizationController localization{support::AllLanguages()};
  AssetController assets;

 private:
  support::EngineRestore restore_;  // last: Engine() comes back before the parts go
};

}  // namespace wp::test
