#pragma once
// The persistent key-value store: integers (64-bit storage) and texts under string keys, in one
// SQLite file. Every write is committed to the file before it returns (inside a Batch: when the
// outermost Batch ends), so a crash of the process loses nothing; Save() also makes the file safe
// against power loss. Reads come from an in-memory copy that only changes together with the file.
// One Prefs per file, used from the main thread.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace wp {

class Prefs {
 public:
  using Value = std::variant<std::int64_t, std::string>;
  struct Entry {
    std::string key;
    Value value;
  };

  // Opens the store at `path`, creating it and its folder if needed. A file that is damaged or
  // not a store is renamed aside (with its -wal and -shm) and a fresh store starts, holding every
  // row of the old file that can still be read (damaged pages are skipped).
  explicit Prefs(std::string path);
  ~Prefs();
  Prefs(const Prefs&) = delete;
  Prefs& operator=(const Prefs&) = delete;

  // --- state
  // False when no file could be used (locked, unreachable folder): reads give defaults and
  // every write fails.
  bool IsOpen() const { return db_ != nullptr; }
  const std::string& Path() const { return path_; }
  // Where a damaged file was moved at open, or empty.
  const std::string& MovedAsidePath() const { return moved_aside_; }
  // Rows of the damaged file that could still be read and were copied into the fresh store.
  int SalvagedRows() const { return salvaged_rows_; }

  // --- reads (a missing key, or one holding the other type, gives the default)
  // Values outside the int range are clamped.
  int GetInt(std::string_view key, int def = 0) const;
  std::int64_t GetInt64(std::string_view key, std::int64_t def = 0) const;
  std::string GetString(std::string_view key, std::string_view def = {}) const;
  bool HasKey(std::string_view key) const;
  // Every key with its value, sorted by key.
  std::vector<Entry> Entries() const;
  // The store as one JSON object {"key": value, ...}, keys sorted.
  std::string ToJson(int indent = -1) const;

  // --- writes (true once committed; on failure an error is logged and nothing changes)
  // Writing the value a key already holds touches nothing: no commit, no onCommitted.
  bool SetInt(std::string_view key, std::int64_t value);
  bool SetString(std::string_view key, std::string_view value);
  bool DeleteKey(std::string_view key);
  bool DeleteAll();
  // Checkpoints the log into the main file and syncs it to the disk (inside a Batch, what it
  // wrote so far is committed first). Call it at safe points: writes never checkpoint unless the
  // log has grown large without a Save.
  bool Save();
  // Called after every committed write with its key and whether it removed the key (the crash
  // tests stop the process there).
  std::function<void(std::string_view key, bool removed)> onCommitted;
  // Transactions committed so far (a write outside a Batch is one, a Batch is one).
  std::uint64_t Commits() const { return commits_; }

  // The writes made while one lives go to the file as one transaction, committed when the
  // outermost Batch ends: one handled event costs one commit, and a kill before the commit leaves
  // none of its writes. A write that fails inside one rolls back what the batch wrote so far
  // (memory is re-read from the file); later writes start afresh. Null prefs: does nothing.
  class Batch {
   public:
    explicit Batch(Prefs* prefs);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    Prefs* prefs_;
  };

 private:
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };
  struct Failure {
    int code = 0;  // 0 = none
    std::string message;
  };

  void Open();
  Failure TryOpen();
  Failure Prepare(sqlite3_stmt** statement, const char* sql);
  Failure LoadAll(std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>& into);
  bool MoveAside();
  // Copies every row of the moved-aside file that can still be read into this (fresh) store.
  void Salvage();
  void Close();
  // Runs a bound write statement; on failure logs, rolls back and re-reads `key` from the file.
  bool RunWrite(sqlite3_stmt* statement, std::string_view key, const char* what);
  // Steps a statement without rows once and resets it; SQLite's result.
  int Run(sqlite3_stmt* statement);
  // Inside a Batch: opens its transaction before the first write. False (logged) on failure.
  bool BeginIfBatched();
  // Commits the open transaction; on failure rolls back and re-reads memory from the file.
  bool CommitBatch();
  void ReloadAfterRollback();
  void ResyncKey(std::string_view key);
  const Value* Find(std::string_view key) const;

  std::string path_;
  std::string moved_aside_;
  int salvaged_rows_ = 0;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* delete_all_ = nullptr;
  sqlite3_stmt* select_one_ = nullptr;
  sqlite3_stmt* select_all_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  std::unordered_map<std::string, Value, KeyHash, std::equal_to<>> values_;
  std::uint64_t commits_ = 0;
  std::uint64_t savedAt_ = 0;  // commits_ at the last Save
  bool folderSynced_ = false;
  int batchDepth_ = 0;
  bool inTransaction_ = false;
};

}  // namespace wp
