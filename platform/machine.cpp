#include "platform/machine.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/file_finder.h"
#include "platform/internal.h"
#include "platform/png_writer.h"

namespace talvanor {
namespace {

// A ReadKey that finds nothing this many times in a row is a polling loop
// waiting for input; the menu's three discarding reads are not.
constexpr int kPollsBeforeScriptedKey = 16;
// An empty poll on the virtual clock costs this much time, so polling loops see time pass.
constexpr int64_t kPollCostPit = kPitHz / 1000;
// Polling without doing anything else for this long lets a real clock sleep between polls.
constexpr int64_t kIdlePollPit = kPitHz / 5;
// How long a headless program may wait for input no one will type.
constexpr int64_t kStarvedPit = 60 * kPitHz;
// Longest step of a wait (a real clock also sleeps in its own short slices).
constexpr int64_t kWaitStepPit = kPitPerTick;
// ReadKey pumps window events at most this often (real time).
constexpr int64_t kServiceIntervalNs = 5'000'000;

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

MachineOptions MachineOptions::FromEnvironment() {
  MachineOptions options;
  options.headless = Env("TALVANOR_VIDEO") == "none";
  options.audio = Env("TALVANOR_AUDIO") != "none";
  const std::string fast = Env("TALVANOR_FAST");
  options.fast = !fast.empty() && fast != "0";
  if (const std::string seed = Env("TALVANOR_SEED"); !seed.empty()) options.seed = ParseSeed(seed);
  options.key_script = Env("TALVANOR_KEYS");
  options.screenshot_path = Env("TALVANOR_SCREENSHOT");
  options.screen_unseen = options.headless && options.screenshot_path.empty();
  options.trace_path = Env("TALVANOR_TRACE");
  if (const std::string volume = Env("TALVANOR_VOLUME"); !volume.empty()) {
    char* end = nullptr;
    const long value = std::strtol(volume.c_str(), &end, 10);
    if (*end != '\0' || value < 0 || value > 100)
      throw std::invalid_argument("TALVANOR_VOLUME must be a whole number 0-100, not \"" + volume +
                                  "\"");
    options.volume = static_cast<int>(value);
  }
  if (const std::string scale = Env("TALVANOR_SCALE"); scale == "integer") {
    options.scaling = Scaling::kInteger;
  } else if (scale == "fit") {
    options.scaling = Scaling::kFit;
  } else if (!scale.empty()) {
    throw std::invalid_argument("TALVANOR_SCALE must be integer or fit, not \"" + scale + "\"");
  }
  return options;
}

double MachineOptions::ParseSeed(const std::string& text) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (text.empty() || *end != '\0' || !std::isfinite(value))
    throw std::invalid_argument("TALVANOR_SEED is not a number: \"" + text + "\"");
  return value;
}

Machine::Machine(std::unique_ptr<Backend> backend, std::unique_ptr<Clock> clock,
                 MachineOptions options, std::filesystem::path directory)
    : files(std::move(directory)),
      backend_(std::move(backend)),
      clock_(std::move(clock)),
      options_(std::move(options)) {
  if (!options_.key_script.empty()) script_ = KeyScript::Parse(options_.key_script);
  last_press_pit_ = clock_->NowPit();
}

Machine::~Machine() {
  // The back-end's audio thread reads the clock and the speaker: stop it first.
  backend_.reset();
}

std::unique_ptr<Machine> Machine::FromEnvironment() {
  MachineOptions options = MachineOptions::FromEnvironment();
  std::unique_ptr<Clock> clock;
  if (options.fast)
    clock = std::make_unique<VirtualClock>();
  else
    clock = std::make_unique<RealClock>();
  const bool headless = options.headless;
  auto machine = std::make_unique<Machine>(MakeHeadlessBackend(), std::move(clock), options,
                                           std::filesystem::current_path());
  machine->game_folder = ExecutableFolder();
  if (!headless) {
    BackendOptions backend_options;
    backend_options.want_audio = options.audio && !options.fast;
    backend_options.volume = options.volume;
    backend_options.scaling = options.scaling;
    machine->backend_ = MakeWindowBackend(backend_options, machine->speaker, *machine->clock_);
  }
  return machine;
}

std::unique_ptr<Machine> Machine::ForTest(std::filesystem::path directory, MachineOptions options) {
  options.headless = true;
  return std::make_unique<Machine>(MakeHeadlessBackend(), std::make_unique<VirtualClock>(),
                                   std::move(options), std::move(directory));
}

// --- keyboard and time

Key Machine::ReadKey() {
  // Without a window there is nothing to show or to take events from.
  if (!backend_->headless()) {
    if (const int64_t now = SteadyNowNs(); now - last_service_ns_ >= kServiceIntervalNs) {
      last_service_ns_ = now;
      Service();
    }
  }
  DeliverScriptedKeys(empty_polls_ >= kPollsBeforeScriptedKey);
  const Key key = keyboard.ReadKey();
  if (key) {
    empty_polls_ = 0;
    idle_since_pit_.reset();
    return key;
  }
  ++empty_polls_;
  const int64_t idle = empty_polls_ >= kPollsBeforeScriptedKey ? CheckInputStarved() : 0;
  // A poll costs time on the virtual clock; on the real clock a program that
  // only polls for a while gives the processor back between polls.
  if (clock_->is_virtual() || idle >= kIdlePollPit) clock_->SleepUntil(clock_->NowPit() + kPollCostPit);
  return key;
}

Key Machine::NextKey() {
  for (;;) {
    if (const Key key = ReadKey()) return key;
    Wait(0);
  }
}

Key Machine::AwaitKey() {
  for (;;) {
    if (const Key key = ReadKey()) return key;
    EndIfNoKeyCanCome();
  }
}

void Machine::Wait(float seconds) {
  if (seconds == 0) EndIfNoKeyCanCome();
  const uint64_t presses = keyboard.press_count();
  std::optional<int64_t> deadline;
  if (seconds != 0) {
    seconds = std::clamp(seconds, -1.0f, 1e7f);  // keeps the tick count in range
    const int64_t ticks = std::llround(18.0 * seconds) + std::llround(seconds / 5.0);
    deadline = clock_->NowPit() + ticks * kPitPerTick;
  }
  for (;;) {
    Service();
    DeliverScriptedKeys(true);
    if (keyboard.press_count() != presses) return;
    const int64_t now = clock_->NowPit();
    if (deadline && now >= *deadline) return;
    CheckInputStarved();
    int64_t next = now + kWaitStepPit;
    if (deadline) next = std::min(next, *deadline);
    if (const auto due = ScriptDuePit()) next = std::min(next, std::max(*due, now + 1));
    clock_->SleepUntil(next);
  }
}

void Machine::PlayTone(float freq_hz, float ticks) {
  if (!(freq_hz >= 0 && ticks >= 0)) throw DosError("Illegal function call");  // NaN too
  const int freq = static_cast<int>(std::lround(std::min(freq_hz, 32767.0f)));  // above: inaudible
  if (freq >= 1 && freq <= 36) throw DosError("Illegal function call");
  busy_ = true;
  const int64_t length = Speaker::ToneLengthPit(ticks);
  if (length == 0) {
    speaker.Queue(clock_->NowPit(), freq, 0);
    return;
  }
  SleepUntil(speaker.ReadyAtPit(clock_->NowPit()), false);
  const int64_t now = clock_->NowPit();
  speaker.Forget(now - kPitHz);  // the audio back-end plays a little behind the clock
  speaker.Queue(now, freq, length);
}

void Machine::CountDelay(float count) {
  if (!(count >= 1)) return;
  busy_ = true;
  const double pit = std::min(static_cast<double>(count) * kDelayNsPerCount * kPitHz / 1e9, 1e15);
  SleepUntil(clock_->NowPit() + std::llround(pit), false);
}

float Machine::SeedTime() const {
  if (options_.seed) return static_cast<float>(*options_.seed);
  return SecondsSinceMidnight();
}

// --- program control

int Machine::RunCommand(std::string_view command_line) {
  // The command interpreter is a program start of its own: it sees the
  // directory as it is now.
  files.ForgetListing();
  return RunCommandLine(*this, command_line);
}

void Machine::RunProgram(std::string_view name) {
  files.CloseAll();
  throw ProgramReplaced{std::string(name)};
}

void Machine::EndProgram(int status) {
  files.CloseAll();
  throw ProgramEnded{status};
}

int32_t Machine::FarHeapSize(int32_t) {
  // The free memory of the system stands for the far heap; it never changes here.
  int64_t bytes = -1;
  std::ifstream meminfo("/proc/meminfo");
  for (std::string line; std::getline(meminfo, line);) {
    std::istringstream fields(line);
    std::string key;
    int64_t kb = 0;
    if (fields >> key >> kb && key == "MemAvailable:") {
      bytes = kb * 1024;
      break;
    }
  }
  if (bytes < 0) bytes = int64_t{sysconf(_SC_AVPHYS_PAGES)} * sysconf(_SC_PAGESIZE);
  return static_cast<int32_t>(std::clamp<int64_t>(bytes, 0, INT32_MAX));
}

// --- the back-end

void Machine::Service() {
  backend_->Present(screen);
  backend_->PumpEvents(keyboard);
}

bool Machine::SleepUntil(int64_t pit, bool stop_on_key) {
  const uint64_t presses = keyboard.press_count();
  for (;;) {
    Service();
    if (stop_on_key && keyboard.press_count() != presses) return true;
    if (clock_->NowPit() >= pit) return false;
    clock_->SleepUntil(pit);
  }
}

void Machine::SaveScreenshot(const std::filesystem::path& path) const {
  WritePalettedPng(path, screen.pixels(), Screen::kWidth, screen.height(), kVgaPalette);
}

// --- the key script

std::optional<int64_t> Machine::ScriptDuePit() const {
  if (!script_ || script_->Finished()) return std::nullopt;
  return last_press_pit_ + script_->Peek()->delay_pit;
}

void Machine::DeliverScriptedKeys(bool waiting) {
  if (!waiting) return;
  const auto due = ScriptDuePit();
  if (!due || clock_->NowPit() < *due) return;
  const ScriptedKey key = *script_->Peek();
  script_->Pop();
  last_press_pit_ = clock_->NowPit();
  if (key.close_window) throw GameClosed{};
  keyboard.Press(key.key);
}

void Machine::EndIfNoKeyCanCome() const {
  if (backend_->headless() && (!script_ || script_->size() == 0)) throw KeyScriptEnded{true};
}

int64_t Machine::CheckInputStarved() {
  const int64_t now = clock_->NowPit();
  // Drawing, sound, delays or a key press mean the program is busy, not waiting.
  if (!idle_since_pit_ || busy_ || screen.generation() != idle_generation_ ||
      keyboard.press_count() != idle_presses_) {
    idle_since_pit_ = now;
    idle_generation_ = screen.generation();
    idle_presses_ = keyboard.press_count();
    busy_ = false;
    return 0;
  }
  const int64_t idle = now - *idle_since_pit_;
  const bool nobody_types = backend_->headless() && (!script_ || script_->Finished());
  if (nobody_types && idle >= kStarvedPit) throw KeyScriptEnded{};
  return idle;
}

}  // namespace talvanor
