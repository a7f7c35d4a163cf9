// wartool replay: a battle as a replay file, a page and a GIF; wartool watch:
// a replay played by the battle program in its window.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sstream>

#include "platform/ascii.h"
#include "platform/dos_names.h"
#include "platform/external_program.h"
#include "platform/number_format.h"
#include "wartool/armies/army_inputs.h"
#include "wartool/commands/commands.h"
#include "wartool/outputs/fixed_text.h"
#include "wartool/replay/replay_file.h"

namespace talvanor::wartool {
namespace fs = std::filesystem;
namespace {

Replay ReplayToWrite(const ReplayOptions& options) {
  if (options.inputs.size() == 1) {
    if (!options.seed.empty()) {
      throw InputError(options.inputs[0] + ": a replay file has its own seed; --seed goes with two army files");
    }
    return ReadReplay(options.inputs[0]);
  }
  if (options.inputs.size() != 2) throw InputError("give two army files (south, north) or one replay file");
  if (options.seed.empty()) throw InputError("--seed is needed: the TALVANOR_SEED of the battle to record");
  LoadedArmy south = LoadArmy(options.inputs[0]);
  LoadedArmy north = LoadArmy(options.inputs[1]);
  return MakeReplay({south.name, std::move(south.army)}, {north.name, std::move(north.army)}, options.seed);
}

std::string Summary(const Replay& replay) {
  return replay.south.name + " (south) against " + replay.north.name + " (north), seed " + replay.seed + ": " +
         std::string(EndingName(replay.ending)) + " at click " + std::to_string(static_cast<int>(replay.click_counter));
}

// A scratch game folder that goes with the object: the battle program gets its
// own copies, so the player's army files and records stay as they are.
class ScratchGame {
 public:
  explicit ScratchGame(const fs::path& game_dir) {
    std::string pattern = (fs::temp_directory_path() / "talvanor-watch-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw OutputError("cannot make a scratch folder: " + std::string(std::strerror(errno)));
    path_ = pattern;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(game_dir, ec)) {
      const std::string ending = entry.path().extension().string();
      if (entry.is_regular_file(ec) && (ending == ".grf" || entry.path().filename() == "snd.dat")) {
        fs::copy_file(entry.path(), path_ / entry.path().filename(), ec);
        if (ec) break;
      }
    }
    if (ec) throw OutputError(path_.string() + ": cannot copy the game's pictures: " + ec.message());
  }
  ~ScratchGame() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  ScratchGame(const ScratchGame&) = delete;
  ScratchGame& operator=(const ScratchGame&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Runs `program` in `folder` with the extra settings in the environment;
// gives its exit status.
int RunIn(const fs::path& folder, const fs::path& program, const std::vector<std::string>& args,
          const std::vector<std::string>& settings) {
  int error = 0;
  const int pid = StartChild(program, args, folder, settings, error);
  if (pid == 0) throw InputError(program.string() + ": cannot start the battle program: " + std::strerror(error));
  return WaitForChild(pid);
}

// The words of the last line of a battle trace: "end REASON click N ..."
// once the battle ended, "click N ..." or "start ..." when the program was
// closed during it, nothing when it never began.
std::vector<std::string> TraceLast(const fs::path& trace) {
  std::error_code ec;
  if (!fs::exists(trace, ec)) return {};  // the program ended before the battle began
  std::istringstream in(ReadTextFile(trace, "a battle trace"));
  std::vector<std::string> last;
  for (std::string line; std::getline(in, line);) {
    if (!line.starts_with("end ") && !line.starts_with("click ") && !line.starts_with("start ")) continue;
    std::istringstream words(line);
    last.clear();
    for (std::string w; words >> w;) last.push_back(w);
  }
  return last;
}

void WriteArmy(const fs::path& path, const ArmyFile& army) {
  const std::vector<uint8_t> bytes = army.ToBytes();
  WriteWholeFile(path, std::string(bytes.begin(), bytes.end()));
}

}  // namespace

int RunReplay(const ReplayOptions& options, Console& console) {
  const ReplayOutputs& out = options.outputs;
  if (out.replay.empty() && out.html.empty() && out.gif.empty()) {
    throw InputError("nothing to write: give --out FILE.replay, --html FILE.html or --gif FILE.gif");
  }
  const Replay replay = ReplayToWrite(options);
  WriteReplayOutputs(replay, out, options.inputs);
  console.out << Summary(replay) << "\n";
  for (const std::string& file : {out.replay, out.html, out.gif}) {
    if (!file.empty()) console.out << "wrote " << file << "\n";
  }
  return 0;
}

int RunWatch(const WatchOptions& options, Console& console) {
  Replay replay = ReadReplay(options.replay);
  // An army against itself: the battle program needs two files.
  if (AsciiUpper(dos_names::TrimName(replay.south.name)) == AsciiUpper(dos_names::TrimName(replay.north.name))) {
    replay.south.name = "south.war";
    replay.north.name = "north.war";
  }
  const fs::path vostrel = options.game_dir / "vostrel";
  if (access(vostrel.c_str(), X_OK) != 0) {
    throw InputError(vostrel.string() + ": the battle program is not there (wartool watch runs it from its own folder)");
  }
  ScratchGame game(options.game_dir);
  WriteArmy(game.path() / replay.south.name, replay.south.army);
  WriteArmy(game.path() / replay.north.name, replay.north.army);
  console.out << "Watching " << Summary(replay) << "\n";
  const fs::path trace = game.path() / "watch.trace";
  const int status = RunIn(game.path(), vostrel,
                           {replay.south.name, replay.north.name, CompactNumber(options.speed), "0", "1"},
                           {"TALVANOR_SEED=" + replay.seed, "TALVANOR_TRACE=" + trace.string()});
  const std::vector<std::string> end = TraceLast(trace);
  if (!end.empty() && (end[0] == "click" || end[0] == "start")) {
    console.out << "The battle program was closed at click " << (end[0] == "click" ? end[1] : "0") << ".\n";
    return 0;
  }
  // end REASON click N north NS south SS field HASH
  if (end.size() != 10) {
    console.err << "wartool: the battle program ended (status " << status << ") before the battle began\n";
    return 1;
  }
  if (end[1] == "esc" || end[1] == "quit") {
    console.out << "Stopped at click " << end[3] << ".\n";
    return 0;
  }
  if (end[1] != EndingName(replay.ending) || end[9] != Hex(replay.field_hash)) {
    console.err << "wartool: the battle program played it differently: " << end[1] << " at click " << end[3]
                << ", field " << end[9] << "\n";
    return 1;
  }
  console.out << "The battle ended as recorded: " << end[1] << " at click " << end[3] << ".\n";
  return 0;
}

}  // namespace talvanor::wartool
