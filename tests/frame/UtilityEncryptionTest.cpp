/*
 * Checks the MD5 helpers against known digests, and the XOR container both in memory and through
 * files. A container is one offset byte followed by the data, where data byte i is XORed with the
 * key byte at (offset + i) % 256. The layout test therefore rebuilds the bytes from the key
 * itself, because a round trip alone would also pass with a wrong but symmetric layout. The file
 * tests share a fixture that gives each test its own folder, and log captures pin down which
 * failures are reported and which stay silent.
 */
#include "frame/UtilityEncryption.h"
#include "support/EngineSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace wp::Utility {
namespace {

namespace fs = std::filesystem;
using Encryption::Bytes;

Bytes BytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

Bytes Pattern(std::size_t n) {
  Bytes bytes(n);
  // The cast keeps the low byte, so the values start 7, 138, 13 (269 - 256). As 131 is odd, the
  // pattern repeats only after 256 bytes.
  for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<std::uint8_t>(i * 131 + 7);
  return bytes;
}

// A fresh folder per test, removed afterwards.
class EncryptionFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("wp-frame-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                       "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // An interrupted run does not reach TearDown(), so a folder of the same name may still hold
    // its files.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  fs::path Write(const std::string& name, const Bytes& bytes) {
    fs::path path = dir / name;
    // The stream is a temporary that closes at the end of the statement, so the bytes are on file
    // before the path is handed to the code under test.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
  }

  fs::path dir;
};

// --- MD5

struct DigestCase {
  const char* text;
  const char* md5;
};
const DigestCase kDigests[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
    {"coração ç 日本", "07ccd2aed4cbf80ee9c47057939875ee"},  // UTF-8 bytes
};

TEST(Md5, StringDigestsAreLowerCaseHex) {
  for (const DigestCase& c : kDigests) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Encryption::MD5EncryptString(c.text), c.md5);
  }
}

TEST_F(EncryptionFiles, FileDigestMatchesTheStringDigest) {
  for (const DigestCase& c : kDigests) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Encryption::MD5EncryptFile(Write("f", BytesOf(c.text))), c.md5);
  }
  // Larger than one read chunk.
  Bytes big = Pattern(200'000);
  std::string asText(big.begin(), big.end());
  EXPECT_EQ(Encryption::MD5EncryptFile(Write("big", big)), Encryption::MD5EncryptString(asText));
}

TEST_F(EncryptionFiles, UnreadableFileLogsAndGivesThePathBack) {
  const fs::path paths[] = {dir / "missing.bin", dir};  // a folder cannot be read as a file
  for (const fs::path& path : paths) {
    SCOPED_TRACE(path.string());
    support::LogCapture capture;
    // The plain form answers a failure with the path itself, so a caller cannot tell it from a
    // digest by type; the Try form gives nullopt instead. The two calls together leave two log
    // lines.
    EXPECT_EQ(Encryption::MD5EncryptFile(path), path.string());
    EXPECT_EQ(Encryption::TryMD5EncryptFile(path), std::nullopt);
    auto lines = capture.WithTag("Encryption");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].level, log::kError);
    // rfind() with position 0 can match only at the very start, so a result of 0 means the message
    // begins with this text. The reason that follows is left open.
    EXPECT_EQ(lines[0].message.rfind("FileToMD5 failed reason is ", 0), 0u) << lines[0].message;
  }
}

// --- XOR container

TEST(XorContainer, LayoutAndRoundTripForEveryOffset) {
  const auto& key = Encryption::SecretKey();
  // The sizes sit around the key length: 257 is the first one where the key index wraps even at
  // offset 0.
  for (std::size_t n : {0u, 1u, 255u, 256u, 257u, 1000u}) {
    const Bytes plain = Pattern(n);
    for (int r = 0; r < 256; ++r) {
      SCOPED_TRACE(testing::Message() << "n=" << n << " r=" << r);
      Bytes container = Encryption::XOREncryptToByteArray(plain, static_cast<std::uint8_t>(r));
      ASSERT_EQ(container.size(), n + 1);
      ASSERT_EQ(container[0], r);
      for (std::size_t i = 0; i < n; ++i) {
        // With r = 255 the second data byte already uses key[0], since (255 + 1) % 256 = 0.
        ASSERT_EQ(container[1 + i], plain[i] ^ key[(r + i) % 256]) << "byte " << i;
      }
      ASSERT_EQ(Encryption::XORDecryptToByteArray(container), plain);
    }
  }
}

TEST(XorContainer, RandomOffsetStaysBelow255) {
  const Bytes plain = Pattern(300);
  std::set<int> offsets;
  for (int i = 0; i < 3000; ++i) {
    // Without an offset argument the call picks one itself. If all 256 values were equally likely,
    // 3000 draws would miss 255 only about 8 times in a million, so its absence shows that it is
    // left out. Decoding still accepts 255, as the layout test shows.
    Bytes container = Encryption::XOREncryptToByteArray(plain);
    offsets.insert(container[0]);
    ASSERT_EQ(Encryption::XORDecryptToByteArray(container), plain);
  }
  EXPECT_EQ(offsets.count(255), 0u);
  EXPECT_GT(offsets.size(), 200u);  // all 255 values are expected; this only rules out a constant
}

TEST(XorContainer, TinyContainersDecodeToNothing) {
  EXPECT_EQ(Encryption::XOREncryptToByteArray(Bytes{}).size(), 1u);
  EXPECT_TRUE(Encryption::XORDecryptToByteArray(Bytes{}).empty());
  // A single byte is an offset with no data behind it, so it decodes to the same empty result as
  // no bytes at all.
  EXPECT_TRUE(Encryption::XORDecryptToByteArray(Bytes{42}).empty());
}

TEST(XorContainer, KeyIsTheConfiguredBuildSetting) {
  std::ifstream in(fs::path(WP_SOURCE_DIR) / "config/secret-key.hex");
  std::string hex;
  in >> hex;
  // Two hex digits for each of 256 key bytes make 512; byte i comes from digits 2i and 2i + 1.
  // Reading with >> stops at white space, so a final newline does not count.
  ASSERT_EQ(hex.size(), 512u);
  const auto& key = Encryption::SecretKey();
  for (std::size_t i = 0; i < 256; ++i) {
    ASSERT_EQ(key[i], std::stoi(hex.substr(2 * i, 2), nullptr, 16)) << "byte " << i;
  }
}

TEST_F(EncryptionFiles, FileFormsRoundTrip) {
  const Bytes plain = Pattern(70'000);
  fs::path src = Write("plain.json", plain);
  fs::path coded = dir / "coded.ab";
  Write("coded.ab", BytesOf("old contents"));  // replaced whole

  ASSERT_TRUE(Encryption::XOREncryptFileToFile(src, coded));
  EXPECT_EQ(fs::file_size(coded), plain.size() + 1);
  EXPECT_FALSE(fs::exists(dir / "coded.ab.part"));
  EXPECT_EQ(Encryption::XORDecryptFileToByteArray(coded), plain);

  auto inMemory = Encryption::XOREncryptFileToByteArray(src);
  ASSERT_TRUE(inMemory.has_value());
  EXPECT_EQ(Encryption::XORDecryptToByteArray(*inMemory), plain);

  // A file with just the offset byte is a valid, empty container: the optional holds a value with
  // no bytes, unlike the nullopt for a missing file.
  EXPECT_EQ(Encryption::XORDecryptFileToByteArray(Write("one", Bytes{9})), Bytes{});
}

TEST_F(EncryptionFiles, MissingFileYieldsNothing) {
  const fs::path missing = dir / "missing.ab";
  // A missing source is reported through the return value alone and must log nothing, while an
  // unwritable destination, tested below, logs one line.
  support::LogCapture capture;
  EXPECT_EQ(Encryption::XOREncryptFileToByteArray(missing), std::nullopt);
  EXPECT_EQ(Encryption::XORDecryptFileToByteArray(missing), std::nullopt);
  EXPECT_FALSE(Encryption::XOREncryptFileToFile(missing, dir / "out.ab"));
  EXPECT_FALSE(fs::exists(dir / "out.ab"));
  EXPECT_TRUE(capture.lines.empty());
}

TEST_F(EncryptionFiles, UnwritableDestinationIsRefused) {
  fs::path src = Write("plain", Pattern(10));
  support::LogCapture capture;
  EXPECT_FALSE(Encryption::XOREncryptFileToFile(src, dir / "no-such-folder" / "out.ab"));
  EXPECT_EQ(capture.WithTag("Encryption").size(), 1u);
}

}  // namespace
}  // namespace wp::Utility
