// Small helpers shared by the tests: a scratch directory and a headless machine on it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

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

}  // namespace talvanor::testing
