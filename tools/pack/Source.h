#pragma once
// wordpoll-pack: reading and checking the source content folder.
//
//   SRC/levels/<Language>/levels-*.json   levels ({"CommonLevels": [...]}), in file-name order
//   SRC/levels/<Language>/LevelWords.json optional extra suggestion words
//   SRC/words/<Language>/<n>.txt          word lists
//   SRC/texts/LocalizationConfig.json     text tables; SRC/texts/keys.txt the keys the game uses
//   SRC/config/{GlobalConfig,GameDefaultAsset,ResourceConfig}.json
#include "content/ResourceConfig.h"
#include "frame/GlobalConfig.h"
#include "frame/LanguageType.h"
#include "quiz/LevelAsset.h"
#include "state/GameDefaultAsset.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace wp::pack {

// Errors refuse the content; warnings are printed and do not.
struct Diagnostics {
  std::vector<std::string> errors;
  std::vector<std::string> warnings;
  void Error(std::string message) { errors.push_back(std::move(message)); }
  void Warn(std::string message) { warnings.push_back(std::move(message)); }
};

struct LanguageContent {
  LanguageType type = LanguageType::English;
  std::string name;                      // "English"
  GameLevelAsset levels;                 // levels in grade order, generated LevelWords
  std::map<int, std::string> wordLists;  // n -> text of Words/<name>/<n>
};

struct SourceContent {
  std::string globalConfigText;
  GlobalConfig globalConfig;
  GameDefaultAsset gameDefault;  // checked form
  std::string gameDefaultText;   // as written, shipped and packed unchanged
  std::string localizationText;
  std::string version;                     // Version of config/ResourceConfig.json
  std::vector<LanguageContent> languages;  // in LanguageType order
};

// Reads and checks everything under src. Returns false when there was an error (all found
// errors are in diagnostics, each naming its file and, for levels, level, question and answer).
bool LoadSource(const std::filesystem::path& src, SourceContent& out, Diagnostics& diagnostics);

// Letters a word of the suggestion lists may hold in a language (upper case).
bool IsWordLetter(char32_t c, LanguageType language);

}  // namespace wp::pack
