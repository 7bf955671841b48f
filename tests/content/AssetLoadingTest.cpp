// The content loading pipeline against packages made by the real wordpoll-pack and a real HTTP
// server on 127.0.0.1, on a virtual clock.
#include "content/ContentFixture.h"

#include "locale/LocalizationController.h"
#include "quiz/LevelAssetJson.h"

#include <gmock/gmock.h>

namespace wp::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Fault = ContentServer::Fault;

// --- the choice of source

TEST_F(ContentTest, FreshInstallLoadsTheShippedPackagesAfterTheirWaits) {
  // With no cache and an equal server version, what loads can come just from the shipped folder.
  // The two advances add up to 0.25 s of virtual time, which carries the load past its waits: at
  // 0.15 s it is unfinished, at 0.25 s it is done.
  BuildShipped("1.0.0");
  BuildServer("1.0.0", "v1");
  StartGame();
  EXPECT_FALSE(game->AssetIsLoaded);
  loop.Advance(0.15);  // B has waited, D is still waiting
  EXPECT_FALSE(game->AssetIsLoaded);
  loop.Advance(0.1);
  EXPECT_TRUE(game->AssetIsLoaded);
  EXPECT_EQ(LevelTag(), "v1");
  EXPECT_EQ(game->GameMaxGradeNumber(), 3);
  EXPECT_EQ(LevelCost(), 200);
  // The levels are in place by now; settling also lets the version check end, so that it does not
  // run on into the teardown.
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(logs.Has("LazyLoadAssetBundleMainfest GetStreamAssetsBundlePath abPath is " +
                       (shipped / "StreamingAssets" / "abres" / "abres").string()));
  ASSERT_TRUE(AssetLoading::Manifest());
  // The manifest lists the two language packages and the economy package, but not the file
  // abres/abres that it comes from.
  EXPECT_EQ(AssetLoading::Manifest()->AssetBundles.size(), 3u);
}

// The two sources differ in both tag and cost (ship/200 against cache/300), so each assertion
// tells which folder a package came from. The server offers the same 1.0.5 that the cache records,
// so the version check downloads nothing and a package deleted below stays missing for the next
// start.
TEST_F(ContentTest, NewerCacheIsPreferredAndAMissingCachedPackageComesFromTheShippedOnes) {
  BuildShipped("1.0.3", "ship", 200);
  BuildServer("1.0.5", "cache", 300);
  SeedCacheFromServer("1.0.5");
  StartGame();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(LevelTag(), "cache");
  EXPECT_EQ(LevelCost(), 300);
  EXPECT_TRUE(
      logs.Has("LazyLoadGameAsset GetAssetsBundlePath abPath is " + (cache / "abres" / "gamedefaultasset").string()));
  EXPECT_TRUE(
      logs.Has("LazyLoadStageAsset GetAssetsBundlePath abPath is " + (cache / "abres" / "englishgamestage").string()));

  // Without the cached economy package, that one package comes from the shipped folder, and the
  // cached levels are still used.
  fs::remove(cache / "abres" / "gamedefaultasset");
  StartGame();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(LevelCost(), 200);
  EXPECT_EQ(LevelTag(), "cache");

  // Now the levels have to come from the shipped folder too, although the cache still counts as
  // the newer content: the choice is made per package, not once for the whole cache.
  fs::remove(cache / "abres" / "englishgamestage");
  StartGame();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(LevelTag(), "ship");
}

// The boundary case: 1.0.3 against 1.0.3. The cached packages are intact and differ in tag and
// cost, so reading even one of them would show.
TEST_F(ContentTest, CacheIsIgnoredWhileItIsNotNewerThanTheShippedContent) {
  BuildShipped("1.0.3", "ship");
  BuildServer("1.0.3", "cache", 300);
  SeedCacheFromServer("1.0.3");
  StartGame();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(LevelTag(), "ship");
  EXPECT_EQ(LevelCost(), 200);
}

struct Damage {
  const char* name;
  bool inCache;  // else in the shipped folder
  // Maps the package's bytes to the damaged ones. A null function means that the file is deleted
  // instead, so the test must check it before calling.
  std::function<std::string(const std::string&)> damage;
  // Makes googletest print the case's name in its messages instead of the raw bytes of the struct.
  friend void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }
};

const Damage kDamages[] = {
    {"CachedTruncated", true, [](const std::string& b) { return b.substr(0, b.size() / 2); }},
    {"CachedEmpty", true, [](const std::string&) { return std::string(); }},
    {"CachedGarbled", true,
     [](std::string b) {
       // Changes bytes 1, 8, 15 and so on. XOR with a nonzero value alters each byte it touches,
       // while the length and byte 0 stay as they were, so neither the size nor the first byte
       // gives the damage away.
       for (std::size_t i = 1; i < b.size(); i += 7) b[i] ^= 0x21;
       return b;
     }},
    {"CachedNotAContainer", true, [](const std::string&) { return std::string("{\"AssetBundle\": 1}"); }},
    {"ShippedTruncated", false, [](const std::string& b) { return b.substr(0, b.size() - 3); }},
    {"ShippedGarbled", false,
     [](std::string b) {
       for (std::size_t i = 1; i < b.size(); i += 5) b[i] ^= 0x42;
       return b;
     }},
    {"ShippedMissing", false, nullptr},
};

class DamagedPackageTest : public ContentTest, public ::testing::WithParamInterface<Damage> {};

// Walks down the chain of sources: cached package, shipped package, then the resource outside the
// packages. Damage in the cache must end at "ship". Damage in the shipped folder, with the cached
// package gone, must end at "resource".
TEST_P(DamagedPackageTest, FallsBackWithAnErrorLineAndNeverCrashes) {
  BuildShipped("1.0.3", "ship");
  // Marks the resource shipped outside the packages, the last fallback.
  json stage = json::parse(ReadFile(shipped / "Resources" / "Stage" / "EnglishGameStage.json"));
  // LevelTag() returns the text before the first space of this question, so these levels report as
  // "resource". The edit comes after BuildShipped, which packs the folder, so the shipped package
  // keeps the tag "ship".
  stage["CommonLevels"][0]["QuestionItems"][0]["Desc"] = "resource question";
  WriteFile(shipped / "Resources" / "Stage" / "EnglishGameStage.json", stage.dump());
  BuildServer("1.0.5", "cache");
  SeedCacheFromServer("1.0.5");

  const fs::path target = (GetParam().inCache ? cache : shipped / "StreamingAssets") / "abres" / "englishgamestage";
  if (GetParam().damage) {
    WriteFile(target, GetParam().damage(ReadFile(target)));
  } else {
    fs::remove(target);
  }
  // The cache is at 1.0.5 and would win over the shipped 1.0.3, so its good package has to go or
  // the damaged shipped one would not be reached.
  if (!GetParam().inCache) fs::remove(cache / "abres" / "englishgamestage");
  StartGame();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(LevelTag(), GetParam().inCache ? "ship" : "resource");
  EXPECT_TRUE(logs.Has("englishgamestage", log::kError));
  // The economy package is untouched and costs 200 in both trees; a damaged level package must not
  // take it down as well.
  EXPECT_EQ(LevelCost(), 200);
}

// The names become part of the test names, where googletest accepts only letters, digits and
// underscores, and they must be unique within the table.
INSTANTIATE_TEST_SUITE_P(Packages, DamagedPackageTest, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContentTest, NothingReadableLeavesBuiltInDefaultsAndNoLevels) {
  BuildShipped("1.0.0");
  // Takes away the Resources folder along with the packages, so the last fallback is gone too. No
  // server tree was built, so the version check gets a 404.
  fs::remove_all(shipped);
  StartGame();
  ASSERT_TRUE(Settle());
  // The flag says that loading has ended, not that levels were found. Code that waits for it still
  // has to handle a null level asset, while the default asset is present even here.
  EXPECT_TRUE(game->AssetIsLoaded);
  EXPECT_EQ(game->CurrentGameLevelAsset, nullptr);
  EXPECT_EQ(game->GetCurrentLevelInfo(), nullptr);
  ASSERT_TRUE(game->CurrentGameDefaultAsset);
  EXPECT_TRUE(logs.Has("Stage/EnglishGameStage is null or load failed", log::kError));
}

TEST_F(ContentTest, LanguageSwitchLoadsThatLanguagesPackage) {
  BuildShipped("1.0.0");
  LocalizationController localization;
  StartGame();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(LevelTag(), "v1");
  localization.SetLanguageType(LanguageType::Spain);
  game->NativeCheckVersion();
  // Starting a load clears the flag at once, before any frame runs. Settle() depends on this:
  // otherwise it could return straight away with the old language's levels.
  EXPECT_FALSE(game->AssetIsLoaded);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(LevelTag(), "es");
  // A switch during a load replaces that load.
  localization.SetLanguageType(LanguageType::English);
  // No frame runs between the two calls, so the English load is still pending when the Spanish one
  // starts. The tag "es" at the end shows that the earlier load did not finish over the later one.
  game->NativeCheckVersion();
  localization.SetLanguageType(LanguageType::Spain);
  game->NativeCheckVersion();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(LevelTag(), "es");
}

TEST_F(ContentTest, SceneStartAfterTheFirstLoadStillEndsLoaded) {
  BuildShipped("1.0.0");
  // StartGame() is not used here because it makes both calls back to back. This test needs a whole
  // load to finish between the native check and the scene's start.
  game = std::make_unique<AssetController>();
  game->NativeCheckVersion();
  loop.Advance(1.0);
  ASSERT_TRUE(game->AssetIsLoaded);
  game->StartLoadAssetBundleMainfest();
  // The second entry point begins a new load and clears the flag again, so "loaded" can go back to
  // false after it was true.
  EXPECT_FALSE(game->AssetIsLoaded);
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(game->AssetIsLoaded);
}

TEST_F(ContentTest, PackageObjectsAreReusedUntilReleased) {
  BuildShipped("1.0.0");
  StartGame();
  ASSERT_TRUE(Settle());
  const auto first = game->CurrentGameLevelAsset;
  game->NativeCheckVersion();
  ASSERT_TRUE(Settle());
  // Compares the objects' identity, not their content: a second decoding would give equal levels
  // at another address.
  EXPECT_EQ(game->CurrentGameLevelAsset, first);  // same unchanged file: not decoded again
  ResourceController::Instance().UnloadUnusedAssets(true);
  EXPECT_GE(ResourceController::Instance().LoadedAssetCount(), 2);  // still in use
  const int before = ResourceController::Instance().LoadedAssetCount();
  game.reset();
  // With false, the call only asks for the release and reports 0. The objects go when the loop
  // next runs, which is why the count is compared after the advance below. With true, as above,
  // the work is done within the call.
  EXPECT_EQ(ResourceController::Instance().UnloadUnusedAssets(false), 0);  // on the next frame
  loop.Advance(0.02);
  EXPECT_LT(ResourceController::Instance().LoadedAssetCount(), before);
}

// --- the level package, read ahead on a thread of its own

// Gives a read started now the time to finish (it has nothing to wait for, so it does).
void LetTheReadFinish() { std::this_thread::sleep_for(std::chrono::milliseconds(100)); }

TEST_F(ContentTest, TheLevelsReadAheadAreThePackagesLevelsAndComeAtTheirStep) {
  BuildShipped("1.0.0");
  const fs::path package = shipped / "StreamingAssets" / "abres" / "englishgamestage";
  // Reads the same file directly, as the reference for what the background read must deliver.
  const auto direct = AssetLoading::ReadLevelPackage(package.string(), "EnglishGameStage");
  ASSERT_TRUE(direct);
  StartGame();
  // A real sleep, because the reading thread runs in real time while the loop's clock is virtual.
  // It moves no load step forward; only Advance() does.
  LetTheReadFinish();
  loop.Advance(0.15);  // read long ago, but D has not taken it yet
  EXPECT_EQ(game->CurrentGameLevelAsset, nullptr);
  loop.Advance(0.1);
  ASSERT_TRUE(game->AssetIsLoaded);
  ASSERT_TRUE(game->CurrentGameLevelAsset);
  // The two are separate objects from separate reads, so they are compared through their JSON
  // form.
  EXPECT_EQ(ToJson(*game->CurrentGameLevelAsset), ToJson(*direct));
}

TEST_F(ContentTest, ADamagedPackageReadAheadIsReportedAtItsStepOnceAndOnlyIfTheStepComes) {
  BuildShipped("1.0.0");
  const fs::path package = shipped / "StreamingAssets" / "abres" / "englishgamestage";
  // Keeps the first 200 bytes, so the package exists and can be opened but does not decode.
  WriteFile(package, ReadFile(package).substr(0, 200));
  const std::string damaged = "Package " + package.string() + " is damaged";

  // A load replaced before its step says nothing of what it read.
  StartGame();
  LetTheReadFinish();
  loop.Advance(0.15);
  EXPECT_EQ(logs.Containing(damaged), 0);
  // Replaces the first load 0.15 s in, and the waits start again from zero.
  game->NativeCheckVersion();
  LetTheReadFinish();
  // The replaced load would now be 0.30 s old, past the 0.25 s by which its step would have
  // reported. The new load is only 0.15 s old. A count of 0 therefore shows that the first load
  // was dropped, and the next 0.1 s brings the new load to its own report.
  loop.Advance(0.15);
  EXPECT_EQ(logs.Containing(damaged), 0);
  loop.Advance(0.1);
  EXPECT_EQ(logs.Containing(damaged), 1);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(LevelTag(), "v1");  // from the resource shipped outside the packages
  // Counted again after settling, so that a later stage of the same load cannot repeat the line
  // unnoticed.
  EXPECT_EQ(logs.Containing(damaged), 1);
}

TEST_F(ContentTest, APackageChangedAfterItWasReadAheadIsReadAgainAtItsStep) {
  BuildShipped("1.0.0", "first");
  StartGame();
  LetTheReadFinish();
  // Replaces the package after the read has ended but before any virtual time has passed, so the
  // bytes already in memory are stale when their step comes. The version is the same 1.0.0, so it
  // cannot reveal the change.
  BuildShipped("1.0.0", "second-one");
  ASSERT_TRUE(Settle());
  EXPECT_EQ(LevelTag(), "second-one");
}

// --- the version check

TEST_F(ContentTest, ServerVersionEqualToTheCachedOneRequestsNoFile) {
  BuildShipped("1.0.0");
  BuildServer("1.0.1", "v2");
  SeedCacheFromServer("1.0.1");
  StartGame();
  ASSERT_TRUE(Settle());
  // The server notes a path before it looks for the file or applies a fault, so this list holds
  // failed requests as well as answered ones.
  EXPECT_THAT(server.Requested(), ElementsAre("abver.json"));
  EXPECT_TRUE(logs.Has("LazyCheckVersion abverPath=" + server.Base() + "/pro/" + kAppID + "/abver.json"));
}

TEST_F(ContentTest, AllPackagesUnchangedByHashFetchNothingNotEvenTheManifest) {
  BuildShipped("1.0.0");
  // Same tag and cost as the shipped content, only a higher version. The packages therefore have
  // the same hashes, which relies on the packing tool giving equal output for equal input.
  BuildServer("1.0.1", "v1");
  StartGame();
  ASSERT_TRUE(Settle());
  EXPECT_THAT(server.Requested(), ElementsAre("abver.json"));
  EXPECT_THAT(game->m_remoteResourceItemList, IsEmpty());
  // Nothing was downloaded, so the recorded version does not move to 1.0.1.
  EXPECT_EQ(ResourceController::Instance().CachedVersion(), "1.0.0");
}

TEST_F(ContentTest, OneChangedPackageFetchesItAndTheManifest) {
  BuildShipped("1.0.0");
  BuildServer("1.0.1", "v2");
  StartGame();
  ASSERT_TRUE(Settle());
  // Transfers overlap, so the order of arrival is not fixed. CacheFiles() sorts its result, so the
  // line below can ask for an exact order.
  EXPECT_THAT(server.Requested(),
              ::testing::UnorderedElementsAre("abver.json", "abres/englishgamestage", "abres/abres"));
  EXPECT_THAT(CacheFiles(), ElementsAre("abres/abres", "abres/englishgamestage"));
}

TEST_F(ContentTest, WithoutAManifestEveryFileIsDownloaded) {
  BuildShipped("1.0.0");
  // Without the manifest there are no known hashes to compare with, so packages identical to the
  // shipped ones count as changed.
  fs::remove(shipped / "StreamingAssets" / "abres" / "abres");
  BuildServer("1.0.1", "v1");
  StartGame();
  ASSERT_TRUE(Settle());
  // The manifest downloaded in this run lies in the cache but is not loaded until a later start.
  EXPECT_EQ(AssetLoading::Manifest(), nullptr);
  EXPECT_THAT(CacheFiles(),
              ElementsAre("abres/abres", "abres/englishgamestage", "abres/gamedefaultasset", "abres/spaingamestage"));
  EXPECT_EQ(ResourceController::Instance().CachedVersion(), "1.0.1");
}

// The whole update: shipped 1.0.0, server 1.0.1 with new English levels; the game downloads, plays
// the new levels at once, and the next start loads them from the cache without asking again.
TEST_F(ContentTest, UpdateFromTheServerEndToEndAndTheNextStartPlaysFromTheCache) {
  BuildShipped("1.0.0", "v1");
  BuildServer("1.0.1", "v2");
  StartGame();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(LevelTag(), "v2");
  EXPECT_EQ(ResourceController::Instance().CachedVersion(), "1.0.1");
  EXPECT_EQ(game->m_remoteVersion, "1.0.1");
  EXPECT_TRUE(
      logs.Has("LoadRemoteResourceItem remoteItemUrl=" + server.Base() + "/pro/" + kAppID + "/abres/englishgamestage"));
  const auto abver = ParseResourceConfig(ReadFile(AppFolder() / "abver.json"), "test");
  ASSERT_TRUE(abver);
  for (const ResourceItem& item : abver->ResourceItemList) {
    // Only the English package changed, so the unchanged ones were not downloaded and have no
    // cached file to check.
    if (fs::exists(cache / item.FileList[0])) {
      EXPECT_EQ(Utility::Encryption::MD5EncryptFile(cache / item.FileList[0]), item.BundleCode);
    }
  }

  // The server outlives both starts and its list keeps growing. The count marks where the second
  // start's requests begin.
  const std::size_t asked = server.Requested().size();
  // The reload after the update may already have logged cache paths; clearing makes the lines
  // below prove something about the second start.
  logs.lines.clear();
  StartGame();  // the next start
  ASSERT_TRUE(Settle());
  EXPECT_EQ(LevelTag(), "v2");
  EXPECT_TRUE(
      logs.Has("LazyLoadStageAsset GetAssetsBundlePath abPath is " + (cache / "abres" / "englishgamestage").string()));
  EXPECT_TRUE(
      logs.Has("LazyLoadAssetBundleMainfest GetAssetsBundlePath abPath is " + (cache / "abres" / "abres").string()));
  // Requested() returns a copy, so both iterators below must come from this one vector.
  const auto requested = server.Requested();
  EXPECT_THAT(std::vector<std::string>(requested.begin() + asked, requested.end()), ElementsAre("abver.json"));
}

// --- faults

struct BadAbver {
  const char* name;
  // Gets the whole fixture, so a case can either set a fault on the server or rewrite abver.json
  // on disk.
  std::function<void(ContentTest&)> spoil;
  friend void PrintTo(const BadAbver& b, std::ostream* os) { *os << b.name; }
};

class BadAbverTest : public ContentTest, public ::testing::WithParamInterface<BadAbver> {};

TEST_P(BadAbverTest, IsAFailedCheckThatDownloadsNothing) {
  BuildShipped("1.0.0");
  BuildServer("1.0.1", "v2");
  // Must come after BuildServer, which writes a good abver.json, and before StartGame, which leads
  // to the request for it.
  GetParam().spoil(*this);
  StartGame();
  ASSERT_TRUE(Settle());
  // The server does hold newer English levels, so an abver.json that was accepted would show up
  // here as further requests.
  EXPECT_THAT(server.Requested(), ElementsAre("abver.json"));
  EXPECT_THAT(CacheFiles(), IsEmpty());
  EXPECT_EQ(LevelTag(), "v1");
  EXPECT_EQ(ResourceController::Instance().CachedVersion(), "1.0.0");
}

const BadAbver kBadAbvers[] = {
    {"NotJson", [](ContentTest& t) { t.server.SetFault("abver.json", Fault::NotJson); }},
    {"Status500", [](ContentTest& t) { t.server.SetFault("abver.json", Fault::Status500); }},
    {"CutMidBody", [](ContentTest& t) { t.server.SetFault("abver.json", Fault::CutMidBody); }},
    {"NoVersion",
     [](ContentTest& t) {
       json a = t.Abver();
       a.erase("Version");
       t.SetAbver(a);
     }},
    {"VersionNotText",
     [](ContentTest& t) {
       json a = t.Abver();
       a["Version"] = 10000001;
       t.SetAbver(a);
     }},
    {"VersionUnusable",
     [](ContentTest& t) {
       json a = t.Abver();
       a["Version"] = "1.0.x";
       t.SetAbver(a);
     }},
    {"ListNotAList",
     [](ContentTest& t) {
       json a = t.Abver();
       a["ResourceItemList"] = 5;
       t.SetAbver(a);
     }},
    {"FileListNotText",
     [](ContentTest& t) {
       json a = t.Abver();
       a["ResourceItemList"][1]["FileList"] = {1, 2};
       t.SetAbver(a);
     }},
    // Thousands of packages would start thousands of transfers at once.
    {"TooManyPackages",
     [](ContentTest& t) {
       json a = t.Abver();
       json list = json::array();
       for (int i = 0; i < 65; ++i)
         list.push_back(json{{"BundleName", "p" + std::to_string(i)},
                             {"BundleCode", "0"},
                             {"FileList", {"abres/p" + std::to_string(i)}}});
       // The real entries are kept behind the 65 made-up ones, so the list is well formed and only
       // its length is wrong.
       for (const json& item : a["ResourceItemList"]) list.push_back(item);
       a["ResourceItemList"] = list;
       t.SetAbver(a);
     }},
    {"TooManyFiles",
     [](ContentTest& t) {
       json a = t.Abver();
       // A reference into the document, so the names pushed below change `a` itself.
       json& files = a["ResourceItemList"][0]["FileList"];
       for (int i = 0; i < 300; ++i) files.push_back("abres/f" + std::to_string(i));
       t.SetAbver(a);
     }},
    {"LargerThanAMegabyte",
     [](ContentTest& t) {
       json a = t.Abver();
       // 1,100,000 characters are more than 1,048,576, the bytes in a binary megabyte. The text
       // stays valid JSON with its version and list intact, so the size alone must cause the
       // failure.
       a["Padding"] = std::string(1100000, 'x');
       t.SetAbver(a);
     }},
};

INSTANTIATE_TEST_SUITE_P(Abver, BadAbverTest, ::testing::ValuesIn(kBadAbvers),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContentTest, PathsThatLeaveTheCacheAreRefusedAndCountAsFailedDownloads) {
  BuildShipped("1.0.0");
  BuildServer("1.0.1", "v2");
  json abver = Abver();
  // Covers parent steps at the start and after a good folder, an absolute path, a backslash and an
  // empty part. The last two would not leave the cache on this platform's paths, but are refused
  // all the same.
  abver["ResourceItemList"].insert(abver["ResourceItemList"].end() - 1,
                                   json{{"BundleName", "evil"},
                                        {"BundleCode", "0"},
                                        {"FileList",
                                         {"../escaped", "../../escaped", (dir.Path() / "absolute").string(),
                                          "abres\\back", "abres//twice", "abres/../../../escaped"}}});
  SetAbver(abver);
  WriteFile(AppFolder() / "escaped", "payload");
  StartGame();
  ASSERT_TRUE(Settle());
  EXPECT_THAT(server.Requested(),
              ::testing::UnorderedElementsAre("abver.json", "abres/englishgamestage", "abres/abres"));
  // The places the paths would reach: the cache is persistent/astp, so "../escaped" is
  // persistent/escaped. Both "../../escaped" and "abres/../../../escaped" end beside the
  // persistent folder.
  EXPECT_FALSE(fs::exists(persistent / "escaped"));
  EXPECT_FALSE(fs::exists(dir.Path() / "escaped"));
  EXPECT_FALSE(fs::exists(dir.Path() / "absolute"));
  EXPECT_TRUE(logs.Has("Refused content path \"../escaped\"", log::kError));
  // The failures still count as done: the version advances, the good package is in use, and the
  // manifest is held back so the next update fetches what is missing.
  EXPECT_EQ(ResourceController::Instance().CachedVersion(), "1.0.1");
  EXPECT_THAT(CacheFiles(), ElementsAre("abres/englishgamestage"));
  EXPECT_EQ(LevelTag(), "v2");
}

struct BadDownload {
  const char* name;
  Fault fault;
  friend void PrintTo(const BadDownload& b, std::ostream* os) { *os << b.name; }
};

class BadDownloadTest : public ContentTest, public ::testing::WithParamInterface<BadDownload> {};

// The cache holds 1.0.1; the server offers 1.0.2 and the new English package goes wrong.
TEST_P(BadDownloadTest, WritesNothingAndKeepsTheOldPackage) {
  // Each source has its own tag: v1 is shipped, v2 cached and v3 offered. The final v2 thus rules
  // out both a fall back to the shipped levels and use of the bad download.
  BuildShipped("1.0.0", "v1");
  BuildServer("1.0.1", "v2");
  SeedCacheFromServer("1.0.1");
  const std::string oldPackage = ReadFile(cache / "abres" / "englishgamestage");
  const std::string oldManifest = ReadFile(cache / "abres" / "abres");
  // Rebuilds the server tree only; the cache holds its own copies from the seeding above.
  BuildServer("1.0.2", "v3");
  server.SetFault("abres/englishgamestage", GetParam().fault);
  StartGame();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(ReadFile(cache / "abres" / "englishgamestage"), oldPackage);
  EXPECT_EQ(ReadFile(cache / "abres" / "abres"), oldManifest);
  EXPECT_THAT(CacheFiles(), ElementsAre("abres/abres", "abres/englishgamestage", "abres/gamedefaultasset",
                                        "abres/spaingamestage"));  // no temporary file left
  EXPECT_TRUE(logs.Has("Download of abres/englishgamestage", log::kError));
  // The version is recorded even though the package failed. Another try therefore needs a higher
  // version on the server, hence 1.0.3 below.
  EXPECT_EQ(ResourceController::Instance().CachedVersion(), "1.0.2");
  EXPECT_EQ(LevelTag(), "v2");

  // The held-back manifest still lists the old package, so the next version fetches it again.
  BuildServer("1.0.3", "v3");
  // A fault stays set for its path until it is replaced, so it has to be cleared before the retry.
  server.SetFault("abres/englishgamestage", Fault::None);
  StartGame();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(LevelTag(), "v3");
  EXPECT_EQ(ResourceController::Instance().CachedVersion(), "1.0.3");
}

// WrongBytes answers 200 with the full length and one changed byte in the middle, so only the hash
// can tell. The other two fail in the transfer itself.
INSTANTIATE_TEST_SUITE_P(Downloads, BadDownloadTest,
                         ::testing::Values(BadDownload{"Status500", Fault::Status500},
                                           BadDownload{"CutMidBody", Fault::CutMidBody},
                                           BadDownload{"WrongHash", Fault::WrongBytes}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContentTest, PlantedLinksAtTheTemporaryNamesCannotRedirectTheDownloadedBytes) {
  BuildShipped("1.0.0", "v1");
  BuildServer("1.0.1", "v2");
  const fs::path victim = dir.Path() / "victim.txt";
  WriteFile(victim, "precious");
  fs::create_directories(cache / "abres");
  // The links sit at the names where the downloads are first written, for both the package and the
  // manifest. Opening them as ordinary files would overwrite the victim outside the cache.
  fs::create_symlink(victim, cache / "abres" / "englishgamestage.download");
  fs::create_symlink(victim, cache / "abres" / "abres.download");
  StartGame();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(ReadFile(victim), "precious");
  EXPECT_EQ(LevelTag(), "v2");
  EXPECT_THAT(CacheFiles(), ElementsAre("abres/abres", "abres/englishgamestage"));
  for (const char* name : {"abres", "englishgamestage"}) {
    // CacheFiles() follows links when it asks for regular files, so it would list a link as well;
    // this check tells them apart.
    EXPECT_FALSE(fs::is_symlink(cache / "abres" / name)) << name;
    // Uses symlink_status because exists() on the path follows a link and would miss one whose
    // target is gone.
    EXPECT_FALSE(fs::exists(fs::symlink_status(cache / "abres" / (std::string(name) + ".download")))) << name;
  }
}

// Restores the download limits a test lowered.
struct LimitsRestore {
  // Copies the limits when the object is made, so it has to be declared before the test changes
  // them. The destructor also runs when an ASSERT leaves the test early, so lowered limits do not
  // reach later tests.
  AssetLoading::DownloadLimits saved = AssetLoading::Limits();
  ~LimitsRestore() { AssetLoading::Limits() = saved; }
};

TEST_F(ContentTest, DownloadsRunAFewAtATime) {
  BuildShipped("1.0.0", "v1");
  BuildServer("1.0.1", "v2");
  json abver = Abver();
  // The code "0" is not an MD5 digest, so each of these files is fetched and then rejected. That
  // gives many transfers without changing the game's content.
  json extra = {{"BundleName", "extra"}, {"BundleCode", "0"}, {"FileList", json::array()}};
  for (int i = 0; i < 24; ++i) {
    extra["FileList"].push_back("extra/f" + std::to_string(i));
    WriteFile(AppFolder() / "extra" / ("f" + std::to_string(i)), "some bytes");
  }
  abver["ResourceItemList"].insert(abver["ResourceItemList"].begin(), extra);
  SetAbver(abver);
  // Holds each answer for 30 ms so that requests overlap and the peak can be measured. Even one
  // after another, the 27 requests would wait only about 0.8 s, well within Settle()'s 10 s.
  server.SetDelay(std::chrono::milliseconds(30));
  StartGame();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(server.Requested().size(), 1u + 24u + 2u);  // abver.json, the extras, English and the manifest
  EXPECT_LE(server.MostAtOnce(), AssetLoading::Limits().runningDownloads);
  // Without this lower bound, downloads made strictly one by one would pass the check on the limit
  // too.
  EXPECT_GE(server.MostAtOnce(), 2);
  // The extras fail their hash; the real update still lands.
  EXPECT_EQ(LevelTag(), "v2");
  EXPECT_EQ(ResourceController::Instance().CachedVersion(), "1.0.1");
}

TEST_F(ContentTest, AFileLargerThanItsCapIsRefusedWhileItArrives) {
  LimitsRestore restore;
  BuildShipped("1.0.0", "v1");
  BuildServer("1.0.1", "v2");
  const auto size = fs::file_size(AppFolder() / "abres" / "englishgamestage");
  // One byte under the package's size, and later exactly its size: together they show that a file
  // as large as the cap is still accepted.
  AssetLoading::Limits().fileBytes = size - 1;
  StartGame();
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(logs.Has("larger than " + std::to_string(size - 1) + " bytes", log::kError)) << "abres/englishgamestage";
  EXPECT_THAT(CacheFiles(), IsEmpty());  // nothing written, no temporary file left, manifest held back
  EXPECT_EQ(LevelTag(), "v1");

  AssetLoading::Limits().fileBytes = size;
  // The failed update has already recorded 1.0.1, so a new version is needed for another download.
  // The cap was measured on the v2 package and the v3 one must fit it too; a longer tag could push
  // it over.
  BuildServer("1.0.2", "v3");
  StartGame();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(LevelTag(), "v3");
}

TEST_F(ContentTest, OfflineDeviceAsksTheServerNothing) {
  BuildShipped("1.0.0");
  BuildServer("1.0.1", "v2");
  // The fixture switches forced offline off in its constructor, so the test has to set it here,
  // before the start that would ask for abver.json.
  platform.SetForcedOffline(true);
  StartGame();
  ASSERT_TRUE(Settle());
  EXPECT_THAT(server.Requested(), IsEmpty());
  EXPECT_EQ(LevelTag(), "v1");
}

}  // namespace
}  // namespace wp::test
