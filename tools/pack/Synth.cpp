/*
 * Makes up a stream of game events, one JSON object per line, by simulating players who guess
 * answers. Two sets of content drive it: the board decides which spellings are accepted, the mind
 * supplies the spellings that players know and how often they choose them. A word known to the
 * mind but absent from the board therefore comes out as rejected. PlantMisses prepares such gaps
 * by removing spellings from a board and listing what it removed. Synthesize plays random levels
 * until enough events exist and writes them in blocks through an EventSink.
 */
#include "tools/pack/Synth.h"

#include "engine/Random.h"
#include "quiz/TextCase.h"

#include <fmt/format.h>
#include <zlib.h>

#include <cstdio>
#include <map>
#include <memory>
#include <unordered_map>

namespace wp::pack {
namespace {

namespace fs = std::filesystem;

// Events go to a plain file or through zlib; both take whole lines.
class EventSink {
 public:
  explicit EventSink(const fs::path& out) : gzip_(out.extension() == ".gz") {
    if (gzip_) {
      // Level 1 is zlib's fastest compression, at the cost of a larger file.
      gz_ = gzopen(out.c_str(), "wb1");
      // zlib accepts a new buffer size only before the first read or write, so this comes right
      // after opening.
      if (gz_) gzbuffer(gz_, 1 << 17);
    } else {
      plain_ = std::fopen(out.c_str(), "wb");
    }
  }
  ~EventSink() { Close(); }
  bool Open() const { return gz_ || plain_; }
  void Write(std::string_view text) {
    if (gz_) {
      // A short write sets a flag instead of stopping the run; Close() reports it at the end.
      if (gzwrite(gz_, text.data(), static_cast<unsigned>(text.size())) != static_cast<int>(text.size())) ok_ = false;
    } else if (plain_) {
      if (std::fwrite(text.data(), 1, text.size(), plain_) != text.size()) ok_ = false;
    }
  }
  // Closing can itself fail, since buffered data is written then, so its result counts too. The
  // pointers are cleared so that the destructor can call this again after an explicit Close. A
  // file that never opened still gives true, which is why Open() has to be checked first.
  bool Close() {
    if (gz_ && gzclose(gz_) != Z_OK) ok_ = false;
    if (plain_ && std::fclose(plain_) != 0) ok_ = false;
    gz_ = nullptr;
    plain_ = nullptr;
    return ok_;
  }

 private:
  bool gzip_;
  gzFile gz_ = nullptr;
  std::FILE* plain_ = nullptr;
  bool ok_ = true;
};

struct Player {
  std::string id;
  // Set anew at each level start and sent as level_current with the player's events.
  int level = 1;
};

std::string Uuid(Random& rng) {
  auto part = [&rng](int digits) {
    std::string s;
    for (int i = 0; i < digits; ++i) s += "0123456789abcdef"[rng.Range(0, 16)];
    return s;
  };
  // The fixed 4 and a stand where a random UUID carries its version and variant.
  return part(8) + "-" + part(4) + "-4" + part(3) + "-a" + part(3) + "-" + part(12);
}

// One letter of the word replaced by another (A to Z), keeping its length.
std::string Slip(const std::string& upper, Random& rng) {
  std::vector<std::size_t> letters;
  // Works on bytes: those of a multi-byte letter are 0x80 or more and are never chosen, so the
  // text stays valid UTF-8.
  for (std::size_t i = 0; i < upper.size(); ++i)
    if (upper[i] >= 'A' && upper[i] <= 'Z') letters.push_back(i);
  // Very short words are left alone, so "OX" comes back unchanged.
  if (letters.size() < 3) return upper;
  std::string out = upper;
  const std::size_t at = letters[static_cast<std::size_t>(rng.Range(0, static_cast<int>(letters.size())))];
  char c = out[at];
  while (c == out[at]) c = static_cast<char>('A' + rng.Range(0, 26));
  out[at] = c;
  return out;
}

// The pointer goes into content.languages and is valid while that vector is not changed.
const LanguageContent* Find(const SourceContent& content, const std::string& name) {
  for (const LanguageContent& l : content.languages)
    if (l.name == name) return &l;
  return nullptr;
}

}  // namespace

std::vector<PlantedMiss> PlantMisses(SourceContent& board, int every) {
  // Changes board in place and returns one record per removed spelling. A spelling qualifies if,
  // once it is gone, Classify recognises it as the wanted kind of miss for the very answer it came
  // from.
  std::vector<PlantedMiss> planted;
  const WordClass kinds[] = {WordClass::Accent, WordClass::Plural, WordClass::HeadWord};
  int counter = 0;
  for (LanguageContent& lang : board.languages) {
    for (CommonLevelInfo& level : lang.levels.CommonLevels) {
      for (QuestionItem& q : level.QuestionItems) {
        // The counter runs on across levels and languages: with every = 5 the 1st, 6th and 11th
        // questions are tried. Zero or less plants nothing, and the test also guards the modulo.
        if (every <= 0 || counter++ % every != 0) continue;
        // Moves to the next kind only after a success, so a kind that found no match is tried
        // again at the next chosen question.
        const WordClass want = kinds[planted.size() % 3];
        bool done = false;
        // The top answers are typed most, so a miss there shows up quickly.
        for (std::size_t ai = 0; ai < q.AnswerItems.size() && ai < 3 && !done; ++ai) {
          AnswerItem& answer = q.AnswerItems[ai];
          // Starts at 1 so that the first spelling stays and no answer ends up without any.
          for (std::size_t si = 1; si < answer.Words.size() && !done; ++si) {
            const std::string removed = answer.Words[si];
            // Removed before Classify is asked, because q must already lack the spelling for it to
            // count as a miss.
            answer.Words.erase(answer.Words.begin() + static_cast<std::ptrdiff_t>(si));
            const std::string upper = ToUpper(removed, lang.type);
            const RejectedWord w = Classify(upper, q, lang.type);
            if (w.cls == want && w.answerIdx == answer.AnswerIdx) {
              planted.push_back({lang.name, q.ID, answer.AnswerIdx, upper, want});
              done = true;
            } else {
              // Put back at its old index, so the order is unchanged and the loop can go on with
              // the next spelling.
              answer.Words.insert(answer.Words.begin() + static_cast<std::ptrdiff_t>(si), removed);
            }
          }
        }
      }
    }
  }
  return planted;
}

bool Synthesize(const SourceContent& board, const SourceContent& mind, const SynthOptions& o, const fs::path& out,
                SynthStats& stats) {
  EventSink sink(out);
  if (!sink.Open()) return false;
  // One generator feeds every choice, so adding or removing a draw anywhere changes all the output
  // after it.
  Random rng(static_cast<std::uint32_t>(o.seed));
  stats = {};

  std::vector<const LanguageContent*> languages;
  // A language takes part if the board has levels for it and the mind knows it too; the Find
  // further down relies on this.
  for (const LanguageContent& l : board.languages)
    if (!l.levels.CommonLevels.empty() && Find(mind, l.name)) languages.push_back(&l);
  // Nothing to simulate is not a failure: the file is left without events and the counts stay at
  // zero.
  if (languages.empty()) return sink.Close();

  std::vector<Player> players(static_cast<std::size_t>(std::max(o.players, 1)));
  for (Player& p : players) p.id = Uuid(rng);

  std::string buf;
  std::int64_t second = 0;
  auto emit = [&](const Player& p, const LanguageContent& lang, std::string_view event, const std::string& props) {
    // Each event moves the clock by one second, and the day wraps after 28. Second 90061 is day 2
    // at 01:01:01.
    ++second;
    const std::string langProp = lang.type == LanguageType::English ? "" : ",\"lang_select\":\"" + lang.name + "\"";
    // props holds finished JSON members without braces, so callers must escape their own text.
    // Doubled braces are literal ones to fmt.
    fmt::format_to(std::back_inserter(buf),
                   "{{\"type\":\"track\",\"event\":\"{}\",\"time\":\"2026-12-{:02d} {:02d}:{:02d}:{:02d}.000\","
                   "\"zone_offset\":0,\"distinct_id\":\"{}\",\"device_id\":\"{}\",\"app_id\":\"local\","
                   "\"uuid\":\"{}\",\"properties\":{{\"coin_current\":1500,\"life_current\":0,\"stamp_current\":0,"
                   "\"eraser_current\":0,\"bomb_current\":0,\"bulb_current\":0,\"sum_reward_ad_view\":0,"
                   "\"sum_inter_ad_view\":0,\"level_current\":{}{},{}}}}}\n",
                   event, 1 + (second / 86400) % 28, (second / 3600) % 24, (second / 60) % 60, second % 60, p.id, p.id,
                   Uuid(rng), p.level, langProp, props);
    ++stats.events;
    if (buf.size() > (1 << 16)) {
      // Counts the bytes of the text itself, before any compression.
      stats.bytes += static_cast<std::int64_t>(buf.size());
      sink.Write(buf);
      buf.clear();
    }
  };

  // Upper-cased spellings per question, prepared once: what the board accepts, what players know.
  struct Round {
    std::unordered_map<std::string, int> board;   // spelling -> answer position (the last answer wins)
    std::vector<std::vector<std::string>> known;  // per answer of the player's mind
    // Runs parallel to known: the same index is the same answer.
    std::vector<int> weight;
    PreparedQuestion prepared;
  };
  // A std::map keeps its elements in place when others are added, so the references roundOf
  // returns stay valid.
  std::map<std::pair<const LanguageContent*, int>, Round> rounds;
  auto roundOf = [&](const LanguageContent& lang, const LanguageContent& known, const CommonLevelInfo& level,
                     std::size_t qi) -> const Round& {
    const QuestionItem& q = level.QuestionItems[qi];
    auto [it, fresh] = rounds.try_emplace({&lang, q.ID});
    if (!fresh) return it->second;
    Round& r = it->second;
    for (std::size_t ai = 0; ai < q.AnswerItems.size(); ++ai)
      for (const std::string& s : q.AnswerItems[ai].Words) r.board[ToUpper(s, lang.type)] = static_cast<int>(ai);
    for (const CommonLevelInfo& l : known.levels.CommonLevels) {
      // The two sides are matched by grade and question position, not by question ID.
      if (l.GradeNumber != level.GradeNumber || qi >= l.QuestionItems.size()) continue;
      for (const AnswerItem& a : l.QuestionItems[qi].AnswerItems) {
        std::vector<std::string> words;
        for (const std::string& w : a.Words) words.push_back(ToUpper(w, lang.type));
        r.known.push_back(std::move(words));
        // At least 1, so an answer with a score of 0 can still be chosen and the total is never
        // zero.
        r.weight.push_back(std::max(a.Score, 1));
      }
    }
    r.prepared = Prepare(q, lang.type);
    return r;
  };

  // Tested between level plays, so the last one is finished and the count can go past o.events.
  while (stats.events < o.events) {
    Player& player = players[static_cast<std::size_t>(rng.Range(0, static_cast<int>(players.size())))];
    const LanguageContent& lang =
        *languages[static_cast<std::size_t>(rng.Range(0, static_cast<int>(languages.size())))];
    const LanguageContent& known = *Find(mind, lang.name);
    const auto& levels = lang.levels.CommonLevels;
    const int li = rng.Range(0, static_cast<int>(levels.size()));
    const CommonLevelInfo& level = levels[static_cast<std::size_t>(li)];
    player.level = level.GradeNumber;
    ++stats.levelPlays;
    emit(player, lang, "level_start", fmt::format("\"level\":{}", level.GradeNumber));

    for (std::size_t qi = 0; qi < level.QuestionItems.size(); ++qi) {
      const QuestionItem& q = level.QuestionItems[qi];
      const Round& round = roundOf(lang, known, level, qi);
      // The mind has no answers for this question, so there is nothing to guess.
      if (round.known.empty()) continue;
      int total = 0;
      for (int w : round.weight) total += w;

      std::vector<bool> found(q.AnswerItems.size(), false);
      int strikes = 0, foundCount = 0;
      for (int g = 0; g < o.guessesPerRound && strikes < 3 && foundCount < static_cast<int>(found.size()); ++g) {
        std::string word;
        if (rng.Value() < o.unrelatedRate) {
          // A spelling from another question of the same language: a wrong but real guess.
          const CommonLevelInfo& other =
              levels[static_cast<std::size_t>(rng.Range(0, static_cast<int>(levels.size())))];
          const QuestionItem& oq =
              other.QuestionItems[static_cast<std::size_t>(rng.Range(0, static_cast<int>(other.QuestionItems.size())))];
          // A skipped guess still uses up one of guessesPerRound, so the loop ends even if no
          // fitting word turns up.
          if (oq.ID == q.ID || oq.AnswerItems.empty()) continue;
          const AnswerItem& oa =
              oq.AnswerItems[static_cast<std::size_t>(rng.Range(0, static_cast<int>(oq.AnswerItems.size())))];
          word = ToUpper(oa.Words.front(), lang.type);
          // Drops words that come close to an answer of this question or match one, so this branch
          // yields clearly wrong guesses only.
          if (Classify(word, round.prepared).cls != WordClass::Unrelated) continue;
        } else {
          // Picks an answer in proportion to its weight. With weights 50, 30 and 20, a pick of 65
          // leaves 15 after the first answer, which is below 30, so the second is taken.
          int pick = rng.Range(0, total);
          std::size_t ai = 0;
          while (ai + 1 < round.weight.size() && pick >= round.weight[ai]) pick -= round.weight[ai++];
          const auto& spellings = round.known[ai];
          word = spellings[static_cast<std::size_t>(rng.Range(0, static_cast<int>(spellings.size())))];
          if (rng.Value() < o.slipRate) word = Slip(word, rng);
        }
        // Judged as the game does: equal upper-cased spellings.
        const auto hit = round.board.find(word);
        if (hit != round.board.end()) {
          const auto match = static_cast<std::size_t>(hit->second);
          // Naming an answer already found is sent as not right but costs no strike and adds no
          // word_rejected event.
          const bool fresh = !found[match];
          if (fresh) {
            found[match] = true;
            ++foundCount;
          }
          emit(player, lang, "question_submit",
               fmt::format("\"level\":{},\"question_id\":{},\"answer_id\":{},\"is_answer_right\":{}", level.GradeNumber,
                           q.ID, q.AnswerItems[match].AnswerIdx, fresh ? "true" : "false"));
        } else {
          ++strikes;
          emit(player, lang, "question_submit",
               fmt::format("\"level\":{},\"question_id\":{},\"answer_id\":0,\"is_answer_right\":false",
                           level.GradeNumber, q.ID));
          std::string quoted;
          for (char c : word) {
            // A quote or backslash would break the JSON line, as emit inserts the text as it is.
            if (c == '"' || c == '\\') quoted += '\\';
            quoted += c;
          }
          emit(player, lang, "word_rejected",
               fmt::format("\"level\":{},\"question_id\":{},\"language\":\"{}\",\"word\":\"{}\"", level.GradeNumber,
                           q.ID, lang.name, quoted));
        }
      }
    }
    emit(player, lang, "coin_get", "\"change_reason\":\"LevelReward\",\"change_amount\":120");
  }
  stats.bytes += static_cast<std::int64_t>(buf.size());
  // Writes what is left below the flush size; without it the last events would be lost.
  sink.Write(buf);
  return sink.Close();
}

}  // namespace wp::pack
