#include "platform/backend_module.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/speaker.h"
#include "tests/support/test_support.h"

namespace talvanor {
namespace {

TEST(WindowModule, WhatCannotBeLoadedIsNamedAndTheGameRunsHeadless) {
  const testing::ScratchDir dir;
  dir.Write("talvanor-sdl.so", "not a shared library\n");
  const std::filesystem::path not_a_module = dir.path() / "talvanor-sdl.so";
  const std::filesystem::path missing = dir.path() / "elsewhere" / "talvanor-sdl.so";
  Speaker speaker;
  VirtualClock clock;
  for (const std::filesystem::path& path : {not_a_module, missing}) {
    ::testing::internal::CaptureStderr();
    const auto backend = LoadWindowBackend(path, BackendOptions{}, speaker, clock);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(backend->headless()) << path;
    EXPECT_THAT(said, ::testing::HasSubstr(path.string()));
    EXPECT_THAT(said, ::testing::HasSubstr("running headless"));
  }
}

TEST(WindowModule, LivesBesideTheRunningProgram) {
  EXPECT_EQ(WindowModulePath(), std::filesystem::read_symlink("/proc/self/exe").parent_path() / "talvanor-sdl.so");
}

}  // namespace
}  // namespace talvanor
