// Whole files kept for the life of the process. A tournament runs every
// battle as a fresh program in the runner's own process; the pictures each
// start loads are read from the disk again only when they have changed.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

namespace talvanor {

class FileCache {
 public:
  // The first `max_bytes` bytes of the plain file at `path` (all of a shorter
  // file). Read again when the file's size, modification or change time or
  // identity differ from those of the copy kept. A missing file or anything
  // but a plain file: DosError "File not found"; unreadable: "Permission denied".
  const std::vector<uint8_t>& Read(const std::filesystem::path& path, size_t max_bytes);

  // Number of times a file was read from the disk (for the tests).
  uint64_t disk_reads() const { return disk_reads_; }

 private:
  struct Stamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    int64_t modified_ns = 0;
    int64_t changed_ns = 0;
    bool operator==(const Stamp&) const = default;
  };
  struct Entry {
    Stamp stamp;
    size_t max_bytes = 0;
    std::vector<uint8_t> bytes;
  };
  std::unordered_map<std::string, Entry> entries_;
  uint64_t disk_reads_ = 0;
};

}  // namespace talvanor
