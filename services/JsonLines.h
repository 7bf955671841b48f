#pragma once
// Helpers shared by the reporting layers: one JSON record per line in an append-only file.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace wp::jsonlines {

// Compact JSON text; invalid UTF-8 in strings becomes U+FFFD instead of throwing.
std::string DumpJson(const nlohmann::json& value);

// Every complete line of the file parsed as JSON, oldest first; lines that do not parse are
// skipped. An absent file gives an empty list.
std::vector<nlohmann::json> ReadAll(const std::string& path);

// A random version-4 UUID text.
std::string RandomUuid();

// The current wall-clock time as "yyyy-MM-dd HH:mm:ss.SSS", in UTC or in local time, and the
// offset of that time from UTC in hours.
struct WallTime {
  std::string text;
  double zoneOffsetHours = 0;
};
WallTime NowText(bool utc);

// An append-only file of lines. Each line is written whole and handed to the system at once, so
// a crash of the process loses nothing already appended.
class LineFile {
 public:
  LineFile() = default;
  ~LineFile() { Close(); }
  LineFile(const LineFile&) = delete;
  LineFile& operator=(const LineFile&) = delete;

  // Opens (creating the folder and file if needed). A last line cut short by a crash is ended
  // with a line break so the next record starts on its own line.
  bool Open(const std::string& path);
  void Close();
  bool IsOpen() const { return m_file != nullptr; }
  const std::string& Path() const { return m_path; }
  // Size of the file in bytes, as far as this object has written it.
  std::uint64_t Size() const { return m_size; }

  // Appends text and a line break; false (nothing counted) when the write failed.
  bool Append(const std::string& line);
  // Pushes the file to the disk (fsync).
  bool Sync();
  // Tells this file apart from an earlier one at the same path (its inode); 0 when not open.
  std::uint64_t Identity() const;

 private:
  std::FILE* m_file = nullptr;
  std::string m_path;
  std::uint64_t m_size = 0;
  bool m_broken = false;  // a failed write may have left part of a line
};

// Replaces the file at `path` with `text` so that a crash or a power loss leaves the old content
// or the new, never a mix: written aside, synced, renamed, and the folder synced. False (and the
// reason in `error`) when it failed; the old content is then still in place.
bool ReplaceFileDurably(const std::string& path, std::string_view text, std::string* error);
// The same with the new content written by `fill` to the open descriptor (false: it failed).
bool ReplaceFileDurably(const std::string& path, const std::function<bool(int fd)>& fill, std::string* error);
// Writes all of `data` to `fd`; false on a failure.
bool WriteAll(int fd, std::string_view data);
// Pushes a folder's entries (renames, new files) to the disk.
void SyncFolder(const std::string& folder);

// Opens `file` as <folder>/<name> for a reporting layer's Start; an empty `folder` means the
// persistent data folder of Engine().platform. Gives the folder used, or an empty text when the
// file did not open or there is no folder at all (then with an error line under `tag`).
std::string OpenInDataFolder(LineFile& file, std::string folder, std::string_view name, std::string_view tag);

}  // namespace wp::jsonlines
