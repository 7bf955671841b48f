#include "engine/Prefs.h"

#include "engine/Log.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <climits>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace wp {
namespace {

constexpr std::string_view kTag = "Prefs";
// Long enough to ride out a checkpoint by another reader, short enough not to freeze a frame
// for long when a second copy of the program holds the file.
constexpr int kBusyTimeoutMs = 250;
// Our own marker for "integrity_check did not say ok".
constexpr int kIntegrityFailed = SQLITE_CORRUPT;
// Save() checkpoints the log at the game's safe points; SQLite's own checkpoint (a sync and a
// copy into the main file, milliseconds on a disk, inside whatever write crosses the mark) only
// bounds the log of a session that never saves: 4096 pages, 16 MiB.
constexpr int kAutoCheckpointPages = 4096;
// A checkpointed log is written again from its start, over pages the file already has (cheaper
// per commit than growing an emptied file); what it grew beyond this is cut when it restarts.
constexpr int kLogKeptBytes = 2 << 20;

// Faults of the file's content: the file is moved aside and a fresh store starts. Anything else
// (locked, unreachable, disk trouble) leaves the file alone.
bool IsContentFault(int code) {
  switch (code & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
    case SQLITE_ERROR:  // our fixed statements fail only against a foreign schema
    case SQLITE_MISMATCH:
    case SQLITE_SCHEMA: return true;
    default: return false;
  }
}

std::string TimeStamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
  return buffer;
}

// The first bytes of the file, or empty when it is missing or empty.
std::string ReadHeader(const std::string& path) {
  std::string header(100, '\0');
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  const ssize_t n = ::read(fd, header.data(), header.size());
  ::close(fd);
  header.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return header;
}

// A database file starts with a 100-byte header opening with this magic text.
bool LooksLikeDatabase(const std::string& header) {
  static constexpr std::string_view kMagic("SQLite format 3\0", 16);
  return header.size() == 100 && std::string_view(header).substr(0, kMagic.size()) == kMagic;
}

void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

// --- open and close

Prefs::Prefs(std::string path) : path_(std::move(path)) { Open(); }

Prefs::~Prefs() { Close(); }

void Prefs::Close() {
  if (inTransaction_) CommitBatch();
  for (sqlite3_stmt** statement :
       {&upsert_, &delete_, &delete_all_, &select_one_, &select_all_, &begin_, &commit_, &rollback_}) {
    sqlite3_finalize(*statement);
    *statement = nullptr;
  }
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

void Prefs::Open() {
  std::error_code ec;
  const fs::path folder = fs::path(path_).parent_path();
  if (!folder.empty()) fs::create_directories(folder, ec);

  for (int attempt = 0; attempt < 2; ++attempt) {
    Failure failure = TryOpen();
    if (failure.code == 0) {
      if (!moved_aside_.empty()) Salvage();
      return;
    }
    Close();
    values_.clear();
    if (!IsContentFault(failure.code) || attempt == 1) {
      log::Error(kTag, "Could not open the store {}: {}. Nothing will be saved this session.", path_, failure.message);
      return;
    }
    if (!MoveAside()) return;
    log::Error(kTag, "The store {} was unusable ({}); moved it to {} and started a fresh one.", path_, failure.message,
               moved_aside_);
  }
}

Prefs::Failure Prefs::TryOpen() {
  // SQLite drops the -wal beside a main file shorter than a page, so a file that is plainly not
  // a database is recognised here, before SQLite touches it.
  if (std::string header = ReadHeader(path_); !header.empty() && !LooksLikeDatabase(header))
    return {SQLITE_NOTADB, "file is not a database"};
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  int rc = sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr);
  if (rc != SQLITE_OK) {
    // Open failures are about the path (folder, permissions), never the content.
    Failure failure{SQLITE_CANTOPEN, db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc)};
    return failure;
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  // A store file comes from disk: never let its schema run functions or write to sqlite_master.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);

  auto run = [&](const char* sql, std::string* first_value) -> Failure {
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr);
    if (code == SQLITE_OK) {
      while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
        if (first_value && first_value->empty()) {
          const unsigned char* text = sqlite3_column_text(statement, 0);
          *first_value = text ? reinterpret_cast<const char*>(text) : "";
        }
      }
      if (code == SQLITE_DONE) code = SQLITE_OK;
    }
    Failure failure;
    if (code != SQLITE_OK) failure = {code, std::string(sqlite3_errmsg(db_)) + " (in " + sql + ")"};
    sqlite3_finalize(statement);
    return failure;
  };

  // Check everything before anything writes, so a file moved aside is exactly what was found.
  std::string verdict;
  if (Failure f = run("PRAGMA integrity_check", &verdict); f.code) return f;
  if (verdict != "ok") return {kIntegrityFailed, "integrity check: " + verdict};
  auto useWal = [&]() -> Failure {
    std::string mode;
    if (Failure f = run("PRAGMA journal_mode=WAL", &mode); f.code) return f;
    if (mode != "wal") log::Warn(kTag, "The store {} runs in journal mode \"{}\" instead of WAL", path_, mode);
    if (Failure f = run("PRAGMA synchronous=NORMAL", nullptr); f.code) return f;
    if (Failure f = run(("PRAGMA wal_autocheckpoint=" + std::to_string(kAutoCheckpointPages)).c_str(), nullptr); f.code)
      return f;
    return run(("PRAGMA journal_size_limit=" + std::to_string(kLogKeptBytes)).c_str(), nullptr);
  };
  // An empty file takes WAL before its table, so it never goes through a rollback journal (and
  // its syncs); a file with content is checked against our schema first.
  std::string objects;
  if (Failure f = run("SELECT count(*) FROM sqlite_schema", &objects); f.code) return f;
  const bool empty = objects == "0";
  if (empty) {
    if (Failure f = useWal(); f.code) return f;
  }
  if (Failure f = run("CREATE TABLE IF NOT EXISTS prefs("
                      "key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) STRICT, WITHOUT ROWID",
                      nullptr);
      f.code)
    return f;

  const struct {
    sqlite3_stmt** statement;
    const char* sql;
  } statements[] = {
      {&upsert_, "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
      {&delete_, "DELETE FROM prefs WHERE key = ?1"},
      {&delete_all_, "DELETE FROM prefs"},
      {&select_one_, "SELECT value FROM prefs WHERE key = ?1"},
      {&select_all_, "SELECT key, value FROM prefs"},
      {&begin_, "BEGIN IMMEDIATE"},
      {&commit_, "COMMIT"},
      {&rollback_, "ROLLBACK"},
  };
  for (const auto& s : statements) {
    if (Failure f = Prepare(s.statement, s.sql); f.code) return f;
  }
  if (Failure f = LoadAll(values_); f.code) return f;
  return empty ? Failure{} : useWal();
}

Prefs::Failure Prefs::Prepare(sqlite3_stmt** statement, const char* sql) {
  const int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
  if (rc != SQLITE_OK) return {rc, std::string(sqlite3_errmsg(db_)) + " (in " + sql + ")"};
  return {};
}

Prefs::Failure Prefs::LoadAll(std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>& into) {
  into.clear();
  int rc;
  while ((rc = sqlite3_step(select_all_)) == SQLITE_ROW) {
    const auto* key_text = static_cast<const char*>(sqlite3_column_blob(select_all_, 0));
    std::string key(key_text ? key_text : "", static_cast<size_t>(sqlite3_column_bytes(select_all_, 0)));
    switch (sqlite3_column_type(select_all_, 1)) {
      case SQLITE_INTEGER: into.insert_or_assign(std::move(key), Value(sqlite3_column_int64(select_all_, 1))); break;
      case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select_all_, 1));
        std::string value(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(select_all_, 1)));
        into.insert_or_assign(std::move(key), Value(std::move(value)));
        break;
      }
      default: log::Warn(kTag, "Key \"{}\" in {} holds neither an integer nor a text; it reads as missing", key, path_);
    }
  }
  Failure failure;
  if (rc != SQLITE_DONE) failure = {rc, sqlite3_errmsg(db_)};
  sqlite3_reset(select_all_);
  return failure;
}

bool Prefs::MoveAside() {
  std::string base = path_ + ".broken-" + TimeStamp();
  std::error_code ec;
  for (int n = 2; fs::exists(base, ec) || fs::exists(base + "-wal", ec); ++n)
    base = path_ + ".broken-" + TimeStamp() + "-" + std::to_string(n);
  // The log and shared-memory files go along: a fresh file next to the old log would replay it.
  for (const char* suffix : {"", "-wal", "-shm"}) {
    const std::string from = path_ + suffix;
    if (!fs::exists(from, ec)) continue;
    fs::rename(from, base + suffix, ec);
    if (ec) {
      log::Error(kTag,
                 "The store {} is unusable and could not be moved aside ({}: {}); it is left as it "
                 "is and nothing will be saved this session.",
                 path_, from, ec.message());
      return false;
    }
  }
  SyncFolder(fs::path(path_).parent_path());
  moved_aside_ = base;
  return true;
}

// --- salvage

void Prefs::Salvage() {
  // Read from a copy: the file kept aside stays exactly as it was found.
  const std::string copy = path_ + ".salvage";
  std::error_code ec;
  for (const char* suffix : {"", "-wal"}) {
    fs::remove(copy + suffix, ec);
    if (fs::exists(moved_aside_ + suffix, ec)) fs::copy_file(moved_aside_ + suffix, copy + suffix, ec);
  }
  sqlite3* old = nullptr;
  std::vector<Entry> rows;
  if (sqlite3_open_v2(copy.c_str(), &old, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK) {
    sqlite3_db_config(old, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(old, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_stmt* up = nullptr;
    sqlite3_stmt* down = nullptr;
    if (sqlite3_prepare_v2(old, "SELECT key, value FROM prefs WHERE key >= ?1 AND key < ?2 ORDER BY key", -1, &up,
                           nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(old, "SELECT key, value FROM prefs WHERE key > ?1 AND key < ?2 ORDER BY key DESC", -1, &down,
                           nullptr) == SQLITE_OK) {
      // Reads the rows of a range in key order until the end or a damaged page; true at the end.
      auto scan = [&](sqlite3_stmt* statement, const std::string& lo, const std::string& hi, std::string* last) {
        sqlite3_bind_text(statement, 1, lo.data(), static_cast<int>(lo.size()), SQLITE_STATIC);
        sqlite3_bind_text(statement, 2, hi.data(), static_cast<int>(hi.size()), SQLITE_STATIC);
        int rc;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
          const auto* key = static_cast<const char*>(sqlite3_column_blob(statement, 0));
          std::string k(key ? key : "", static_cast<size_t>(sqlite3_column_bytes(statement, 0)));
          if (last) *last = k;
          if (sqlite3_column_type(statement, 1) == SQLITE_INTEGER) {
            rows.push_back({std::move(k), Value(sqlite3_column_int64(statement, 1))});
          } else if (sqlite3_column_type(statement, 1) == SQLITE_TEXT) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
            rows.push_back({std::move(k), Value(std::string(text ? text : "",
                                                            static_cast<size_t>(sqlite3_column_bytes(statement, 1))))});
          }
        }
        sqlite3_reset(statement);
        return rc == SQLITE_DONE;
      };
      // The key space in slices by the first two characters: a damaged page ends only the slice
      // it lies in, which is then read again from its far end down to the damage.
      std::vector<std::string> bounds{std::string()};
      for (char a = ' '; a <= '~'; ++a) {
        bounds.push_back(std::string(1, a));
        for (char b = ' '; b <= '~'; ++b) bounds.push_back(std::string{a, b});
      }
      bounds.push_back(std::string(1, '\x7f'));
      bounds.push_back(std::string(8, '\xff'));
      for (std::size_t i = 0; i + 1 < bounds.size(); ++i) {
        std::string last = bounds[i];
        if (!scan(up, bounds[i], bounds[i + 1], &last)) scan(down, last, bounds[i + 1], nullptr);
      }
    }
    sqlite3_finalize(up);
    sqlite3_finalize(down);
  }
  sqlite3_close_v2(old);
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(copy + suffix, ec);
  if (rows.empty()) return;

  sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
  for (const Entry& row : rows) {
    sqlite3_bind_text(upsert_, 1, row.key.data(), static_cast<int>(row.key.size()), SQLITE_STATIC);
    if (const auto* number = std::get_if<std::int64_t>(&row.value)) {
      sqlite3_bind_int64(upsert_, 2, *number);
    } else {
      const std::string& text = std::get<std::string>(row.value);
      sqlite3_bind_text(upsert_, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
    const int rc = sqlite3_step(upsert_);
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
    if (rc != SQLITE_DONE) {
      log::Error(kTag, "Could not copy the readable rows of {} into the fresh store: {}", moved_aside_,
                 sqlite3_errmsg(db_));
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      return;
    }
  }
  if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    log::Error(kTag, "Could not keep the readable rows of {}: {}", moved_aside_, sqlite3_errmsg(db_));
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return;
  }
  for (Entry& row : rows) values_.insert_or_assign(std::move(row.key), std::move(row.value));
  salvaged_rows_ = static_cast<int>(rows.size());
  log::Warn(kTag, "Recovered {} readable rows from the damaged store {}", salvaged_rows_, moved_aside_);
}

// --- reads
// --- reads

const Prefs::Value* Prefs::Find(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

std::int64_t Prefs::GetInt64(std::string_view key, std::int64_t def) const {
  const Value* value = Find(key);
  if (!value) return def;
  const auto* number = std::get_if<std::int64_t>(value);
  return number ? *number : def;
}

int Prefs::GetInt(std::string_view key, int def) const {
  const Value* value = Find(key);
  if (!value) return def;
  const auto* number = std::get_if<std::int64_t>(value);
  if (!number) return def;
  if (*number > INT_MAX || *number < INT_MIN) {
    log::Warn(kTag, "Key \"{}\" holds {}, outside the int range; read as {}", key, *number,
              *number > INT_MAX ? INT_MAX : INT_MIN);
    return *number > INT_MAX ? INT_MAX : INT_MIN;
  }
  return static_cast<int>(*number);
}

std::string Prefs::GetString(std::string_view key, std::string_view def) const {
  const Value* value = Find(key);
  const auto* text = value ? std::get_if<std::string>(value) : nullptr;
  return text ? *text : std::string(def);
}

bool Prefs::HasKey(std::string_view key) const { return Find(key) != nullptr; }

std::vector<Prefs::Entry> Prefs::Entries() const {
  std::vector<Entry> entries;
  entries.reserve(values_.size());
  for (const auto& [key, value] : values_) entries.push_back({key, value});
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
  return entries;
}

std::string Prefs::ToJson(int indent) const {
  nlohmann::json object = nlohmann::json::object();
  for (const auto& [key, value] : values_) {
    if (const auto* number = std::get_if<std::int64_t>(&value))
      object[key] = *number;
    else
      object[key] = std::get<std::string>(value);
  }
  // Stored texts are not guaranteed to be valid UTF-8; replace bad bytes rather than throw.
  return object.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

// --- writes

Prefs::Batch::Batch(Prefs* prefs) : prefs_(prefs && prefs->db_ ? prefs : nullptr) {
  if (prefs_) ++prefs_->batchDepth_;
}

Prefs::Batch::~Batch() {
  if (!prefs_) return;
  if (--prefs_->batchDepth_ == 0 && prefs_->inTransaction_) prefs_->CommitBatch();
}

int Prefs::Run(sqlite3_stmt* statement) {
  const int rc = sqlite3_step(statement);
  sqlite3_reset(statement);
  return rc;
}

bool Prefs::BeginIfBatched() {
  if (batchDepth_ == 0 || inTransaction_) return true;
  if (Run(begin_) != SQLITE_DONE) {
    log::Error(kTag, "Could not start a transaction in {}: {}", path_, sqlite3_errmsg(db_));
    return false;
  }
  inTransaction_ = true;
  return true;
}

bool Prefs::CommitBatch() {
  inTransaction_ = false;
  if (Run(commit_) == SQLITE_DONE) {
    ++commits_;
    return true;
  }
  log::Error(kTag, "Could not commit the writes to {}: {}; they are undone", path_, sqlite3_errmsg(db_));
  ReloadAfterRollback();
  return false;
}

void Prefs::ReloadAfterRollback() {
  if (!sqlite3_get_autocommit(db_)) Run(rollback_);
  inTransaction_ = false;
  std::unordered_map<std::string, Value, KeyHash, std::equal_to<>> reloaded;
  if (LoadAll(reloaded).code == 0) values_ = std::move(reloaded);
}

bool Prefs::RunWrite(sqlite3_stmt* statement, std::string_view key, const char* what) {
  if (!BeginIfBatched()) return false;
  const int rc = sqlite3_step(statement);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  if (rc == SQLITE_DONE) {
    if (onCommitted) onCommitted(key, statement != upsert_);
    if (!inTransaction_) ++commits_;
    return true;
  }
  if (statement == delete_all_)
    log::Error(kTag, "Could not delete all keys in {}: {}", path_, sqlite3_errmsg(db_));
  else
    log::Error(kTag, "Could not {} \"{}\" in {}: {}", what, key, path_, sqlite3_errmsg(db_));
  if (inTransaction_) {
    ReloadAfterRollback();  // the batch's earlier writes are gone with it
  } else if (!sqlite3_get_autocommit(db_)) {
    Run(rollback_);
  }
  return false;
}

void Prefs::ResyncKey(std::string_view key) {
  // After a failed write, believe the file, not what we meant to write.
  sqlite3_bind_text(select_one_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  const int rc = sqlite3_step(select_one_);
  if (rc == SQLITE_ROW && sqlite3_column_type(select_one_, 0) == SQLITE_INTEGER) {
    values_.insert_or_assign(std::string(key), Value(sqlite3_column_int64(select_one_, 0)));
  } else if (rc == SQLITE_ROW && sqlite3_column_type(select_one_, 0) == SQLITE_TEXT) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select_one_, 0));
    values_.insert_or_assign(std::string(key),
                             Value(std::string(text, static_cast<size_t>(sqlite3_column_bytes(select_one_, 0)))));
  } else if (rc == SQLITE_DONE) {
    if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
  }
  sqlite3_reset(select_one_);
  sqlite3_clear_bindings(select_one_);
}

bool Prefs::SetInt(std::string_view key, std::int64_t value) {
  if (!db_) {
    log::Error(kTag, "Could not write \"{}\": the store {} is not open", key, path_);
    return false;
  }
  if (const Value* held = Find(key)) {
    // Memory matches the file (or the open batch), so the value is already there.
    if (const auto* number = std::get_if<std::int64_t>(held); number && *number == value) return true;
  }
  sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  sqlite3_bind_int64(upsert_, 2, value);
  if (!RunWrite(upsert_, key, "write")) {
    ResyncKey(key);
    return false;
  }
  auto it = values_.find(key);
  if (it != values_.end())
    it->second = value;
  else
    values_.emplace(std::string(key), Value(value));
  return true;
}

bool Prefs::SetString(std::string_view key, std::string_view value) {
  if (!db_) {
    log::Error(kTag, "Could not write \"{}\": the store {} is not open", key, path_);
    return false;
  }
  if (const Value* held = Find(key)) {
    if (const auto* text = std::get_if<std::string>(held); text && *text == value) return true;
  }
  sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  sqlite3_bind_text(upsert_, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
  if (!RunWrite(upsert_, key, "write")) {
    ResyncKey(key);
    return false;
  }
  auto it = values_.find(key);
  if (it != values_.end())
    it->second = std::string(value);
  else
    values_.emplace(std::string(key), Value(std::string(value)));
  return true;
}

bool Prefs::DeleteKey(std::string_view key) {
  if (!db_) {
    log::Error(kTag, "Could not delete \"{}\": the store {} is not open", key, path_);
    return false;
  }
  sqlite3_bind_text(delete_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  if (!RunWrite(delete_, key, "delete")) {
    ResyncKey(key);
    return false;
  }
  if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
  return true;
}

bool Prefs::DeleteAll() {
  if (!db_) {
    log::Error(kTag, "Could not delete all keys: the store {} is not open", path_);
    return false;
  }
  if (!RunWrite(delete_all_, {}, "delete")) {
    std::unordered_map<std::string, Value, KeyHash, std::equal_to<>> reloaded;
    if (LoadAll(reloaded).code == 0) values_ = std::move(reloaded);
    return false;
  }
  values_.clear();
  return true;
}

bool Prefs::Save() {
  if (!db_) {
    log::Error(kTag, "Could not save: the store {} is not open", path_);
    return false;
  }
  if (inTransaction_ && !CommitBatch()) return false;
  if (commits_ == savedAt_ && folderSynced_) return true;  // nothing new since the last save
  // With synchronous=NORMAL a checkpoint syncs the log before copying it and the main file after;
  // RESTART has the next write start the log over.
  const int rc = sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_RESTART, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    log::Error(kTag, "Could not save the store {}: {}", path_, sqlite3_errmsg(db_));
    return false;
  }
  // The files' names need the folder synced once; the log is reused, never removed, after that.
  if (!folderSynced_) SyncFolder(fs::path(path_).parent_path());
  folderSynced_ = true;
  savedAt_ = commits_;
  return true;
}

}  // namespace wp
