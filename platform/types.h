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
  explicit DosError(const std::string& message, std::string file = "", std::string detail = "")
      : std::runtime_error(message), file_(std::move(file)), detail_(std::move(detail)) {}
  // The file the failure concerns, as the program named it; "" when none. The
  // screen shows only the message, as DOS did; standard error names the file.
  const std::string& file() const { return file_; }
  // What standard error adds about the file, in brackets after its name:
  // where a file that was not found was looked for, when not only in the
  // working folder ("looked at A and B"), or what the file is that could not
  // be used ("is a pipe, not a file").
  const std::string& detail() const { return detail_; }
  // The line for standard error: "Path/File access error: X.WAR (is a pipe, not a file)".
  std::string Logged() const {
    std::string line = what();
    if (!file_.empty()) line += ": " + file_;
    if (!detail_.empty()) line += " (" + detail_ + ")";
    return line;
  }

 private:
  std::string file_;
  std::string detail_;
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
