// wartool evolve: a search for a better army against a benchmark suite, with
// a progress line, the best army so far always on disk, and a summary.
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "wartool/armies/army_inputs.h"
#include "wartool/armies/army_layout.h"
#include "wartool/evolver/army_mutation.h"
#include "wartool/evolver/climb_chart.h"
#include "wartool/commands/commands.h"
#include "wartool/armies/named_files.h"
#include "wartool/evolver/evolve_report.h"
#include "wartool/evolver/evolver.h"
#include "wartool/commands/interrupt_watch.h"
#include "wartool/scoring/suite_scoring.h"

namespace talvanor::wartool {
namespace {

namespace fs = std::filesystem;

constexpr double kDefaultMinutes = 5;

std::string SuiteName(const std::string& folder) {
  const std::string name = fs::path(folder).lexically_normal().filename().string();
  return name.empty() ? folder : name;
}

void WriteArmy(const std::string& path, const ArmyFile& army) {
  const auto bytes = army.ToBytes();
  WriteWholeFile(path, std::string(bytes.begin(), bytes.end()));
}

// Keeps the player's files up to date while the search runs: the best army
// and the climb log are rewritten whole at every confirmed improvement, so
// that whatever stops the run leaves them complete.
class EvolveConsole : public EvolveObserver {
 public:
  EvolveConsole(const EvolveOptions& options, Console& console) : options_(options), console_(console) {
    if (!options_.log.empty()) log_ = ClimbLogHeader();
  }
  ~EvolveConsole() override { ClearLine(); }

  void OnProgress(const EvolveStatus& status) override {
    if (!console_.progress) return;
    const auto now = std::chrono::steady_clock::now();
    if (drawn_ && now - last_drawn_ < std::chrono::milliseconds(100)) return;
    last_drawn_ = now;
    console_.err << '\r' << FitToColumns(EvolveProgressText(status), TerminalColumns()) << "\033[K" << std::flush;
    drawn_ = true;
  }

  void OnClimb(const ClimbPoint& point, const ArmyFile& best) override {
    WriteArmy(options_.out, best);
    if (!options_.log.empty()) {
      log_ += ClimbLogLine(point);
      WriteWholeFile(options_.log, log_);
    }
  }

  void ClearLine() {
    if (!drawn_) return;
    console_.err << "\r\033[K" << std::flush;
    drawn_ = false;
  }

 private:
  const EvolveOptions& options_;
  Console& console_;
  std::string log_;
  bool drawn_ = false;
  std::chrono::steady_clock::time_point last_drawn_;
};

void PrintSummary(std::ostream& out, const EvolveOptions& options, const LoadedArmy& start, const EvolveResult& result,
                  const LibrarySuiteScoring& scoring) {
  const size_t suite_size = scoring.suite_size();
  const int threads = scoring.threads();
  const EvolveStatus& status = result.status;
  const size_t improvements = result.climb.empty() ? 0 : result.climb.size() - 1;
  out << "Evolved " << start.name << " (" << TrimmedAuthor(start.army) << ") against the suite "
      << SuiteName(options.suite) << " (" << suite_size << (suite_size == 1 ? " army" : " armies")
      << (scoring.Opponents(start.army).size() < suite_size ? "; the start army itself left out" : "") << "), seed "
      << options.seed << ", " << threads << (threads == 1 ? " thread" : " threads") << ".\n";
  if (result.stopped) out << "Stopped by Ctrl+C; the best army so far is kept.\n";
  out << "\n"
      << Duration(status.seconds) << ", " << status.generation << " generations, " << status.tried
      << " changed armies tried, " << status.exact << " scored exactly, " << improvements
      << (improvements == 1 ? " improvement" : " improvements") << ".\n";
  if (!status.start_score) {
    out << "Start score  not finished\n";
  } else {
    out << "Start score  " << ScoreText(*status.start_score) << "\n";
    out << "Best score   " << ScoreText(*status.best_score) << "  ("
        << (*status.best_score >= *status.start_score ? "+" : "") << ScoreText(*status.best_score - *status.start_score)
        << ")\n";
  }
  out << "\nChanges from the start:\n";
  if (result.best.cells == start.army.cells) {
    out << "  none: no better army was found\n";
  } else {
    for (const std::string& line : DescribeChanges(start.army, result.best)) out << "  - " << line << "\n";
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
  const std::string suite_folder = FindSuite(options.suite);
  std::vector<ArmyFile> suite;
  std::vector<std::string> inputs = {start.path};
  for (const LoadedArmy& member : LoadArmies({suite_folder})) {
    suite.push_back(member.army);
    inputs.push_back(member.path);
  }
  if (options.threads < 0) throw InputError("-j needs a positive number of threads");
  CheckOutputFiles({{options.out, "--out"}, {options.log, "--log"}, {options.png, "--png"}}, inputs);

  LibrarySuiteScoring scoring(suite, options.threads);
  if (scoring.Opponents(start.army).empty()) {
    throw InputError(options.suite + ": the suite holds no opponents for " + start.name);
  }
  EvolveSettings settings;
  settings.seed = options.seed;
  settings.generations = options.generations;
  if (!options.generations) settings.seconds = 60 * options.minutes.value_or(kDefaultMinutes);

  const auto began = std::chrono::steady_clock::now();
  Evolver evolver(scoring, settings,
                  [began] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count(); });
  EvolveConsole reporter(options, console);
  EvolveResult result = evolver.Run(
      start.army, [&interrupt] { return interrupt.interrupted(); }, reporter);
  reporter.ClearLine();
  // The best army is on disk since its confirmation; written once more in
  // case the start's own score was never finished.
  WriteArmy(options.out, result.best);
  if (!options.png.empty()) WriteClimbChart(options.png, result, {start.name, SuiteName(options.suite), options.seed});
  PrintSummary(console.out, options, start, result, scoring);
  return 0;
}

}  // namespace talvanor::wartool
