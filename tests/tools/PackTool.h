#pragma once
// Test support for wordpoll-pack: a temporary folder, a small source content tree written by the
// test, and running the real tool (WP_PACK_TOOL) as a child process.
#include "support/EngineSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace wp::test {

namespace fs = std::filesystem;
using nlohmann::json;

using support::ReadFile;
using support::TempDir;
using support::WriteFile;

struct ToolResult {
  int status = -1;     // exit status; -1 when it did not exit normally
  std::string output;  // stdout and stderr together
  bool Says(std::string_view part) const { return output.find(part) != std::string::npos; }
};

// Runs wordpoll-pack with the arguments (no shell) and collects what it printed.
inline ToolResult RunPack(const std::vector<std::string>& args) {
  ToolResult result;
  TempDir scratch;
  const std::string outFile = (scratch.Path() / "out.txt").string();
  std::vector<std::string> argvText = {WP_PACK_TOOL};
  argvText.insert(argvText.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : argvText) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    ADD_FAILURE() << "could not run " << WP_PACK_TOOL;
    return result;
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.output = ReadFile(outFile);
  return result;
}

// A valid level: three questions of four answers, with "tag" in every question text.
inline json MakeLevel(int grade, const std::string& tag) {
  json questions = json::array();
  for (int r = 1; r <= 3; ++r) {
    json answers = json::array();
    const char* words[4][2] = {{"Apple", "Apples"}, {"Pear", "Pears"}, {"Plum", "Plums"}, {"Fig", "Figs"}};
    const int scores[4] = {40, 30, 20, 10};
    for (int a = 0; a < 4; ++a)
      answers.push_back(json{{"Words", {words[a][0], words[a][1]}}, {"Score", scores[a]}, {"AnswerIdx", a + 1}});
    questions.push_back(json{{"ID", grade * 10 + r},
                             {"Desc", tag + " question " + std::to_string(grade) + "." + std::to_string(r)},
                             {"AnswerItems", answers}});
  }
  return json{{"GradeNumber", grade}, {"QuestionItems", questions}};
}

inline json MakeLevels(int count, const std::string& tag, int first = 1) {
  json levels = json::array();
  for (int g = first; g < first + count; ++g) levels.push_back(MakeLevel(g, tag));
  return json{{"CommonLevels", levels}};
}

// A small but complete source content folder.
struct SourceTree {
  fs::path root;

  // Configuration, texts, word lists and levels of English and Spain; `tag` marks the English
  // questions and `levelCost` the economy constants, so tests can tell versions apart.
  void Write(const std::string& version, const std::string& tag = "v1", int levelCost = 200,
             int englishLevels = 3) const {
    WriteFile(root / "config" / "ResourceConfig.json",
              json{{"Version", version}, {"ResourceItemList", json::array()}}.dump(2));
    WriteFile(root / "config" / "GlobalConfig.json", R"({ "AppId": "", "CdnUrl": "" })");
    WriteFile(
        root / "config" / "GameDefaultAsset.json",
        json{{"LevelCostCoin", levelCost}, {"HintTipGem", 40}, {"VideoGetCoin", 100}, {"VideoGetGem", 20}}.dump(2));
    WriteFile(root / "texts" / "keys.txt", "Hint\nSkip\n");
    WriteFile(root / "texts" / "LocalizationConfig.json", R"({"ItemList": [
      {"ItemKey": "EN", "TextList": [{"TextKey": "Hint", "TextVal": "Hint"}, {"TextKey": "Skip", "TextVal": "Skip"}]},
      {"ItemKey": "ES", "TextList": [{"TextKey": "Hint", "TextVal": "Pista"}, {"TextKey": "Skip", "TextVal": "Saltar"}]}]})");
    WriteFile(root / "words" / "English" / "4.txt", "ABLE,ACHE");
    WriteFile(root / "words" / "Spain" / "4.txt", "ALGO,AMOR");
    WriteFile(root / "levels" / "English" / "levels-001-025.json", MakeLevels(englishLevels, tag).dump(2));
    WriteFile(root / "levels" / "Spain" / "levels-001-025.json", MakeLevels(3, "es").dump(2));
  }
};

}  // namespace wp::test
