/*
 * Filters each line by level, keeps it back if the calling thread has a Hold, and otherwise passes
 * it to one shared spdlog logger and then to the observer. The settings sit in a single State
 * behind a mutex, and a change of sinks builds a new logger instead of altering the one in use.
 * Holds form a stack per thread, so they must end in reverse order of creation, on the thread that
 * made them.
 */
#include "engine/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <utility>

namespace wp::log {
namespace {

std::atomic<int> g_min_level{kDebug};
thread_local Hold* t_hold = nullptr;

struct State {
  std::mutex mutex;
  std::shared_ptr<spdlog::logger> logger;
  std::shared_ptr<spdlog::sinks::stderr_sink_mt> console;
  std::shared_ptr<spdlog::sinks::basic_file_sink_mt> file;
  bool console_on = true;
  Observer observer = nullptr;
  void* observer_user = nullptr;

  // Once State is shared, the caller must hold the mutex. A writer that has already copied the old
  // logger can finish its line on it.
  void Rebuild() {
    std::vector<spdlog::sink_ptr> sinks;
    if (console_on) sinks.push_back(console);
    if (file) sinks.push_back(file);
    logger = std::make_shared<spdlog::logger>("wordpoll", sinks.begin(), sinks.end());
    // The tag is part of the message so one logger serves every module.
    logger->set_pattern("%C/%m/%d %H:%M:%S%v", spdlog::pattern_time_type::local);
    logger->set_level(spdlog::level::trace);
    logger->flush_on(spdlog::level::trace);
  }
};

State& GetState() {
  static State* state = [] {
    auto* s = new State;  // never destroyed: lines may be written during static teardown
    s->console = std::make_shared<spdlog::sinks::stderr_sink_mt>();
    s->Rebuild();
    return s;
  }();
  return *state;
}

// Levels outside 1..5 land at the ends: 0 gives debug, 9 gives critical.
spdlog::level::level_enum ToSpd(int level) {
  if (level <= kDebug) return spdlog::level::debug;
  if (level == kInfo) return spdlog::level::info;
  if (level == kWarning) return spdlog::level::warn;
  if (level == kError) return spdlog::level::err;
  return spdlog::level::critical;
}

}  // namespace

void SetMinLevel(int level) { g_min_level.store(level, std::memory_order_relaxed); }
int MinLevel() { return g_min_level.load(std::memory_order_relaxed); }

void SetFile(const std::string& path) {
  State& s = GetState();
  std::lock_guard lock(s.mutex);
  s.file.reset();
  if (!path.empty()) {
    try {
      // The false means append, not truncate. If opening fails, file output stays off and the
      // previous file is not taken up again.
      s.file = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, false);
    } catch (const spdlog::spdlog_ex&) {
      s.file.reset();
    }
  }
  s.Rebuild();
}

void SetConsole(bool on) {
  State& s = GetState();
  std::lock_guard lock(s.mutex);
  s.console_on = on;
  s.Rebuild();
}

void SetObserver(Observer observer, void* user) {
  State& s = GetState();
  std::lock_guard lock(s.mutex);
  s.observer = observer;
  s.observer_user = user;
}

Hold::Hold() : outer_(t_hold) { t_hold = this; }

Hold::~Hold() { t_hold = outer_; }

std::vector<Hold::Line> Hold::Take() { return std::exchange(lines_, {}); }

// Each line passes the level check again and is stamped with the time of this call; a Hold on this
// thread would catch it once more.
void WriteHeld(const std::vector<Hold::Line>& lines) {
  for (const Hold::Line& line : lines) Write(line.level, line.tag, line.message);
}

void Write(int level, std::string_view tag, std::string_view message) {
  if (!Enabled(level)) return;
  if (t_hold) {
    t_hold->lines_.push_back({level, std::string(tag), std::string(message)});
    return;
  }
  State& s = GetState();
  Observer observer;
  void* user;
  std::shared_ptr<spdlog::logger> logger;
  {
    // Copied under the lock but used after it, so an observer may itself log or change settings
    // without deadlock. The shared_ptr keeps the logger alive through a Rebuild.
    std::lock_guard lock(s.mutex);
    observer = s.observer;
    user = s.observer_user;
    logger = s.logger;
  }
  logger->log(ToSpd(level), "[{}]{}", tag, message);
  if (observer) observer(level, tag, message, user);
}

}  // namespace wp::log
