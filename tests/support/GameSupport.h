#pragma once
// Test pieces that need the game (wp_game) on top of support/EngineSupport.h: languages, the
// services bridge with the local ad network, the analytics log read back, and a base for the
// tests of the game's screens.
#include "support/EngineSupport.h"

#include "frame/GlobalConfig.h"
#include "locale/LocalizationController.h"
#include "services/AnalyticsService.h"
#include "services/BridgeController.h"
#include "services/JsonLines.h"
#include "services/LocalAdNetwork.h"
#include "state/AssetController.h"
#include "ui/UiLayouts.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string_view>
#include <vector>

namespace wp::support {

// Every language type, so content of any language (Turkish too) can be chosen.
inline LanguageConfig AllLanguages() {
  LanguageConfig config;
  for (int i = 0; i < static_cast<int>(LanguageType::Last); ++i) {
    Language language;
    language.Type = static_cast<LanguageType>(i);
    language.PlainType = static_cast<LanguagePlainType>(i);
    config.LanguageList.push_back(language);
  }
  return config;
}

// A fresh services bridge with analytics and ads on, the local ad network running on `ads`.
inline void StartServices(const LocalAdNetwork::Settings& ads) {
  BridgeController::Instance().ResetForTesting();
  BridgeController::Instance().AdNetwork().SetSettings(ads);
  GlobalConfig config;
  config.TaAppId = "ta-app";
  config.MaxSdkKey = "sdk-key";
  config.MaxRewardedUnitId = "rewarded-unit";
  config.MaxInterstitialUnitId = "inter-unit";
  BridgeController::Instance().Initialize(config);
}

// The analytics events of that name in the data folder's log, their properties in order.
inline std::vector<nlohmann::json> AnalyticsEvents(const TempDir& data, std::string_view name) {
  std::vector<nlohmann::json> found;
  for (auto& record : jsonlines::ReadAll(data.File(AnalyticsService::kLogFile))) {
    if (record["type"] == "track" && record.value("event", "") == name) found.push_back(record["properties"]);
  }
  return found;
}

// A test of the game's screens. The data folder is the shipped folder too, holding the source
// tree's text table and economy constants; resources and the random go into Engine(), the real
// layouts are read, the texts are in English and the game state is there. The services bridge
// is the test's to start (StartServices); its TearDown resets it before calling this one.
class GameTest : public EngineTest {
 protected:
  using EngineTest::EngineTest;

  void SetUp() override {
    EngineTest::SetUp();
    m_platform.SetShippedDataPath(m_dir.Path().string());
    m_dir.Write("Resources/LocalizationConfig.json", ReadSource("content/texts/LocalizationConfig.json"));
    m_dir.Write("Resources/GameDefaultAsset.json", ReadSource("content/config/GameDefaultAsset.json"));
    Engine().resources = &m_resources;
    Engine().random = &m_random;
    SetUiLayoutFolder(std::string(WP_SOURCE_DIR) + "/data/layouts");

    m_localization = std::make_unique<LocalizationController>();
    m_localization->Initialize();
    m_localization->SwitchLanguage(LanguageType::English, true);
    m_assets = std::make_unique<AssetController>();
  }
  void TearDown() override {
    m_assets.reset();
    m_localization.reset();
    SetUiLayoutFolder("");
    EngineTest::TearDown();
  }

  // Analytics events of that name, their properties in order.
  std::vector<nlohmann::json> Events(std::string_view name) const { return AnalyticsEvents(m_dir, name); }
  LocalAdNetwork& Ads() { return BridgeController::Instance().AdNetwork(); }

  std::unique_ptr<LocalizationController> m_localization;
  std::unique_ptr<AssetController> m_assets;
};

}  // namespace wp::support
