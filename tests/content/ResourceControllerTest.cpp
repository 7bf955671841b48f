// ResourceController: version numbers, paths, the cache folder and the check of server paths.
#include "content/ResourceController.h"

#include "support/EngineSupport.h"

#include "engine/Engine.h"
#include "engine/Platform.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "tools/PackTool.h"

#include <gtest/gtest.h>

#include <optional>

namespace wp::test {
namespace {

// Checks how ResourceController turns versions into comparable numbers, builds cache, shipped and
// server paths, guards the cache folder and keeps track of loaded objects. The version table needs
// no setup. The other tests share a fixture that points the global Engine() at a temporary folder
// and uses the controller's single instance, whose state outlives each test. Tests that work
// inside the cache call Initialize first.
TEST(VersionToNumber, ConvertsThreePartVersions) {
  struct Case {
    const char* version;
    std::optional<std::int32_t> number;
  };
  // The parts are weighted 10000000, 10000 and 1, so 1.2.3 gives 10000000 + 20000 + 3. The wrong
  // number of parts gives 0, while three parts that can't be used give no value at all. The limit
  // is 2147483647: 214.0.0 fits and 215.0.0 does not, and 0.214748.3647 lands exactly on it. In
  // 1.1844674407370956.0 the middle part times 10000 exceeds 2^64 by 8384, so unchecked unsigned
  // 64-bit arithmetic would yield a believable 10008384.
  const Case cases[] = {
      {"1.2.3", 10020003},
      {"1.0.0", 10000000},
      {"1.0.10", 10000010},
      {"1.1.0", 10010000},
      {"0.0.0", 0},
      {"", 0},
      {"1.0", 0},
      {"1.0.0.0", 0},
      {"214.0.0", 2140000000},
      // Unusable: not numbers, or too large to compare in 32 bits.
      {"1.x.0", std::nullopt},
      {"1..0", std::nullopt},
      {"1.0.-1", std::nullopt},
      {" 1.0.0", std::nullopt},
      {"215.0.0", std::nullopt},
      {"1.0.99999999999", std::nullopt},
      // Only plain digits, and no intermediate that wraps: a wrapped value would pass for a huge
      // version and hide every genuine update after it.
      {"2.0.-0", std::nullopt},
      {"2.0.+1", std::nullopt},
      {"1.1844674407370956.0", std::nullopt},
      {"0.214748.3647", 2147483647},
      {"0.214748.3648", std::nullopt},
      {"1.0.0x1", std::nullopt},
      {"1.99999999999999999999.0", std::nullopt},
      {"1.0.1 ", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ResourceController::VersionToNumber(c.version), c.number) << c.version;
}

class ResourceControllerTest : public ::testing::Test {
 protected:
  // Members are complete before this body runs, so the pointers handed to Engine() refer to
  // finished objects.
  ResourceControllerTest() {
    platform.SetPersistentDataPath((dir.Path() / "persistent").string());
    platform.SetShippedDataPath((dir.Path() / "shipped").string());
    Engine().platform = &platform;
    Engine().prefs = prefs.get();
    Engine().resources = &resources;
    rc.SetContentServer("https://cdn.example.org/", "org.wordpoll.game");
  }
  // The controller is shared by the whole process, so a server set here would otherwise show up in
  // later tests.
  ~ResourceControllerTest() override { rc.SetContentServer("", ""); }

  // Must stay the first member: prefs and cache build their paths from it, and members are
  // destroyed in reverse order, so the preferences go before the folder that holds their file.
  TempDir dir;
  Platform platform;
  std::unique_ptr<Prefs> prefs = std::make_unique<Prefs>((dir.Path() / "prefs.sqlite").string());
  // Needs platform to be declared above it, since it is constructed from it.
  Resources resources{platform};
  ResourceController& rc = ResourceController::Instance();
  fs::path cache = dir.Path() / "persistent" / "astp";

 private:
  // Being a member, it exists before the constructor body replaces the pointers in Engine().
  support::EngineRestore restore_;  // last: Engine() comes back before the parts go
};

// Folder and file names are lowered, as ABRes and EnglishGameStage show. The flag of GetCdnPath
// chooses between the pro and test branches, and the slash at the end of the configured server is
// not doubled.
TEST_F(ResourceControllerTest, PathsFollowTheContentLayout) {
  EXPECT_EQ(rc.GetCachedPath(), (dir.Path() / "persistent" / "astp").string());
  EXPECT_EQ(rc.GetAssetsBundlePath("EnglishGameStage", "ABRes"), (cache / "abres" / "englishgamestage").string());
  EXPECT_EQ(rc.GetStreamAssetsBundlePath("EnglishGameStage", "abres"),
            (dir.Path() / "shipped" / "StreamingAssets" / "abres" / "englishgamestage").string());
  EXPECT_EQ(rc.GetCdnPath("abver.json", false), "https://cdn.example.org/pro/org.wordpoll.game/abver.json");
  EXPECT_EQ(rc.GetCdnPath("abres/abres", true), "https://cdn.example.org/test/org.wordpoll.game/abres/abres");
  // With empty arguments the server falls back to kDefaultCdnUrl, while the application part of
  // the path is still present.
  rc.SetContentServer("", "");
  EXPECT_EQ(rc.GetCdnPath("abver.json", false),
            std::string(ResourceController::kDefaultCdnUrl) + "/pro/org.wordpoll.game/abver.json");
}

// Joining an empty base with the cache name could give a path at the root of the disk. Each path
// therefore has to come back empty, and both set-up and the path check must fail.
TEST_F(ResourceControllerTest, WithoutAPersistentFolderNothingPointsAtTheRoot) {
  platform.SetPersistentDataPath("");
  EXPECT_EQ(rc.GetCachedPath(), "");
  EXPECT_EQ(rc.GetAssetsBundlePath("abres", "abres"), "");
  EXPECT_FALSE(rc.Initialize());
  EXPECT_FALSE(rc.IsSafeCachePath("abres/abres"));
}

TEST_F(ResourceControllerTest, ClearAllCachedFilesEmptiesTheCacheAndLeavesNoneAlone) {
  EXPECT_TRUE(rc.ClearAllCachedFiles());  // no cache folder yet: nothing happens
  EXPECT_FALSE(fs::exists(cache));
  ASSERT_TRUE(rc.Initialize());
  WriteFile(cache / "abres" / "englishgamestage", "old");
  EXPECT_TRUE(rc.ClearAllCachedFiles());
  // Clearing takes the contents, including subfolders, but afterwards the cache folder itself is
  // there and ready for use.
  EXPECT_TRUE(fs::is_directory(cache));
  EXPECT_TRUE(fs::is_empty(cache));
}

TEST_F(ResourceControllerTest, CachedVersionIsStoredAndComparedWithTheShippedOne) {
  EXPECT_EQ(rc.CachedVersion(), "1.0.0");
  EXPECT_EQ(rc.GetNativeVersion(), "1.0.0");  // no ResourceConfig shipped
  WriteFile(dir.Path() / "shipped" / "Resources" / "ResourceConfig.json", R"({"Version": "1.0.3"})");
  // The same call gave 1.0.0 a moment ago, so the shipped version must not be remembered from the
  // first reading.
  EXPECT_EQ(rc.GetNativeVersion(), "1.0.3");
  ASSERT_TRUE(rc.SetCachedVersion("1.0.5"));
  EXPECT_EQ(prefs->GetString("gp_gbl_astp_cachedVer"), "1.0.5");

  // Both conditions count: 1.0.4 beats the shipped 1.0.3 but is older than the cached 1.0.5, so it
  // is no update. Equal to the cached version is enough, equal to the shipped one is not. A target
  // without a number is never newer.
  struct Case {
    const char* target;
    bool newer;
  };
  // Newer than shipped 1.0.3 and not older than cached 1.0.5.
  for (const Case& c :
       {Case{"1.0.6", true}, Case{"1.0.5", true}, Case{"1.0.4", false}, Case{"1.0.3", false}, Case{"x.0.0", false}})
    EXPECT_EQ(rc.VersionCompareTo(c.target), c.newer) << c.target;
}

TEST_F(ResourceControllerTest, ServerPathsOutsideTheCacheAreRefused) {
  ASSERT_TRUE(rc.Initialize());
  fs::create_directories(dir.Path() / "outside");
  // The link lies inside the cache but leads out of it, so link/file looks harmless as text.
  // Refusing it takes a look at the file system, which is why the target is created first.
  fs::create_directory_symlink(dir.Path() / "outside", cache / "link");
  // The check is stricter than escaping the folder would require: a..b, a doubled or trailing
  // slash, a space and a percent sign are refused as well.
  const char* refused[] = {"",
                           "/etc/passwd",
                           "../prefs.sqlite",
                           "abres/../../x",
                           "abres\\englishgamestage",
                           "abres//englishgamestage",
                           "abres/",
                           "/",
                           "./abres/abres",
                           "abres/./abres",
                           "abres/eng lish",
                           "abres/%2e%2e",
                           "link/file",
                           "link",
                           "..",
                           "a..b"};
  for (const char* path : refused) EXPECT_FALSE(rc.IsSafeCachePath(path)) << path;
  // Accepted paths need not exist yet; the test creates none of these files.
  for (const char* path : {"abres/abres", "abres/englishgamestage", "extra/deep/file-1_2.bin"})
    EXPECT_TRUE(rc.IsSafeCachePath(path)) << path;
}

TEST_F(ResourceControllerTest, UnloadUnusedAssetsReleasesOnlyWhatNobodyHolds) {
  ASSERT_TRUE(rc.Initialize());
  // Drops what earlier tests left unused, so that base counts just the objects still held
  // elsewhere and the numbers below don't depend on test order.
  rc.UnloadUnusedAssets(true);
  const int base = rc.LoadedAssetCount();  // objects other tests' controllers still hold
  const fs::path a = cache / "a", b = cache / "b";
  WriteFile(a, "1");
  WriteFile(b, "2");
  auto held = std::make_shared<int>(1);
  rc.AddLoadedAsset(a, "A", held);
  // No one but the controller refers to this object, whereas held keeps a second reference to the
  // first. The next unload may therefore release exactly one.
  rc.AddLoadedAsset(b, "B", std::make_shared<int>(2));
  EXPECT_EQ(rc.FindLoadedAsset(a, "A"), held);
  EXPECT_EQ(rc.UnloadUnusedAssets(true), 1);
  EXPECT_EQ(rc.LoadedAssetCount(), base + 1);
  EXPECT_EQ(rc.FindLoadedAsset(b, "B"), nullptr);

  // A file that changed since is not served from the kept object.
  fs::remove(a);
  WriteFile(a, "changed");
  // The entry is withheld because its file differs, yet it stays in the table while held refers to
  // it; the unload after the reset still finds one object to release.
  EXPECT_EQ(rc.FindLoadedAsset(a, "A"), nullptr);
  held.reset();
  EXPECT_EQ(rc.UnloadUnusedAssets(true), 1);
  EXPECT_EQ(rc.LoadedAssetCount(), base);
}

}  // namespace
}  // namespace wp::test
