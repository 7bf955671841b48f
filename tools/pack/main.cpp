// wordpoll-pack: checks the source content and builds the game's data folder or a content-server
// tree from it. Exit status 0 on success, 1 when the content is refused or cannot be written,
// 2 for a wrong command line.
#include "content/ResourceController.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "tools/pack/Build.h"
#include "tools/pack/Source.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace wp;
using namespace wp::pack;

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
    "  --warnings lists every warning (build and server otherwise print how many there are)\n";

int Usage(const std::string& problem) {
  std::fprintf(stderr, "wordpoll-pack: %s\n%s", problem.c_str(), kUsage);
  return 2;
}

void Report(const Diagnostics& d, bool listWarnings) {
  for (const std::string& line : d.errors) std::fprintf(stderr, "error: %s\n", line.c_str());
  if (listWarnings) {
    for (const std::string& line : d.warnings) std::fprintf(stderr, "warning: %s\n", line.c_str());
  } else if (!d.warnings.empty()) {
    std::fprintf(stderr, "wordpoll-pack: %zu warnings (run \"wordpoll-pack check\" to list them)\n", d.warnings.size());
  }
  if (!d.errors.empty()) std::fprintf(stderr, "wordpoll-pack: %zu errors; nothing was written\n", d.errors.size());
}

struct Options {
  std::string command;
  std::vector<std::string> paths;
  std::string version;
  std::string appID;
  std::string cdnUrl;
  bool warnings = false;
};

}  // namespace

int main(int argc, char** argv) {
  // The tool reports through its own messages; the game's log lines would only repeat them.
  log::SetMinLevel(log::kFatal + 1);

  Options o;
  std::vector<std::string_view> args(argv + 1, argv + argc);
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view a = args[i];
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
    } else if (a.starts_with("-")) {
      return Usage("unknown option " + std::string(a));
    } else if (o.command.empty()) {
      o.command = std::string(a);
    } else {
      o.paths.emplace_back(a);
    }
  }

  const bool check = o.command == "check";
  if (o.command.empty()) return Usage("no command given");
  if (!check && o.command != "build" && o.command != "server") return Usage("unknown command " + o.command);
  if (o.paths.size() != (check ? 1u : 2u)) return Usage(check ? "check takes SRC" : o.command + " takes SRC and OUT");
  if (o.command == "server") {
    const auto number = ResourceController::VersionToNumber(o.version);
    if (o.version.empty()) return Usage("server needs --version X.Y.Z");
    if (!number || *number <= 0) return Usage("--version must be three numbers such as 1.0.1, not " + o.version);
  } else if (!o.version.empty() || !o.appID.empty()) {
    return Usage("--version and --app-id belong to the server command");
  }
  if (!o.cdnUrl.empty() && (o.command != "build" || !Platform::IsOpenableURL(o.cdnUrl)))
    return Usage("--cdn-url belongs to build and must be an http or https URL");

  SourceContent content;
  Diagnostics d;
  const bool valid = LoadSource(o.paths[0], content, d);
  if (check) {
    Report(d, true);
    std::fprintf(stderr, "wordpoll-pack: %zu errors, %zu warnings\n", d.errors.size(), d.warnings.size());
    return valid ? 0 : 1;
  }
  if (o.command == "server" && valid) {
    const auto shipped = ResourceController::VersionToNumber(content.version);
    const auto offered = ResourceController::VersionToNumber(o.version);
    if (shipped && offered && *offered <= *shipped)
      std::fprintf(stderr, "warning: version %s is not newer than the shipped %s; the game downloads nothing from this tree\n",
                   o.version.c_str(), content.version.c_str());
  }
  Report(d, o.warnings);
  if (!valid) return 1;

  std::vector<std::string> messages;
  bool written = false;
  if (o.command == "build") {
    written = WriteDataFolder(content, o.paths[1], o.cdnUrl, messages);
  } else {
    std::string appID = o.appID.empty() ? content.globalConfig.AppId : o.appID;
    if (appID.empty()) appID = std::string(ResourceController::kDefaultAppID);
    for (char c : appID) {
      const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                      c == '_' || c == '-';
      if (!ok || appID.find("..") != std::string::npos) return Usage("the application id " + appID + " is not a plain name");
    }
    written = WriteServerTree(content, o.paths[1], o.version, appID, messages);
  }
  for (const std::string& line : messages) std::fprintf(stderr, "error: %s\n", line.c_str());
  if (!written) return 1;
  std::size_t levels = 0;
  for (const LanguageContent& lang : content.languages) levels += lang.levels.CommonLevels.size();
  std::fprintf(stdout, "wordpoll-pack: %s %s: %zu languages, %zu levels, content version %s\n", o.command.c_str(),
               o.paths[1].c_str(), content.languages.size(), levels,
               o.command == "server" ? o.version.c_str() : content.version.c_str());
  return 0;
}
