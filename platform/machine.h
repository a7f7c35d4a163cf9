// The machine the programs run on: screen, keyboard, clock, speaker, random
// numbers, files and program control, shown through a back-end (an SDL window
// or nothing). A test builds one headless with a virtual clock and inspects it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/file_cache.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/programs.h"
#include "platform/screen.h"
#include "platform/speaker.h"
#include "platform/types.h"

namespace talvanor {

// Thrown when a headless machine waits for a key no one will press, so that
// the game ends with status 3 instead of hanging: at once when there is no key
// script and only a key can end the wait, or after a minute of clock time spent
// waiting for input once the key script is used up.
struct KeyScriptEnded {
  bool no_key_script = false;  // there never was a key script (and no display)
};

// The automation settings, read from the environment by FromEnvironment.
struct MachineOptions {
  bool headless = false;            // TALVANOR_VIDEO=none
  bool audio = true;                // TALVANOR_AUDIO != none
  bool fast = false;                // TALVANOR_FAST=1: virtual clock
  std::optional<double> seed;       // TALVANOR_SEED=N: used in place of the time of day
  std::string key_script;           // TALVANOR_KEYS
  std::string screenshot_path;      // TALVANOR_SCREENSHOT
  // No window and no screenshot: nothing drawn will ever be seen, so the
  // programs may leave the screen undrawn (TALVANOR_VIDEO=none without
  // TALVANOR_SCREENSHOT).
  bool screen_unseen = false;
  std::string trace_path;           // TALVANOR_TRACE
  int volume = 50;                  // TALVANOR_VOLUME
  Scaling scaling = Scaling::kAuto;  // TALVANOR_SCALE=integer|fit
  // false: the command interpreter never starts a program that is not the
  // game's own (fuzzing and tests run fuzzed command lines).
  bool external_programs = true;
  static MachineOptions FromEnvironment();
  // The value of a TALVANOR_SEED text; throws std::invalid_argument when it is no number.
  static double ParseSeed(const std::string& text);
};

class Machine {
 public:
  // A machine on `directory` with the given back-end and clock.
  Machine(std::unique_ptr<Backend> backend, std::unique_ptr<Clock> clock, MachineOptions options,
          std::filesystem::path directory);
  ~Machine();

  // The machine a program binary runs on: settings from the environment, the
  // current directory, an SDL window unless headless.
  static std::unique_ptr<Machine> FromEnvironment();
  // A headless machine with a virtual clock on `directory`, for tests.
  static std::unique_ptr<Machine> ForTest(std::filesystem::path directory, MachineOptions options = {});

  Screen screen;
  Keyboard keyboard;
  Speaker speaker;
  DosFiles files;
  // Outlives the programs started in this process: they share its copies of
  // unchanged files (the pictures every start loads).
  FileCache file_cache;
  ProgramRegistry programs;
  // Where the game's own files (pictures, the guide) are found when the
  // working folder lacks them: the executable's folder; empty for none.
  std::filesystem::path game_folder;

  Clock& clock() { return *clock_; }
  Backend& backend() { return *backend_; }
  const MachineOptions& options() const { return options_; }

  // --- keyboard and time
  // Takes one key out of the buffer without waiting (no key when none).
  Key ReadKey();
  // The next key, waiting for a key press as long as none is there.
  Key NextKey();
  // Reads without waiting again and again until a key arrives.
  Key AwaitKey();
  // Returns after `seconds` (18 s + round(s / 5) ticks) or at the first key
  // pressed during the wait; Wait(0) waits for a key press only.
  void Wait(float seconds);
  // Queues a tone (0: silence) of `ticks` clock ticks; first waits until the
  // tone before it has at most one step left.
  void PlayTone(float freq_hz, float ticks);
  // The speed delay: a real pause proportional to `count` (empty counting steps).
  void CountDelay(float count);
  static constexpr double kDelayNsPerCount = 10000.0;  // 2500 counts = 25 ms
  float SecondsSinceMidnight() const { return clock_->SecondsSinceMidnight(); }
  // The value the random generator is seeded from: TALVANOR_SEED, or the time of day.
  float SeedTime() const;

  // --- program control
  const std::string& CommandTail() const { return command_tail_; }
  void set_command_tail(std::string tail) { command_tail_ = std::move(tail); }
  // The name of the running program (for the window title).
  const std::string& program_name() const { return program_name_; }
  void set_program_name(std::string name) { program_name_ = std::move(name); }
  // Gives the exit status of the program the command ran (RunCommandLine).
  int RunCommand(std::string_view command_line);
  [[noreturn]] void RunProgram(std::string_view name);
  [[noreturn]] void EndProgram(int status = 0);
  int32_t FarHeapSize(int32_t change);

  // Lets the back-end show the screen and deliver events; called by every
  // operation that waits or polls.
  void Service();
  // Lets time pass until `pit` while the window stays alive; returns early
  // (true) when a key is pressed and `stop_on_key` is set.
  bool SleepUntil(int64_t pit, bool stop_on_key);
  // Saves the screen as a PNG file.
  void SaveScreenshot(const std::filesystem::path& path) const;

 private:
  void DeliverScriptedKeys(bool waiting);
  // Ends a wait that only a key can end when no key can ever come: no display
  // and no key script.
  void EndIfNoKeyCanCome() const;
  // Time the next scripted key is due, if there is one.
  std::optional<int64_t> ScriptDuePit() const;
  // How long the program has waited for input doing nothing else; ends a
  // headless run that waits for input no one will give (KeyScriptEnded).
  int64_t CheckInputStarved();

  std::unique_ptr<Backend> backend_;
  std::unique_ptr<Clock> clock_;
  MachineOptions options_;
  std::optional<KeyScript> script_;
  int64_t last_press_pit_ = 0;
  int empty_polls_ = 0;
  std::string command_tail_;
  std::string program_name_;
  int64_t last_service_ns_ = 0;           // real time of the last Service() from ReadKey
  std::optional<int64_t> idle_since_pit_;  // start of the current wait for input
  uint64_t idle_generation_ = 0;          // screen generation when that wait began
  uint64_t idle_presses_ = 0;             // key presses when that wait began
  bool busy_ = false;                     // a tone or delay since the last check
};

}  // namespace talvanor
