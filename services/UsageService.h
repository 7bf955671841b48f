#pragma once
// Our crash-and-usage layer: every event becomes one JSON line, with every parameter as text, in
// usage.ndjson under the persistent data folder. With crash reporting on, an uncaught exception
// (or any other std::terminate) is written there as a "crash" record before the process ends.
#include "engine/Log.h"
#include "services/JsonLines.h"

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace wp {

class UsageService {
 public:
  using TextParams = std::map<std::string, std::string>;

  struct Config {
    // The service key; kept in memory only, never written to a file or a log line.
    std::string key;
    bool crashReporting = true;
    // This layer's own log lines, and the lowest level written.
    bool logging = true;
    int logLevel = log::kError;
    // Empty: the persistent data folder of Engine().platform.
    std::string folder;
  };

  static constexpr const char* kLogFile = "usage.ndjson";

  UsageService() = default;
  ~UsageService();
  UsageService(const UsageService&) = delete;
  UsageService& operator=(const UsageService&) = delete;

  // --- life
  // Refused (false, error line) with an empty key, a second time, or without a data folder.
  bool Start(Config config);
  bool IsStarted() const { return m_started; }

  // --- events
  // Appends {"type":"event","event":name,"time":...,"session":...,"params":{...}}.
  // False when not started or the name is empty.
  bool LogEvent(std::string_view name, const TextParams& params);
  bool LogEvent(std::string_view name) { return LogEvent(name, {}); }
  // Every value of a JSON object as text: strings as they are, null as "", anything else as
  // its JSON text (5, 1.5, true, {"MoneyCoin":5}).
  static TextParams ToTextParams(const nlohmann::json& dict);

  // --- reading back (tools and tests)
  const std::string& LogPath() const { return m_file.Path(); }
  std::vector<nlohmann::json> ReadRecords() const { return jsonlines::ReadAll(LogPath()); }

 private:
  void Log(int level, const std::string& message) const;

  Config m_config;
  bool m_started = false;
  std::string m_session;
  jsonlines::LineFile m_file;
};

}  // namespace wp
