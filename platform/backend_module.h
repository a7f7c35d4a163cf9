// The window and sound back-end is a module of its own (talvanor-sdl.so, beside
// the executable) that the platform loads only when a window is opened. This is
// the handshake between the two.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace talvanor {

class Backend;
struct BackendOptions;
class Speaker;
class Clock;

inline constexpr char kWindowModuleName[] = "talvanor-sdl.so";
inline constexpr char kOpenWindowBackendName[] = "talvanor_open_window_backend";
// The module's entry: a new window back-end, or null (after one notice line on
// standard error) when no window opens.
using OpenWindowBackendFunction = Backend* (*)(const BackendOptions* options, const Speaker* speaker,
                                               const Clock* clock);

// What the programs know of the module built with them, so that they load no
// other: a damaged file would crash them as it is mapped, and a stranger's
// would run its code in them.
struct ModuleSeal {
  uint64_t size_bytes = 0;
  std::array<uint8_t, 32> sha256{};
};
// The seal of the module built with these programs, recorded as it was built.
const ModuleSeal& BuiltWindowModuleSeal();
// The seal of the plain file open as `fd`, read from its start; nullopt when
// it cannot be read.
std::optional<ModuleSeal> SealOfFile(int fd);

// The module beside the running executable.
std::filesystem::path WindowModulePath();
// Why the file at `module_path` is not the module `seal` describes ("is a
// pipe, ..."); empty when it is. Never waits on a pipe or a device.
std::string WindowModuleProblem(const std::filesystem::path& module_path, const ModuleSeal& seal);
// Opens a window through the module at `module_path` if it is the one `seal`
// describes (the very file checked is loaded); the headless back-end, after
// one notice line naming the file and what is wrong with it, when it is not
// or cannot be loaded.
std::unique_ptr<Backend> LoadWindowBackend(const std::filesystem::path& module_path, const ModuleSeal& seal,
                                           const BackendOptions& options, const Speaker& speaker, const Clock& clock);

}  // namespace talvanor
