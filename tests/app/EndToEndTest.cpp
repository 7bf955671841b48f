// The wordpoll program run in process, headless, driven by scripts; and its command line.
#include "AppTestUtil.h"

#include <nlohmann/json.hpp>

namespace wp::apptest {
namespace {

// Runs the whole program in process through RunMain and judges it by its exit code, its captured
// output and the files it leaves. The EndToEnd fixture writes a script to a temporary folder and
// plays it headless on the gallery scene, while the CommandLine tests pass their own arguments.
// The exit codes tell the outcomes apart: 0 for success, 1 for a script line that failed, 2 for a
// start that was refused. Scripts accept node paths with or without the leading "Stage/", so this
// prefix leaves it out.
constexpr const char* kG = "GalleryScene/Gallery/";

// One temporary folder serves every run of a test: a later run overwrites script.txt but finds the
// data folder its predecessor left.
class EndToEnd : public ::testing::Test {
 protected:
  TempDir dir;
  RunResult Run(const std::string& script, std::vector<std::string> extra = {}) {
    WriteAll(dir / "script.txt", script);
    std::vector<std::string> args = {"--headless", "--data-dir",   dir / "data", "--content",       SourceData(),
                                     "--scene",    "GalleryScene", "--script",   dir / "script.txt"};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunMain(args);
  }
  // Compares whole paths, so the leading "Stage/" is required here. The result points into `dump`
  // and is null when no node has that path, so callers assert it before use.
  const nlohmann::json* Entry(const nlohmann::json& dump, const std::string& path) {
    for (const auto& e : dump)
      if (e["path"] == path) return &e;
    return nullptr;
  }
};

TEST_F(EndToEnd, AScriptDrivesTheGallery) {
  const std::string g = std::string("Stage/") + kG;
  std::string script;
  script += "expect " + g + "Header/Coins/Amount text 1,250\n";
  script += "tap " + g + "Buttons/Play\n";  // a coin flies to the counter
  script += "wait 1\n";
  script += "expect " + g + "Header/Coins/Amount text 1,275\n";
  script += "expect " + g + "FlyCoin inactive\n";
  script += "tap " + g + "Controls/NameBox/Name\n";
  script += "type Zoë\n";  // into the input field
  script += "expect " + g + "Header/PlayerName text Zoë\n";
  // Enter gives up the field's focus; without it the next line would be typed into the name.
  script += "key Enter\n";
  script += "type word\n";  // now the letter keys
  script += "key Del\n";
  // The four letters show as WORD, and Del takes the last one off again.
  script += "expect " + g + "WordBar/Word text WOR\n";
  script += "expect " + g + "WordBar/Hint inactive\n";
  script += "tap " + g + "Board/Row1\n";
  script += "wait 0.5\n";
  script += "expect " + g + "Board/Row1/Answer active\n";
  script += "drag " + g + "Catalogue 0 -400\n";  // scroll the sprite catalogue
  script += "shot " + (dir / "gallery.png") + "\n";
  script += "dump " + (dir / "dump.json") + "\n";
  script += "prefs " + (dir / "prefs.json") + "\n";
  const RunResult r = Run(script);
  ASSERT_EQ(r.code, 0) << r.err;

  const PngInfo png = ReadPngHeader(ReadAll(dir / "gallery.png"));
  EXPECT_TRUE(png.valid);
  EXPECT_EQ(png.width, 720);
  EXPECT_EQ(png.height, 1280);
  EXPECT_EQ(png.colourType, 2);

  // With exceptions turned off, malformed JSON gives a discarded value, which is not an array, so
  // the next check fails instead of the parser throwing.
  const auto dump = nlohmann::json::parse(ReadAll(dir / "dump.json"), nullptr, false);
  ASSERT_TRUE(dump.is_array());
  const auto* catalogue = Entry(dump, g + "Catalogue");
  ASSERT_TRUE(catalogue);
  // The drag went up by 400, which scrolls forward; the bound lets part of that distance go
  // missing.
  EXPECT_GT((*catalogue)["offset"].get<double>(), 300);
  const auto* play = Entry(dump, g + "Buttons/Play");
  ASSERT_TRUE(play);
  EXPECT_TRUE((*play)["button"].get<bool>());
  EXPECT_TRUE((*play)["active"].get<bool>());
  EXPECT_EQ((*play)["scale"], nlohmann::json::array({1.0, 1.0})) << "the bounce is over";
  const auto* name = Entry(dump, g + "Controls/NameBox/Name");
  ASSERT_TRUE(name);
  EXPECT_EQ((*name)["input"], "Zoë");
  const auto* coin = Entry(dump, g + "Catalogue/Content/coin/Sprite");
  ASSERT_TRUE(coin) << "every sprite has a catalogue cell";
  EXPECT_EQ((*coin)["sprite"], "coin");
  EXPECT_TRUE(nlohmann::json::parse(ReadAll(dir / "prefs.json"), nullptr, false).is_object());
}

TEST_F(EndToEnd, AFailingLineIsNamedAndTheExitCodeIsOne) {
  // Pairs a script with a part of the error it must cause. The expected "script.txt:2" shows that
  // lines count from 1 and that the first line passed.
  struct Case {
    std::string script;
    std::string says;
  } cases[] = {
      {"wait 0\ntap " + std::string(kG) + "Nope\n", "script.txt:2: tap: no node at"},
      {"expect " + std::string(kG) + "Header/Coins/Amount text 7\n", "shows \"1,250\", expected \"7\""},
      {"expect " + std::string(kG) + "FlyCoin active\n", "is inactive"},
      {"tap " + std::string(kG) + "Styles\n", "takes no pointer input"},
      {"tap " + std::string(kG) + "Keys/W/Label\n", "is covered by Stage/GalleryScene/Gallery/Keys/W"},
      {"shot /nonexistent/dir/x.png\n", "cannot write"},
      {"mark ready\nidle 1\n", "script.txt:2: idle: idle needs the real clock"},  // headless runs on virtual time
  };
  for (const Case& c : cases) {
    const RunResult r = Run(c.script);
    EXPECT_EQ(r.code, 1) << c.script;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
}

TEST_F(EndToEnd, DumpAndPrefsGoToStandardOutputWithoutAFile) {
  const RunResult r = Run("dump\nprefs\n");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("\"path\": \"Stage/GalleryScene/Gallery/Buttons/Play\""), std::string::npos);
}

TEST(CommandLine, BadUsageIsOneLineAndExitCodeTwo) {
  TempDir dir;
  const std::vector<std::vector<std::string>> cases = {
      {"--frobnicate"},
      {"--script"},
      {"--script", "/nonexistent/script.txt"},
      {"--headless", "--content", "/nonexistent/folder"},
      {"--bench-frames", "0"},
      {"--window", "12"},
      {"--renderer", "vulkan"},
      {"--renderer"},
      {"--headless=yes"},
      {"--headless", "--data-dir", dir / "d", "--content", SourceData(), "--scene", "NoSuchScene"},
  };
  for (const auto& args : cases) {
    const RunResult r = RunMain(args);
    EXPECT_EQ(r.code, 2) << args[0];
    // Searching backwards from position 0 can match only at the start, so the result is 0 exactly
    // when the output begins with the prefix.
    EXPECT_EQ(r.err.rfind("wordpoll: ", 0), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
}

TEST(CommandLine, ABrokenOrMissingShippedLayoutStopsTheStartWithItsName) {
  namespace fs = std::filesystem;
  struct Case {
    const char* layout;
    const char* text;  // nullptr: the file is missing
  };
  // Three ways to be unusable: JSON cut short, well-formed JSON whose content is refused, and no
  // file.
  const Case cases[] = {
      {"GameFinishedPop", "{ \"name\": \"GameFinishedPop\", "},
      {"HomeScene", "{ \"name\": \"HomeScene\", \"colour\": 1 }"},
      {"GameScene", nullptr},
  };
  for (const Case& c : cases) {
    TempDir dir;
    // A fresh copy for each case keeps the source tree untouched and leaves just one layout broken
    // at a time.
    fs::copy(SourceData(), dir.path / "content", fs::copy_options::recursive);
    const fs::path file = dir.path / "content" / "layouts" / (std::string(c.layout) + ".json");
    if (c.text)
      WriteAll(file, c.text);
    else
      fs::remove(file);
    const RunResult r =
        RunMain({"--headless", "--data-dir", dir / "data", "--content", dir / "content", "--bench-frames", "1"});
    EXPECT_EQ(r.code, 2) << c.layout << ": " << r.err;
    // Other lines may come before the reason, so it is searched for, and the layout's name must
    // come after it.
    const std::size_t line = r.err.find("wordpoll: ");
    ASSERT_NE(line, std::string::npos) << r.err;
    EXPECT_NE(r.err.find(std::string(c.layout) + ".json", line), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find('\n', line), r.err.size() - 1) << "the reason is the last line: " << r.err;
  }
}

// The layouts are checked while the window opens; a start that fails before their verdict is
// taken reports only its own reason, as when they were checked later.
TEST(CommandLine, AStartFailingBeforeTheLayoutVerdictSaysNothingOfTheLayouts) {
  namespace fs = std::filesystem;
  TempDir dir;
  fs::copy(SourceData(), dir.path / "content", fs::copy_options::recursive);
  WriteAll(dir.path / "content" / "layouts" / "HomeScene.json", "{ \"name\": ");
  // A plain file where a folder is needed makes the data folder unusable, so this start has two
  // reasons to fail and only this one may be reported.
  WriteAll(dir / "not-a-folder", "x");
  const RunResult r = RunMain(
      {"--headless", "--data-dir", dir / "not-a-folder", "--content", dir / "content", "--bench-frames", "1"});
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.err.rfind("wordpoll: cannot use the data folder", 0), 0u) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

TEST(CommandLine, HelpAndVersion) {
  RunResult help = RunMain({"--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("--headless"), std::string::npos);
  EXPECT_NE(help.out.find("--script FILE"), std::string::npos);
  RunResult version = RunMain({"--version"});
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.out, std::string("wordpoll ") + WP_VERSION + "\n");
}

TEST(CommandLine, WithoutADisplayItSuggestsHeadless) {
  std::vector<std::pair<std::string, std::string>> saved;
  for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    // The value is copied into a string before unsetenv, which may invalidate the pointer.
    // Variables that were not set are not saved, and so stay unset afterwards.
    if (const char* v = std::getenv(var)) saved.emplace_back(var, v);
    unsetenv(var);
  }
  TempDir dir;
  const RunResult r = RunMain({"--data-dir", dir / "d", "--content", SourceData()});
  // Restored before the checks, since later tests in this process share the environment.
  for (const auto& [k, v] : saved) setenv(k.c_str(), v.c_str(), 1);
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("no display"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
}

TEST(CommandLine, BenchFramesReportsTimings) {
  TempDir dir;
  const RunResult r =
      RunMain({"--bench-frames", "3", "--data-dir", dir / "d", "--content", SourceData(), "--scene", "GalleryScene"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("start to first frame"), std::string::npos);
  EXPECT_NE(r.out.find("3 frames at 720x1280: median"), std::string::npos) << r.out;
  // Zero means the first frame already made every texture the later ones needed.
  EXPECT_NE(r.out.find("textures made after the first frame: 0"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace wp::apptest
