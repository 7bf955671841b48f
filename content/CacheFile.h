#pragma once
// A file being written into the content cache. The bytes go to "<name>.download" beside the
// final file and replace it only when complete, so the cache never holds a half-written package.
// Nothing already in the cache can redirect the write: every folder on the way must be a real
// folder (a link is refused), whatever sits at the temporary name is removed, and the temporary
// file is created anew, never following a link. The MD5 of the written bytes is kept as they go.
#include <memory>
#include <string>
#include <string_view>

namespace wp {

class CacheFile {
 public:
  // Starts "<root>/<relative>" (relative: '/'-separated parts, already checked for "..").
  // Missing folders below root are created. Null, with an error line under logTag, on failure.
  static std::unique_ptr<CacheFile> Create(const std::string& root, std::string_view relative, const char* logTag);
  // Removes the temporary file unless Commit succeeded.
  ~CacheFile();
  CacheFile(const CacheFile&) = delete;
  CacheFile& operator=(const CacheFile&) = delete;

  bool Write(std::string_view bytes);
  std::size_t Size() const { return size_; }
  // MD5 of everything written, as 32 lower-case hex digits.
  std::string Md5Hex() const;
  // Syncs the file and renames it over the final name (a link there is replaced, not followed).
  bool Commit();
  // The final path, for log lines.
  const std::string& Path() const { return path_; }

 private:
  CacheFile() = default;

  int dir_ = -1;
  int fd_ = -1;
  std::string name_;       // final name inside dir_
  std::string temporary_;  // temporary name inside dir_
  std::string path_;
  std::string tag_;
  std::size_t size_ = 0;
  bool committed_ = false;
  bool failed_ = false;
  struct Digest;
  std::unique_ptr<Digest> digest_;
};

// Writes `bytes` to the cache file through a CacheFile; false (with an error line) on failure.
bool WriteCacheFile(const std::string& root, std::string_view relative, std::string_view bytes, const char* logTag);

}  // namespace wp
