// The window and sound back-end is a module of its own (talvanor-sdl.so, beside
// the executable) that the platform loads only when a window is opened. This is
// the handshake between the two.
#pragma once

#include <filesystem>
#include <memory>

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

// The module beside the running executable.
std::filesystem::path WindowModulePath();
// Opens a window through the module at `module_path`; the headless back-end,
// after one notice line naming what could not be loaded, when it cannot.
std::unique_ptr<Backend> LoadWindowBackend(const std::filesystem::path& module_path,
                                           const BackendOptions& options, const Speaker& speaker,
                                           const Clock& clock);

}  // namespace talvanor
