/*
 * Gathers facts about the process from environment variables and uname, and hands vetted URLs to
 * an external opener program. The constructor resolves language, offline flag, data folder and
 * whether to launch once, so later changes to the environment are not picked up. OpenURL passes
 * each request through IsOpenableURL, records it, and only then may start a child process, which a
 * detached thread waits for.
 */
#include "engine/Platform.h"

#include "engine/Log.h"
#include "engine/Url.h"

#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

extern char** environ;

namespace wp {
namespace {

constexpr std::string_view kTag = "Platform";

struct LanguageName {
  std::string_view code;
  std::string_view name;
};

constexpr LanguageName kLanguageNames[] = {
    {"af", "Afrikaans"}, {"ar", "Arabic"},     {"be", "Belarusian"}, {"bg", "Bulgarian"}, {"ca", "Catalan"},
    {"cs", "Czech"},     {"da", "Danish"},     {"de", "German"},     {"el", "Greek"},     {"en", "English"},
    {"es", "Spanish"},   {"et", "Estonian"},   {"eu", "Basque"},     {"fa", "Persian"},   {"fi", "Finnish"},
    {"fo", "Faroese"},   {"fr", "French"},     {"he", "Hebrew"},     {"hi", "Hindi"},     {"hr", "Croatian"},
    {"hu", "Hungarian"}, {"id", "Indonesian"}, {"is", "Icelandic"},  {"it", "Italian"},   {"ja", "Japanese"},
    {"ko", "Korean"},    {"lt", "Lithuanian"}, {"lv", "Latvian"},    {"ms", "Malay"},     {"nb", "Norwegian"},
    {"nl", "Dutch"},     {"nn", "Norwegian"},  {"no", "Norwegian"},  {"pl", "Polish"},    {"pt", "Portuguese"},
    {"ro", "Romanian"},  {"ru", "Russian"},    {"sk", "Slovak"},     {"sl", "Slovenian"}, {"sr", "Serbian"},
    {"sv", "Swedish"},   {"th", "Thai"},       {"tr", "Turkish"},    {"uk", "Ukrainian"}, {"vi", "Vietnamese"},
    {"zh", "Chinese"},
};

// True for empty text, so callers check the length themselves. The cast matters because isalpha is
// undefined for negative char values.
bool AllAlpha(std::string_view s) {
  for (char c : s)
    if (!std::isalpha(static_cast<unsigned char>(c))) return false;
  return true;
}

bool AllAlnum(std::string_view s) {
  for (char c : s)
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Treats a variable set to empty text the same as an unset one, so callers fall through to their
// next choice.
const char* NonEmptyEnv(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? value : nullptr;
}

}  // namespace

// --- language

DeviceLanguage Platform::ParseLocale(std::string_view locale) {
  DeviceLanguage result;
  result.locale = std::string(locale);
  std::string_view rest = locale;
  // The charset and modifier go first, so "pt_PT.UTF-8" becomes "pt_PT" and then splits into code
  // "pt" and region "PT".
  if (auto cut = rest.find_first_of(".@"); cut != std::string_view::npos) rest = rest.substr(0, cut);
  std::string_view code = rest, region;
  if (auto sep = rest.find_first_of("_-"); sep != std::string_view::npos) {
    code = rest.substr(0, sep);
    region = rest.substr(sep + 1);
  }
  // "C" and "POSIX" are not languages; anything that is not 2-3 letters is not either.
  if (code.size() < 2 || code.size() > 3 || !AllAlpha(code) || code == "C" || Upper(code) == "POSIX") return result;
  result.code = Lower(code);
  // A malformed region is dropped without rejecting the language. Digits are allowed, so "es_419"
  // keeps region "419".
  result.region = (region.size() >= 2 && region.size() <= 3 && AllAlnum(region)) ? Upper(region) : "";
  // Replaces the struct's default "English", which would otherwise stick to a well-formed code
  // that the table does not list.
  result.name = "Unknown";
  for (const auto& entry : kLanguageNames) {
    if (entry.code == result.code) {
      result.name = std::string(entry.name);
      break;
    }
  }
  return result;
}

DeviceLanguage Platform::LanguageFromEnvironment() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    // The first non-empty variable decides even if it names no language: LC_ALL=C with LANG=de_DE
    // gives English, not German.
    if (const char* value = NonEmptyEnv(name)) return ParseLocale(value);
  }
  return DeviceLanguage{};
}

// --- folders

std::string Platform::DefaultPersistentPath(const char* xdg_data_home, const char* home) {
  // Relative XDG paths are invalid and must be ignored.
  if (xdg_data_home && xdg_data_home[0] == '/') return std::string(xdg_data_home) + "/wordpoll";
  if (home && home[0] == '/') return std::string(home) + "/.local/share/wordpoll";
  // This relative fallback resolves against the working directory. The constructor recognises it
  // by the missing leading slash and logs a warning.
  return "wordpoll-data";
}

// --- construction

Platform::Platform() {
  version_ = WP_VERSION;
  language_ = LanguageFromEnvironment();
  const char* offline = std::getenv("WORDPOLL_OFFLINE");
  forced_offline_ = offline && std::string_view(offline) == "1";
  persistent_path_ = DefaultPersistentPath(NonEmptyEnv("XDG_DATA_HOME"), NonEmptyEnv("HOME"));
  if (persistent_path_.front() != '/')
    log::Warn(kTag, "Neither XDG_DATA_HOME nor HOME is an absolute path; player data goes to ./{}", persistent_path_);
  launch_urls_ = NonEmptyEnv("DISPLAY") || NonEmptyEnv("WAYLAND_DISPLAY");
}

// --- URLs

bool Platform::IsOpenableURL(std::string_view url) {
  if (url.size() > 8192) return false;
  std::string_view rest;
  const std::string lower = Lower(url.substr(0, 8));
  // Mail links are judged by the parser alone and never reach the host and character checks below.
  if (lower.starts_with("mailto:")) return url::ParseMailTo(url).has_value();
  if (lower.starts_with("https://")) {
    rest = url.substr(8);
  } else if (lower.starts_with("http://")) {
    rest = url.substr(7);
  } else {
    return false;
  }
  if (rest.empty() || rest.front() == '/') return false;  // no host
  for (char c : url) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7f) return false;  // controls and spaces are never part of a URL
  }
  return true;
}

std::string Platform::DeviceNameFromSystem() {
  struct utsname names {};
  if (uname(&names) != 0) return "computer";
  return std::string(names.sysname) + " " + names.machine;
}

bool Platform::OpenURL(std::string_view url) {
  if (!IsOpenableURL(url)) {
    log::Error(kTag,
               "Refused to open \"{}\": only http and https URLs with a host, and mailto with one address, a subject "
               "and a body, are opened",
               url);
    return false;
  }
  // Recorded before the launch is tried, so a URL whose opener fails to start still appears in
  // OpenedURLs.
  opened_urls_.emplace_back(url);
  if (!launch_urls_) return true;

  std::string program = url_opener_;
  std::string argument(url);
  // argv needs mutable, null-terminated strings, hence the local copies. The URL stays one
  // argument whatever characters it holds, as no shell parses it.
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  const bool on_path = program.find('/') == std::string::npos;
  const int rc = on_path ? posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ)
                         : posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  if (rc != 0) {
    // The spawn functions return the error number instead of setting errno, so the message is
    // built from rc.
    log::Error(kTag, "Could not run {} to open {}: {}", program, url, std::strerror(rc));
    return false;
  }
  // Reap the opener so it does not linger as a zombie.
  std::thread([pid] {
    int status = 0;
    // Retries when a signal interrupts the wait; any other error ends the loop. The exit status is
    // not examined, so OpenURL's true means the opener was started, not that it succeeded.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

}  // namespace wp
