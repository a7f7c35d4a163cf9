// Loads the window and sound back-end from its module beside the executable,
// so that a headless run loads no window or sound library at all.
#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/backend.h"
#include "platform/backend_module.h"

namespace talvanor {

std::filesystem::path WindowModulePath() {
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return kWindowModuleName;  // left to the loader's own search
  return executable.parent_path() / kWindowModuleName;
}

std::unique_ptr<Backend> LoadWindowBackend(const std::filesystem::path& module_path,
                                           const BackendOptions& options, const Speaker& speaker,
                                           const Clock& clock) {
  // Kept loaded to the end of the process: the back-end's code and SDL's threads live in it.
  void* module = dlopen(module_path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    std::fprintf(stderr, "talvanor: cannot load the window and sound module: %s; running headless\n", dlerror());
    return MakeHeadlessBackend();
  }
  const auto open = reinterpret_cast<OpenWindowBackendFunction>(dlsym(module, kOpenWindowBackendName));
  if (!open) {
    std::fprintf(stderr, "talvanor: %s is not the game's window and sound module (%s); running headless\n",
                 module_path.c_str(), dlerror());
    return MakeHeadlessBackend();
  }
  std::unique_ptr<Backend> backend(open(&options, &speaker, &clock));
  return backend ? std::move(backend) : MakeHeadlessBackend();
}

std::unique_ptr<Backend> MakeWindowBackend(const BackendOptions& options, const Speaker& speaker,
                                           const Clock& clock) {
  return LoadWindowBackend(WindowModulePath(), options, speaker, clock);
}

}  // namespace talvanor
