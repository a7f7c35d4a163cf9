// Loads the window and sound back-end from its module beside the executable,
// so that a headless run loads no window or sound library at all, and only
// the module built with the programs.
#include "platform/backend_module.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <nettle/sha2.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/bounded_file.h"
#include "platform/internal.h"

namespace talvanor {

namespace {

// Without O_NONBLOCK, opening a pipe in the module's place would wait for ever.
int OpenModule(const std::filesystem::path& path) { return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC); }

std::string ProblemOfOpenModule(int fd, const ModuleSeal& seal) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return std::strerror(errno);
  if (!S_ISREG(st.st_mode)) return NotAPlainFile(st.st_mode) + ", not the module built with the game";
  if (static_cast<uint64_t>(st.st_size) != seal.size_bytes) {
    return std::to_string(st.st_size) + " bytes where the module built with the game has " +
           std::to_string(seal.size_bytes) + " (damaged or replaced)";
  }
  const auto found = SealOfFile(fd);
  if (!found) return std::string("cannot be read: ") + std::strerror(errno);
  if (found->size_bytes != seal.size_bytes || found->sha256 != seal.sha256) {
    return "its contents differ from the module built with the game (damaged or replaced)";
  }
  return "";
}

std::unique_ptr<Backend> RunHeadless(const std::filesystem::path& path, const std::string& problem) {
  std::fprintf(stderr, "talvanor: cannot load the window and sound module %s: %s; running headless\n", path.c_str(),
               problem.c_str());
  return MakeHeadlessBackend();
}

}  // namespace

std::optional<ModuleSeal> SealOfFile(int fd) {
  sha256_ctx context;
  sha256_init(&context);
  ModuleSeal seal;
  std::vector<uint8_t> buffer(1 << 16);
  for (;;) {
    const ssize_t got = ::read(fd, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) break;
    sha256_update(&context, static_cast<size_t>(got), buffer.data());
    seal.size_bytes += static_cast<uint64_t>(got);
  }
  sha256_digest(&context, seal.sha256.size(), seal.sha256.data());
  return seal;
}

std::filesystem::path WindowModulePath() {
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return kWindowModuleName;  // left to the loader's own search
  return executable.parent_path() / kWindowModuleName;
}

std::string WindowModuleProblem(const std::filesystem::path& module_path, const ModuleSeal& seal) {
  const UniqueFd fd(OpenModule(module_path));
  if (fd.get() < 0) return std::strerror(errno);
  return ProblemOfOpenModule(fd.get(), seal);
}

std::unique_ptr<Backend> LoadWindowBackend(const std::filesystem::path& module_path, const ModuleSeal& seal,
                                           const BackendOptions& options, const Speaker& speaker, const Clock& clock) {
  const UniqueFd fd(OpenModule(module_path));
  if (fd.get() < 0) return RunHeadless(module_path, std::strerror(errno));
  if (const std::string problem = ProblemOfOpenModule(fd.get(), seal); !problem.empty()) {
    return RunHeadless(module_path, problem);
  }
  // The loader opens the descriptor checked, not the name, which another
  // file may have taken meanwhile. Kept loaded to the end of the process:
  // the back-end's code and SDL's threads live in it.
  const std::string checked = "/proc/self/fd/" + std::to_string(fd.get());
  void* module = dlopen(checked.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) return RunHeadless(module_path, dlerror());
  const auto open = reinterpret_cast<OpenWindowBackendFunction>(dlsym(module, kOpenWindowBackendName));
  if (!open) return RunHeadless(module_path, std::string("it is not the game's module (") + dlerror() + ")");
  std::unique_ptr<Backend> backend(open(&options, &speaker, &clock));
  return backend ? std::move(backend) : MakeHeadlessBackend();
}

std::unique_ptr<Backend> MakeWindowBackend(const BackendOptions& options, const Speaker& speaker,
                                           const Clock& clock) {
  return LoadWindowBackend(WindowModulePath(), BuiltWindowModuleSeal(), options, speaker, clock);
}

}  // namespace talvanor
