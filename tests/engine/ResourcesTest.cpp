/*
 * Checks how text assets are found by name below the platform's shipped data folder. Each test
 * gets a temporary tree filled by the fixture, and the platform object is pointed at it, so
 * lookups run against real files. Three outcomes are kept apart: text that was found, a missing
 * asset that quietly gives nullopt, and a refused name or unset folder that gives nullopt and logs
 * an error.
 */
#include "engine/Resources.h"

#include "engine/Platform.h"
#include "support/EngineSupport.h"

using wp::Platform;
using wp::Resources;
using wp::support::WriteFile;

namespace {

class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto res = dir.Path() / "shipped" / "Resources";
    WriteFile(res / "GlobalConfig.json", R"({"debug":false})");
    WriteFile(res / "Stage" / "EnglishGameStage.txt", "stage");
    WriteFile(res / "Words" / "English" / "5", "apple\nberry\n");
    // The bare name and the .json name both exist, so a lookup of "Both" shows that the exact name
    // is tried before an extension is added.
    WriteFile(res / "Both", "exact");
    WriteFile(res / "Both.json", "json");
    std::filesystem::create_directories(res / "Folder");
    WriteFile(res / "Folder.txt", "text beside a folder");
    WriteFile(res / "Empty.json", "");
    // This file really exists one level above Resources, so failing to load "../secret" cannot be
    // put down to a missing file.
    WriteFile(dir.Path() / "shipped" / "secret", "outside Resources");
    platform.SetShippedDataPath((dir.Path() / "shipped").string());
    platform.SetPersistentDataPath((dir.Path() / "data").string());
  }

  wp::support::TempDir dir;
  // Declared before `resources`, which is built from it and must be destroyed first.
  Platform platform;
  Resources resources{platform};
};

}  // namespace

TEST_F(ResourcesTest, AssetsResolveByNameTryingExtensionsInOrder) {
  const struct {
    const char* name;
    const char* text;
  } cases[] = {
      {"GlobalConfig", R"({"debug":false})"},
      {"Stage/EnglishGameStage", "stage"},
      {"Words/English/5", "apple\nberry\n"},
      {"Both", "exact"},
      {"Both.json", "json"},
      {"Folder", "text beside a folder"},  // a folder of that name is not an asset
      {"Empty", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto text = resources.LoadText(c.name);
    // An empty file still counts as found: "Empty" must give an optional holding "", not nullopt.
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, c.text);
  }
}

TEST_F(ResourcesTest, MissingAssetsAreNulloptWithoutAnError) {
  wp::support::LogCapture errors(wp::log::kError);
  EXPECT_FALSE(resources.LoadText("Words/English/9").has_value());
  EXPECT_FALSE(resources.LoadText("Nothing").has_value());
  EXPECT_TRUE(errors.lines.empty());
}

TEST_F(ResourcesTest, NamesThatCouldLeaveTheFolderAreRefused) {
  const char* refused[] = {"../secret",
                           "Stage/../../secret",
                           "/etc/hostname",
                           "Stage\\EnglishGameStage",
                           "",
                           "Stage//EnglishGameStage",
                           "./GlobalConfig",
                           "Stage/",
                           "Glob\nalConfig"};
  for (const char* name : refused) {
    SCOPED_TRACE(name);
    // A new capture for each name, so the count below covers just this name's two calls, which
    // together log one error.
    wp::support::LogCapture errors(wp::log::kError);
    EXPECT_FALSE(Resources::IsSafeName(name));
    EXPECT_FALSE(resources.LoadText(name).has_value());
    EXPECT_EQ(errors.lines.size(), 1u);
  }
  EXPECT_TRUE(Resources::IsSafeName("Words/English/5"));
  // Two dots inside a longer segment are harmless; it is ".." as a whole segment that climbs a
  // folder.
  EXPECT_TRUE(Resources::IsSafeName("a..b"));
}

TEST_F(ResourcesTest, FoldersComeFromThePlatformAtEachCall) {
  EXPECT_EQ(resources.PersistentDataPath(), (dir.Path() / "data").string());
  EXPECT_EQ(resources.ResourcesFolder(), dir.Path() / "shipped" / "Resources");

  WriteFile(dir.Path() / "other" / "Resources" / "GlobalConfig", "other");
  // The same Resources object must see the new folder at once, so neither the path nor the earlier
  // text may be cached.
  platform.SetShippedDataPath((dir.Path() / "other").string());
  EXPECT_EQ(resources.LoadText("GlobalConfig").value_or("?"), "other");

  wp::support::LogCapture errors(wp::log::kError);
  // With no shipped folder set, the lookup is an error, unlike an asset that is merely absent.
  platform.SetShippedDataPath("");
  EXPECT_FALSE(resources.LoadText("GlobalConfig").has_value());
  EXPECT_EQ(errors.lines.size(), 1u);
}
