// wordpoll-pack: checks the source content and builds the game's data folder or a content-server
// tree from it. Exit status 0 on success, 1 when the content is refused or cannot be written,
// 2 for a wrong command line.
#include "content/ResourceController.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "tools/pack/Build.h"
#include "tools/pack/Report.h"
#include "tools/pack/Source.h"
#include "tools/pack/Synth.h"

#include "quiz/TextCase.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace wp;
using namespace wp::pack;

// The text repeats facts held elsewhere: the default of 2 for --min-count is the initialiser in
// Options, and the option names are the strings main compares. Change them together.
constexpr const char* kUsage =
    "usage:\n"
    "  wordpoll-pack check SRC\n"
    "      check the source content and list every error and warning\n"
    "  wordpoll-pack build SRC OUT [--cdn-url URL] [--warnings]\n"
    "      write the game's data folder: OUT/Resources/... and OUT/StreamingAssets/abres/...\n"
    "      --cdn-url  content server written into GlobalConfig (to try an update locally)\n"
    "  wordpoll-pack server SRC OUT --version X.Y.Z [--app-id ID] [--warnings]\n"
    "      write a content-server tree: OUT/pro/<AppID>/abver.json and OUT/pro/<AppID>/abres/...\n"
    "      --app-id   defaults to GlobalConfig's AppId, else org.wordpoll.game\n"
    "  wordpoll-pack report SRC OUT FILE... [--suggestions] [--min-count N] [--planted FILE]\n"
    "      read analytics events (NDJSON, plain or gzip) or counts CSV files and write OUT/report.html,\n"
    "      report.json, questions.csv, answers.csv, rejected.csv and counts.csv\n"
    "      --suggestions  also write OUT/suggestions-<Language>.json (levels with the likely missing\n"
    "                     spellings added, for review; content/ is never changed)\n"
    "      --min-count    times a word must be rejected to be suggested (default 2)\n"
    "      --planted      take the spellings listed by synth --plant off the boards first\n"
    "  wordpoll-pack synth SRC OUT [--events N] [--seed N] [--players N] [--plant EVERY]\n"
    "      write synthetic play to OUT (gzip when it ends in .gz); --plant takes a spelling off every\n"
    "      EVERY-th question's board and lists them in OUT.planted.json\n"
    "  --warnings lists every warning (build and server otherwise print how many there are)\n";

// Returns the exit status for a wrong command line, so a caller can print the problem and leave
// with one "return Usage(...)".
int Usage(const std::string& problem) {
  std::fprintf(stderr, "wordpoll-pack: %s\n%s", problem.c_str(), kUsage);
  return 2;
}

// Errors are listed in full whatever the flag says; listWarnings only chooses between the warning
// lines and their count. The closing message says nothing was written, so a caller that passes
// errors must return before it writes output.
void PrintDiagnostics(const Diagnostics& d, bool listWarnings) {
  for (const std::string& line : d.errors) std::fprintf(stderr, "error: %s\n", line.c_str());
  if (listWarnings) {
    for (const std::string& line : d.warnings) std::fprintf(stderr, "warning: %s\n", line.c_str());
  } else if (!d.warnings.empty()) {
    std::fprintf(stderr, "wordpoll-pack: %zu warnings (run \"wordpoll-pack check\" to list them)\n", d.warnings.size());
  }
  if (!d.errors.empty()) std::fprintf(stderr, "wordpoll-pack: %zu errors; nothing was written\n", d.errors.size());
}

// Holds the arguments of all commands at once. An empty string or the initial number means the
// option was not given, and main decides later which options the command accepts.
struct Options {
  std::string command;
  std::vector<std::string> paths;
  std::string version;
  std::string appID;
  std::string cdnUrl;
  std::string planted;
  // All five share one type so that main can bind a single reference to whichever was named.
  // RunSynth narrows players and plant to int, which fits because main caps both at 10,000,000. A
  // plant of 0 means no spelling is taken away.
  std::int64_t events = 100'000, seed = 1, players = 400, plant = 0, minCount = 2;
  bool warnings = false;
  bool suggestions = false;
};

// A whole decimal number in [min, max]; false otherwise.
bool ParseNumber(std::string_view text, std::int64_t min, std::int64_t max, std::int64_t& out) {
  // Twelve digits keep n at or below 999,999,999,999, so the multiplication below cannot overflow
  // 64 bits. Leading zeros count towards the twelve.
  if (text.empty() || text.size() > 12) return false;
  std::int64_t n = 0;
  for (char c : text) {
    // Signs, spaces and separators are refused too: "-5", "+5" and "1e3" all fail here.
    if (c < '0' || c > '9') return false;
    // "400" grows as 4, 40, 400.
    n = n * 10 + (c - '0');
  }
  if (n < min || n > max) return false;
  // Written only once every test has passed, so a refused text leaves the caller's default as it
  // was.
  out = n;
  return true;
}

// Reads back the list RunSynth writes. An empty array is a valid list with nothing to remove;
// nullopt means the file could not be read as such a list.
std::optional<std::vector<PlantedMiss>> ReadPlanted(const std::string& file) {
  std::ifstream in(file);
  // The last argument turns exceptions off, so malformed text, or the empty input of a file that
  // did not open, gives a discarded value that the next line tests.
  const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded() || !doc.is_array()) return std::nullopt;
  std::vector<PlantedMiss> out;
  for (const auto& m : doc) {
    // One entry without these three keys refuses the whole list, so the boards are not reduced by
    // half of it. "answer_idx" may be missing and then reads as 0; "class" is not read at all.
    if (!m.is_object() || !m.contains("language") || !m.contains("question_id") || !m.contains("spelling"))
      return std::nullopt;
    PlantedMiss p;
    p.language = m.value("language", "");
    p.questionId = m.value("question_id", 0);
    p.answerIdx = m.value("answer_idx", 0);
    p.spelling = m.value("spelling", "");
    out.push_back(std::move(p));
  }
  return out;
}

// Takes the listed spellings off the boards (compared upper-cased).
void RemovePlanted(SourceContent& content, const std::vector<PlantedMiss>& planted) {
  // Edits the boards in place, so it has to run before BuildReport for the planted words to count
  // as missing. Each question is compared with the whole list, since several entries may name the
  // same one.
  for (LanguageContent& lang : content.languages)
    for (CommonLevelInfo& level : lang.levels.CommonLevels)
      for (QuestionItem& q : level.QuestionItems)
        for (const PlantedMiss& m : planted) {
          // A question is matched by language and ID together; the level it sits in plays no part.
          if (m.language != lang.name || m.questionId != q.ID) continue;
          // The spelling goes from every answer of the question, not just the one at answerIdx,
          // along with any duplicates that differ only in case. The board side is folded by the
          // language's own rules, while m.spelling is compared as stored and so must already be
          // upper case.
          for (AnswerItem& a : q.AnswerItems)
            std::erase_if(a.Words, [&](const std::string& w) { return ToUpper(w, lang.type) == m.spelling; });
        }
}

// Expects at least three paths, which main has checked: SRC, OUT, then the event files. Every file
// is added into one Totals, and the report is built once from the sum.
int RunReport(const Options& o) {
  SourceContent content;
  Diagnostics d;
  if (!LoadSource(o.paths[0], content, d)) {
    PrintDiagnostics(d, false);
    return 1;
  }
  if (!o.planted.empty()) {
    const auto planted = ReadPlanted(o.planted);
    if (!planted) return Usage("--planted " + o.planted + " is not a list written by synth --plant");
    RemovePlanted(content, *planted);
  }
  const std::filesystem::path out = o.paths[1];
  Totals totals;
  // Starts at 2 because the first two paths are SRC and OUT. A file with problems does not stop
  // the loop; it is reported below.
  for (std::size_t i = 2; i < o.paths.size(); ++i) AddFile(o.paths[i], totals);
  for (const std::string& p : totals.problems) std::fprintf(stderr, "warning: %s\n", p.c_str());
  if (totals.files == 0) {
    std::fprintf(stderr, "wordpoll-pack: none of the event files could be read; nothing was written\n");
    return 1;
  }
  ReportOptions options;
  options.minSuggestCount = o.minCount;
  const wp::pack::Report report = BuildReport(totals, content, options);
  // The chain stops at the first writer that fails, so files written before it stay in OUT even
  // though the command then ends with status 1.
  bool ok = WriteHtml(report, options, out / "report.html") && WriteJson(report, out / "report.json") &&
            WriteCsv(report, out) && WriteCounts(totals, out / "counts.csv");
  std::vector<std::string> written;
  if (ok && o.suggestions) ok = WriteSuggestions(report, content, options, out, written);
  if (!ok) {
    std::fprintf(stderr, "error: could not write the report into %s\n", out.c_str());
    return 1;
  }
  std::fprintf(stdout,
               "wordpoll-pack: report %s: %lld files, %lld lines, %lld events, %lld bad lines skipped, %zu questions\n",
               out.c_str(), static_cast<long long>(totals.files), static_cast<long long>(totals.lines),
               static_cast<long long>(totals.events), static_cast<long long>(totals.badLines), report.questions.size());
  for (const std::string& f : written) std::fprintf(stdout, "wordpoll-pack: suggestions for review in %s\n", f.c_str());
  // Problems in the input still give status 1 after a report has been written, so a script can
  // tell a partial reading from a full one.
  return totals.problems.empty() ? 0 : 1;
}

// Keeps two copies of the content: mind holds what players have in their heads, board what they
// are judged against. With no planting the two are equal.
int RunSynth(const Options& o) {
  SourceContent mind;
  Diagnostics d;
  if (!LoadSource(o.paths[0], mind, d)) {
    PrintDiagnostics(d, false);
    return 1;
  }
  // The copy must come before PlantMisses, which changes board. Planting into mind as well would
  // leave players not knowing the very spellings the report is meant to find.
  SourceContent board = mind;
  std::vector<PlantedMiss> planted;
  if (o.plant > 0) planted = PlantMisses(board, static_cast<int>(o.plant));
  SynthOptions options;
  options.seed = static_cast<std::uint64_t>(o.seed);
  options.events = o.events;
  options.players = static_cast<int>(o.players);
  SynthStats stats;
  if (!Synthesize(board, mind, options, o.paths[1], stats)) {
    std::fprintf(stderr, "error: could not write %s\n", o.paths[1].c_str());
    return 1;
  }
  // Runs only after the play itself has been written. The list is written even when planting found
  // nothing, as an empty array, which ReadPlanted accepts.
  if (o.plant > 0) {
    nlohmann::json list = nlohmann::json::array();
    // The keys must match those ReadPlanted looks for. "class" is there for the reader of the file
    // only.
    for (const PlantedMiss& m : planted)
      list.push_back({{"language", m.language},
                      {"question_id", m.questionId},
                      {"answer_idx", m.answerIdx},
                      {"spelling", m.spelling},
                      {"class", WordClassName(m.cls)}});
    // The suffix is added to the full output name: play.ndjson.gz gives
    // play.ndjson.gz.planted.json.
    std::ofstream f(o.paths[1] + ".planted.json");
    f << list.dump(2) << "\n";
    if (!f) {
      std::fprintf(stderr, "error: could not write %s.planted.json\n", o.paths[1].c_str());
      return 1;
    }
  }
  std::fprintf(stdout, "wordpoll-pack: synth %s: %lld events, %lld level plays, %zu planted misses\n",
               o.paths[1].c_str(), static_cast<long long>(stats.events), static_cast<long long>(stats.levelPlays),
               planted.size());
  return 0;
}

}  // namespace

// Reads all arguments first, then checks that they fit the command, and only then loads content.
// Options may stand before, between or after the command and its paths. The report and synth
// commands go to their own functions; check, build and server share the loading code further down.
int main(int argc, char** argv) {
  // The tool reports through its own messages; the game's log lines would only repeat them.
  log::SetMinLevel(log::kFatal + 1);

  Options o;
  std::vector<std::string_view> args(argv + 1, argv + argc);
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view a = args[i];
    // Takes the next argument as the value and moves i past it, so the loop does not read it again
    // as a command or path. It returns false when the option is the last argument.
    auto value = [&](std::string& into) {
      if (i + 1 >= args.size()) return false;
      into = std::string(args[++i]);
      return true;
    };
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (a == "--version") {
      if (!value(o.version)) return Usage("--version needs a value such as 1.0.1");
    } else if (a == "--app-id") {
      if (!value(o.appID)) return Usage("--app-id needs a value");
    } else if (a == "--cdn-url") {
      if (!value(o.cdnUrl)) return Usage("--cdn-url needs a value");
    } else if (a == "--warnings") {
      o.warnings = true;
    } else if (a == "--suggestions") {
      o.suggestions = true;
    } else if (a == "--planted") {
      if (!value(o.planted)) return Usage("--planted needs a file");
    } else if (a == "--events" || a == "--seed" || a == "--players" || a == "--plant" || a == "--min-count") {
      std::string text;
      // The enclosing branch admits just five names, so the final alternative can only be
      // --min-count.
      std::int64_t& into = a == "--events"    ? o.events
                           : a == "--seed"    ? o.seed
                           : a == "--players" ? o.players
                           : a == "--plant"   ? o.plant
                                              : o.minCount;
      // The cap of 10,000,000 is what makes the int conversions in RunSynth lossless, and it
      // applies to --min-count as well.
      const std::int64_t max = a == "--events" ? 1'000'000'000'000 : a == "--seed" ? 4'294'967'295 : 10'000'000;
      // Players and the minimum count start at 1, the others at 0, so "--plant 0" is accepted and
      // means no planting. A missing value and one out of range give the same message.
      if (!value(text) || !ParseNumber(text, a == "--players" || a == "--min-count" ? 1 : 0, max, into))
        return Usage(std::string(a) + " needs a whole number");
    } else if (a.starts_with("-")) {
      return Usage("unknown option " + std::string(a));
    } else if (o.command.empty()) {
      // The first bare word is the command and later ones are paths in order: "build src out"
      // gives paths[0] "src" and paths[1] "out".
      o.command = std::string(a);
    } else {
      o.paths.emplace_back(a);
    }
  }

  const bool check = o.command == "check";
  if (o.command.empty()) return Usage("no command given");
  // Handled before the checks below, whose path counts and option rules are written for check,
  // build and server.
  if (o.command == "report") {
    if (o.paths.size() < 3) return Usage("report takes SRC, OUT and at least one event file");
    return RunReport(o);
  }
  if (o.command == "synth") {
    if (o.paths.size() != 2) return Usage("synth takes SRC and OUT");
    return RunSynth(o);
  }
  if (!check && o.command != "build" && o.command != "server") return Usage("unknown command " + o.command);
  if (o.paths.size() != (check ? 1u : 2u)) return Usage(check ? "check takes SRC" : o.command + " takes SRC and OUT");
  if (o.command == "server") {
    const auto number = ResourceController::VersionToNumber(o.version);
    // An empty version is tested first so that leaving the option out gets its own message instead
    // of the one about its form.
    if (o.version.empty()) return Usage("server needs --version X.Y.Z");
    if (!number || *number <= 0) return Usage("--version must be three numbers such as 1.0.1, not " + o.version);
  } else if (!o.version.empty() || !o.appID.empty()) {
    return Usage("--version and --app-id belong to the server command");
  }
  if (!o.cdnUrl.empty() && (o.command != "build" || !Platform::IsOpenableURL(o.cdnUrl)))
    return Usage("--cdn-url belongs to build and must be an http or https URL");

  SourceContent content;
  Diagnostics d;
  // The result is kept rather than acted on at once, because each command has diagnostics to print
  // before it returns.
  const bool valid = LoadSource(o.paths[0], content, d);
  if (check) {
    PrintDiagnostics(d, true);
    std::fprintf(stderr, "wordpoll-pack: %zu errors, %zu warnings\n", d.errors.size(), d.warnings.size());
    return valid ? 0 : 1;
  }
  // This is a warning only, and the tree is still written. An equal version warns as well:
  // offering 1.0.1 over a shipped 1.0.1 counts as not newer.
  if (o.command == "server" && valid) {
    const auto shipped = ResourceController::VersionToNumber(content.version);
    const auto offered = ResourceController::VersionToNumber(o.version);
    if (shipped && offered && *offered <= *shipped)
      std::fprintf(stderr,
                   "warning: version %s is not newer than the shipped %s; the game downloads nothing from this tree\n",
                   o.version.c_str(), content.version.c_str());
  }
  PrintDiagnostics(d, o.warnings);
  if (!valid) return 1;

  std::vector<std::string> messages;
  bool written = false;
  if (o.command == "build") {
    written = WriteDataFolder(content, o.paths[1], o.cdnUrl, messages);
  } else {
    // The command line wins, then GlobalConfig's AppId, then the built-in default.
    std::string appID = o.appID.empty() ? content.globalConfig.AppId : o.appID;
    if (appID.empty()) appID = std::string(ResourceController::kDefaultAppID);
    // The id becomes a folder name under OUT/pro, so it is checked before anything is written.
    // "org.wordpoll.game" passes, "a/b" fails on the slash and "a..b" on the double dot.
    for (char c : appID) {
      const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                      c == '_' || c == '-';
      if (!ok || appID.find("..") != std::string::npos)
        return Usage("the application id " + appID + " is not a plain name");
    }
    written = WriteServerTree(content, o.paths[1], o.version, appID, messages);
  }
  for (const std::string& line : messages) std::fprintf(stderr, "error: %s\n", line.c_str());
  if (!written) return 1;
  std::size_t levels = 0;
  for (const LanguageContent& lang : content.languages) levels += lang.levels.CommonLevels.size();
  // The version printed is the one just offered for a server tree, and the source content's own
  // for a data folder.
  std::fprintf(stdout, "wordpoll-pack: %s %s: %zu languages, %zu levels, content version %s\n", o.command.c_str(),
               o.paths[1].c_str(), content.languages.size(), levels,
               o.command == "server" ? o.version.c_str() : content.version.c_str());
  return 0;
}
