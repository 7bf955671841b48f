/*
 * Appends usage events and crash records as JSON lines to one file. Start opens the file, draws a
 * session id and, with crash reporting on, copies path and session into process-wide globals,
 * because the terminate handler has no service object to ask. Events and crash records carry the
 * same session id, which links a crash to the events before it. The destructor clears the globals
 * only while they still describe its own service.
 */
#include "services/UsageService.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>

namespace wp {

namespace {

constexpr std::string_view kTag = "UsageService";

// --- crash records
// One terminate handler for the process; it writes to the file of the most recent started
// service. The record is prepared as far as possible before anything goes wrong.

std::mutex g_crashMutex;
std::string g_crashPath;     // guarded by g_crashMutex
std::string g_crashSession;  // guarded by g_crashMutex
std::terminate_handler g_previousHandler = nullptr;
std::atomic<bool> g_handlerInstalled{false};

void OnTerminate() {
  std::string reason = "terminate called";
  // Null when terminate was called without an active exception, as when a joinable thread is
  // destroyed; the general reason then stays.
  if (std::exception_ptr current = std::current_exception()) {
    try {
      std::rethrow_exception(current);
    } catch (const std::exception& e) {
      reason = std::string("uncaught exception: ") + e.what();
    } catch (...) {
      reason = "uncaught exception of unknown type";
    }
  }
  std::string path, session;
  // Does not wait for the lock: another thread may hold it while the process goes down, and
  // blocking could hang the exit. If the lock is taken, the path stays empty and no record is
  // written.
  if (g_crashMutex.try_lock()) {
    path = g_crashPath;
    session = g_crashSession;
    g_crashMutex.unlock();
  }
  if (!path.empty()) {
    const auto now = jsonlines::NowText(false);
    nlohmann::json record{{"type", "crash"}, {"time", now.text}, {"session", session}, {"reason", reason}};
    const std::string line = "\n" + jsonlines::DumpJson(record) + "\n";  // may follow a cut-short line
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0) {
      (void)!::write(fd, line.data(), line.size());
      ::fsync(fd);
      ::close(fd);
    }
  }
  // A terminate handler must not return, so abort follows in case there is no earlier handler or
  // it comes back.
  if (g_previousHandler) g_previousHandler();
  std::abort();
}

}  // namespace

UsageService::~UsageService() {
  std::lock_guard lock(g_crashMutex);
  // Two services in one folder share a path, so the session is compared too; otherwise an older
  // service would switch off the crash records of a newer one.
  if (m_started && g_crashPath == m_file.Path() && g_crashSession == m_session) {
    g_crashPath.clear();
    g_crashSession.clear();
  }
}

bool UsageService::Start(Config config) {
  if (m_started) {
    log::Error(kTag, "Start called twice; the usage layer is already running");
    return false;
  }
  if (config.key.empty()) {
    log::Error(kTag, "Start refused: the usage layer needs its key");
    return false;
  }
  // Runs before any member that marks the service as started is set, so after a failure Start can
  // be called again.
  if (jsonlines::OpenInDataFolder(m_file, config.folder, kLogFile, kTag).empty()) return false;
  m_config = std::move(config);
  m_session = jsonlines::RandomUuid();
  m_started = true;

  // A service started with crash reporting off leaves the target of an earlier one in place.
  if (m_config.crashReporting) {
    {
      std::lock_guard lock(g_crashMutex);
      g_crashPath = m_file.Path();
      g_crashSession = m_session;
    }
    // Installed once per process. A second set_terminate would return OnTerminate itself as the
    // previous handler, and the handler would then call itself without end.
    if (!g_handlerInstalled.exchange(true)) g_previousHandler = std::set_terminate(&OnTerminate);
  }
  Log(log::kInfo, "Usage reporting started, writing " + m_file.Path());
  return true;
}

bool UsageService::LogEvent(std::string_view name, const TextParams& params) {
  if (!m_started) return false;
  if (name.empty()) {
    Log(log::kError, "LogEvent refused: an event needs a name");
    return false;
  }
  nlohmann::json record{{"type", "event"},
                        {"event", name},
                        {"time", jsonlines::NowText(false).text},
                        {"session", m_session},
                        {"params", params}};
  const std::string line = jsonlines::DumpJson(record);
  if (!m_file.Append(line)) {
    Log(log::kError, "Event " + std::string(name) + " could not be written");
    return false;
  }
  Log(log::kDebug, "LogEvent " + line);
  return true;
}

UsageService::TextParams UsageService::ToTextParams(const nlohmann::json& dict) {
  TextParams out;
  // A value that is not an object, null included, gives an empty map and no error.
  if (!dict.is_object()) return out;
  for (const auto& [key, value] : dict.items()) {
    if (value.is_string()) {
      out[key] = value.get<std::string>();
    } else if (value.is_null()) {
      out[key] = "";
    } else {
      out[key] = jsonlines::DumpJson(value);
    }
  }
  return out;
}

void UsageService::Log(int level, const std::string& message) const {
  if (m_config.logging && level >= m_config.logLevel) log::Write(level, kTag, message);
}

}  // namespace wp
