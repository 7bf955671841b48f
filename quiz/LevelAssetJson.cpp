#include "quiz/LevelAssetJson.h"

#include "engine/Log.h"

namespace wp {
namespace {

using nlohmann::json;

AnswerItem ReadAnswer(const json& j, const char* logTag) {
  AnswerItem a;
  a.Score = j.value("Score", 0);
  a.AnswerIdx = j.value("AnswerIdx", 0);
  for (const json& w : j.value("Words", json::array())) {
    std::string word = w.get<std::string>();
    if (word.find(',') != std::string::npos) {
      log::Error(logTag, "spelling \"{}\" holds a comma and is dropped", word);
      continue;
    }
    a.Words.push_back(std::move(word));
  }
  return a;
}

QuestionItem ReadQuestion(const json& j, const char* logTag) {
  QuestionItem q;
  q.ID = j.value("ID", 0);
  q.Desc = j.value("Desc", std::string());
  for (const json& a : j.value("AnswerItems", json::array())) q.AnswerItems.push_back(ReadAnswer(a, logTag));
  return q;
}

}  // namespace

std::optional<GameLevelAsset> ParseGameLevelAsset(const json& j, const char* logTag) {
  if (!j.is_object()) {
    log::Error(logTag, "level package is not a JSON object");
    return std::nullopt;
  }
  try {
    GameLevelAsset asset;
    for (const json& l : j.value("CommonLevels", json::array())) {
      CommonLevelInfo level;
      level.GradeNumber = l.value("GradeNumber", 0);
      for (const json& q : l.value("QuestionItems", json::array())) level.QuestionItems.push_back(ReadQuestion(q, logTag));
      asset.CommonLevels.push_back(std::move(level));
    }
    for (const json& w : j.value("LevelWords", json::array())) {
      LevelWord lw;
      lw.Length = w.value("Length", 0);
      lw.Words = w.value("Words", std::vector<std::string>{});
      asset.LevelWords.push_back(std::move(lw));
    }
    return asset;
  } catch (const json::exception& e) {
    log::Error(logTag, "level package has a field of the wrong type: {}", e.what());
    return std::nullopt;
  }
}

std::optional<GameLevelAsset> ParseGameLevelAsset(const std::string& text, const char* logTag) {
  json j = json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    log::Error(logTag, "level package is not valid JSON");
    return std::nullopt;
  }
  return ParseGameLevelAsset(j, logTag);
}

json ToJson(const GameLevelAsset& asset) {
  json levels = json::array();
  for (const CommonLevelInfo& level : asset.CommonLevels) {
    json questions = json::array();
    for (const QuestionItem& q : level.QuestionItems) {
      json answers = json::array();
      for (const AnswerItem& a : q.AnswerItems) {
        answers.push_back(json{{"Words", a.Words}, {"Score", a.Score}, {"AnswerIdx", a.AnswerIdx}});
      }
      questions.push_back(json{{"ID", q.ID}, {"Desc", q.Desc}, {"AnswerItems", answers}});
    }
    levels.push_back(json{{"GradeNumber", level.GradeNumber}, {"QuestionItems", questions}});
  }
  json words = json::array();
  for (const LevelWord& w : asset.LevelWords) words.push_back(json{{"Length", w.Length}, {"Words", w.Words}});
  return json{{"CommonLevels", levels}, {"LevelWords", words}};
}

}  // namespace wp
