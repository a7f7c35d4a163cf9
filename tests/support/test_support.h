// Small helpers shared by the tests: a scratch directory and a headless machine on it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/machine.h"

namespace talvanor::testing {

// A fresh empty directory, removed when the object goes.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  const std::filesystem::path& path() const { return path_; }
  void Write(const std::string& name, const std::string& bytes) const;
  // `head`, then zero bytes up to `size` that take no room on the disk.
  void WriteSparse(const std::string& name, const std::string& head, int64_t size) const;
  std::string Read(const std::string& name) const;

 private:
  std::filesystem::path path_;
};

// The bytes this process has read from files and pipes so far, as the
// system counts them: a test compares two readings to see what was read.
int64_t BytesReadSoFar();

// What a program may find where it expects a file of `kind` ("an army
// file"), with the problem its refusal names: a pipe (a reader waiting for a
// writer would hang), a folder, a link to a device that never ends
// (/dev/zero), and a sparse 1 GB file, which is a plain file all the same.
struct HostileFile {
  std::string shown;
  std::function<void(const std::filesystem::path&)> make;
  std::string problem;  // "is a pipe, not an army file", "1073741824 bytes, more than an army file can hold"
  bool plain = false;   // the 1 GB file
};
std::vector<HostileFile> HostileFiles(const std::string& kind);

// While it lives, a test that hangs (a program waiting on a pipe for ever)
// ends the test program with a failure naming `what` after `seconds`,
// instead of blocking the whole run. The failure is written to standard
// output, which a test capturing standard error still shows. One at a time.
class Deadline {
 public:
  Deadline(unsigned seconds, const std::string& what);
  ~Deadline();
  Deadline(const Deadline&) = delete;
  Deadline& operator=(const Deadline&) = delete;
};

}  // namespace talvanor::testing
