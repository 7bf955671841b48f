// Every text key the game's code asks for is in the one list of keys (content/texts/keys.txt),
// which the content tool checks every language's table against.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

TEST(TextKeys, EveryKeyTheCodeAsksForIsInTheKeyList) {
  const fs::path root = WP_SOURCE_DIR;
  std::set<std::string> listed;
  std::istringstream keys(ReadAll(root / "content" / "texts" / "keys.txt"));
  for (std::string line; std::getline(keys, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) listed.insert(line);
  }
  ASSERT_FALSE(listed.empty());

  // The localized-text calls and the thin wrappers screens use around them.
  const std::regex call(R"((?:GetLocaleText|GetLocaleTextForKey|SessionText)\(\s*"([^"]+)\")");
  int calls = 0;
  for (const char* folder :
       {"app", "frame", "quiz", "session", "state", "content", "ui", "locale", "audio", "services"}) {
    if (!fs::exists(root / folder)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      const auto ext = entry.path().extension();
      if (ext != ".cpp" && ext != ".h") continue;
      const std::string text = ReadAll(entry.path());
      for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it) {
        ++calls;
        EXPECT_TRUE(listed.count((*it)[1].str())) << entry.path().lexically_relative(root).string() << " asks for \""
                                                  << (*it)[1] << "\", which keys.txt lacks";
      }
    }
  }
  EXPECT_GT(calls, 10) << "the scan found almost no localized-text calls: has the call's name changed?";
}

}  // namespace
