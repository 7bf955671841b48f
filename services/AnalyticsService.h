#pragma once
// Our analytics layer. Every event and every user-property operation becomes one JSON line in
// analytics.ndjson under the persistent data folder:
//   {"type":"track","event":"level_start","time":"2024-03-09 18:05:00.123","zone_offset":0,
//    "distinct_id":...,"device_id":...,"app_id":...,"uuid":...,"properties":{...}}
// ("type" is "track", "user_set", "user_setOnce" or "user_add"; user operations carry no "event").
//
// With a report URL, lines not yet accepted by the server are posted in batches (a JSON array of
// these records) from the main loop. analytics.cursor holds the byte offset of the first line not
// yet accepted (and names the log it belongs to) and is written only after a successful post, so
// unsent events survive a restart and an accepted one is not sent again. A failed post keeps its
// events and retries later, with a growing delay. Only the status of the answer counts; a
// redirect is a failure. While posts keep failing, the oldest unsent lines beyond
// maxUnsentBytes are dropped, and the next batch carries an "events_dropped" record with their
// number.
#include "engine/Http.h"
#include "engine/Owner.h"
#include "services/JsonLines.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace wp {

class AnalyticsService : public Owned {
 public:
  enum class TimeZone { Utc, Local };

  struct Config {
    std::string appId;
    std::string reportUrl;  // empty: events are only kept in the file
    bool debug = false;     // also write every record as a debug log line
    TimeZone timeZone = TimeZone::Utc;
    std::string deviceId;  // also the distinct id until Identify
    std::string folder;    // empty: the persistent data folder of Engine().platform
    // Delivery.
    double postInterval = 5.0;   // seconds between posts while events trickle in
    std::size_t batchSize = 50;  // events per post at most
    std::size_t maxBatchBytes = std::size_t{1} << 20;
    double firstRetryDelay = 5.0;  // after a failed post; doubles with each failure
    double maxRetryDelay = 300.0;
    // Unsent lines beyond this are dropped, the oldest first (down to three quarters of it).
    std::uint64_t maxUnsentBytes = std::uint64_t{16} << 20;
    // Once the file is this large and some of it is sent (or dropped), it is kept as
    // analytics.1.ndjson (replacing the older one) and a new file starts with the unsent lines.
    std::uint64_t rotateBytes = std::uint64_t{32} << 20;
    // FlushBeforeExit waits this long at most (seconds of real time).
    double exitWait = 2.0;
  };
  // Properties read at the moment each event is recorded.
  using DynamicPropertiesProvider = std::function<nlohmann::json()>;

  static constexpr const char* kLogFile = "analytics.ndjson";
  static constexpr const char* kCursorFile = "analytics.cursor";
  static constexpr const char* kOldLogFile = "analytics.1.ndjson";
  // The record that reports dropped lines, with their number in "dropped_count".
  static constexpr const char* kDroppedEvent = "events_dropped";
  // How much of a collector's answer is read; the rest is never fetched.
  static constexpr std::size_t kAnswerBytes = 4096;

  AnalyticsService() = default;
  ~AnalyticsService() override = default;
  AnalyticsService(const AnalyticsService&) = delete;
  AnalyticsService& operator=(const AnalyticsService&) = delete;

  // --- life
  // Opens the file and, with a report URL, starts delivery on the main loop. Refused (false,
  // error line) with an empty app id, a second time, or when no file can be written.
  bool Start(Config config);
  bool IsStarted() const { return m_started; }
  const Config& GetConfig() const { return m_config; }

  // --- identity
  // Names the user of every later record; an empty id is refused.
  bool Identify(std::string_view distinctId);
  const std::string& DistinctId() const { return m_distinctId; }
  const std::string& DeviceId() const { return m_config.deviceId; }

  // --- properties attached to every event (event properties win over both)
  // Merges the keys of `dict` into the super properties; false unless `dict` is an object.
  bool SetSuperProperties(const nlohmann::json& dict);
  const nlohmann::json& SuperProperties() const { return m_superProperties; }
  // Dynamic properties win over super properties. An empty function removes the provider.
  void SetDynamicSuperProperties(DynamicPropertiesProvider provider) { m_dynamic = std::move(provider); }
  // Records "app_start" now (once per Start).
  void EnableAutoTrack();

  // --- records (false when refused or not written; the reason is logged)
  bool Track(std::string_view eventName, const nlohmann::json& properties = nlohmann::json::object());
  // The next "eventName" event gets "#duration": the seconds since this call (main-loop clock).
  void TimeEvent(std::string_view eventName);
  bool UserSet(const nlohmann::json& dict);
  bool UserSetOnce(const nlohmann::json& dict);
  // Every value must be a number; other values are dropped with an error line.
  bool UserAdd(const nlohmann::json& dict);
  // While off, records are dropped.
  void EnableTracking(bool enabled) { m_trackingEnabled = enabled; }
  bool IsTrackingEnabled() const { return m_trackingEnabled; }

  // --- delivery
  // Pushes the file to the disk and, with a report URL, posts the next batch now (even during a
  // retry delay), unless a post is already under way.
  void Flush();
  // At exit: posts what is unsent and waits (up to exitWait, real time) for the answers, so the
  // session's last events go with it and an accepted batch is recorded as sent. A post still
  // unanswered then is given up; its events stay for the next start.
  void FlushBeforeExit();
  // Lines written but not yet accepted by the server.
  std::size_t UnsentCount() const { return m_unsent; }
  bool IsPosting() const { return m_posting; }
  // Lines dropped by the size cap whose number the server has not yet been told.
  std::uint64_t DroppedCount() const { return m_dropped; }

  // --- reading back (tools and tests)
  const std::string& LogPath() const { return m_file.Path(); }
  std::string CursorPath() const;
  // Every record of the current file, oldest first.
  std::vector<nlohmann::json> ReadRecords() const { return jsonlines::ReadAll(LogPath()); }

 private:
  nlohmann::json MakeRecord(std::string_view type, std::string_view eventName, nlohmann::json properties) const;
  bool Write(std::string_view type, std::string_view eventName, nlohmann::json properties);
  bool WriteUserOperation(std::string_view type, const nlohmann::json& dict);
  double Now() const;
  void Pump();
  void PostNextBatch();
  void OnPosted(const HttpResponse& response);
  void RetryLater(const std::string& why);
  std::uint64_t LoadCursor();
  bool WriteCursor(std::uint64_t offset);
  std::size_t CountLinesFrom(std::uint64_t offset) const;
  void DropOldestIfOver();
  void RotateIfDue();

  Config m_config;
  bool m_started = false;
  bool m_trackingEnabled = true;
  bool m_autoTrackSent = false;
  std::string m_folder;
  std::string m_distinctId;
  nlohmann::json m_superProperties = nlohmann::json::object();
  DynamicPropertiesProvider m_dynamic;
  std::map<std::string, double, std::less<>> m_timers;  // event name -> start time
  jsonlines::LineFile m_file;

  // Delivery state.
  std::uint64_t m_cursor = 0;  // first byte not yet accepted
  std::size_t m_unsent = 0;
  bool m_posting = false;
  std::uint64_t m_batchEnd = 0;
  std::size_t m_batchLines = 0;
  std::uint64_t m_batchDropped = 0;
  std::uint64_t m_dropped = 0;  // kept in the cursor file until reported
  HttpRequest m_request;
  double m_nextAttempt = 0;
  int m_failures = 0;
  bool m_warnedNoHttp = false;
};

}  // namespace wp
