/*
 * Turns level package JSON into the level records and back. The parser walks from levels to
 * questions to answers through small readers that throw Refused at the first field of the wrong
 * shape; ParseGameLevelAsset catches it, logs the reason and returns nullopt, so one bad field
 * rejects the whole package. Absent fields are no error and leave the record's default, which is
 * why the readers fill an existing variable rather than return a value.
 */
#include "quiz/LevelAssetJson.h"

#include "engine/JsonStrict.h"
#include "engine/Log.h"

namespace wp {
namespace {

using nlohmann::json;

// The first field that does not have the shape of the level records.
struct Refused {
  std::string what;
};

// The field `key` of object `j`, or null when absent.
const json* Field(const json& j, const char* key) {
  auto it = j.find(key);
  return it == j.end() ? nullptr : &*it;
}

// A JSON integer within the 32-bit range; a fraction, an exponent or null is refused.
void ReadInt(const json& j, const char* key, int32_t& out) {
  const json* v = Field(j, key);
  if (!v) return;
  const std::optional<int32_t> n = JsonInteger<int32_t>(*v);
  if (!n) throw Refused{std::string(key) + " is not a whole number in range"};
  out = *n;
}

void ReadText(const json& j, const char* key, std::string& out) {
  const json* v = Field(j, key);
  if (!v) return;
  if (!v->is_string()) throw Refused{std::string(key) + " is not text"};
  out = v->get<std::string>();
}

// Each element of the list at `key`; null reads as an empty list where allowNull.
template <class Fn>
void ReadList(const json& j, const char* key, bool allowNull, Fn each) {
  const json* v = Field(j, key);
  if (!v || (allowNull && v->is_null())) return;
  if (!v->is_array()) throw Refused{std::string(key) + " is not a list"};
  for (const json& element : *v) each(element);
}

// Passes an object through and refuses the rest. Field finds nothing in a number or a list, so
// without this check such an element would read as a record full of defaults.
const json& Record(const json& j, const char* what) {
  if (!j.is_object()) throw Refused{std::string(what) + " is not an object"};
  return j;
}

void ReadWords(const json& j, std::vector<std::string>& out, bool dropCommas, bool allowNull, const char* logTag) {
  ReadList(j, "Words", allowNull, [&](const json& w) {
    if (!w.is_string()) throw Refused{"a spelling is not text"};
    std::string word = w.get<std::string>();
    if (dropCommas && word.find(',') != std::string::npos) {
      log::Error(logTag, "spelling \"{}\" holds a comma and is dropped", word);
      // Leaves only the lambda: this spelling is skipped and the list goes on, so "a,b", "c" keeps
      // just "c".
      return;
    }
    out.push_back(std::move(word));
  });
}

}  // namespace

std::optional<GameLevelAsset> ParseGameLevelAsset(const json& j, const char* logTag) {
  if (!j.is_object()) {
    log::Error(logTag, "level package is not a JSON object");
    return std::nullopt;
  }
  try {
    GameLevelAsset asset;
    ReadList(j, "CommonLevels", true, [&](const json& l) {
      // The reference stays valid while the inner lists are read, because CommonLevels grows again
      // only at the next level.
      CommonLevelInfo& level = asset.CommonLevels.emplace_back();
      ReadInt(Record(l, "a level"), "GradeNumber", level.GradeNumber);
      ReadList(l, "QuestionItems", true, [&](const json& q) {
        QuestionItem& question = level.QuestionItems.emplace_back();
        ReadInt(Record(q, "a question"), "ID", question.ID);
        ReadText(q, "Desc", question.Desc);
        ReadList(q, "AnswerItems", true, [&](const json& a) {
          AnswerItem& answer = question.AnswerItems.emplace_back();
          ReadWords(Record(a, "an answer"), answer.Words, true, true, logTag);
          ReadInt(a, "Score", answer.Score);
          ReadInt(a, "AnswerIdx", answer.AnswerIdx);
        });
      });
    });
    ReadList(j, "LevelWords", true, [&](const json& w) {
      LevelWord& words = asset.LevelWords.emplace_back();
      ReadInt(Record(w, "a word list"), "Length", words.Length);
      // These words keep their commas, and unlike the other lists here a null Words is refused.
      ReadWords(w, words.Words, false, false, logTag);
    });
    return asset;
  } catch (const Refused& e) {
    log::Error(logTag, "level package cannot be read: {}", e.what);
    return std::nullopt;
  }
}

std::optional<GameLevelAsset> ParseGameLevelAsset(const std::string& text, const char* logTag) {
  json j = ParseJsonStrict(text);
  // ParseJsonStrict reports failure through a discarded value, caught here so that the log
  // separates bad JSON from a wrong record shape.
  if (j.is_discarded()) {
    log::Error(logTag, "level package is not valid JSON, repeats a key or nests too deeply");
    return std::nullopt;
  }
  return ParseGameLevelAsset(j, logTag);
}

// Writes every field, defaults included, so parsing the result gives equal records, except that an
// answer spelling holding a comma is dropped on the way back in.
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
