// Basic types shared by the whole platform layer: errors, program-control events,
// point forms and screen modes.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

namespace talvanor {

// A failure of the platform layer. The message is the system's own text
// ("File not found", "Illegal function call", ...). It ends the program.
class DosError : public std::runtime_error {
 public:
  explicit DosError(const std::string& message, std::string file = "", std::string looked_at = "")
      : std::runtime_error(message), file_(std::move(file)), looked_at_(std::move(looked_at)) {}
  // The file the failure concerns, as the program named it; "" when none. The
  // screen shows only the message, as DOS did; standard error names the file.
  const std::string& file() const { return file_; }
  // Where a file that was not found was looked for, when not only in the
  // working folder: "looked at A and B".
  const std::string& looked_at() const { return looked_at_; }

 private:
  std::string file_;
  std::string looked_at_;
};

// Operations that never return are modelled as exceptions, so that the
// launcher (and a test) can observe them.
struct ProgramEnded {  // EndProgram: close all files, exit status.
  int status = 0;
};
struct ProgramReplaced {  // RunProgram: end this program, start `name` in its place.
  std::string name;
};
struct GameClosed {};  // The window was closed: the whole game ends at once.

// A point argument of the drawing operations: absolute (At) or relative (Step).
struct Point {
  float x = 0;
  float y = 0;
  bool relative = false;
};
inline Point At(float x, float y) { return {x, y, false}; }
inline Point Step(float dx, float dy) { return {dx, dy, true}; }

enum class ScreenMode { kMain, kHelp };  // 640 x 480 (80 x 30 text) and 640 x 350 (80 x 25 text)
enum class PutAction { kCopy, kXor };

// The PC timer's input clock: all platform time is counted in its periods.
inline constexpr int64_t kPitHz = 1193182;
inline constexpr int64_t kPitPerTick = 65536;      // one clock tick, 1/18.2 s
inline constexpr int64_t kPitPerToneStep = 2048;   // one step of the tone queue

}  // namespace talvanor
