/*
 * Records analytics events as JSON lines in a local log and, when a report URL is set, posts them
 * in batches. Track and the user operations end in Write, which appends a line; Pump, Flush and
 * FlushBeforeExit start posts, and OnPosted moves the cursor past what the server accepted. The
 * cursor is the byte offset of the first line not yet delivered, and m_unsent counts the complete
 * lines from there on. One post runs at a time, and meanwhile the log is neither rotated nor
 * trimmed, because the batch's end is an offset into it. Start has to succeed before anything is
 * recorded.
 */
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
#include <optional>

namespace wp {

namespace {

constexpr std::string_view kTag = "AnalyticsService";

// May be null, so each user has a way to go on without a loop.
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
  // With a batch size of 0 the read loop in PostNextBatch would take no line and nothing would be
  // sent.
  m_config.batchSize = std::max<std::size_t>(m_config.batchSize, 1);
  // Without a device id, each start gets a new random distinct id until Identify sets one.
  m_distinctId = m_config.deviceId.empty() ? jsonlines::RandomUuid() : m_config.deviceId;
  m_started = true;

  // Left by a crash in the middle of a rotation or a cursor write; never the current state.
  std::error_code ec;
  for (const std::string& part : {LogPath() + ".part", CursorPath() + ".part"}) std::filesystem::remove(part, ec);
  // Needs the folder and the open log, whose identity and size it checks. It comes before the
  // count, which starts at the cursor, and also restores m_dropped.
  m_cursor = LoadCursor();
  m_unsent = CountLinesFrom(m_cursor);
  // Events left from an earlier run may go out at the first Pump.
  m_nextAttempt = Now();
  if (!m_config.reportUrl.empty()) {
    if (Loop* loop = MainLoop()) {
      loop->AddPassiveUpdate(Ref(), [this](double) { Pump(); });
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

// Seconds for measuring spans and retry times only; the time stamped into records comes from
// jsonlines::NowText.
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
  // Applies to records made from now on; lines already in the log keep the id they were written
  // with.
  m_distinctId = std::string(distinctId);
  return true;
}

bool AnalyticsService::SetSuperProperties(const nlohmann::json& dict) {
  if (!dict.is_object()) {
    log::Error(kTag, "SetSuperProperties refused: expected an object, got {}", dict.type_name());
    return false;
  }
  // Merges key by key: a repeated key takes the new value, and keys not named here stay.
  for (const auto& [key, value] : dict.items()) m_superProperties[key] = value;
  return true;
}

void AnalyticsService::EnableAutoTrack() {
  if (!m_started || m_autoTrackSent) return;
  // Set before Track, so a start event that is refused or dropped is not tried again.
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
  // Later sources overwrite earlier ones: super properties, then dynamic ones, then the call's
  // own, then "#duration". If all three sources set "level", the call's value is the one written.
  nlohmann::json merged = m_superProperties;
  if (m_dynamic) {
    // An exception from the callback costs only the dynamic properties, not the event.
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
    // Rounded to milliseconds: 1.23456 s becomes 1235 / 1000 = 1.235.
    merged["#duration"] = std::round((Now() - timer->second) * 1000.0) / 1000.0;
    // A timer serves one event. It is used up even when Write then drops the event because
    // tracking is off.
    m_timers.erase(timer);
  }
  return Write("track", eventName, std::move(merged));
}

void AnalyticsService::TimeEvent(std::string_view eventName) {
  if (!m_started || eventName.empty()) return;
  // A second call for the same name restarts its timer.
  m_timers.insert_or_assign(std::string(eventName), Now());
}

bool AnalyticsService::UserSet(const nlohmann::json& dict) { return WriteUserOperation("user_set", dict); }

bool AnalyticsService::UserSetOnce(const nlohmann::json& dict) { return WriteUserOperation("user_setOnce", dict); }

bool AnalyticsService::UserAdd(const nlohmann::json& dict) {
  if (!m_started) return false;
  if (!dict.is_object()) return WriteUserOperation("user_add", dict);  // refused there
  // Only numeric entries are passed on. If none remain, the empty object is refused by
  // WriteUserOperation.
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
  // The empty event name leaves "event" out of the record. Super and dynamic properties are not
  // merged in, as they belong to Track.
  return Write(type, {}, dict);
}

nlohmann::json AnalyticsService::MakeRecord(std::string_view type, std::string_view eventName,
                                            nlohmann::json properties) const {
  const auto time = jsonlines::NowText(m_config.timeZone == TimeZone::Utc);
  nlohmann::json record = nlohmann::json::object();
  record["type"] = type;
  if (!eventName.empty()) record["event"] = eventName;
  record["time"] = time.text;
  record["zone_offset"] = time.zoneOffsetHours;
  record["distinct_id"] = m_distinctId;
  record["device_id"] = m_config.deviceId;
  record["app_id"] = m_config.appId;
  // Stored with the line, so an event posted a second time carries the same uuid.
  record["uuid"] = jsonlines::RandomUuid();
  record["properties"] = std::move(properties);
  return record;
}

bool AnalyticsService::Write(std::string_view type, std::string_view eventName, nlohmann::json properties) {
  if (!m_trackingEnabled) {
    log::Debug(kTag, "Tracking is off; {} {} dropped", type, eventName);
    return false;
  }
  // Before the append, so a log that has reached the limit is replaced first and the new line goes
  // into the new file.
  RotateIfDue();
  const std::string line = jsonlines::DumpJson(MakeRecord(type, eventName, std::move(properties)));
  if (!m_file.Append(line)) return false;
  // Counted only once the line is in the log, so m_unsent matches what PostNextBatch can read.
  ++m_unsent;
  if (m_config.debug) log::Debug(kTag, "{}", line);
  DropOldestIfOver();
  return true;
}

// --- delivery

void AnalyticsService::Flush() {
  if (!m_started) return;
  m_file.Sync();
  // Does not look at m_nextAttempt, so a flush also cuts a retry delay short. It sends one batch;
  // the rest is left to Pump.
  if (!m_config.reportUrl.empty() && !m_posting && m_unsent > 0) PostNextBatch();
}

void AnalyticsService::FlushBeforeExit() {
  if (!m_started) return;
  Flush();
  Http* http = Engine().http;
  if (!http || !m_posting) return;
  using Clock = std::chrono::steady_clock;
  // A negative exitWait counts as 0, so the loop below does not wait.
  const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                           std::chrono::duration<double>(std::max(0.0, m_config.exitWait)));
  while (m_posting && Clock::now() < deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // Waits in slices of at most 50 ms so the deadline is looked at often: with 120 ms left it
    // polls for up to 50. The lower bound of 1 covers a remainder under a millisecond.
    http->Poll(static_cast<int>(std::clamp<long long>(left, 1, 50)));
    // A backlog goes on batch after batch while there is time; a failure ends the wait.
    if (!m_posting && m_failures == 0 && m_unsent > 0) PostNextBatch();
  }
  if (m_posting) {
    // The cursor has not moved, so the batch stays unsent in the log. Clearing m_posting by hand
    // lets later posts start.
    http->Cancel(m_request);
    m_posting = false;
    log::Warn(kTag, "No answer to the last post within {} s; its events are sent at the next start", m_config.exitWait);
  }
}

void AnalyticsService::Pump() {
  // Called on each loop update, so the cheap tests come first: a post under way, nothing to send,
  // or a retry or interval time not reached.
  if (m_posting || m_unsent == 0 || Now() < m_nextAttempt) return;
  PostNextBatch();
}

void AnalyticsService::PostNextBatch() {
  Http* http = Engine().http;
  if (!http) {
    if (!m_warnedNoHttp) log::Warn(kTag, "No HTTP client: events stay in {} until one is there", LogPath());
    // Warned once per absence; the flag is cleared as soon as a client is there. RetryLater still
    // spaces out the attempts.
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
  if (m_dropped > 0) {
    // Stands first, so the server hears of the gap before the events that follow it.
    body += jsonlines::DumpJson(MakeRecord("track", kDroppedEvent, {{"dropped_count", m_dropped}}));
    body += ',';
  }
  std::size_t events = 0, lines = 0, skipped = 0;
  std::uint64_t end = m_cursor;
  std::string line;
  // A last line without its newline makes getline reach eof and is left for later, as it is not
  // complete. The size test stands first, so no line is read beyond the batch.
  while (events < m_config.batchSize && std::getline(in, line) && !in.eof()) {
    // The first event is taken whatever its size; otherwise a line larger than the limit would
    // block the queue for good.
    if (events > 0 && body.size() + line.size() > m_config.maxBatchBytes) break;
    // One byte more for the newline that getline removes. From cursor 100, lines of 40 and 60
    // bytes give 100 + 41 + 61 = 202.
    end += line.size() + 1;
    ++lines;
    // Empty and damaged lines count in `end` and `lines` but not in `events`, so the cursor passes
    // them without their being sent.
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
  // Only empty or damaged lines were read, so the cursor moves past them without a post.
  if (events == 0) {
    WriteCursor(end);
    m_unsent -= std::min(m_unsent, lines);
    return;
  }

  m_posting = true;
  // Remembered for OnPosted: events written while the post runs lie behind m_batchEnd and must not
  // count as delivered.
  m_batchEnd = end;
  m_batchLines = lines;
  m_batchDropped = m_dropped;
  OwnerRef self = Ref();
  // The answer's body is not needed: only its first bytes are read, and its status decides.
  m_request = http->PostForStatus(m_config.reportUrl, body, "application/json", kAnswerBytes,
                                  [this, self](HttpResponse response) {
                                    // `this` is used only if the owner reference is still alive,
                                    // as the answer may come after the service is gone.
                                    if (self.Alive()) OnPosted(response);
                                  });
}

void AnalyticsService::OnPosted(const HttpResponse& response) {
  m_posting = false;
  if (!response.ok) {
    // The cursor stays, so the next attempt starts at the same line. The trim that follows was
    // held back while the post ran.
    RetryLater(response.error.empty() ? "HTTP status " + std::to_string(response.status) : response.error);
    DropOldestIfOver();
    return;
  }
  // Before WriteCursor, which saves m_dropped too: the other way round, a restart would report the
  // same gap again.
  m_dropped -= std::min(m_dropped, m_batchDropped);
  WriteCursor(m_batchEnd);
  m_unsent -= std::min(m_unsent, m_batchLines);
  m_failures = 0;
  // A backlog goes out batch after batch; a trickle waits for the interval.
  m_nextAttempt = Now() + (m_unsent >= m_config.batchSize ? 0.0 : m_config.postInterval);
  // Rotation was held back during the post, and with the cursor now further on there is less to
  // copy.
  RotateIfDue();
}

void AnalyticsService::RetryLater(const std::string& why) {
  ++m_failures;
  // Doubles with each failure in a row up to the maximum: a first delay of 5 s and a maximum of 60
  // s give 5, 10, 20, 40, 60. The exponent is capped at 30 to keep the power bounded.
  const double delay =
      std::min(m_config.maxRetryDelay, m_config.firstRetryDelay * std::pow(2.0, std::min(m_failures - 1, 30)));
  m_nextAttempt = Now() + delay;
  log::Warn(kTag, "Posting {} event(s) failed ({}); next try in {} s", m_unsent, why, delay);
}

// The cursor file: the offset on the first line, then "file <identity of the log>" and
// "dropped <lines dropped, not yet reported>".
std::uint64_t AnalyticsService::LoadCursor() {
  std::ifstream in(CursorPath(), std::ios::binary);
  // No cursor file means nothing was delivered yet, so sending starts at the beginning of the log.
  if (!in) return 0;
  std::string text;
  std::getline(in, text);
  std::uint64_t offset = 0;
  // Twenty digits is the length of the largest 64-bit value. A longer, empty or non-numeric first
  // line counts as damaged.
  bool ok = !text.empty() && text.size() <= 20;
  for (char c : text) {
    if (c < '0' || c > '9') ok = false;
    if (ok) offset = offset * 10 + static_cast<std::uint64_t>(c - '0');
  }
  std::optional<std::uint64_t> logIdentity;
  std::string key;
  std::uint64_t value = 0;
  // Both entries may be absent: without "file" the identity check is skipped, without "dropped"
  // the count stays as it was. Unknown keys are ignored.
  while (in >> key >> value) {
    if (key == "file") logIdentity = value;
    if (key == "dropped") m_dropped = value;
  }
  const char* problem = nullptr;
  if (!ok) {
    problem = "is damaged";
  } else if (logIdentity && *logIdentity != m_file.Identity()) {
    problem = "belongs to an earlier log";
  } else if (offset > m_file.Size()) {
    problem = "points past the end of the log";
  }
  if (!problem) return offset;
  // Reset on disk at once: left there, it would skip events once the log grows past it.
  log::Warn(kTag, "{} {}; every event in {} counts as unsent", CursorPath(), problem, LogPath());
  WriteCursor(0);
  return 0;
}

// Moves the cursor in memory even if saving fails, so this run does not send the lines again; only
// a restart would. Offset 202 with identity 77 and nothing dropped is saved as "202", "file 77"
// and "dropped 0" on three lines.
bool AnalyticsService::WriteCursor(std::uint64_t offset) {
  m_cursor = offset;
  // The lines the cursor passes reach the disk before it does.
  m_file.Sync();
  const std::string text = std::to_string(offset) + "\nfile " + std::to_string(m_file.Identity()) + "\ndropped " +
                           std::to_string(m_dropped) + "\n";
  std::string error;
  if (!jsonlines::ReplaceFileDurably(CursorPath(), text, &error)) {
    log::Error(kTag, "{}; accepted events may be sent again after a restart", error);
    return false;
  }
  return true;
}

// Counts complete lines, empty and damaged ones included, just as PostNextBatch counts `lines`;
// the two must agree for m_unsent to reach 0.
std::size_t AnalyticsService::CountLinesFrom(std::uint64_t offset) const {
  std::ifstream in(LogPath(), std::ios::binary);
  in.seekg(static_cast<std::streamoff>(offset));
  std::size_t count = 0;
  std::string line;
  while (std::getline(in, line) && !in.eof()) ++count;
  return count;
}

void AnalyticsService::DropOldestIfOver() {
  // Without a report URL nothing waits to be sent, so there is no cap. The subtraction relies on
  // the cursor not lying past the end of the log.
  if (m_config.reportUrl.empty() || m_posting || m_file.Size() - m_cursor <= m_config.maxUnsentBytes) return;
  // Down to three quarters of the cap, so this does not come back at every event.
  const std::uint64_t keep = m_config.maxUnsentBytes / 4 * 3;
  std::ifstream in(LogPath(), std::ios::binary);
  in.seekg(static_cast<std::streamoff>(m_cursor));
  std::uint64_t cursor = m_cursor;
  std::size_t lines = 0, events = 0;
  std::string line;
  while (m_file.Size() - cursor > keep && std::getline(in, line) && !in.eof()) {
    cursor += line.size() + 1;
    ++lines;
    if (!line.empty()) ++events;
  }
  if (lines == 0) return;
  // Raised before WriteCursor so the count is saved along with the new cursor; the next batch then
  // reports it.
  m_dropped += events;
  m_unsent -= std::min(m_unsent, lines);
  WriteCursor(cursor);
  log::Warn(kTag, "{} unsent event(s) dropped, the oldest first: more than {} bytes were waiting", events,
            m_config.maxUnsentBytes);
}

void AnalyticsService::RotateIfDue() {
  if (m_file.Size() < m_config.rotateBytes || m_posting) return;
  const bool delivering = !m_config.reportUrl.empty();
  // Nothing sent yet: a new file would hold all the same lines.
  if (delivering && m_cursor == 0) return;
  const std::string path = LogPath();
  // When delivering, the unsent lines move to the new file; otherwise it starts empty, as every
  // line stays in the old one.
  const std::uint64_t from = delivering ? m_cursor : m_file.Size();
  std::error_code ec;
  // The old file stays as analytics.1.ndjson: a second name first, so it is never missing.
  const std::string old = (std::filesystem::path(m_folder) / kOldLogFile).string();
  // A hard link cannot be created over an existing name, so the previous old log has to go first.
  std::filesystem::remove(old, ec);
  std::filesystem::create_hard_link(path, old, ec);
  if (ec) log::Warn(kTag, "Could not keep {} as {}: {}", path, old, ec.message());
  // The new file (the unsent lines) replaces the log in one rename. The cursor names the old log,
  // so if a crash comes before it is rewritten it counts as 0, which is right for the new file.
  std::string error;
  const bool replaced = jsonlines::ReplaceFileDurably(
      path,
      [&](int fd) {
        std::ifstream in(path, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(from));
        std::string buffer(64 << 10, '\0');
        // The last read usually comes up short and sets eof, yet its gcount() bytes still have to
        // be written. Returning in.eof() then tells a finished copy from a read error.
        while (in) {
          in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
          if (!jsonlines::WriteAll(fd, std::string_view(buffer.data(), static_cast<std::size_t>(in.gcount()))))
            return false;
        }
        return in.eof();
      },
      &error);
  if (!replaced) {
    log::Error(kTag, "Could not start a new {}: {}", path, error);
    // The cursor and the count are unchanged here, and a later write or accepted post tries the
    // rotation again.
    return;
  }
  // Reopened because the path now names a new file. This must precede WriteCursor, which saves the
  // identity of the open log.
  m_file.Open(path);
  WriteCursor(0);
  // When delivering, the count stays valid, since the same unsent lines were copied over.
  if (!delivering) m_unsent = 0;
}

}  // namespace wp
