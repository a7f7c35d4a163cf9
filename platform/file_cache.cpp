#include "platform/file_cache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/internal.h"
#include "platform/types.h"

namespace talvanor {
namespace {

int64_t Nanoseconds(const timespec& t) { return int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec; }

}  // namespace

const std::vector<uint8_t>& FileCache::Read(const std::filesystem::path& path, size_t max_bytes) {
  struct stat st;
  Entry& entry = entries_[path.string()];
  // A file never read is opened at once; a kept one is looked at first.
  if (entry.stamp.size >= 0) {
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) throw DosError("File not found");
    const Stamp stamp{st.st_dev, st.st_ino, st.st_size, Nanoseconds(st.st_mtim), Nanoseconds(st.st_ctim)};
    if (entry.stamp == stamp && entry.max_bytes == max_bytes) return entry.bytes;
  }

  entry = Entry{};  // nothing is kept of a file that fails to read
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) throw DosError(errno == ENOENT || errno == ENOTDIR ? "File not found" : "Permission denied");
  const UniqueFd closer(fd);
  // The stamp of the file actually opened: one replaced since the stat above
  // is read as it is now.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) throw DosError("File not found");
  std::vector<uint8_t> bytes(std::min<uint64_t>(static_cast<uint64_t>(st.st_size), max_bytes));
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw DosError("Device I/O error");
    if (got == 0) break;  // shrunk while being read
    done += static_cast<size_t>(got);
  }
  bytes.resize(done);
  ++disk_reads_;
  entry.stamp = {st.st_dev, st.st_ino, st.st_size, Nanoseconds(st.st_mtim), Nanoseconds(st.st_ctim)};
  entry.max_bytes = max_bytes;
  entry.bytes = std::move(bytes);
  return entry.bytes;
}

}  // namespace talvanor
