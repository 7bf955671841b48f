/*
 * Suggests a word for what the player has typed, trying three sources in turn: the question's
 * unscored answers, the package's extra vocabulary, then the plain word lists. Matching runs on
 * accent-folded capitals, while the text handed back comes from the upper-cased spelling with its
 * accents kept. Prepared forms and sorted indexes stay cached between calls and are rebuilt when
 * the question, package or language changes. The plain lists are built in the background after
 * LoadAllWords, so their readers go through Settle first.
 */
#include "quiz/WordSuggester.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "quiz/TextCase.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <queue>

namespace wp {
namespace {

constexpr std::string_view kTag = "WordSuggester";
// Larger than any list position, so it is the neutral start value for std::min and marks an empty
// range.
constexpr std::uint32_t kNone = UINT32_MAX;

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// The search resumes behind the inserted text, so a replacement is not scanned again. `from` must
// not be empty: an empty pattern would match at every position and the loop would not end.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// True while `cached` still refers to the living object `now` shares.
bool SamePackage(const std::weak_ptr<const void>& cached, const std::shared_ptr<const void>& now) {
  // Compares ownership, not addresses: a new package could be allocated where a freed one lay. An
  // empty weak_ptr counts as expired, so a cache that was never filled does not match.
  return !cached.expired() && !cached.owner_before(now) && !now.owner_before(cached);
}

// The context's generator wins over the engine's, which wins over the default one.
Random& RandomFor(const SuggestionContext& context) {
  if (context.random) return *context.random;
  if (Engine().random) return *Engine().random;
  return Random::Default();
}

}  // namespace

std::vector<std::string> SplitWordList(std::string_view text) {
  std::vector<std::string> words;
  std::size_t start = 0;
  // `<=` lets the part after a trailing comma be read as an empty entry, which is then dropped.
  // "CAT, DOG,," has 10 bytes and gives "CAT", " DOG", "" and, at start 10, "" again; the result
  // is CAT and DOG, and start 11 ends the loop.
  while (start <= text.size()) {
    std::size_t end = text.find(',', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view part = text.substr(start, end - start);
    while (!part.empty() &&
           (part.front() == ' ' || part.front() == '\t' || part.front() == '\r' || part.front() == '\n')) {
      part.remove_prefix(1);
    }
    while (!part.empty() && (part.back() == ' ' || part.back() == '\t' || part.back() == '\r' || part.back() == '\n')) {
      part.remove_suffix(1);
    }
    if (!part.empty()) words.emplace_back(part);
    start = end + 1;
  }
  return words;
}

// --- FoldedPrefixIndex

void FoldedPrefixIndex::Clear() {
  sorted_.clear();
  order_.clear();
  rank_.clear();
  tree_.clear();
}

// Sorts positions rather than words, then derives the other arrays from that order. For {"CAT",
// "ANT", "CAR"} the sorted forms are ANT, CAR, CAT, so order_ is {1, 2, 0} and rank_ is {2, 0, 1}.
// The tree's leaves 3 to 5 hold 1, 2, 0, and its inner nodes 2 and 1 both hold 0.
void FoldedPrefixIndex::Build(std::vector<std::string> folded) {
  Clear();
  const std::size_t n = folded.size();
  order_.resize(n);
  std::iota(order_.begin(), order_.end(), 0u);
  std::sort(order_.begin(), order_.end(), [&folded](std::uint32_t a, std::uint32_t b) {
    const int c = folded[a].compare(folded[b]);
    // Equal forms keep list order, which makes the result of the unstable std::sort fully
    // determined.
    return c != 0 ? c < 0 : a < b;
  });
  // Kept in sorted order so the binary search reads neighbouring memory.
  sorted_.reserve(n);
  // The strings may be moved out only now, since the comparison above reads them through `folded`.
  for (std::uint32_t pos : order_) sorted_.push_back(std::move(folded[pos]));
  rank_.resize(n);
  for (std::size_t slot = 0; slot < n; ++slot) rank_[order_[slot]] = static_cast<std::uint32_t>(slot);
  tree_.assign(2 * n, kNone);
  for (std::size_t slot = 0; slot < n; ++slot) tree_[n + slot] = order_[slot];
  // Runs from the last inner node down, so both children are ready before their parent. Node 0 is
  // unused, and with n of 0 or 1 the loop does nothing.
  for (std::size_t i = n; i-- > 1;) tree_[i] = std::min(tree_[2 * i], tree_[2 * i + 1]);
}

// Climbs from the leaves towards the root and takes a node only where its parent would reach
// outside the range. Costs O(log n); an empty range gives kNone.
std::uint32_t FoldedPrefixIndex::MinPosition(std::size_t from, std::size_t to) const {
  std::uint32_t best = kNone;
  const std::size_t n = sorted_.size();
  for (std::size_t l = from + n, r = to + n; l < r; l >>= 1, r >>= 1) {
    if (l & 1) best = std::min(best, tree_[l++]);
    if (r & 1) best = std::min(best, tree_[--r]);
  }
  return best;
}

std::optional<std::uint32_t> FoldedPrefixIndex::First(std::string_view prefix,
                                                      const std::function<bool(std::uint32_t)>& accept) const {
  // Every folded form starting with prefix sits in one run of the sorted order.
  const auto lo = std::lower_bound(sorted_.begin(), sorted_.end(), prefix,
                                   [](const std::string& w, std::string_view p) { return std::string_view(w) < p; });
  // From `lo` on, the words with the prefix come first, which is the partition this search needs.
  // In the CAT, ANT, CAR example, "CA" gives slots [1, 3), whose smallest position is 0: CAT,
  // although CAR sorts before it.
  const auto hi =
      std::partition_point(lo, sorted_.end(), [prefix](const std::string& w) { return StartsWith(w, prefix); });
  const auto from = static_cast<std::size_t>(lo - sorted_.begin());
  const auto to = static_cast<std::size_t>(hi - sorted_.begin());
  if (from >= to) return std::nullopt;
  if (!accept) return MinPosition(from, to);

  // Visit the run's words in list order (smallest position first) until one is accepted; only
  // refused words split the run, so this costs one query per refused word.
  struct Span {
    std::uint32_t min;
    std::size_t from, to;
    // Together with std::greater this puts the span with the smallest position on top of the
    // queue.
    bool operator>(const Span& o) const { return min > o.min; }
  };
  std::priority_queue<Span, std::vector<Span>, std::greater<>> spans;
  spans.push({MinPosition(from, to), from, to});
  while (!spans.empty()) {
    const Span span = spans.top();
    spans.pop();
    if (accept(span.min)) return span.min;
    // Cuts the refused word's slot out and queues what is left on either side. Empty halves are
    // skipped, so every queued span has a real minimum.
    const std::size_t slot = rank_[span.min];
    if (span.from < slot) spans.push({MinPosition(span.from, slot), span.from, slot});
    if (slot + 1 < span.to) spans.push({MinPosition(slot + 1, span.to), slot + 1, span.to});
  }
  return std::nullopt;
}

// --- WordSuggester: lists

WordSuggester::WordSuggester()
    : m_EsSpecialWord{{"A", {"Á"}}, {"E", {"É"}}, {"I", {"Í"}}, {"O", {"Ó"}}, {"U", {"Ü", "Ú"}}},
      m_PtSpecialWord{{"A", {"À", "Á", "Â", "Ã"}}, {"E", {"É", "Ê"}}, {"I", {"Í"}},
                      {"O", {"Ô", "Õ", "Ò", "Ó"}}, {"U", {"Ü", "Ú"}}, {"C", {"Ç"}}} {}

// Const, yet hands out writable lists: the members are mutable so that Settle can fill them from
// const readers. It does not wait for a running build, so callers call Settle first.
std::vector<std::string>* WordSuggester::ListFor(int n) const {
  switch (n) {
    case 3: return &words3str;
    case 4: return &words4str;
    case 5: return &words5str;
    case 6: return &words6str;
    case 7: return &words7str;
    case 8: return &words8str;
    case 9: return &words9str;
    case 10: return &words10str;
    default: return nullptr;
  }
}

const std::vector<std::string>& WordSuggester::WordList(int n) const {
  // Static, because the function returns a reference that must outlive the call.
  static const std::vector<std::string> kEmpty;
  Settle();
  const auto* list = ListFor(n);
  return list ? *list : kEmpty;
}

// `n` must be 3 to 10; unlike in WordList, it is not checked here.
const FoldedPrefixIndex& WordSuggester::IndexFor(int n) const {
  Settle();
  return index_[n - 3];
}

// Moves all eight lists and indexes over together, so a position found in an index fits its word
// list. Lists that were not loaded arrive empty.
void WordSuggester::Settle() const {
  if (!pending_.Pending()) return;
  Lists lists = pending_.Get();
  for (int n = 3; n <= 10; ++n) {
    *ListFor(n) = std::move(lists.words[n - 3]);
    index_[n - 3] = std::move(lists.index[n - 3]);
  }
}

// Static and working only on its arguments, so it can run on another thread while the object is in
// use. Word i of a list and folded form i describe the same word, which is what lets an index
// position be used in the list.
WordSuggester::Lists WordSuggester::BuildLists(std::vector<std::pair<int, std::string>> texts, LanguageType language,
                                               const SpecialWordTable* folding) {
  Lists lists;
  for (auto& [n, text] : texts) {
    std::vector<std::string>& list = lists.words[n - 3];
    list = SplitWordList(ToUpper(text, language));
    // Swapping with an empty string frees the raw text at once instead of keeping all texts until
    // the end.
    std::string().swap(text);
    std::vector<std::string> folded;
    folded.reserve(list.size());
    for (const std::string& word : list) folded.push_back(FoldAccents(word, folding));
    lists.index[n - 3].Build(std::move(folded));
  }
  return lists;
}

void WordSuggester::LoadAllWords(LanguageType language) {
  Settle();  // an earlier load's lines come first
  loaded_ = language;
  const std::string name(LanguageTypeName(language));
  const Resources* resources = Engine().resources;
  std::vector<std::pair<int, std::string>> texts;
  for (int n = 3; n <= 10; ++n) {
    // Cleared even when the language does not use this list, so no words of the previous language
    // remain.
    ListFor(n)->clear();
    index_[n - 3].Clear();
    const bool wanted = (n == 3)   ? language != LanguageType::Spain
                        : (n <= 7) ? true
                                   : language == LanguageType::Portugal;
    if (!wanted) continue;
    log::Write(log::kDebug, "-------LoadWord-" + std::to_string(n) + "-------");
    const std::string resource = "Words/" + name + "/" + std::to_string(n);
    auto text = resources ? resources->LoadText(resource) : std::nullopt;
    if (!text) {
      log::Error(kTag, "Word list {} is missing; no suggestions from it.", resource);
      continue;
    }
    texts.emplace_back(n, std::move(*text));
  }
  if (texts.empty()) return;
  // The tables never change, but the copy keeps the work free of this object.
  const SpecialWordTable* table = FoldingTable(language);
  // The lambda is mutable so that it can move the texts on into BuildLists instead of copying
  // them.
  pending_ = Background<Lists>([texts = std::move(texts), language,
                                folding = table ? std::optional<SpecialWordTable>(*table) : std::nullopt]() mutable {
    return BuildLists(std::move(texts), language, folding ? &*folding : nullptr);
  });
}

// --- WordSuggester: folding

const SpecialWordTable* WordSuggester::FoldingTable(LanguageType language) const {
  return language == LanguageType::Spain      ? &m_EsSpecialWord
         : language == LanguageType::Portugal ? &m_PtSpecialWord
                                              : nullptr;
}

std::string WordSuggester::ChangeWord(const std::string& word, LanguageType language) const {
  return FoldAccents(word, FoldingTable(language));
}

// An accent is folded only if its plain letter also occurs in the word. In Spanish "MAMÁ" becomes
// "MAMA", but "CAFÉ" holds no plain E and stays as it is, so typing "CAFE" does not match it.
std::string WordSuggester::FoldAccents(const std::string& word, const SpecialWordTable* table) {
  if (!table) return word;
  // Every accented letter is outside ASCII.
  if (std::none_of(word.begin(), word.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
    return word;
  }
  std::string out = word;
  for (const auto& [plain, accented] : *table) {
    if (out.find(plain) == std::string::npos) continue;
    for (const std::string& letter : accented) ReplaceAll(out, letter, plain);
  }
  return out;
}

// --- WordSuggester: suggestion

void WordSuggester::EnsureLevelWords(const std::vector<LevelWord>& levelWords, LanguageType language,
                                     const std::shared_ptr<const void>& package) {
  // The address alone proves little, as another list may later lie there; the package or the
  // fingerprint below has to confirm it.
  bool same = level_.source == &levelWords && level_.language == language && level_.sizes.size() == levelWords.size();
  if (same && package) {
    same = SamePackage(level_.package, package);
  }
  // Without a package, a cheap fingerprint (list count, sizes, first and last words) decides.
  for (std::size_t i = 0; same && !package && i < levelWords.size(); ++i) {
    const auto& words = levelWords[i].Words;
    // `ends` holds two entries per list, first word at 2i and last at 2i + 1; empty lists store
    // two empty strings to keep that spacing.
    same = level_.sizes[i] == words.size() &&
           (words.empty() || (level_.ends[2 * i] == words.front() && level_.ends[2 * i + 1] == words.back()));
  }
  if (same) return;
  level_ = LevelWordsIndex{};
  level_.package = package;
  level_.source = &levelWords;
  level_.language = language;
  for (const LevelWord& list : levelWords) {
    level_.sizes.push_back(list.Words.size());
    level_.ends.push_back(list.Words.empty() ? std::string() : list.Words.front());
    level_.ends.push_back(list.Words.empty() ? std::string() : list.Words.back());
    std::vector<std::string> upper, folded;
    upper.reserve(list.Words.size());
    folded.reserve(list.Words.size());
    for (const std::string& word : list.Words) {
      upper.push_back(ToUpper(word, language));
      folded.push_back(ChangeWord(upper.back(), language));
    }
    level_.words.push_back(std::move(upper));
    level_.index.emplace_back().Build(std::move(folded));
  }
}

// The returned reference points into question_ and its contents change when another question,
// language or package is prepared. With a living package the spellings are not compared; without
// one, every raw spelling is.
const WordSuggester::QuestionSpellings& WordSuggester::PrepareQuestion(const QuestionItem& question,
                                                                       LanguageType language,
                                                                       const std::shared_ptr<const void>& package) {
  bool same = question_.source == &question && question_.language == language;
  if (same) {
    same = package ? SamePackage(question_.package, package) : question_.raw.size() == question.AnswerItems.size();
    for (std::size_t i = 0; same && !package && i < question_.raw.size(); ++i) {
      same = question_.raw[i] == question.AnswerItems[i].Words;
    }
  }
  if (same) return question_;
  question_ = QuestionSpellings{};
  question_.package = package;
  question_.source = &question;
  question_.language = language;
  for (const AnswerItem& answer : question.AnswerItems) {
    question_.raw.push_back(answer.Words);
    auto& prepared = question_.answers.emplace_back();
    for (const std::string& spelling : answer.Words) {
      std::string upper = ToUpper(spelling, language);
      std::string folded = ChangeWord(upper, language);
      prepared.emplace_back(std::move(upper), std::move(folded));
    }
  }
  return question_;
}

std::string WordSuggester::GetTheTipsWordEvent(const std::string& input, const SuggestionContext& context) {
  // 1. Two to six characters.
  const std::size_t typed = CharCount(input);
  if (typed < 2 || typed > 6) return {};
  const LanguageType language = context.language;
  // Upper-cased but not folded: a typed accent matches only words whose folded form kept it.
  const std::string P = ToUpper(input, language);
  // Counted again because upper-casing can lengthen the text: "aß" is 2 characters typed, but
  // "ASS" has 3.
  const std::size_t length = CharCount(P);
  auto found = [&](const std::string& word) { return context.isFound && context.isFound(word); };

  // 2. Spellings of the question's answers not scored yet. Whether an answer scored is read
  // only for an answer with a fitting spelling; the reads have no effect, so the result is the same.
  if (context.question) {
    const QuestionSpellings& spellings = PrepareQuestion(*context.question, language, context.package);
    // Pointers into the cached spellings, valid because question_ is not rebuilt before the pick
    // is copied out.
    std::vector<const std::string*> candidates;
    for (std::size_t i = 0; i < spellings.answers.size(); ++i) {
      int scored = -1;  // not read yet
      for (const auto& [upper, folded] : spellings.answers[i]) {
        if (!StartsWith(folded, P)) continue;
        if (scored < 0) scored = context.isScored && context.isScored(static_cast<int>(i)) ? 1 : 0;
        // A scored answer rules out all its spellings, so the rest need no look.
        if (scored == 1) break;
        if (!found(upper)) candidates.push_back(&upper);
      }
    }
    if (!candidates.empty()) {
      const int pick = RandomFor(context).Range(0, static_cast<int>(candidates.size()));
      return *candidates[static_cast<std::size_t>(pick)];
    }
  }

  // 3. The package's extra vocabulary: the last list holding a fitting word wins.
  if (context.levelWords && !context.levelWords->empty()) {
    EnsureLevelWords(*context.levelWords, language, context.package);
    // Sets the lowest list index to search: 4 characters give 2, and 7 or more give 5. The test
    // for less than 2 keeps the unsigned subtraction from wrapping round.
    const std::size_t first = std::clamp<std::size_t>(length < 2 ? 0 : length - 2, 0, 5);
    // Walks from the last list down to and including `first`; with no more than `first` lists it
    // does not run at all.
    for (std::size_t i = level_.words.size(); i-- > first;) {
      const auto& words = level_.words[i];
      const auto at = level_.index[i].First(P, [&](std::uint32_t pos) { return !found(words[pos]); });
      if (at) return words[*at];
    }
  }

  // 4. Plain word lists: the prefix and one letter more.
  const bool portugal = language == LanguageType::Portugal;
  // The conditions leave only lists whose words are longer than the prefix. With 3 characters in
  // English, lists 4 to 7 are tried, in that order.
  const std::pair<int, bool> lists[] = {
      {3, language != LanguageType::Spain && length == 2},
      {4, length < 4},
      {5, length < 5},
      {6, length <= 5},
      {7, true},
      {8, portugal},
      {9, portugal},
      {10, portugal},
  };
  for (const auto& [n, use] : lists) {
    if (!use) continue;
    // No accept function here: a word already found still serves, since only its beginning is
    // shown.
    if (const auto at = IndexFor(n).First(P)) {
      // Cut from the unfolded word, so accents show. For "CA", a first match "CASA" in list 4
      // gives "CAS". Folding swaps one character for one, so the character counts agree.
      return std::string(CharPrefix(WordList(n)[*at], length + 1));
    }
  }
  // 5. Nothing fits.
  return {};
}

}  // namespace wp
