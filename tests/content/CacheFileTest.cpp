// Files written into the content cache: nothing already there can redirect the bytes.
#include "content/CacheFile.h"

#include "support/EngineSupport.h"

#include "frame/UtilityEncryption.h"

#include <gtest/gtest.h>

namespace wp::test {
namespace {

namespace fs = std::filesystem;
using support::ReadFile;
using support::WriteFile;

class CacheFileTest : public ::testing::Test {
 protected:
  support::TempDir dir{"cachefile"};
  fs::path cache = dir.Path() / "astp";
  fs::path outside = dir.Path() / "outside";
  support::LogCapture logs;

  void SetUp() override {
    fs::create_directories(cache);
    fs::create_directories(outside);
    WriteFile(outside / "victim", "precious");
  }
  bool Write(const std::string& relative, std::string_view bytes) {
    return WriteCacheFile(cache.string(), relative, bytes, "test");
  }
};

TEST_F(CacheFileTest, WritesThroughATemporaryFileAndKeepsItsDigest) {
  auto file = CacheFile::Create(cache.string(), "abres/new/package", "test");
  ASSERT_TRUE(file);
  EXPECT_TRUE(fs::exists(cache / "abres" / "new" / "package.download"));
  EXPECT_FALSE(fs::exists(cache / "abres" / "new" / "package"));
  ASSERT_TRUE(file->Write("hello "));
  ASSERT_TRUE(file->Write("world"));
  EXPECT_EQ(file->Md5Hex(), Utility::Encryption::MD5EncryptString("hello world"));
  ASSERT_TRUE(file->Commit());
  EXPECT_EQ(ReadFile(cache / "abres" / "new" / "package"), "hello world");
  EXPECT_FALSE(fs::exists(cache / "abres" / "new" / "package.download"));

  // Abandoned: the temporary file goes, the old file stays.
  file = CacheFile::Create(cache.string(), "abres/new/package", "test");
  ASSERT_TRUE(file && file->Write("half"));
  file.reset();
  EXPECT_EQ(ReadFile(cache / "abres" / "new" / "package"), "hello world");
  EXPECT_FALSE(fs::exists(cache / "abres" / "new" / "package.download"));
}

TEST_F(CacheFileTest, LinksPlantedInTheCacheAreNeverFollowed) {
  // At the temporary name: removed, and a fresh file made in its place.
  fs::create_directories(cache / "abres");
  fs::create_symlink(outside / "victim", cache / "abres" / "englishgamestage.download");
  EXPECT_TRUE(Write("abres/englishgamestage", "package bytes"));
  EXPECT_EQ(ReadFile(outside / "victim"), "precious");
  EXPECT_EQ(ReadFile(cache / "abres" / "englishgamestage"), "package bytes");
  EXPECT_FALSE(fs::is_symlink(cache / "abres" / "englishgamestage"));

  // At the final name: the link itself is replaced.
  fs::create_symlink(outside / "victim", cache / "abres" / "spaingamestage");
  EXPECT_TRUE(Write("abres/spaingamestage", "other bytes"));
  EXPECT_EQ(ReadFile(outside / "victim"), "precious");
  EXPECT_FALSE(fs::is_symlink(cache / "abres" / "spaingamestage"));

  // As a folder on the way, leading outside or elsewhere inside the cache: refused.
  fs::create_directory_symlink(outside, cache / "out");
  fs::create_directory_symlink(cache / "abres", cache / "alias");
  EXPECT_FALSE(Write("out/victim", "x"));
  EXPECT_FALSE(Write("out/new", "x"));
  EXPECT_FALSE(Write("alias/englishgamestage", "x"));
  EXPECT_EQ(ReadFile(outside / "victim"), "precious");
  EXPECT_FALSE(fs::exists(outside / "new"));
  EXPECT_FALSE(fs::exists(outside / "new.download"));
  EXPECT_EQ(ReadFile(cache / "abres" / "englishgamestage"), "package bytes");
  EXPECT_TRUE(logs.HasError({"out/victim", "not a plain folder"}));

  // Not a file: a folder at the temporary or the final name.
  fs::create_directories(cache / "abres" / "dir.download" / "inside");
  fs::create_directories(cache / "abres" / "final" / "inside");
  EXPECT_FALSE(Write("abres/dir", "x"));
  EXPECT_FALSE(Write("abres/final", "x"));
  EXPECT_TRUE(fs::is_directory(cache / "abres" / "final" / "inside"));
  EXPECT_FALSE(fs::exists(cache / "abres" / "final.download"));
}

TEST_F(CacheFileTest, PathsWithEmptyOrDotPartsAreRefused) {
  for (const char* relative : {"", "abres/", "/abres", "abres//x", "abres/./x", "abres/../x", ".."}) {
    EXPECT_FALSE(Write(relative, "x")) << relative;
  }
  EXPECT_FALSE(fs::exists(dir.Path() / "x"));
}

}  // namespace
}  // namespace wp::test
