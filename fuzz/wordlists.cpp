// Word lists: the input (split at its first newline into a typed prefix and a list) is loaded as
// every word list of a language, then asked for a suggestion.
#include "FuzzSupport.h"

#include "engine/Engine.h"
#include "engine/Platform.h"
#include "engine/Resources.h"
#include "quiz/WordSuggester.h"

using namespace wp;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Quiet();
  static Platform platform;
  static Resources resources(platform);
  static const bool ready = [] {
    platform.SetShippedDataPath((fuzz::Scratch() / "shipped").string());
    Engine().platform = &platform;
    Engine().resources = &resources;
    return true;
  }();
  (void)ready;
  if (size == 0) return 0;
  // The first byte picks the language, the text up to the first newline is what the player typed.
  const LanguageType languages[] = {LanguageType::English, LanguageType::Spain, LanguageType::Portugal};
  const LanguageType language = languages[data[0] % 3];
  const std::string_view text = fuzz::Text(data + 1, size - 1);
  const std::size_t newline = text.find('\n');
  const std::string typed(text.substr(0, newline == std::string_view::npos ? 0 : newline));
  const std::string_view list = newline == std::string_view::npos ? text : text.substr(newline + 1);
  const auto folder = fuzz::Scratch() / "shipped" / "Resources" / "Words" / std::string(LanguageTypeName(language));
  for (int n = 3; n <= 10; ++n)
    fuzz::WriteFile(folder / (std::to_string(n) + ".txt"),
                    {reinterpret_cast<const std::uint8_t*>(list.data()), list.size()});
  WordSuggester suggester;
  suggester.LoadAllWords(language);
  SplitWordList(list);
  SuggestionContext context;
  context.language = language;
  suggester.GetTheTipsWordEvent(typed, context);
  return 0;
}
