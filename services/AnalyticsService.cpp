#include "services/AnalyticsService.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Loop.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <filesystem>
#include <fstream>

namespace wp {

namespace {

constexpr std::string_view kTag = "AnalyticsService";

Loop* MainLoop() { return Loop::Current(); }

}  // namespace

// --- life

bool AnalyticsService::Start(Config config) {
  if (m_started) {
    log::Error(kTag, "Start called twice; analytics is already running");
    return false;
  }
  if (config.appId.empty()) {
    log::Error(kTag, "Start refused: analytics needs an app id");
    return false;
  }
  const std::string folder = jsonlines::OpenInDataFolder(m_file, config.folder, kLogFile, kTag);
  if (folder.empty()) return false;

  m_folder = folder;
  m_config = std::move(config);
  m_config.batchSize = std::max<std::size_t>(m_config.batchSize, 1);
  m_distinctId = m_config.deviceId.empty() ? jsonlines::RandomUuid() : m_config.deviceId;
  m_started = true;

  m_cursor = ReadCursor();
  m_unsent = CountLinesFrom(m_cursor);
  m_nextAttempt = Now();
  if (!m_config.reportUrl.empty()) {
    if (Loop* loop = MainLoop()) {
      loop->AddUpdate(Ref(), [this](double) { Pump(); });
    } else {
      log::Warn(kTag, "No main loop: events are posted only on Flush");
    }
  }
  log::Info(kTag, "Analytics started, writing {} ({} unsent)", m_file.Path(), m_unsent);
  return true;
}

std::string AnalyticsService::CursorPath() const {
  return m_folder.empty() ? std::string() : (std::filesystem::path(m_folder) / kCursorFile).string();
}

double AnalyticsService::Now() const {
  if (Loop* loop = MainLoop()) return loop->Now();
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// --- identity and properties

bool AnalyticsService::Identify(std::string_view distinctId) {
  if (distinctId.empty()) {
    log::Error(kTag, "Identify refused: the distinct id is empty");
    return false;
  }
  m_distinctId = std::string(distinctId);
  return true;
}

bool AnalyticsService::SetSuperProperties(const nlohmann::json& dict) {
  if (!dict.is_object()) {
    log::Error(kTag, "SetSuperProperties refused: expected an object, got {}", dict.type_name());
    return false;
  }
  for (const auto& [key, value] : dict.items()) m_superProperties[key] = value;
  return true;
}

void AnalyticsService::EnableAutoTrack() {
  if (!m_started || m_autoTrackSent) return;
  m_autoTrackSent = true;
  Track("app_start", {{"#auto_track", true}});
}

// --- records

bool AnalyticsService::Track(std::string_view eventName, const nlohmann::json& properties) {
  if (!m_started) return false;
  if (eventName.empty()) {
    log::Error(kTag, "Track refused: an event needs a name");
    return false;
  }
  if (!properties.is_null() && !properties.is_object()) {
    log::Error(kTag, "Track {} refused: properties must be an object, not {}", eventName, properties.type_name());
    return false;
  }
  nlohmann::json merged = m_superProperties;
  if (m_dynamic) {
    try {
      nlohmann::json dynamic = m_dynamic();
      if (dynamic.is_object()) {
        merged.update(dynamic);
      } else if (!dynamic.is_null()) {
        log::Error(kTag, "Dynamic properties ignored for {}: expected an object, got {}", eventName,
                   dynamic.type_name());
      }
    } catch (const std::exception& e) {
      log::Error(kTag, "Dynamic properties failed for {}: {}", eventName, e.what());
    }
  }
  if (properties.is_object()) merged.update(properties);
  if (auto timer = m_timers.find(eventName); timer != m_timers.end()) {
    merged["#duration"] = std::round((Now() - timer->second) * 1000.0) / 1000.0;
    m_timers.erase(timer);
  }
  return Write("track", eventName, std::move(merged));
}

void AnalyticsService::TimeEvent(std::string_view eventName) {
  if (!m_started || eventName.empty()) return;
  m_timers.insert_or_assign(std::string(eventName), Now());
}

bool AnalyticsService::UserSet(const nlohmann::json& dict) { return WriteUserOperation("user_set", dict); }

bool AnalyticsService::UserSetOnce(const nlohmann::json& dict) { return WriteUserOperation("user_setOnce", dict); }

bool AnalyticsService::UserAdd(const nlohmann::json& dict) {
  if (!m_started) return false;
  if (!dict.is_object()) return WriteUserOperation("user_add", dict);  // refused there
  nlohmann::json numbers = nlohmann::json::object();
  for (const auto& [key, value] : dict.items()) {
    if (value.is_number()) {
      numbers[key] = value;
    } else {
      log::Error(kTag, "UserAdd: \"{}\" dropped, its value is not a number", key);
    }
  }
  return WriteUserOperation("user_add", numbers);
}

bool AnalyticsService::WriteUserOperation(std::string_view type, const nlohmann::json& dict) {
  if (!m_started) return false;
  if (!dict.is_object() || dict.empty()) {
    log::Error(kTag, "{} refused: expected a non-empty object", type);
    return false;
  }
  return Write(type, {}, dict);
}

bool AnalyticsService::Write(std::string_view type, std::string_view eventName, nlohmann::json properties) {
  if (!m_trackingEnabled) {
    log::Debug(kTag, "Tracking is off; {} {} dropped", type, eventName);
    return false;
  }
  const auto time = jsonlines::NowText(m_config.timeZone == TimeZone::Utc);
  nlohmann::json record = nlohmann::json::object();
  record["type"] = type;
  if (!eventName.empty()) record["event"] = eventName;
  record["time"] = time.text;
  record["zone_offset"] = time.zoneOffsetHours;
  record["distinct_id"] = m_distinctId;
  record["device_id"] = m_config.deviceId;
  record["app_id"] = m_config.appId;
  record["uuid"] = jsonlines::RandomUuid();
  record["properties"] = std::move(properties);

  RotateIfDue();
  const std::string line = jsonlines::DumpJson(record);
  if (!m_file.Append(line)) return false;
  ++m_unsent;
  if (m_config.debug) log::Debug(kTag, "{}", line);
  return true;
}

// --- delivery

void AnalyticsService::Flush() {
  if (!m_started) return;
  m_file.Sync();
  if (!m_config.reportUrl.empty() && !m_posting && m_unsent > 0) PostNextBatch();
}

void AnalyticsService::Pump() {
  if (m_posting || m_unsent == 0 || Now() < m_nextAttempt) return;
  PostNextBatch();
}

void AnalyticsService::PostNextBatch() {
  Http* http = Engine().http;
  if (!http) {
    if (!m_warnedNoHttp) log::Warn(kTag, "No HTTP client: events stay in {} until one is there", LogPath());
    m_warnedNoHttp = true;
    RetryLater("no HTTP client");
    return;
  }
  m_warnedNoHttp = false;

  // Complete lines from the cursor on; a line that does not parse (cut short by a crash) is
  // passed over with the batch.
  std::ifstream in(LogPath(), std::ios::binary);
  in.seekg(static_cast<std::streamoff>(m_cursor));
  std::string body = "[";
  std::size_t events = 0, lines = 0, skipped = 0;
  std::uint64_t end = m_cursor;
  std::string line;
  while (events < m_config.batchSize && std::getline(in, line) && !in.eof()) {
    if (events > 0 && body.size() + line.size() > m_config.maxBatchBytes) break;
    end += line.size() + 1;
    ++lines;
    if (line.empty()) continue;
    if (nlohmann::json::parse(line, nullptr, false).is_discarded()) {
      ++skipped;
      continue;
    }
    if (events++ > 0) body += ',';
    body += line;
  }
  body += ']';
  if (skipped > 0) log::Warn(kTag, "{} damaged line(s) in {} passed over", skipped, LogPath());

  if (lines == 0) {
    // The count and the file disagree (the file was changed behind our back): trust the file.
    m_unsent = CountLinesFrom(m_cursor);
    return;
  }
  if (events == 0) {
    WriteCursor(end);
    m_unsent -= std::min(m_unsent, lines);
    return;
  }

  m_posting = true;
  m_batchEnd = end;
  m_batchLines = lines;
  OwnerRef self = Ref();
  http->Post(m_config.reportUrl, body, "application/json", [this, self](HttpResponse response) {
    if (self.Alive()) OnPosted(response);
  });
}

void AnalyticsService::OnPosted(const HttpResponse& response) {
  m_posting = false;
  if (!response.ok) {
    RetryLater(response.error.empty() ? "HTTP status " + std::to_string(response.status) : response.error);
    return;
  }
  WriteCursor(m_batchEnd);
  m_unsent -= std::min(m_unsent, m_batchLines);
  m_failures = 0;
  // A backlog goes out batch after batch; a trickle waits for the interval.
  m_nextAttempt = Now() + (m_unsent >= m_config.batchSize ? 0.0 : m_config.postInterval);
  RotateIfDue();
}

void AnalyticsService::RetryLater(const std::string& why) {
  ++m_failures;
  const double delay =
      std::min(m_config.maxRetryDelay, m_config.firstRetryDelay * std::pow(2.0, std::min(m_failures - 1, 30)));
  m_nextAttempt = Now() + delay;
  log::Warn(kTag, "Posting {} event(s) failed ({}); next try in {} s", m_unsent, why, delay);
}

std::uint64_t AnalyticsService::ReadCursor() const {
  std::ifstream in(CursorPath(), std::ios::binary);
  if (!in) return 0;
  std::string text;
  std::getline(in, text);
  std::uint64_t offset = 0;
  bool ok = !text.empty() && text.size() <= 20;
  for (char c : text) {
    if (c < '0' || c > '9') ok = false;
    if (ok) offset = offset * 10 + static_cast<std::uint64_t>(c - '0');
  }
  if (!ok) {
    log::Warn(kTag, "{} is damaged; every event in {} counts as unsent", CursorPath(), LogPath());
    return 0;
  }
  if (offset > m_file.Size()) {
    log::Warn(kTag, "{} points past the end of {} (a new file); every event in it counts as unsent", CursorPath(),
              LogPath());
    return 0;
  }
  return offset;
}

bool AnalyticsService::WriteCursor(std::uint64_t offset) {
  m_cursor = offset;
  // Written aside and renamed, so the cursor file is always whole.
  const std::string path = CursorPath();
  const std::string part = path + ".part";
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out << offset << '\n';
    out.flush();
    if (!out) {
      log::Error(kTag, "Could not write {}; accepted events may be sent again after a restart", part);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(part, path, ec);
  if (ec) {
    log::Error(kTag, "Could not replace {}: {}; accepted events may be sent again after a restart", path,
               ec.message());
    return false;
  }
  return true;
}

std::size_t AnalyticsService::CountLinesFrom(std::uint64_t offset) const {
  std::ifstream in(LogPath(), std::ios::binary);
  in.seekg(static_cast<std::streamoff>(offset));
  std::size_t count = 0;
  std::string line;
  while (std::getline(in, line) && !in.eof()) ++count;
  return count;
}

void AnalyticsService::RotateIfDue() {
  if (m_file.Size() < m_config.rotateBytes || m_posting) return;
  // Nothing unsent is ever moved away; without a report URL nothing is waiting to be sent.
  if (!m_config.reportUrl.empty() && m_unsent > 0) return;
  const std::string path = LogPath();
  const std::string old = (std::filesystem::path(m_folder) / kOldLogFile).string();
  m_file.Close();
  std::error_code ec;
  std::filesystem::rename(path, old, ec);
  if (ec) log::Error(kTag, "Could not move {} aside: {}", path, ec.message());
  m_file.Open(path);
  // The file is moved before the cursor is reset: a cursor left past the end of a new file is
  // taken as 0 at the next start, so a crash in between loses nothing and resends nothing.
  if (!ec) {
    WriteCursor(0);
    m_unsent = 0;
  }
}

}  // namespace wp
