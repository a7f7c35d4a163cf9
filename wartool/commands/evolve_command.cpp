// wartool evolve: a search for a better army against a benchmark suite, with
// a progress line, the best army so far always on disk, and a summary.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "wartool/armies/army_inputs.h"
#include "wartool/armies/army_layout.h"
#include "wartool/armies/named_files.h"
#include "wartool/commands/commands.h"
#include "wartool/commands/interrupt_watch.h"
#include "wartool/evolver/army_mutation.h"
#include "wartool/evolver/army_templates.h"
#include "wartool/evolver/climb_chart.h"
#include "wartool/evolver/evolve_report.h"
#include "wartool/evolver/evolver.h"
#include "wartool/hill/hill_folder.h"
#include "wartool/scoring/suite_scoring.h"

namespace talvanor::wartool {
namespace {

namespace fs = std::filesystem;

// Run length when neither --minutes nor --generations is given: 5 minutes, that is 300 seconds.
constexpr double kDefaultMinutes = 5;

std::string FolderName(const std::string& folder) {
  const std::string name = fs::path(folder).lexically_normal().filename().string();
  return name.empty() ? folder : name;
}

// "the suite standard" or "the hill ladder".
std::string OpponentsName(const EvolveOptions& options) {
  return options.hill.empty() ? "the suite " + FolderName(options.suite) : "the hill " + FolderName(options.hill);
}

// Parallel lists: paths[i] is the file of armies[i]; here the paths only go to the output check.
struct Opponents {
  std::vector<ArmyFile> armies;
  std::vector<std::string> paths;
};

// The suite's armies, or the members of the hill.
Opponents LoadOpponents(const EvolveOptions& options) {
  Opponents opponents;
  // The two emptiness flags agree when both options are missing or both are given, and either case
  // is refused.
  if (options.hill.empty() == options.suite.empty()) {
    throw InputError("give either a SUITE folder or --hill DIR, the armies to evolve against");
  }
  if (!options.hill.empty()) {
    const HillFolder folder(options.hill);
    const HillState hill = folder.Load();
    for (const HillArmy& member : hill.members) {
      opponents.armies.push_back(folder.ReadMember(member));
      opponents.paths.push_back(folder.FileOf(member).string());
    }
    // A suite with no armies already fails in LoadArmies; an empty hill needs its own check.
    if (opponents.armies.empty()) throw InputError(options.hill + ": the hill has no members yet to evolve against");
    return opponents;
  }
  for (const LoadedArmy& member : LoadArmies({FindSuite(options.suite)})) {
    opponents.armies.push_back(member.army);
    opponents.paths.push_back(member.path);
  }
  return opponents;
}

void WriteArmy(const std::string& path, const ArmyFile& army) {
  const auto bytes = army.ToBytes();
  WriteWholeFile(path, std::string(bytes.begin(), bytes.end()));
}

// Keeps the player's files up to date while the search runs: the best army
// is rewritten whole at every confirmed improvement, so that whatever stops
// the run leaves it complete; the log gets every event as a whole line.
class EvolveConsole : public EvolveObserver {
 public:
  // The log is truncated and its header flushed at once, so a run stopped early still leaves a
  // readable log.
  EvolveConsole(const EvolveOptions& options, Console& console) : options_(options), console_(console) {
    if (options_.log.empty()) return;
    log_.open(options_.log, std::ios::trunc);
    if (!log_) throw OutputError(options_.log + ": the log cannot be written");
    log_ << EvolveLogHeader() << std::flush;
  }
  // Clearing in the destructor keeps a drawn progress line from being left on the terminal when an
  // exception ends the run.
  ~EvolveConsole() override { ClearLine(); }

  void OnProgress(const EvolveStatus& status) override {
    if (!console_.progress) return;
    const auto now = std::chrono::steady_clock::now();
    // Redraws at most every 100 ms; the first call always draws because drawn_ starts false.
    if (drawn_ && now - last_drawn_ < std::chrono::milliseconds(100)) return;
    last_drawn_ = now;
    // The text is cut to the terminal width so that it stays on one line the carriage return can
    // go back to, and ESC [K erases what a longer earlier line left behind.
    console_.err << '\r' << FitToColumns(EvolveProgressText(status), TerminalColumns()) << "\033[K" << std::flush;
    drawn_ = true;
  }

  void OnClimb(const ClimbPoint& /*point*/, const ArmyFile& best) override { WriteArmy(options_.out, best); }

  void OnEvent(const std::string& line) override {
    if (!log_.is_open()) return;
    log_ << line << '\n' << std::flush;
    // A failed log write ends the run with an OutputError instead of losing events silently.
    if (!log_) throw OutputError(options_.log + ": the log could not be written");
  }

  // Does nothing when no line is shown, so the explicit call after Run and the destructor's call
  // do not both clear.
  void ClearLine() {
    if (!drawn_) return;
    console_.err << "\r\033[K" << std::flush;
    drawn_ = false;
  }

 private:
  const EvolveOptions& options_;
  Console& console_;
  std::ofstream log_;
  bool drawn_ = false;
  std::chrono::steady_clock::time_point last_drawn_;
};

void PrintSummary(std::ostream& out, const EvolveOptions& options, const LoadedArmy& start, const EvolveResult& result,
                  const LibrarySuiteScoring& scoring) {
  const size_t suite_size = scoring.suite_size();
  const int threads = scoring.threads();
  const EvolveStatus& status = result.status;
  // The climb begins with the start army's point, so four points mean three improvements; an empty
  // climb counts none.
  const size_t improvements = result.climb.empty() ? 0 : result.climb.size() - 1;
  out << "Evolved " << start.name << " (" << TrimmedAuthor(start.army) << ") against " << OpponentsName(options)
      << " (" << suite_size << (suite_size == 1 ? " army" : " armies")
      << (scoring.Opponents(start.army).size() < suite_size ? "; the start army itself left out" : "") << "), seed "
      << options.seed << ", " << threads << (threads == 1 ? " thread" : " threads") << ".\n";
  if (result.stopped) out << "Stopped by Ctrl+C; the best army so far is kept.\n";
  out << "\n"
      << Duration(status.seconds) << ", " << status.generation << " rounds, " << status.tried
      << " changed armies tried, " << status.kept << " kept by paired battles, " << status.exact
      << " scored exactly, " << improvements << (improvements == 1 ? " improvement" : " improvements") << ".\n";
  // The start score is missing when the run stopped before scoring it; best_score is read only
  // when the start score is present.
  if (!status.start_score) {
    out << "Start score  not finished\n";
  } else {
    out << "Start score  " << ScoreText(*status.start_score)
        << (status.start_estimated ? "  (estimated from paired battles; wartool bench scores it exactly)" : "")
        << "\n";
    out << "Best score   " << ScoreText(*status.best_score) << "  ("
        << (*status.best_score >= *status.start_score ? "+" : "") << ScoreText(*status.best_score - *status.start_score)
        << ")\n";
  }
  out << "\nChanges from the start:\n";
  // Only the cells are compared, so a difference in wins or losses alone does not count as a
  // change.
  if (result.best.cells == start.army.cells) {
    out << "  none: no better army was found\n";
  } else {
    for (const std::string& line : DescribeChanges(start.army, result.best)) out << "  - " << line << "\n";
  }
  out << "\nThe archive of good armies that differ (scores estimated unless confirmed):\n";
  for (const ArchivedArmy& member : result.archive) {
    out << "  " << ScoreText(member.score) << "  " << member.origin << "\n";
  }
  // An army kept by paired battles but not yet scored exactly is printed in full so that it is not
  // lost.
  if (result.unconfirmed) {
    out << "\nStopped before the army kept last (about " << ScoreText(result.unconfirmed->score)
        << ") was scored exactly; bench it if it is worth keeping:\n\n"
        << FormatLayout(result.unconfirmed->army);
  }
  out << "\nThe best army, written to " << options.out << ":\n\n" << FormatLayout(result.best);
}

}  // namespace

int RunEvolve(const EvolveOptions& options, Console& console) {
  // Before any thread starts, so that every thread leaves Ctrl+C to the watch.
  InterruptWatch interrupt;
  const LoadedArmy start = LoadArmy(options.start);
  if (const std::string problem = EvolvableProblem(start.army); !problem.empty()) {
    throw InputError(options.start + ": " + problem);
  }
  Opponents opponents = LoadOpponents(options);
  std::vector<std::string> inputs = {start.path};
  inputs.insert(inputs.end(), opponents.paths.begin(), opponents.paths.end());
  // Checked before LibrarySuiteScoring takes the thread count; 0 means every core.
  if (options.threads < 0) throw InputError("-j needs a positive number of threads");
  std::optional<PlaceableKinds> kinds = AllKinds();
  if (!options.kinds.empty()) kinds = KindsFromLetters(options.kinds);
  // No --kinds means all kinds; letters that KindsFromLetters cannot read leave no value and stop
  // the run here.
  if (!kinds) {
    throw InputError("--kinds " + options.kinds +
                     ": give the layout letters of the kinds to place (1-8, a-i; the key piece 9 is never placed)");
  }
  // The three outputs are checked, with the start and opponent paths as inputs, before scoring
  // begins, so a bad --out, --log or --png fails before any battle.
  CheckOutputFiles({{options.out, "--out"}, {options.log, "--log"}, {options.png, "--png"}}, inputs);

  LibrarySuiteScoring scoring(std::move(opponents.armies), options.threads);
  // Opponents leaves out any army with the start's cells, so a suite holding only a copy of the
  // start is refused here.
  if (scoring.Opponents(start.army).empty()) {
    throw InputError((options.hill.empty() ? options.suite + ": the suite" : options.hill + ": the hill") +
                     " holds no opponents for " + start.name);
  }
  EvolveSettings settings;
  settings.seed = options.seed;
  settings.generations = options.generations;
  // A generation limit replaces the time limit; otherwise --minutes 2 gives 120 seconds and no
  // --minutes gives 300.
  if (!options.generations) settings.seconds = 60 * options.minutes.value_or(kDefaultMinutes);
  settings.templates = EvolveTemplates(start.army.author);
  // A template of other kinds would bring them in whole.
  std::erase_if(settings.templates, [&](const ArmyTemplate& t) { return !OnlyOfKinds(t.army, *kinds); });
  settings.kinds = *kinds;

  const auto began = std::chrono::steady_clock::now();
  // The evolver reads elapsed time through this clock, in seconds since just before it was built.
  Evolver evolver(scoring, settings,
                  [began] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count(); });
  EvolveConsole reporter(options, console);
  // The start army stands in the output until something better is confirmed.
  ArmyFile start_army = start.army;
  // The copy written as the first output has its wins and losses zeroed; the search itself starts
  // from the army as loaded.
  start_army.wins = start_army.losses = 0;
  WriteArmy(options.out, start_army);
  EvolveResult result = evolver.Run(
      start.army, [&interrupt] { return interrupt.interrupted(); }, reporter);
  reporter.ClearLine();
  // The best army is on disk since its confirmation; written once more in
  // case the start's own score was never finished.
  WriteArmy(options.out, result.best);
  if (!options.png.empty()) WriteClimbChart(options.png, result, {start.name, OpponentsName(options), options.seed});
  PrintSummary(console.out, options, start, result, scoring);
  return 0;
}

}  // namespace talvanor::wartool
