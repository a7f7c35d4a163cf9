/*
 * Reads a whole file only when it is a plain file within a size cap; every failure becomes a
 * FileRefused naming the path and the problem.
 */
#include "platform/bounded_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/internal.h"

namespace talvanor {

namespace {

[[noreturn]] void Refuse(const std::filesystem::path& path, const std::string& problem) {
  throw FileRefused(path, problem);
}

}  // namespace

std::string NotAPlainFile(unsigned mode) {
  if (S_ISDIR(mode)) return "is a folder";
  if (S_ISFIFO(mode)) return "is a pipe";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device";
  if (S_ISSOCK(mode)) return "is a socket";
  return "is not a plain file";
}

std::string ReadBoundedFile(const std::filesystem::path& path, size_t max_bytes, std::string_view kind) {
  // Without O_NONBLOCK, opening a pipe would wait for a writer for ever.
  const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() < 0) {
    Refuse(path, std::string("cannot read: ") + std::strerror(errno));
  }
  struct stat st;
  if (::fstat(fd.get(), &st) != 0) Refuse(path, std::string("cannot read: ") + std::strerror(errno));
  if (!S_ISREG(st.st_mode)) Refuse(path, NotAPlainFile(st.st_mode) + ", not " + std::string(kind));
  const auto too_large = [&](uint64_t size) {
    Refuse(path, std::to_string(size) + " bytes, more than " + std::string(kind) + " can hold (" +
                     std::to_string(max_bytes) + ")");
  };
  // A file already over the cap is refused before any buffer is made.
  if (static_cast<uint64_t>(st.st_size) > max_bytes) too_large(static_cast<uint64_t>(st.st_size));
  // The file may grow while it is read: one byte more than the cap is asked
  // for, to see that.
  std::string bytes(static_cast<size_t>(st.st_size) + 1, '\0');
  size_t done = 0;
  for (;;) {
    // A full buffer means the file grew past its stat size; the buffer doubles but stops at
    // max_bytes + 1, so filling that size proves it too large. Example: stat says 10 bytes with a
    // cap of 100: the buffer grows 11, 22, 44, 88, 101, and a 101st byte refuses it.
    if (done == bytes.size()) {
      if (bytes.size() > max_bytes) too_large(bytes.size());
      bytes.resize(std::min(bytes.size() * 2, max_bytes + 1));
    }
    const ssize_t got = ::read(fd.get(), bytes.data() + done, bytes.size() - done);
    // An interrupted read is tried again instead of being refused.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) Refuse(path, std::string("cannot read: ") + std::strerror(errno));
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  // Drops the spare byte and any slack left by the last doubling.
  bytes.resize(done);
  return bytes;
}

}  // namespace talvanor
