// Small helpers shared by the tests: a scratch directory and a headless machine on it.
#pragma once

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
  std::string Read(const std::string& name) const;

 private:
  std::filesystem::path path_;
};

}  // namespace talvanor::testing
